#include "wvh/ui/hud/wvh_game_ui.h"

#include "wvh/ui/hud/wvh_autoform_bubble.h"
#include "wvh/ui/hud/wvh_mini_timer.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wvh {

WVHGameUI::WVHGameUI(WVHLevel* level) : m_Level(level) {}
WVHGameUI::~WVHGameUI() {
    for (WVHPopup*& popup : m_Popups) {
        delete popup;
        popup = nullptr;
    }
}
void WVHGameUI::Tick(float) {}
void WVHGameUI::RenderPopupBackgrounds(const math::Vec2&, float) {}
void WVHGameUI::RenderOverlay(const math::Vec2&, float) {}
void WVHGameUI::SetupForLevel() {}
std::string WVHGameUI::GetActiveLayoutName() const { return GetLayoutName(); }
void WVHGameUI::SetVisible(bool) {}
void WVHGameUI::SetPauseButtonVisible(bool) {}
bool WVHGameUI::IsBlockingPopupOpen() const { return false; }
void WVHGameUI::ShowFoldoutMenu() {}
void WVHGameUI::ShowPropMenu() {}
void WVHGameUI::ShowAutoFormBubble(WVHProp*, const std::vector<std::string>&) {}
void WVHGameUI::MergeAutoFormBubble(WVHProp*, const std::vector<std::string>&) {}
void WVHGameUI::FailAutoFormBubble(WVHProp*, const std::vector<std::string>&) {}
void WVHGameUI::FinishAutoFormBubble(WVHProp*, const std::vector<std::string>&) {}
void WVHGameUI::DropAutoFormBubble() { m_AutoFormBubble.reset(); }
void WVHGameUI::FlyItemToSlot(WVHObj*, int32_t) {}
void WVHGameUI::FlyItemFromSlot(WVHObj*, int32_t) {}
void WVHGameUI::FlyItemBetween(WVHObj*, WVHObj*, const WVHItemInfo*) {}
void WVHGameUI::QueuePickup(const WVHItemInfo* item) { m_QueuedPickups.push_back(item); }
void WVHGameUI::UnqueuePickup(bool) {}
const WVHItemInfo* WVHGameUI::GetLastQueuedPickup() const { return nullptr; }
void WVHGameUI::UpdateNumbers() {}
void WVHGameUI::OnSlotClicked(ui::UIWidget*) {}
bool WVHGameUI::IsInventoryHorizontal() const { return false; }
std::unique_ptr<WVHMiniTimerBase> WVHGameUI::CreateMiniTimer(const std::string&, math::Counter*, const math::Vec2&,
                                                             int32_t, float) {
    return nullptr;
}
math::Vec2 WVHGameUI::GetTimerSize(int32_t kind) const { return WVHMiniTimer::GetTimerSize(kind != 0); }
WVHPopup* WVHGameUI::GetPopup(int32_t index) const {
    return index >= 0 && index < kPopupCount ? m_Popups[static_cast<size_t>(index)] : nullptr;
}
ui::UIWidget* WVHGameUI::FindWidget(const std::string&) const { return nullptr; }

}  // namespace wvh
