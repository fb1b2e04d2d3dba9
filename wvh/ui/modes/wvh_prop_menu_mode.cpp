/*
 * Keeps the prop-menu shop page open until the player confirms, then fades out and finishes. Two
 * flags carry the flow: m_Waiting lets Tick reopen a missing page, and m_Fading hands Tick over to
 * the timer. OnDone, reached through the popup callback, switches from the first to the second
 * once the controller reports no pending prop.
 */
#include "wvh/ui/modes/wvh_prop_menu_mode.h"

#include "engine/ui/widget/widget_member_handler.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_mode_support.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

WVHPropMenuMode::WVHPropMenuMode(WVHLevel* level) : WVHLevelMode(level, kName) {}

WVHPropMenuMode::~WVHPropMenuMode() = default;

void WVHPropMenuMode::OnEnter() {
    m_Fading = false;
    m_Selected = nullptr;
    m_Waiting = false;
    ShowShop();
}

void WVHPropMenuMode::OnExit() {
    // Cleared before the page hides, so a later Tick would not take the closed page for a refused
    // one and open it again.
    m_Waiting = false;
    const WVHGameUI* hud = GetModeHud(m_Level);
    if (WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr) shop->Hide();
}

void WVHPropMenuMode::ShowShop() {
    WVHGameUI* hud = GetModeHud(m_Level);
    if (!hud) return;
    // Set before the request is made and without checking its outcome; Tick compares the flag with
    // what is really shown. Without a HUD the flag stays unset.
    m_Waiting = true;
    hud->ShowPropMenuShop(WVHPopupCallback{this, &ui::CallMember<&WVHPropMenuMode::OnDone>});
}

WVHProp* WVHPropMenuMode::FindPendingProp() const {
    const WVHController* controller = WVHController::Of(m_Level);
    return controller ? controller->GetPendingMenuProp() : nullptr;
}

void WVHPropMenuMode::OnDone() {
    // A second press during the fade changes nothing.
    if (m_Fading || IsFinished()) return;
    // While a prop is pending, m_Waiting stays true, so the page remains wanted and the player can
    // press play again later.
    if (WVHProp* pending = FindPendingProp()) {
        if (m_Level) m_Level->TriggerTipPopup(kUnselectedTip, false, pending, nullptr, nullptr, nullptr);
        return;
    }
    // With this still set, Tick could reopen the page once the fade is over.
    m_Waiting = false;
    m_Fading = true;
    m_FadeTimer.Start(kFadeSeconds);
}

void WVHPropMenuMode::Tick(float& step) {
    AdvanceModeEffects(m_Level, step);
    if (m_Fading) {
        m_FadeTimer.Tick(step);
        if (m_FadeTimer.IsDone()) {
            m_Fading = false;
            SetFinished(true);
        }
        // During the fade the check for a missing page is skipped.
        return;
    }
    if (!m_Waiting || IsFinished()) return;
    const WVHGameUI* hud = GetModeHud(m_Level);
    if (hud && !hud->IsPopupShown(WVHGameUI::kPopupUpgradeShop)) ShowShop();
}

void WVHPropMenuMode::RenderOverlay(const math::Vec2&, float) {
    // When the timer ends, m_Fading drops but the finished flag is set, so the black cover stays
    // until another mode takes over.
    if (m_Fading || IsFinished()) RenderBlackScreen(m_FadeTimer.GetProgress());
}

void WVHPropMenuMode::FilterClickable(std::vector<WVHObj*>& objects) {
    std::vector<WVHObj*> kept;
    for (WVHObj* object : objects) {
        const auto* prop = dynamic_cast<const WVHProp*>(object);
        // Slot numbers start at 1; 0 or less means the prop belongs to no menu slot.
        if (prop && prop->GetSlot() > 0) kept.push_back(object);
    }
    objects.swap(kept);
}

const WVHPropMenuInfo* WVHPropMenuMode::FindEntryForObject(const WVHObj* object) {
    const auto* prop = dynamic_cast<const WVHProp*>(object);
    if (!prop) return nullptr;
    const int32_t slot = prop->GetSlot();
    if (slot <= 0) return nullptr;
    const WVHPropMenuInfo* entry = nullptr;
    WVHPropMenuData::Instance().ForEach([&entry, slot](const WVHPropMenuInfo& info) {
        // ForEach has no early exit here, so the null test keeps the first match when several rows
        // share a slot.
        if (!entry && info.slot == slot) entry = &info;
    });
    return entry;
}

bool WVHPropMenuMode::OnClickObject(WVHObj* object, const math::Vec2&) {
    const WVHPropMenuInfo* entry = FindEntryForObject(object);
    // The click counts as taken even when nothing was hit, and the earlier selection stays.
    if (!entry) return true;
    m_Selected = entry;
    if (WVHGameUI* hud = GetModeHud(m_Level)) hud->ShowMenuSelect(entry);
    return true;
}

}  // namespace wvh
