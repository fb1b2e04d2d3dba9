/*
 * Lets the player swap a slot between its two props and shows what either choice brings. Show
 * opens the panel through the base popup, attaches the handlers and passes "item_group" to the
 * static SetupPropMenuItem, which compares the level's stage with the entry's range and fills the
 * locked view or the two options. Those views are put together from the prop, item and customer
 * tables, with the level and its controller telling which prop stands in the slot. A click ends in
 * Choose, which works on the entry stored in m_Entry, so the entry has to be set before Show.
 */
#include "wvh/ui/shop/wvh_menu_select_ui.h"

#include <vector>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/localization/strman.h"
#include "engine/text/localization/token_list.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

namespace {

constexpr const char* kChooseSound = "product_upgrade";
// Shown as they stand when no customer kind likes an option's item.
constexpr const char* kNoCustomerName = "(no customer";
constexpr const char16_t* kNoCustomerDesc = u"FIX! NO CUSTOMER LIKES THIS ITEM!!!";

// The search starts at the group, not at the popup, so several slot views can use the same widget
// names side by side. Callers check the result for null.
ui::UIWidget* SelectChild(ui::UIWidget* group, const std::string& name) { return group->FindChild(name); }

void SetVisibleOf(ui::UIWidget* group, const std::string& name, bool visible) {
    if (ui::UIWidget* widget = SelectChild(group, name)) widget->SetVisible(visible);
}

void SetImageOf(ui::UIWidget* group, const std::string& name, const std::string& image) {
    if (ui::UIWidget* widget = SelectChild(group, name)) widget->SetSpriteImage(0, image);
}

// "Unlocks at <stage name>": the stage's string-table name put in for %level%.
void ShowLocked(ui::UIWidget* group, const WVHPropMenuInfo& entry) {
    // The same group may have shown the options before, so both are hidden here; ShowOption makes
    // them visible again.
    SetVisibleOf(group, "menu1", false);
    SetVisibleOf(group, "menu2", false);
    SetVisibleOf(group, "menu_locked", true);
    util::TokenList tokens(u"%", u"%");
    // The token's value is a string key built from the first stage of the range:
    // availableFromIndex 4 gives "stage_4".
    tokens.AddToken("level", "stage_" + std::to_string(entry.availableFromIndex));
    std::u16string text;
    tokens.Apply(lang::StrMan::Instance().Get("txt_unlock_at_level", u""), text);
    if (ui::UIWidget* description = SelectChild(group, "menu_locked_desc")) description->SetText(text);
}

// One option of the unlocked view: "menu<k>" and its item and customer widgets.
void ShowOption(ui::UIWidget* group, int32_t k, const WVHPropInfo& option, bool selected,
                const ui::UIWidget::EventHandler& handler, const WVHPropMenuInfo& entry, WVHController* controller) {
    // k is 1 or 2 and starts the widget names: for k = 2 the icon is "menu2_itemicon". A widget
    // the layout lacks is skipped and the rest is still filled.
    const std::string prefix = "menu" + std::to_string(k);
    if (ui::UIWidget* button = SelectChild(group, prefix)) {
        button->SetVisible(true);
        // The handler comes from the caller, since this popup and the prop-menu list react to a
        // click in their own ways. The entry stored as user data tells a handler which slot was
        // clicked.
        button->SetEventHandler(ui::kEventLmbRelease, handler);
        // The entry belongs to the PropMenu table.
        button->SetUserData(const_cast<WVHPropMenuInfo*>(&entry), nullptr, false);
        const char* image = k == 1 ? (selected ? WVHMenuSelectUI::kFirstSelected : WVHMenuSelectUI::kFirstUnselected)
                                   : (selected ? WVHMenuSelectUI::kSecondSelected : WVHMenuSelectUI::kSecondUnselected);
        button->SetSpriteImage(0, image);
    }
    if (ui::UIWidget* icon = SelectChild(group, prefix + "_itemicon")) {
        // An item hash the table does not know leaves the icon's image and scale as they were.
        if (const WVHItemInfo* item = WVHItemData::Instance().FindByHash(option.grantItem.hash)) {
            icon->SetSpriteImage(0, item->sprite);
            icon->SetImageScale(WVHMenuSelectUI::kItemIconScale);
        }
    }
    if (ui::UIWidget* name = SelectChild(group, prefix + "_itemname")) name->SetText(option.name.name);

    // The customer is found through the item the prop grants, not through the prop itself, so two
    // props granting the same item show the same customer.
    const WVHCustomerGroupInfo* customer = FindCustomerGroupLikingItem(option.grantItem);
    ui::UIWidget* customerName = SelectChild(group, prefix + "_customername");
    ui::UIWidget* customerDesc = SelectChild(group, prefix + "_customerdesc");
    if (customer) {
        if (customerName) customerName->SetText(customer->name.name);
        SetImageOf(group, prefix + "_customericon", customer->icon);
        if (customerDesc) customerDesc->SetText(controller ? controller->GetCustomerDescription(customer) : u"");
    } else {
        if (customerName) customerName->SetText(std::string(kNoCustomerName));
        if (customerDesc) customerDesc->SetText(std::u16string(kNoCustomerDesc));
        // The icon is set in this branch too; otherwise a group filled earlier for another entry
        // would keep that entry's customer icon.
        SetImageOf(group, prefix + "_customericon", "");
    }
}

}  // namespace

// Dims the screen, no pause, centred in the play area.
WVHMenuSelectUI::WVHMenuSelectUI(WVHLevel* level) : WVHPopup(level, true, false, true) { Preload(); }

// The base runs first because it sets m_Popup. The handlers are attached at each Show, since the
// base's Hide clears them from the panel.
void WVHMenuSelectUI::Show() {
    WVHPopup::Show();
    if (!m_Popup || !m_Entry) return;
    if (ui::UIWidget* close = m_Popup->GetWidget("btn_close"))
        close->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHMenuSelectUI::OnClose>, this});
    SetupPropMenuItem(m_Popup->GetWidget("item_group"), m_Entry, m_Level, {&ui::CallMember<&WVHMenuSelectUI::OnChooseFirst>, this},
                      {&ui::CallMember<&WVHMenuSelectUI::OnChooseSecond>, this});
}

void WVHMenuSelectUI::OnChooseFirst(int32_t, ui::UIWidget*) { Choose(true); }

void WVHMenuSelectUI::OnChooseSecond(int32_t, ui::UIWidget*) { Choose(false); }

void WVHMenuSelectUI::OnClose(int32_t, ui::UIWidget*) { Hide(); }

// Sets both images directly instead of filling the view again, so the click shows at once. Without
// a level or controller the images and the sound still change, but no choice is applied.
void WVHMenuSelectUI::Choose(bool first) {
    if (m_Popup) {
        if (ui::UIWidget* one = m_Popup->GetWidget("menu1"))
            one->SetSpriteImage(0, first ? kFirstSelected : kFirstUnselected);
        if (ui::UIWidget* two = m_Popup->GetWidget("menu2"))
            two->SetSpriteImage(0, first ? kSecondUnselected : kSecondSelected);
    }
    WVHController* controller = WVHController::Of(m_Level);
    // The choice is applied before the shop refreshes below, so that its counters are worked out
    // after the change.
    if (controller && m_Entry) controller->ChoosePropMenuOption(m_Entry->slot, first);
    audio::AudioManager::Instance().PlaySound(kChooseSound, true);
    // Without a level, with another kind of HUD or with no shop page there is nothing to refresh.
    const auto* hud = m_Level ? dynamic_cast<const WVHGameUI*>(m_Level->GetHUD()) : nullptr;
    if (WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr) shop->RefreshMenuCounters();
}

bool WVHMenuSelectUI::SetupPropMenuItem(ui::UIWidget* group, const WVHPropMenuInfo* entry, WVHLevel* level,
                                        const ui::UIWidget::EventHandler& first,
                                        const ui::UIWidget::EventHandler& second) {
    if (!group || !entry) return false;
    // A slot needs both of its props. With one missing the function logs the slot and returns
    // before it touches a widget, so the group keeps its earlier look.
    const WVHPropData::SlotPair pair = WVHPropData::Instance().GetSlot(entry->slot);
    if (!pair.first || !pair.second) {
        LOG_BADDATA << "Only one, or zero props are set for slot: " << entry->slot;
        return false;
    }
    const WVHStagesInfo* stage = level ? level->GetStage() : nullptr;
    // Without a level or stage the index is 0, so just those entries whose range includes 0 show
    // their options.
    const int32_t index = stage ? stage->index : 0;
    // Both ends belong to the range: with from 3 and until 8, stages 3 and 8 show the options, 2
    // and 9 the locked view. The locked view also returns true, because the group was filled.
    if (index < entry->availableFromIndex || index > entry->availableUntilIndex) {
        ShowLocked(group, *entry);
        return true;
    }

    std::vector<WVHProp*> inSlot;
    if (level) level->GetPropsInSlot(entry->slot, inSlot);
    SetVisibleOf(group, "menu_locked", false);
    WVHController* controller = WVHController::Of(level);
    // The option standing in the shop now, by its kind's name after the renames of upgrades.
    auto isSelected = [&](const WVHPropInfo& option) {
        // An empty slot marks neither option as selected. Otherwise the first prop found in the
        // slot decides.
        if (inSlot.empty()) return false;
        // An upgrade can put a prop of another name in the slot. Comparing the option's plain name
        // would then miss it, so the controller resolves the name first; without a controller the
        // plain name is used.
        const std::string resolved = controller ? controller->ResolvePropName(option.name.name) : option.name.name;
        return inSlot.front()->GetDataName() == resolved;
    };
    ShowOption(group, 1, *pair.first, isSelected(*pair.first), first, *entry, controller);
    ShowOption(group, 2, *pair.second, isSelected(*pair.second), second, *entry, controller);
    return true;
}

}  // namespace wvh
