#include "demos/wv1/devtools/wv1_effects_page.h"

#include <cmath>
#include <string>
#include <utility>

#include "demos/wv1/devtools/wv1_lists.h"
#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/anim/widgets/ui_banner_widget.h"
#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kEffectsPanel = "ui/effects.ui";
constexpr const char* kCoverArea = "CoverArea";
constexpr const char* kBanner = "Banner";
// A press that moves less than this far (screen units) is a click, not a drag.
constexpr float kClickDistance = 0.01f;

// The three snow layers, far to near: picture, flake count, distance range.
struct SnowLayer {
    const char* picture;
    int32_t count;
    math::Vec2 distance;
};
constexpr SnowLayer kSnowLayers[] = {
    {"vfx/snow_soft.png", 160, {0.3f, 0.45f}},
    {"vfx/snow_flake.png", 90, {0.55f, 0.75f}},
    {"vfx/snow_crystal.png", 30, {0.85f, 1.0f}},
};

std::string CoverPicture(int32_t n) { return "vfx/cover_" + std::to_string(n) + ".png"; }

bool TransitionRunning() {
    const gameflow::TransitionRunner* runner = gameflow::GameFlowManager::Instance().GetTransitionRunner();
    return runner && runner->IsActive();
}

bool BackToLists(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    return true;
}

}  // namespace

EffectsPageState::EffectsPageState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, kEffectsPanel), m_onStep(std::move(onStep)) {
    SetBackState(kListsState);
    ui::UIWidget::EventHandler back;
    back.callback = &BackToLists;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, back);
    ui::UIWidget::EventHandler press;
    press.callback = &EffectsPageState::OnCoverPressed;
    press.userData = this;
    SetWidgetHandler(kCoverArea, ui::kEventLmbClick, press);
}

EffectsPageState::~EffectsPageState() = default;

bool EffectsPageState::OnEnterUI() {
    BuildSnow();
    m_pressed = false;
    m_loggedCover = -1;
    m_banner = dynamic_cast<ui::UIBannerWidget*>(GetWidget(kBanner));
    m_loggedBanner = -1;
    m_stepReported = false;
    m_settledTime = 0.0f;
    const bool entered = UIState::OnEnterUI();
    BuildCovers();
    return entered;
}

bool EffectsPageState::OnExit() {
    m_snow.reset();
    m_covers.reset();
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
    m_covers = std::make_unique<vfx::VFXScrollData>();
    if (const ui::UIWidget* area = GetWidget(kCoverArea)) {
        m_covers->SetArea(area->GetPos(), area->GetPos() + area->GetSize());
        // Covers a little less high than the strip, square on the screen.
        const float height = area->GetSize().y * 0.55f;
        m_covers->SetEntrySize({height * 768.0f / 1366.0f, height});
        m_covers->SetSpacing(height * 768.0f / 1366.0f * 0.45f);
    }
    for (int32_t n = 0; n < kCoverCount; ++n) m_covers->AddImage(CoverPicture(n));
    m_covers->SetTarget(static_cast<float>(kCoverCount / 2), true);
}

int32_t EffectsPageState::GetSelectedCover() const { return m_covers ? m_covers->GetSelectedIndex() : -1; }

bool EffectsPageState::Tick(float dt) {
    if (m_snow) m_snow->Update(dt);
    TickCoverDrag();
    if (m_covers) m_covers->Update(dt);
    LogSelection();
    LogBanner();
    // The step is the page a moment after the swirl, once the covers have glided to their
    // places.
    if (!TransitionRunning()) m_settledTime += dt;
    if (!m_stepReported && m_settledTime >= kStepDelay) {
        m_stepReported = true;
        if (m_onStep) m_onStep("effects");
    }
    return UIState::Tick(dt);
}

bool EffectsPageState::OnCoverPressed(void* state, int32_t, ui::UIWidget*) {
    auto* page = static_cast<EffectsPageState*>(state);
    if (!page->m_covers) return true;
    page->m_pressed = true;
    page->m_dragged = false;
    page->m_pressPoint = input::Mouse::GetInstance().GetPosition();
    page->m_pressTarget = page->m_covers->GetTarget();
    return true;
}

void EffectsPageState::TickCoverDrag() {
    if (!m_pressed || !m_covers) return;
    const input::Mouse& mouse = input::Mouse::GetInstance();
    const math::Vec2 point = mouse.GetPosition();
    const float dx = point.x - m_pressPoint.x;
    if (std::fabs(dx) > kClickDistance) m_dragged = true;
    const float spacing = m_covers->GetSpacing();
    const float last = static_cast<float>(m_covers->GetEntryCount() - 1);
    // Dragging to the right brings the covers on the left to the middle.
    if (m_dragged && spacing > 0.0f)
        m_covers->SetTarget(std::fmin(last, std::fmax(0.0f, m_pressTarget - dx / spacing)), false);
    if (mouse.CountButtonsDown() > 0) return;
    m_pressed = false;
    if (m_dragged) return;
    const int32_t hit = m_covers->HitTest(point);
    if (hit >= 0) m_covers->SetTarget(static_cast<float>(hit), false);
}

void EffectsPageState::LogSelection() {
    const int32_t selected = GetSelectedCover();
    if (selected < 0 || selected == m_loggedCover || !m_covers ||
        std::fabs(m_covers->GetPosition() - m_covers->GetTarget()) > 0.001f)
        return;
    if (m_loggedCover >= 0) LOG_COMMENT << "Effects: cover " << selected << " selected";
    m_loggedCover = selected;
}

void EffectsPageState::LogBanner() {
    if (!m_banner || m_banner->GetCurrent() == m_loggedBanner) return;
    m_loggedBanner = m_banner->GetCurrent();
    LOG_COMMENT << "Effects: banner shows picture " << m_loggedBanner;
}

bool EffectsPageState::RenderAboveUI() {
    if (m_covers) m_covers->Render({0.0f, 0.0f}, 1.0f);
    if (m_snow) m_snow->Render({0.0f, 0.0f}, 1.0f);
    return true;
}

}  // namespace wv1
