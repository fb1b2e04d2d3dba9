#pragma once
// wvh::WVHUpgradeItemUI: the popup ("ui/upgrade_item.ui") presenting one upgrade with its
// name, description, picture and price; its buy button is active only when the player can
// afford it and calls the owner back. The popup itself spends nothing.
//
// Widgets: "item_name_txt" (Name), "item_desc_txt" (UpgradeDesc), "store_amount_container_txt"
// (Cost, grouped by the language), "upgrade_img" (UpgradeImage), "buy_btn", "btn_close".

#include <cstdint>
#include <string>

#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

struct WVHUpgradeInfo;

class WVHUpgradeItemUI : public WVHPopup {
public:
    explicit WVHUpgradeItemUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "upgrade_item"; }

    // Without an upgrade the panel opens empty and nothing is bound.
    void Show() override;
    // "buy_btn": the owner's callback with the click's arguments, then Hide.
    void OnBuyClicked(int32_t eventId, ui::UIWidget* widget);

    // Set by the HUD before each Show.
    void SetItem(const WVHUpgradeInfo* item) { m_Item = item; }
    const WVHUpgradeInfo* GetItem() const { return m_Item; }
    void SetCallback(const WVHPopupCallback& callback) { m_Callback = callback; }

protected:
    const WVHUpgradeInfo* m_Item = nullptr;
    WVHPopupCallback m_Callback;
};

}  // namespace wvh
