#pragma once
// "ui/effects.ui", the Effects page behind the Lists screen's Effects button, entered through
// the swirl transition: snow in three layers at different depths blown by one gusting wind,
// the panel's banner widget, which changes its picture every five seconds through a fade
// chosen at random, and a cover-flow strip that scrolls to the cover clicked (dragging does
// not move it). Each picture the banner brings in is logged ("Effects: banner shows picture
// 2"), and so are the cover the strip comes to rest on ("Effects: cover 3 selected") and a
// click on the cover in the middle ("Effects: cover 3 chosen"). Back (and the back key)
// returns to the Lists screen.

#include <cstdint>
#include <memory>

#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UIBannerWidget;
class UICoverflow;
class UIWidget;
}  // namespace ui

namespace vfx {
class VFXScrollData;
class VFXSnow;
}  // namespace vfx

namespace wv1 {

inline constexpr const char* kEffectsState = "effects";
inline constexpr const char* kEffectsTransition = "swirl";

class EffectsPageState : public gameflow::UIState {
public:
    static constexpr int32_t kCoverCount = 8;  // vfx/cover_<n>.png
    static constexpr float kStepDelay = 1.0f;

    // Reports the step "effects" kStepDelay seconds after the swirl of a visit.
    EffectsPageState(camera::AbstractCamera* camera, StepListener onStep);
    ~EffectsPageState() override;
    std::string GetTypeName() const override { return "effects_page"; }

    // Snow and strip start afresh at every visit (the strip with the middle cover); the
    // banner goes on where it stopped.
    bool OnEnterUI() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    // The snow over the panel.
    bool RenderAboveUI() override;

    int32_t GetSelectedCover() const;
    const vfx::VFXSnow* GetSnow() const { return m_snow.get(); }
    // The panel's cover-flow strip; null while the page is not shown.
    ui::UICoverflow* GetCoverFlow() const;
    vfx::VFXScrollData* GetCovers() const;

private:
    void BuildSnow();
    void BuildCovers();
    void LogSelection();
    void LogBanner();

    StepListener m_onStep;
    std::unique_ptr<vfx::VFXSnow> m_snow;
    int32_t m_loggedCover = -1;
    ui::UIBannerWidget* m_banner = nullptr;  // the panel's; null when the panel lacks it
    int32_t m_loggedBanner = -1;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since the swirl ended
};

}  // namespace wv1
