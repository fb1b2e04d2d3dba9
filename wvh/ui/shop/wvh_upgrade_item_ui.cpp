#include "wvh/ui/shop/wvh_upgrade_item_ui.h"

namespace wvh {

// Dims the screen, pauses the level, centred in the play area.
WVHUpgradeItemUI::WVHUpgradeItemUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }

void WVHUpgradeItemUI::Show() { WVHPopup::Show(); }
void WVHUpgradeItemUI::OnBuyClicked(int32_t eventId, ui::UIWidget* widget) {
    m_Callback.Call(eventId, widget);
    Hide();
}

}  // namespace wvh
