/*
 * Runs a showcase page of falling snow, a strip of covers and a banner. Entering the page builds
 * the snow, resets what was logged and fills the strip; each tick then advances the snow, logs
 * changes of cover and banner, and counts the time since the transition ended until the step is
 * reported once. The snow belongs to the state and exists only between entry and exit, while strip
 * and banner belong to the panel and are looked up by name. The panel may lack either of them, so
 * the code that uses them tests for null first.
 */
#include "demos/wv1/devtools/wv1_effects_page.h"

#include <cmath>
#include <string>
#include <utility>

#include "demos/wv1/devtools/wv1_lists.h"
#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/anim/widgets/ui_banner_widget.h"
#include "engine/anim/widgets/ui_coverflow.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kEffectsPanel = "ui/effects.ui";
constexpr const char* kCoverArea = "CoverArea";
constexpr const char* kBanner = "Banner";

// The three snow layers, far to near: picture, flake count, distance range.
struct SnowLayer {
    const char* picture;
    int32_t count;
    math::Vec2 distance;
};
// Counts fall towards the viewer, 160, 90 and 30, which makes 280 flakes in all. The distance
// ranges do not overlap, so the layers stay apart in depth.
constexpr SnowLayer kSnowLayers[] = {
    {"vfx/snow_soft.png", 160, {0.3f, 0.45f}},
    {"vfx/snow_flake.png", 90, {0.55f, 0.75f}},
    {"vfx/snow_crystal.png", 30, {0.85f, 1.0f}},
};

std::string CoverPicture(int32_t n) { return "vfx/cover_" + std::to_string(n) + ".png"; }

// Without a runner this counts as no transition, so the step's timer goes on.
bool TransitionRunning() {
    const gameflow::TransitionRunner* runner = gameflow::GameFlowManager::Instance().GetTransitionRunner();
    return runner && runner->IsActive();
}

bool BackToLists(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    return true;
}

void OnCoverChosen(ui::UICoverflow*, int32_t index, uint32_t) {
    LOG_COMMENT << "Effects: cover " << index << " chosen";
}

}  // namespace

EffectsPageState::EffectsPageState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, kEffectsPanel), m_onStep(std::move(onStep)) {
    SetBackState(kListsState);
    ui::UIWidget::EventHandler back;
    back.callback = &BackToLists;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, back);
}

EffectsPageState::~EffectsPageState() = default;

// The logged values go back to -1 so that a new visit starts its log afresh. The covers are built
// even when the base class returns false, and its result is passed on unchanged.
bool EffectsPageState::OnEnterUI() {
    BuildSnow();
    m_loggedCover = -1;
    m_banner = dynamic_cast<ui::UIBannerWidget*>(GetWidget(kBanner));
    m_loggedBanner = -1;
    m_stepReported = false;
    m_settledTime = 0.0f;
    const bool entered = UIState::OnEnterUI();
    BuildCovers();
    return entered;
}

// Tick and RenderAboveUI test m_snow, so a call after this finds nothing to update or draw.
bool EffectsPageState::OnExit() {
    m_snow.reset();
    return UIState::OnExit();
}

void EffectsPageState::BuildSnow() {
    m_snow = std::make_unique<vfx::VFXSnow>();
    m_snow->SetPreFill(true);
    m_snow->SetEmitting(true);
    m_snow->SetSpeed(0.35f);
    m_snow->GetWind().SetDirection({0.12f, 0.0f});
    m_snow->GetWind().SetRandomness(0.25f);
    for (const SnowLayer& layer : kSnowLayers) m_snow->AddLayer(layer.picture, layer.count, layer.distance);
}

void EffectsPageState::BuildCovers() {
    ui::UICoverflow* strip = GetCoverFlow();
    if (!strip) {
        LOG_ERROR << "Effects: the panel has no cover-flow strip " << kCoverArea;
        return;
    }
    vfx::VFXScrollData& covers = strip->GetStrip();
    covers.Clear();
    // Clearing first keeps a second visit from doubling the strip. The pictures run from
    // vfx/cover_0.png to vfx/cover_7.png, and the middle is index 8 / 2 = 4, the fifth cover.
    for (int32_t n = 0; n < kCoverCount; ++n) covers.AddImage(CoverPicture(n));
    strip->ScrollToEntry(kCoverCount / 2, true);
    // Laid out there at once, so that the first cover the page sees selected is the middle
    // one rather than the first.
    covers.Update(0.0f);
    strip->SetOnEntryClicked(&OnCoverChosen, 0);
}

ui::UICoverflow* EffectsPageState::GetCoverFlow() const {
    return dynamic_cast<ui::UICoverflow*>(GetWidget(kCoverArea));
}

vfx::VFXScrollData* EffectsPageState::GetCovers() const {
    ui::UICoverflow* strip = GetCoverFlow();
    return strip ? &strip->GetStrip() : nullptr;
}

// Without a strip the answer is -1, which LogSelection takes as nothing to log.
int32_t EffectsPageState::GetSelectedCover() const {
    const vfx::VFXScrollData* covers = GetCovers();
    return covers ? covers->GetSelectedIndex() : -1;
}

bool EffectsPageState::Tick(float dt) {
    if (m_snow) m_snow->Update(dt);
    LogSelection();
    LogBanner();
    // The step is the page a moment after the swirl, once the covers have glided to their
    // places.
    if (!TransitionRunning()) m_settledTime += dt;
    // Frames during the transition add nothing to the time. At 0.25 s a frame the step goes out on
    // the fourth frame after it. The flag is set before the call, so a visit reports at most once.
    if (!m_stepReported && m_settledTime >= kStepDelay) {
        m_stepReported = true;
        if (m_onStep) m_onStep("effects");
    }
    return UIState::Tick(dt);
}

void EffectsPageState::LogSelection() {
    const vfx::VFXScrollData* covers = GetCovers();
    const int32_t selected = GetSelectedCover();
    // While the strip glides, its position is more than 0.001 from the target, so the covers it
    // passes on the way are not logged.
    if (selected < 0 || selected == m_loggedCover || !covers ||
        std::fabs(covers->GetPosition() - covers->GetTarget()) > 0.001f)
        return;
    // The first cover at rest in a visit is only remembered, since m_loggedCover is still -1. With
    // cover 4 remembered, coming to rest on cover 3 writes a line.
    if (m_loggedCover >= 0) LOG_COMMENT << "Effects: cover " << selected << " selected";
    m_loggedCover = selected;
}

// Runs every frame but writes only when the picture differs from the last one logged.
void EffectsPageState::LogBanner() {
    if (!m_banner || m_banner->GetCurrent() == m_loggedBanner) return;
    m_loggedBanner = m_banner->GetCurrent();
    LOG_COMMENT << "Effects: banner shows picture " << m_loggedBanner;
}

bool EffectsPageState::RenderAboveUI() {
    if (m_snow) m_snow->Render({0.0f, 0.0f}, 1.0f);
    return true;
}

}  // namespace wv1
