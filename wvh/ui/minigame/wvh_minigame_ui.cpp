/*
 * Runs a goal banner and its progress ring as a small state machine driven by Tick. Show opens the
 * panel, places the ring and starts the slide-in; Tick then moves the banner, lets it rest for the
 * hold time and fades it out. m_Animating says that a move is running, m_Collapsing which way it
 * goes, and m_Collapsed where the last finished move left the banner. Clicks and the last
 * completed part only start moves through StartBannerMove; Tick carries them out. The widgets
 * belong to the panel and are looked up by name through m_Popup, so a missing one just skips its
 * step.
 */
#include "wvh/ui/minigame/wvh_minigame_ui.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/minigame/wvh_minigame_prog_widget.h"

namespace wvh {

namespace {

constexpr const char* kRingBackground = "minigame_circle_bg";
constexpr const char* kRingName = "_PROG_WIDGET";
constexpr const char* kBanner = "bg";
constexpr const char* kGoalText = "minigame_desc";
constexpr const char* kIcon = "minigame_icon";
constexpr const char* kCompleteIcon = "minigame_icon_complete";
constexpr const char* kFadePackage = "variable_alpha";
constexpr const char* kFadeParameter = "alpha_mul";
// The ring sits at (1, 0) - (w, -0.03) x 1.2 for a ring background w wide: its right edge a
// fifth of its width from the screen's, its top 0.036 down.
constexpr float kRingScale = 1.2f;
constexpr float kRingDrop = 0.03f;

// Draws a widget and its children between Begin and End of a shader it does not own.
class ShaderEffect : public ui::UIRenderEffect {
public:
    // The shader is borrowed and must outlive this effect. In WVHMinigameUI the shader member is
    // declared before the effect, so the effect is destroyed first.
    explicit ShaderEffect(graphics::Shader* shader) : m_Shader(shader) {}
    void PreRender(ui::UIWidget&) override {
        if (m_Shader) m_Shader->Begin();
    }
    void PostRender(ui::UIWidget&) override {
        if (m_Shader) m_Shader->End();
    }

private:
    graphics::Shader* m_Shader;
};

// The popup's record: the popup lets clicks beside its widgets through to the level, never
// darkens the screen and may open while the game changes state (the level starts play then).
void ConfigureRecord(gameflow::UIPopup* record) {
    if (!record) return;
    record->SetModal(false);
    record->SetNoDim(true);
    record->SetAllowedDuringStateChange(true);
}

}  // namespace

// The timers get their durations here because StartBannerMove and FillFromEvent only restart them.
// Without a renderer there is no fade shader, and the banner then stays opaque until the end of
// its fade time, when it is hidden.
WVHMinigameUI::WVHMinigameUI(WVHLevel* level)
    : WVHPopup(level, false, false, true) {
    m_SlideTimer.Start(kSlideSeconds);
    m_HoldTimer.Start(kHoldSeconds);
    if (graphics::Graphics* renderer = graphics::Graphics::Instance()) m_FadeShader = renderer->CloneShaderPackage(kFadePackage);
    m_FadeEffect = std::make_unique<ShaderEffect>(m_FadeShader.get());
    Preload();
    ConfigureRecord(gameflow::UIPopupManager::Instance().FindPopup(GetLayoutName()));
}

WVHMinigameUI::~WVHMinigameUI() {
    // The panel outlives the popup (the HUD makes a new one at every level start): it must
    // neither stay on screen without its owner nor keep calling into it or drawing through
    // its shader.
    gameflow::UIPopup* record = gameflow::UIPopupManager::Instance().FindPopup(GetLayoutName());
    ui::UIWidget* panel = record ? record->GetPanel() : nullptr;
    // The panel is touched only if the UI manager still knows it.
    if (panel && ui::UIManager::GetInstance().IsPanel(panel)) {
        record->HideNow();
        // An open request not carried out yet goes too (the hidden popup queues no close).
        gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
        if (popups.IsOpenPending(GetLayoutName())) popups.ClosePopup(GetLayoutName(), 0, 0, true);
        if (ui::UIWidget* banner = panel->FindChild(kBanner)) {
            banner->SetRenderEffect(nullptr, false);
            banner->SetEventHandler(ui::kEventLmbRelease, {});
        }
        if (ui::UIWidget* ring = panel->FindChild(kRingName)) ring->SetEventHandler(ui::kEventLmbRelease, {});
    }
    m_Progress = nullptr;
}

// ---- Showing ---------------------------------------------------------------------------------

void WVHMinigameUI::Show() {
    // The base Show comes first, and m_Popup is tested after it: without a popup there are no
    // widgets to fill.
    WVHPopup::Show();
    if (!m_Popup) return;
    ConfigureRecord(m_Popup);
    // The ring must be in place before FillFromEvent, whose ResetProgress sets the segments on
    // m_Progress.
    PlaceRing();
    m_CompletedParts = 0;
    if (!m_Event) return;
    FillFromEvent();
}

// Works out the resting place that Tick later steers the banner to, finds or makes the ring widget
// and puts the banner at the start of its slide. Without the ring background none of this happens.
void WVHMinigameUI::PlaceRing() {
    ui::UIWidget* ringBackground = FindWidget(kRingBackground);
    if (!ringBackground) return;
    const math::Vec2 size = ringBackground->GetSize();
    // A background 0.2 wide lands at (1 - 0.24, 0.036) = (0.76, 0.036).
    m_BannerPos = math::Vec2(1.0f, 0.0f) - math::Vec2(size.x, -kRingDrop) * kRingScale;
    ringBackground->SetScreenPos(m_BannerPos);

    // A ring made by an earlier Show or an earlier popup is still a child of the background and is
    // used again, so no second one is stacked on it.
    m_Progress = dynamic_cast<WVHMinigameProgWidget*>(ringBackground->FindChild(kRingName));
    if (!m_Progress) {
        auto ring = std::make_unique<WVHMinigameProgWidget>(ringBackground, kRingName);
        ring->Create(kRingName, {0.0f, 0.0f}, size);
        ring->StoreLayout();
        // Ownership passes to the background only if it accepts the child. Otherwise the
        // unique_ptr deletes the ring and m_Progress stays null, which the other methods allow
        // for.
        if (ringBackground->AddChild(ring.get())) {
            ring->SetPos({0.0f, 0.0f});
            m_Progress = ring.release();  // the background widget keeps it
        }
    }

    if (ui::UIWidget* banner = FindWidget(kBanner)) {
        // From off screen at the left.
        banner->SetScreenPos({-banner->GetLayoutSize().x, m_BannerPos.y});
        // m_Collapsed is left alone here; Tick sets it when this slide ends.
        m_Collapsing = false;
        m_Animating = true;
        m_SlideTimer.Start(kSlideSeconds);
    }
}

void WVHMinigameUI::FillFromEvent() {
    if (ui::UIWidget* banner = FindWidget(kBanner)) {
        m_Popup->Bind(banner, ui::kEventLmbRelease, {&ui::CallMember<&WVHMinigameUI::Collapse>, this});
    }
    if (ui::UIWidget* text = FindWidget(kGoalText)) text->SetText(m_Event->goalText);
    if (ui::UIWidget* icon = FindWidget(kIcon)) {
        icon->SetSpriteImage(0, m_Event->icon);
        icon->Show();
    }
    if (ui::UIWidget* done = FindWidget(kCompleteIcon)) done->Hide();
    ResetProgress();
    // Both times count from the moment the banner has its content, and Show below undoes the Hide
    // that ended an earlier fade.
    m_SlideTimer.Restart();
    m_HoldTimer.Restart();
    if (ui::UIWidget* banner = FindWidget(kBanner)) banner->Show();
}

void WVHMinigameUI::ResetProgress() {
    m_CompletedParts = 0;
    if (m_Progress) m_Progress->ResetParts(CheckedPartCount(), {&ui::CallMember<&WVHMinigameUI::Expand>, this});
}

int32_t WVHMinigameUI::GetPartCount() const {
    return m_Event ? std::clamp(m_Event->goalParts, 1, WVHMinigameProgWidget::kMaxParts) : 1;
}

// An event with 12 goal parts gives 10 segments and one with 0 gives 1, each with a log line. Only
// the last reported event is remembered, which keeps repeated resets of the same event from
// logging again.
int32_t WVHMinigameUI::CheckedPartCount() {
    const int32_t count = GetPartCount();
    if (m_Event && count != m_Event->goalParts && m_ReportedEvent != m_Event) {
        m_ReportedEvent = m_Event;
        LOG_BADDATA << "Event " << m_Event->name.name << " has " << m_Event->goalParts
                    << " GoalParts; the progress ring shows 1 to " << WVHMinigameProgWidget::kMaxParts
                    << ", using " << count;
    }
    return count;
}

void WVHMinigameUI::Hide() {
    // SetBannerFade reaches the banner through m_Popup, so it runs before the base class closes
    // the popup.
    SetBannerFade(false);
    WVHPopup::Hide();
}

// ---- Frame -------------------------------------------------------------------------------------

void WVHMinigameUI::Tick(float dt) {
    // At rest only the hold timer can advance, and only while the banner is out and the popup
    // open. Once it runs out, the same call goes on below with the first step of the fade.
    if (!m_Animating) {
        if (!m_Collapsed && m_Popup && m_Popup->IsOpen()) {
            m_HoldTimer.Tick(dt);
            if (m_HoldTimer.IsDone()) {
                // The banner leaves by itself, more slowly than when it is clicked away.
                m_Animating = m_Collapsing = true;
                // The longer duration stays in the timer, so a slide-in that Expand starts
                // afterwards takes this long as well.
                m_SlideTimer.Start(kFadeSeconds);
                SetBannerFade(false);
            }
        }
        if (!m_Animating) return;
    }
    m_SlideTimer.Tick(dt);
    const float progress = m_SlideTimer.GetProgress();
    const bool done = m_SlideTimer.IsDone();
    // Without a banner only the timers run: there is nothing to move.
    if (ui::UIWidget* banner = FindWidget(kBanner)) {
        if (!m_Collapsing) {
            const float width = banner->GetLayoutSize().x;
            // The left edge runs from -width, just off screen, to the resting place. With
            // m_BannerPos.x at 0.76 the right edge stops at 0.76 - 0.025 = 0.735.
            banner->SetScreenPos({progress * (m_BannerPos.x - kBannerGap) - width, m_BannerPos.y});
        } else {
            SetBannerFade(true);
            // A quarter of the way through the fade the multiplier is 0.75.
            if (m_FadeShader) m_FadeShader->SetParameter(kFadeParameter, 1.0f - progress);
            if (done) {
                // Hidden first, then freed from the fade effect, so that the next slide-in is
                // drawn plainly.
                banner->Hide();
                SetBannerFade(false);
            }
        }
    }
    if (!done) return;
    m_Animating = false;
    // The finished move becomes the resting state, which decides whether Collapse or Expand reacts
    // to the next click. The hold time starts afresh after a slide-in.
    m_Collapsed = m_Collapsing;
    m_HoldTimer.Restart();
}

// ---- Clicks --------------------------------------------------------------------------------------

void WVHMinigameUI::Collapse(int32_t, ui::UIWidget*) {
    if (m_Collapsed || m_Animating) return;
    StartBannerMove(true);
}

void WVHMinigameUI::Expand(int32_t, ui::UIWidget*) {
    if (!m_Collapsed || m_Animating) return;
    StartBannerMove(false);
    // The fade ended by hiding the banner, so it has to be shown again for the slide to be seen.
    if (ui::UIWidget* banner = FindWidget(kBanner)) banner->Show();
}

void WVHMinigameUI::StartBannerMove(bool collapsing) {
    m_SlideTimer.Restart();
    m_Collapsing = collapsing;
    m_Animating = true;
}

// ---- Progress ----------------------------------------------------------------------------------

void WVHMinigameUI::SetPartProgress(int32_t part, float value) {
    const int32_t count = GetPartCount();
    if (!m_Event || part < 0 || part >= count) return;
    if (m_Progress) {
        // The old value must be read before the new one is stored: going from 0.9 to 1 counts the
        // part, while a repeated 1 does not.
        if (value >= 1.0f && m_Progress->GetPartProgress(part) < 1.0f) ++m_CompletedParts;
        m_Progress->SetPartProgress(part, value);
    }
    if (m_CompletedParts < count) return;
    if (ui::UIWidget* icon = FindWidget(kIcon)) icon->Hide();
    if (ui::UIWidget* done = FindWidget(kCompleteIcon)) done->Show();
    if (!m_Collapsed) StartBannerMove(true);
}

// ---- Helpers -------------------------------------------------------------------------------------

ui::UIWidget* WVHMinigameUI::FindWidget(const std::string& name) const {
    return m_Popup ? m_Popup->GetWidget(name) : nullptr;
}

void WVHMinigameUI::SetBannerFade(bool on) {
    ui::UIWidget* banner = FindWidget(kBanner);
    if (!banner) return;
    // A null effect means plain drawing, which is also the result when there is no fade shader.
    banner->SetRenderEffect(on && m_FadeShader ? m_FadeEffect.get() : nullptr, false);
}


}  // namespace wvh
