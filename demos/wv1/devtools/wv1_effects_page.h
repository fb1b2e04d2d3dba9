#pragma once
// "ui/effects.ui", the Effects page behind the Lists screen's Effects button, entered through
// the swirl transition: snow in three layers at different depths blown by one gusting wind,
// a banner that changes its picture every few seconds through a fade chosen at random, and a
// strip of covers that scrolls to the cover clicked, or follows the pointer while it drags
// across the strip. Choosing a cover logs it ("Effects: cover 3 selected"). Back (and the
// back key) returns to the Lists screen.

#include <cstdint>
#include <memory>

#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/ui_state.h"

namespace ui {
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

    // Snow, banner and strip start afresh at every visit.
    bool OnEnterUI() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    // The banner, the strip and the snow over the panel.
    bool RenderAboveUI() override;

    int32_t GetBannerShown() const { return m_bannerShown; }
    int32_t GetSelectedCover() const;
    const vfx::VFXSnow* GetSnow() const { return m_snow.get(); }
    vfx::VFXScrollData* GetCovers() const { return m_covers.get(); }

    // The strip's pointer handling (the CoverArea widget's press; the release and the drag
    // are followed from the mouse while its button stays down).
    static bool OnCoverPressed(void* state, int32_t, ui::UIWidget* widget);

private:
    void BuildSnow();
    void BuildCovers();
    void TickBanner(float dt);
    void TickCoverDrag();
    void RenderBanner();
    void LogSelection();

    StepListener m_onStep;
    std::unique_ptr<vfx::VFXSnow> m_snow;
    std::unique_ptr<vfx::VFXScrollData> m_covers;
    std::unique_ptr<ui::UISprite> m_banners[kBannerCount];
    std::unique_ptr<vfx::Fade> m_Fade;
    int32_t m_bannerShown = 0;
    float m_bannerTime = 0.0f;
    // The press on the strip: where it began and the scroll target then.
    bool m_pressed = false;
    bool m_dragged = false;
    math::Vec2 m_pressPoint{0.0f, 0.0f};
    float m_pressTarget = 0.0f;
    int32_t m_loggedCover = -1;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since the swirl ended
};

}  // namespace wv1
