#pragma once
// "ui/text_page.ui", the Text page behind the Lists screen's Text button: an animated
// title, inline icons in a sentence, a bitmap-font score line, a paragraph in a multi-line
// text and a note dragged by its handle (all in the panel file), and the time spent on the
// page, which the screen draws in number images (m:ss) in the panel's TimeCounter box.
// Back (and the back key) returns to the Lists screen.

#include <memory>

#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UINumber;
}

namespace wv1 {

inline constexpr const char* kTextPageState = "text";

class TextPageState : public gameflow::UIState {
public:
    static constexpr const char* kNumberFile = "ui_img/numbers/digits.ini";

    // Reports the step "text" once a visit's first frame ticked.
    TextPageState(camera::AbstractCamera* camera, StepListener onStep);
    ~TextPageState() override;
    std::string GetTypeName() const override { return "text_page"; }

    // The clock starts again at every visit.
    bool OnEnterUI() override;
    bool Tick(float dt) override;
    void OnFirstTick() override;
    // The time counter.
    bool RenderAboveUI() override;

    // Seconds on the page since it was entered.
    float GetSecondsOnPage() const { return m_seconds; }

private:
    StepListener m_onStep;
    std::unique_ptr<ui::UINumber> m_clock;
    bool m_clockLoaded = false;
    float m_seconds = 0.0f;
};

}  // namespace wv1
