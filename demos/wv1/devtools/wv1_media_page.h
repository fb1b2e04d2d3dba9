#pragma once
// "ui/media.ui", the Media page behind the Lists screen's Media button: widgets that play
// media inside a panel. A vector-animation button (a cat that idles, yowls under the pointer
// and works while pressed) and a waving biped fitted into its frame by the automatic scale.
// The button's animation changes are logged ("Media: button plays cat_frontface_yowl") and
// so are its clicks ("Media: button clicked"). The left half of the page is kept free for
// the video and particle widgets. A second after the page came in, the step "media" is
// reported (the step screenshot). Back (and the back key) returns to the Lists screen.

#include <string>

#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/ui_state.h"

namespace wv1 {

inline constexpr const char* kMediaState = "media";

class MediaPageState : public gameflow::UIState {
public:
    static constexpr float kStepDelay = 1.0f;

    MediaPageState(camera::AbstractCamera* camera, StepListener onStep);
    ~MediaPageState() override;
    std::string GetTypeName() const override { return "media_page"; }

    bool OnEnterUI() override;
    bool Tick(float dt) override;

private:
    // Logs the button's animation when it changed since the last look.
    void ReportButtonAnimation();

    StepListener m_onStep;
    std::string m_buttonAnimation;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since it came in
};

}  // namespace wv1
