#pragma once
// wvh::WVHMenuSelectUI: the popup ("ui/menu_item.ui") in which the player picks one of the
// two props of a prop-menu slot. It shows both with the item each grants and the customer
// kind that likes it, or, for a slot not yet available at this stage, when it unlocks. A
// click applies the choice at once and keeps the popup open. SetupPropMenuItem fills one
// slot's view and is shared with the prop-menu popup's list.

#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

struct WVHPropMenuInfo;

class WVHMenuSelectUI : public WVHPopup {
public:
    explicit WVHMenuSelectUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_item"; }

    void Show() override;
    virtual void OnChooseFirst(int32_t eventId, ui::UIWidget* widget);
    virtual void OnChooseSecond(int32_t eventId, ui::UIWidget* widget);
    virtual void OnClose(int32_t eventId, ui::UIWidget* widget);

    // Set by the HUD before each Show; kept after hiding.
    void SetEntry(const WVHPropMenuInfo* entry) { m_Entry = entry; }
    const WVHPropMenuInfo* GetEntry() const { return m_Entry; }

    // Fills the two-option view (or the locked view) below the group widget; false without
    // a widget or when the slot lacks one of its two props.
    static bool SetupPropMenuItem(ui::UIWidget* group, const WVHPropMenuInfo* entry, WVHLevel* level,
                                  const ui::UIWidget::EventHandler& first,
                                  const ui::UIWidget::EventHandler& second);

protected:
    const WVHPropMenuInfo* m_Entry = nullptr;
};

}  // namespace wvh
