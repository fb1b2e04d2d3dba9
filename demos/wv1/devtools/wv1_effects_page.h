#pragma once
// "ui/effects.ui", the Effects page behind the Lists screen's Effects button, entered through
// the swirl transition: snow in three layers at different depths blown by one gusting wind,
// the panel's banner widget, which changes its picture every five seconds through a fade
// chosen at random, and a strip of covers that scrolls to the cover clicked, or follows the
// pointer while it drags across the strip. Each picture the banner brings in is logged
// ("Effects: banner shows picture 2"), and so is each cover chosen ("Effects: cover 3
// selected"). Back (and the back key) returns to the Lists screen.

#include <cstdint>
#include <memory>

#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/ui_state.h"

namespace ui {
class UIBannerWidget;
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

    // Snow and strip start afresh at every visit; the banner goes on where it stopped.
    bool OnEnterUI() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    // The strip and the snow over the panel.
    bool RenderAboveUI() override;

    int32_t GetSelectedCover() const;
    const vfx::VFXSnow* GetSnow() const { return m_snow.get(); }
    vfx::VFXScrollData* GetCovers() const { return m_covers.get(); }

    // The strip's pointer handling (the CoverArea widget's press; the release and the drag
    // are followed from the mouse while its button stays down).
    static bool OnCoverPressed(void* state, int32_t, ui::UIWidget* widget);

private:
    void BuildSnow();
    void BuildCovers();
    void TickCoverDrag();
    void LogSelection();
    void LogBanner();

    StepListener m_onStep;
    std::unique_ptr<vfx::VFXSnow> m_snow;
    std::unique_ptr<vfx::VFXScrollData> m_covers;
    // The press on the strip: where it began and the scroll target then.
    bool m_pressed = false;
    bool m_dragged = false;
    math::Vec2 m_pressPoint{0.0f, 0.0f};
    float m_pressTarget = 0.0f;
    int32_t m_loggedCover = -1;
    ui::UIBannerWidget* m_banner = nullptr;  // the panel's; null when the panel lacks it
    int32_t m_loggedBanner = -1;
    bool m_stepReported = false;
    float m_settledTime = 0.0f;  // seconds on the page since the swirl ended
};

}  // namespace wv1
