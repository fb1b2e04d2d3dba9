// The HUD's score: the displayed score counting up towards the controller's, the star tiers
// and their celebration, the score bar with its three markers, and the star-reached marquee.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/audio.h"
#include "engine/core/script/script_constants.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/widget/widget.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/wvh_util.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/hud/wvh_score_to_progress.h"

namespace wvh {

namespace {

// One count-up step per expiry.
constexpr float kCountStep = 0.02f;
// The marquee shows this long and fades in and out over its first and last fifth.
constexpr float kMarqueeSeconds = 2.0f;
constexpr float kMarqueeFade = 0.2f;
// The fifth threshold lies this far above the third goal.
constexpr float kTopThresholdFactor = 1.05f;
constexpr int32_t kMarqueeLayout = 64;
constexpr const char* kMarqueeFontName = "bigfont4";
constexpr const char* kMarqueeColourName = "STAR_MARQUEE_COLOR";
constexpr float kDefaultMarqueeColour = 16777215.0f;  // white

std::string Numbered(const char* format, int32_t n) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, n);
    return buffer;
}

ui::UIWidget* Find(ui::UIWidget* panel, const std::string& name) { return panel ? panel->FindChild(name) : nullptr; }

// The marquee colour's RGB, read from the named constants once per run (an ARGB number whose
// alpha the fade replaces; values outside 32 bits count as 0).
uint32_t MarqueeRgb() {
    static const uint32_t rgb = [] {
        const double value = script::ScriptConstants::Get(kMarqueeColourName, kDefaultMarqueeColour);
        const bool inRange = value >= 0.0 && value <= 4294967295.0;
        return inRange ? static_cast<uint32_t>(value) & 0x00FFFFFFu : 0u;
    }();
    return rgb;
}

}  // namespace

int32_t WVHGameUI::GetStarTier(int32_t score) const {
    for (int32_t n = 4; n >= 0; --n)
        if (score >= m_StarThresholds[static_cast<size_t>(n)]) return n;
    return 0;
}

void WVHGameUI::ResetScoreDisplay() {
    m_DisplayedScore = 0;
    m_StarThresholds[0] = 0;
    for (uint32_t i = 1; i <= 3; ++i) m_StarThresholds[i] = m_Level ? m_Level->GetStarThreshold(i) : 0;
    // The factor is the single-precision 1.05 (a little below 1.05) and the product is kept
    // exact before truncation: a goal of 1000 gives 1049, not 1050. (A product rounded to
    // single precision would round back up to 1050.)
    m_StarThresholds[4] =
        static_cast<int32_t>(static_cast<double>(m_StarThresholds[3]) * static_cast<double>(kTopThresholdFactor));

    ui::UIWidget* bar = Find(m_Panel, "progress");
    if (!bar) return;
    for (int32_t i = 1; i <= 3; ++i)
        if (ui::UIWidget* counter = Find(m_Panel, Numbered("marker%i_counter", i)))
            counter->SetText(util::FormatNumberLocalized(m_StarThresholds[static_cast<size_t>(i)]));
    bar->SetSpriteImage(ui::UIProgress::kFillSprite,
                        IsInventoryHorizontal() ? "progress_bar_horz_full_gold" : "progress_bar_full_gold");
}

void WVHGameUI::CountUpScore(float dt) {
    const WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    if (!controller) return;
    const int32_t target = controller->GetScore();
    // The display never counts down.
    if (m_DisplayedScore >= target) return;
    m_CountTimer.Tick(dt);
    if (!m_CountTimer.IsDone()) return;
    m_CountTimer.Start(kCountStep);
    const int32_t before = m_DisplayedScore;
    m_DisplayedScore += std::max(1, (target - before) / 10);
    const int32_t tier = GetStarTier(m_DisplayedScore);
    if (tier != GetStarTier(before)) OnStarReached(tier);
}

void WVHGameUI::UpdateScoreDisplay() {
    if (ui::UIWidget* number = Find(m_Panel, "SCORE_NUMBER"))
        number->SetText(util::FormatNumberLocalized(m_DisplayedScore));
    const int32_t tier = GetStarTier(m_DisplayedScore);
    for (int32_t i = 1; i <= 3; ++i)
        if (ui::UIWidget* marker = Find(m_Panel, Numbered("marker%i", i))) marker->SetVisible(tier > i - 1);

    ui::UIWidget* bar = Find(m_Panel, "progress");
    if (!bar) return;
    const float fill =
        ScoreToProgress(m_DisplayedScore, m_StarThresholds[1], Find(m_Panel, "marker1"), m_StarThresholds[2],
                        Find(m_Panel, "marker2"), m_StarThresholds[3], Find(m_Panel, "marker3"), bar);
    // A bar with a speed moves towards the fill.
    if (auto* progress = dynamic_cast<ui::UIProgress*>(bar)) progress->SetProgress(fill, false);
    const math::Vec2& pos = bar->GetPos();
    const math::Vec2& size = bar->GetSize();
    // The tip of the fill: a horizontal bar fills to the right, a vertical one upwards.
    if (IsInventoryHorizontal())
        m_ScorePoint = math::Vec2(pos.x + fill * size.x, pos.y + size.y * 0.5f);
    else
        m_ScorePoint = math::Vec2(pos.x + size.x * 0.5f, pos.y + (1.0f - fill) * size.y);
}

void WVHGameUI::OnStarReached(int32_t tier) {
    ui::UIWidget* marker = Find(m_Panel, Numbered("marker%i", tier));
    if (!marker) return;
    vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
    effects.Play("achieve_star", marker->GetPos() + marker->GetSize() / 2.0f, -1.0f, false);
    audio::Audio::Instance().PlaySound(Numbered("%istar_score_reached", tier), 1.0f, 0.0f);
    m_MarqueeFont = fonts::FontManager::Instance().GetFont(kMarqueeFontName);
    m_MarqueeText = lang::StrMan::Instance().Get(Numbered("star%i_achieved_txt", tier), u"");
    m_MarqueeTimer.Start(kMarqueeSeconds);
    effects.Play("fx_starburst", math::Vec2(0.5f, 0.5f), -1.0f, false);
}

void WVHGameUI::TickMarquee(float dt) {
    if (m_MarqueeText.empty()) return;
    m_MarqueeTimer.Tick(dt);
    if (m_MarqueeTimer.IsDone()) m_MarqueeText.clear();
}

float WVHGameUI::GetMarqueeAlpha(float progress) {
    if (progress < kMarqueeFade) return progress / kMarqueeFade;
    if (progress > 1.0f - kMarqueeFade) return (1.0f - progress) / kMarqueeFade;
    return 1.0f;
}

void WVHGameUI::RenderMarquee() {
    if (m_MarqueeText.empty() || !m_MarqueeFont) return;
    const float alpha = GetMarqueeAlpha(m_MarqueeTimer.GetProgress());
    const uint32_t colour = MarqueeRgb() | (static_cast<uint32_t>(alpha * 255.0f) << 24);
    const float scale = m_MarqueeFont->GetScale();
    m_MarqueeFont->SetScale(scale * WVHUtil::GetUIScaleStep());
    m_MarqueeFont->DrawCenteredW(m_MarqueeText, math::Vec2(0.5f, 0.5f), math::Vec2(1.0f, 1.0f), kMarqueeLayout, colour);
    m_MarqueeFont->SetScale(scale);
}

}  // namespace wvh
