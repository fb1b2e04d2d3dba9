/*
 * Lets the player pick one of two props for each menu slot of the region. Show binds the close
 * button and has FillList hand the table entries to the scroll list as integer keys; the list then
 * calls back CompareEntries for the order and SetupItem for each item's widgets. SetupItem passes
 * in the two click handlers, which meet in OnChoiceClicked: it repaints the item, passes the
 * choice to the controller and has the shop recount.
 */
#include "wvh/ui/shop/wvh_prop_menu_ui.h"

#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

namespace {

constexpr const char* kCloseButton = "btn_close";
constexpr const char* kList = "menu_scrolllist";
constexpr const char* kFirstButton = "menu1";
constexpr const char* kSecondButton = "menu2";
constexpr const char* kChoiceSound = "product_upgrade";

// The list stores entries as plain integers, so a key must be a pointer that FillList put in; no
// type check happens here.
const WVHPropMenuInfo* PropMenuEntryOf(uintptr_t key) { return reinterpret_cast<const WVHPropMenuInfo*>(key); }

void SetChoiceImage(ui::UIWidget* item, const char* button, const char* image) {
    if (!item) return;
    if (ui::UIWidget* widget = item->FindChild(button)) widget->SetStateImage(0, image);
}

}  // namespace

// Dims the screen, pauses the level, centred in the play area.
WVHPropMenuUI::WVHPropMenuUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }

void WVHPropMenuUI::Show() {
    WVHPopup::Show();
    // Without a panel there are no widgets to bind, so the setup ends here.
    if (!m_Popup) return;
    if (ui::UIWidget* close = m_Popup->GetWidget(kCloseButton))
        close->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHPropMenuUI::OnCloseClicked>, this});
    // The cast gives null for a missing widget as well as for one of another type; in both cases
    // nothing is filled.
    if (auto* list = dynamic_cast<ui::UIScrollList*>(m_Popup->GetWidget(kList))) FillList(*list);
}

// Every Show starts the list afresh: the region's entries with the current choices.
void WVHPropMenuUI::FillList(ui::UIScrollList& list) {
    std::vector<const WVHPropMenuInfo*> entries;
    CollectEntries(entries);
    list.ClearItems();
    list.SetSortFunction(&WVHPropMenuUI::CompareEntries, 0);
    // The entries belong to the PropMenu table: the list frees nothing.
    for (const WVHPropMenuInfo* entry : entries)
        if (entry) list.AddItem(reinterpret_cast<uintptr_t>(entry), -1, nullptr);
    list.SetItemCallback(ui::UIScrollList::kItemFill, &WVHPropMenuUI::SetupItem, reinterpret_cast<uintptr_t>(this));
}

// Without a controller or a stage, out stays as it was, and FillList then shows an empty list.
void WVHPropMenuUI::CollectEntries(std::vector<const WVHPropMenuInfo*>& out) const {
    const WVHController* controller = WVHController::Of(m_Level);
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (controller && stage) controller->CollectPropMenuEntriesForRegion(stage->index, out);
}

// Indexes 5 and 3 give true, 3 and 5 give false, and equal indexes give true both ways. This is
// not a strict ordering, so the function does not fit std::sort.
bool WVHPropMenuUI::CompareEntries(uintptr_t a, uintptr_t b, uintptr_t) {
    const WVHPropMenuInfo* first = PropMenuEntryOf(a);
    const WVHPropMenuInfo* second = PropMenuEntryOf(b);
    if (!first || !second) return true;
    return first->availableFromIndex >= second->availableFromIndex;
}

// The popup arrives as the integer FillList registered; the list passes no type, so both casts
// must match that call.
bool WVHPropMenuUI::SetupItem(ui::UIScrollList*, ui::UIWidget* item, uintptr_t entry, uintptr_t popup) {
    auto* self = reinterpret_cast<WVHPropMenuUI*>(popup);
    if (!self) return false;
    return WVHMenuSelectUI::SetupPropMenuItem(item, PropMenuEntryOf(entry), self->m_Level, {&ui::CallMember<&WVHPropMenuUI::OnFirstChoiceClicked>, self},
                                              {&ui::CallMember<&WVHPropMenuUI::OnSecondChoiceClicked>, self});
}

void WVHPropMenuUI::OnFirstChoiceClicked(int32_t, ui::UIWidget* widget) { OnChoiceClicked(widget, true); }

void WVHPropMenuUI::OnSecondChoiceClicked(int32_t, ui::UIWidget* widget) { OnChoiceClicked(widget, false); }

void WVHPropMenuUI::OnCloseClicked(int32_t, ui::UIWidget*) { Hide(); }

void WVHPropMenuUI::OnChoiceClicked(ui::UIWidget* widget, bool first) {
    if (!widget) return;
    // The clicked button's parent is the list item, through which its sibling button is reached.
    ui::UIWidget* item = widget->GetParent();
    // Both images are set on each click, so the two buttons never show as selected together.
    SetChoiceImage(item, kFirstButton, first ? "ui_menu_choice1_slot_selected" : "ui_menu_choice1_slot_unselected");
    SetChoiceImage(item, kSecondButton, first ? "ui_menu_choice2_slot_unselected" : "ui_menu_choice2_slot_selected");
    // The user data is cast unchecked: it has to be a WVHPropMenuInfo or null.
    if (const auto* entry = static_cast<const WVHPropMenuInfo*>(widget->GetUserData())) ChooseOption(*entry, first);
    audio::AudioManager::Instance().PlaySound(kChoiceSound, true);
    const auto* hud = m_Level ? dynamic_cast<const WVHGameUI*>(m_Level->GetHUD()) : nullptr;
    // The recount reads the choices stored in the profile, so it comes after ChooseOption.
    if (WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr) shop->RefreshMenuCounters();
}

void WVHPropMenuUI::ChooseOption(const WVHPropMenuInfo& entry, bool first) {
    if (WVHController* controller = WVHController::Of(m_Level)) controller->ChoosePropMenuOption(entry.slot, first);
}

}  // namespace wvh
