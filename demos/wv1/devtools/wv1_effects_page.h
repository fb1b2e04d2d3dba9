#pragma once
// "ui/effects.ui", the Effects page behind the Lists screen's Effects button, entered through
// the swirl transition: snow in three layers at different depths blown by one gusting wind,
// a banner that changes its picture every few seconds through a fade chosen at random, and a
// cover-flow strip that scrolls to the cover clicked (dragging does not move it). The cover
// the strip comes to rest on is logged ("Effects: cover 3 selected"), and so is a click on the
// cover in the middle ("Effects: cover 3 chosen"). Back (and the back key) returns to the
// Lists screen.

#include <cstdint>
#include <memory>

#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UICoverflow;
class UISprite;
class UIWidget;
}  // namespace ui

namespace vfx {
class Fade;
class VFXScrollData;
class VFXSnow;
}  // namespace vfx

namespace wv1 {

inline constexpr const char* kEffectsState = "effects";
inline constexpr const char* kEffectsTransition = "swirl";

class EffectsPageState : public gameflow::UIState {
public:
    static constexpr int32_t kBannerCount = 4;  // vfx/banner_<n>.png
    static constexpr int32_t kCoverCount = 8;   // vfx/cover_<n>.png
    // A banner picture stands this long, then the next one fades in over kFadeSeconds.
    static constexpr float kHoldSeconds = 2.5f;
    static constexpr float kFadeSeconds = 1.5f;
    // The banner's fades cut it into this many pieces across and down.
    static constexpr int32_t kFadeAcross = 8;
    static constexpr int32_t kFadeDown = 4;
    static constexpr float kStepDelay = 1.0f;

    // Reports the step "effects" kStepDelay seconds after the swirl of a visit.
    EffectsPageState(camera::AbstractCamera* camera, StepListener onStep);
    ~EffectsPageState() override;
    std::string GetTypeName() const override { return "effects_page"; }

    // Snow, banner and strip start afresh at every visit: the strip with the middle cover.
    bool OnEnterUI() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    // The banner and the snow over the panel.
    bool RenderAboveUI() override;

    int32_t GetBannerShown() const { return m_bannerShown; }
    int32_t GetSelectedCover() const;
    const vfx::VFXSnow* GetSnow() const { return m_snow.get(); }
    // The panel's cover-flow strip; null while the page is not shown.
    ui::UICoverflow* GetCoverFlow() const;
    vfx::VFXScrollData* GetCovers() const;

private:
    void BuildSnow();
    void BuildCovers();
    void TickBanner(float dt);
    void RenderBanner();
    void LogSelection();

    StepListener m_onStep;
    std::unique_ptr<vfx::VFXSnow> m_snow;
    std::unique_ptr<ui::UISprite> m_banners[kBannerCount];
    std::unique_ptr<vfx::Fade> m_Fade;
    int32_t m_bannerShown = 0;
    float m_bannerTime = 0.0f;
    int32_t m_loggedCover = -1;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since the swirl ended
};

}  // namespace wv1
