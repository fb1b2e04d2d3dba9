/*
 * Fills a purchase popup from the upgrade in m_Item and reports a click on the buy button through
 * m_Callback. Both have to be set before Show, which reads the item once and does not follow later
 * changes of item or money.
 */
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/localization/localized_numbers.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"

namespace wvh {

namespace {

int32_t CurrentMoney() {
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    // No profile counts as no money, so an upgrade with a cost above 0 cannot be bought then.
    return profile ? profile->m_Money : 0;
}

}  // namespace

// Dims the screen, pauses the level, centred in the play area.
WVHUpgradeItemUI::WVHUpgradeItemUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }

void WVHUpgradeItemUI::Show() {
    WVHPopup::Show();
    if (!m_Popup || !m_Item) return;
    const auto find = [this](const char* name) { return m_Popup->GetWidget(name); };
    if (ui::UIWidget* close = find("btn_close")) close->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHUpgradeItemUI::Hide, WVHUpgradeItemUI>, this});
    ui::UIWidget* buy = find("buy_btn");
    if (buy) buy->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHUpgradeItemUI::OnBuyClicked>, this});
    if (ui::UIWidget* name = find("item_name_txt")) name->SetText(m_Item->NameText());
    if (ui::UIWidget* description = find("item_desc_txt")) description->SetText(m_Item->upgradeDesc);
    if (ui::UIWidget* price = find("store_amount_container_txt"))
        price->SetText(util::FormatNumberLocalized(m_Item->cost));
    if (ui::UIWidget* picture = find("upgrade_img")) picture->SetStateImage(0, m_Item->upgradeImage);
    // Money equal to the cost is enough: at cost 500 the button is active with 500 and inactive
    // with 499.
    if (buy) buy->SetActive(CurrentMoney() >= m_Item->cost);
}

void WVHUpgradeItemUI::OnBuyClicked(int32_t eventId, ui::UIWidget* widget) {
    // The owner is called while the popup is still up and m_Item still names the upgrade; hiding
    // follows.
    m_Callback.Call(eventId, widget);
    Hide();
}

}  // namespace wvh
