#pragma once
// wvh::WVHMenuSelectUI: the popup ("ui/menu_item.ui") in which the player picks one of the
// two props of a prop-menu slot. It shows both with the item each grants and the customer
// kind that likes it, or, for a slot not yet available at this stage, when it unlocks. A
// click applies the choice at once and keeps the popup open. SetupPropMenuItem fills one
// slot's view and is shared with the prop-menu popup's list.
//
// The widgets below the item group: "menu1", "menu2" (the two options, clickable), their
// "menuN_itemicon", "menuN_itemname", "menuN_customername", "menuN_customericon" and
// "menuN_customerdesc"; "menu_locked" with "menu_locked_desc" for a locked slot. The popup
// itself has "item_group" and "btn_close".

#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

struct WVHPropMenuInfo;

class WVHMenuSelectUI : public WVHPopup {
public:
    // The option images by (option, selected).
    static constexpr const char* kFirstSelected = "ui_menu_choice1_slot_selected";
    static constexpr const char* kFirstUnselected = "ui_menu_choice1_slot_unselected";
    static constexpr const char* kSecondSelected = "ui_menu_choice2_slot_selected";
    static constexpr const char* kSecondUnselected = "ui_menu_choice2_slot_unselected";
    // The scale of the item icons.
    static constexpr float kItemIconScale = 0.8f;

    explicit WVHMenuSelectUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_item"; }

    // Opens the popup and fills the view of the entry set last; nothing more without one.
    void Show() override;
    // An option's click: its image becomes the selected one, the controller applies the
    // choice, "product_upgrade" plays and the shop page counts its menu products again.
    virtual void OnChooseFirst(int32_t eventId, ui::UIWidget* widget);
    virtual void OnChooseSecond(int32_t eventId, ui::UIWidget* widget);
    virtual void OnClose(int32_t eventId, ui::UIWidget* widget);

    // Set by the HUD before each Show; kept after hiding.
    void SetEntry(const WVHPropMenuInfo* entry) { m_Entry = entry; }
    const WVHPropMenuInfo* GetEntry() const { return m_Entry; }

    // Fills the two-option view (or the locked view) below the group widget; false without
    // a widget or when the slot lacks one of its two props.
    static bool SetupPropMenuItem(ui::UIWidget* group, const WVHPropMenuInfo* entry, WVHLevel* level,
                                  const ui::UIWidget::EventHandler& first, const ui::UIWidget::EventHandler& second);

protected:
    // Both options' images, the choice applied, the sound, the shop's counters.
    void Choose(bool first);

    const WVHPropMenuInfo* m_Entry = nullptr;

private:
};

}  // namespace wvh
