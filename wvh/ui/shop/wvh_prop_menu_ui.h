#pragma once
// wvh::WVHPropMenuUI: the popup ("ui/menu_screen.ui") with one scroll list item per
// prop-menu slot of the current map region, each with the slot's two candidates; a click
// records the choice at once.
//
// Widgets: "btn_close" (closes), "menu_scrolllist" (a ui::UIScrollList whose items are the
// PropMenu entries in ascending AvailableFromIndex; its sample holds the candidate buttons
// "menu1" and "menu2", filled by WVHMenuSelectUI::SetupPropMenuItem). A candidate click sets
// the item's two state images ("ui_menu_choice1_slot_selected" / "..._unselected", the same
// with "choice2"), tells the controller, plays "product_upgrade" and refreshes the upgrade
// shop's menu counters. The list keeps the default CanSort of its panel file: the list sorts
// its items itself.

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIScrollList;
class UIWidget;
}  // namespace ui

namespace wvh {

struct WVHPropMenuInfo;

class WVHPropMenuUI : public WVHPopup {
public:
    explicit WVHPropMenuUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_screen"; }

    // Opens the popup and refills its list.
    void Show() override;
    // A candidate button "menu1" / "menu2" of an item; the button carries its PropMenu entry
    // as user data (without one only the images, the sound and the counters change).
    virtual void OnFirstChoiceClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnSecondChoiceClicked(int32_t eventId, ui::UIWidget* widget);
    // "btn_close": hides the popup; a game's prop menu closes its own way.
    virtual void OnCloseClicked(int32_t eventId, ui::UIWidget* widget);

    // The list's sort function over PropMenu entries: true when a may follow b, i.e. a's
    // AvailableFromIndex is at least b's, so the list runs in ascending AvailableFromIndex.
    static bool CompareEntries(uintptr_t a, uintptr_t b, uintptr_t user);
    // The list's item callback 0: fills an item's widget for its entry (user: the popup).
    static bool SetupItem(ui::UIScrollList* list, ui::UIWidget* item, uintptr_t entry, uintptr_t popup);

protected:
    // The PropMenu entries of the map region that holds the level's stage.
    virtual void CollectEntries(std::vector<const WVHPropMenuInfo*>& out) const;
    // Tells the controller which of the slot's two props the shop uses from now on.
    virtual void ChooseOption(const WVHPropMenuInfo& entry, bool first);

private:
    void OnChoiceClicked(ui::UIWidget* widget, bool first);
    void FillList(ui::UIScrollList& list);
};

}  // namespace wvh
