#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

// No dimming, no pause, centred in the play area.
WVHUpgradeUI::WVHUpgradeUI(WVHLevel* level) : WVHPopup(level, false, false, true) { Preload(); }
WVHUpgradeUI::~WVHUpgradeUI() = default;

void WVHUpgradeUI::Show() { WVHPopup::Show(); }
void WVHUpgradeUI::Hide() { WVHPopup::Hide(); }
void WVHUpgradeUI::RenderBackground(const math::Vec2& camera, float zoom) { WVHPopup::RenderBackground(camera, zoom); }
void WVHUpgradeUI::RemoveUpgradeTags(const WVHUpgradeInfo&) {}
void WVHUpgradeUI::ShowCustomerPanel(bool) {}
void WVHUpgradeUI::ShowUpgradeBackground(bool) {}
void WVHUpgradeUI::RefreshMenuCounters() {}
void WVHUpgradeUI::OnPlayClicked(int32_t eventId, ui::UIWidget* widget) { m_Callback.Call(eventId, widget); }
void WVHUpgradeUI::OnCustomerClicked(int32_t, ui::UIWidget*) {}

}  // namespace wvh
