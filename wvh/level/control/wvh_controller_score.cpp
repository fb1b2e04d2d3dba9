// The inventory, auto-forming, scoring and the level reward. The inventory and the coin queue
// come with the serving and scoring work; until then the inventory holds nothing and awards
// only raise the score.
#include "wvh/level/control/wvh_controller.h"

namespace wvh {

bool WVHController::GetPendingAutoform(std::vector<std::string>& items, int32_t& slot) const {
    items = m_PendingAutoform;
    slot = m_PendingAutoformSlot;
    return slot >= 0;
}
bool WVHController::StartsAutoform(const WVHItemInfo*) const { return false; }
bool WVHController::ContinuesAutoform(const HashedName&) const { return false; }
bool WVHController::AddInventoryItem(const WVHItemInfo*, WVHProp*) { return false; }
bool WVHController::RemoveInventoryItemAt(int32_t, WVHObj*) { return false; }
bool WVHController::RemoveInventoryItem(const HashedName&, WVHProp*) { return false; }
bool WVHController::HasInventoryItem(const HashedName&) const { return false; }
int32_t WVHController::CountInventoryItems() const { return 0; }
bool WVHController::IsInventoryFull() const { return false; }
bool WVHController::IsItemExpected(int32_t) const { return false; }
void WVHController::AwardOrderScore(int32_t, WVHCustomerGroup*) {}
void WVHController::AwardFullOrderBonus(WVHCustomerGroup*) {}
void WVHController::AwardPreferredItemBonus(int32_t, WVHCustomerGroup*) {}
void WVHController::AwardDeliveryCombo(WVHCustomerGroup*, float) {}
void WVHController::ResetDeliveryCombo() {}
void WVHController::AwardCashierCombo(int32_t, WVHObj*) {}
void WVHController::AwardLevelReward(bool) {}
void WVHController::AwardPoints(int32_t amount, const math::Vec2&, WVHObj*, const std::string&) {
    AddScore(amount, false);
}
void WVHController::QueueCoinReward(const std::string&, const math::Vec2&, int32_t amount, bool silver) {
    AddScore(amount, silver);
}
void WVHController::OnGroupPays(WVHCustomerGroup*) {}
std::u16string WVHController::GetCustomerDescription(const WVHCustomerGroupInfo*) { return {}; }
float WVHController::GetOrderScoreFactor() { return 1.0f; }
float WVHController::GetPreferredItemFactor() { return 1.0f; }
void WVHController::StartNextCoinReward() {}
void WVHController::OnSilverCoinReward() {}
void WVHController::SendCoinToScore(int32_t, const math::Vec2&) {}
void WVHController::UpdateCoinFlights(float) {}
void WVHController::ServeCoinQueue() {}

}  // namespace wvh
