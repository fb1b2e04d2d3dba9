// The HUD's popups before the day starts: the shop page in its two variants, the buy-item
// popup and the menu-select popup.

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

// The Show methods here take their popup from m_Popups at a fixed index, cast it to its concrete
// type and return without effect when the slot is empty or holds another type. Data and callback
// go in before Show. One WVHUpgradeUI serves both shop variants, so each variant sets the same
// switches to opposite values rather than relying on what the other left behind.
WVHUpgradeUI* WVHGameUI::GetUpgradeShop() const { return dynamic_cast<WVHUpgradeUI*>(m_Popups[kPopupUpgradeShop].get()); }

void WVHGameUI::ShowUpgradeShop(const WVHPopupCallback& done) {
    WVHUpgradeUI* shop = GetUpgradeShop();
    if (!shop) return;
    shop->SetCallback(done);
    shop->SetUpgradeVariant(true);
    shop->Show();
    shop->ShowCustomerPanel(false);
    shop->ShowUpgradeBackground(true);
}

void WVHGameUI::ShowPropMenuShop(const WVHPopupCallback& done) {
    WVHUpgradeUI* shop = GetUpgradeShop();
    if (!shop) return;
    shop->SetCallback(done);
    shop->SetUpgradeVariant(false);
    shop->Show();
    shop->ShowCustomerPanel(true);
    shop->ShowUpgradeBackground(false);
}

void WVHGameUI::ShowBuyItem(const WVHUpgradeInfo* upgrade, const WVHPopupCallback& buy) {
    auto* popup = dynamic_cast<WVHUpgradeItemUI*>(m_Popups[kPopupBuyItem].get());
    if (!popup) return;
    popup->SetItem(upgrade);
    popup->SetCallback(buy);
    popup->Show();
}

void WVHGameUI::ShowMenuSelect(const WVHPropMenuInfo* entry) {
    auto* popup = dynamic_cast<WVHMenuSelectUI*>(m_Popups[kPopupMenuSelect].get());
    if (!popup) return;
    popup->SetEntry(entry);
    popup->Show();
}

void WVHGameUI::RemoveUpgradeTags(const WVHUpgradeInfo& upgrade) {
    if (WVHUpgradeUI* shop = GetUpgradeShop()) shop->RemoveUpgradeTags(upgrade);
}

bool WVHGameUI::IsPopupShown(int32_t index) const {
    const WVHPopup* popup = GetPopup(index);
    if (!popup) return false;
    if (popup->IsOpen()) return true;
    // A popup that is not open yet still counts as shown while the popup manager has an opening
    // pending under its layout name. The GetPopup test comes first, so a popup without one answers
    // false.
    return popup->GetPopup() && gameflow::UIPopupManager::Instance().IsOpenPending(popup->GetLayoutName());
}

}  // namespace wvh
