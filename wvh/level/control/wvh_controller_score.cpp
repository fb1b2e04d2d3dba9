// Scoring and the level reward. The coin queue comes with the scoring work; until then awards
// only raise the score.
#include "wvh/level/control/wvh_controller.h"

namespace wvh {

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
