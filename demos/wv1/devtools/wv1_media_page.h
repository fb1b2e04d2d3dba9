#pragma once
// "ui/media.ui", the Media page behind the Lists screen's Media button: widgets that play
// media inside a panel. A vector-animation button (a cat that idles, yowls under the pointer
// and works while pressed), a waving biped fitted into its frame by the automatic scale, a
// video widget playing the shop sign's keyframed scene that turns to the studio logo's under
// the pointer, and embers of a particle widget. The button's animation changes are logged
// ("Media: button plays cat_frontface_yowl"), so are its clicks ("Media: button clicked")
// and the scene the video widget shows ("Media: video shows cutscenes/logo.lua"). A second after the page came in, the step "media" is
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
    // Logs the video widget's scene file when it changed since the last look.
    void ReportVideo();

    StepListener m_onStep;
    std::string m_buttonAnimation;
    std::string m_videoShown;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since it came in
};

}  // namespace wv1
