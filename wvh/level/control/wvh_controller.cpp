#include "wvh/level/control/wvh_controller.h"

#include "wvh/data/wvh_config.h"
#include "wvh/data/wvh_item_balancer.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

WVHController::WVHController(WVHLevel* level) : m_Level(level) {
    m_ItemBalancer = WVHConfig::Instance().CreateItemBalancer();
}

WVHController::~WVHController() {
    for (WVHTableGroup* table : m_TableGroups) delete table;
    for (WVHCustomerGroup* group : m_Groups) delete group;
    delete m_ItemBalancer;
}

WVHController* WVHController::Of(const WVHLevelBase* level) {
    return level ? dynamic_cast<WVHController*>(level->GetController()) : nullptr;
}

void WVHController::StartLevel() {}
void WVHController::EndLevel(bool) {}
int32_t WVHController::CountGroupsInState(const HashedName&) const { return 0; }
WVHCustomerGroupBase* WVHController::FindGroupUsingProp(const WVHProp*) const { return nullptr; }
void WVHController::RemoveHeartFromAllGroups() {}
float WVHController::GetStartPatienceFactor() const { return 1.0f; }
void WVHController::Render(const math::Vec2&, float) {}
void WVHController::RenderDebug(const math::Vec2&, float) {}
void WVHController::Tick(float) {}
WVHCustomerGroup* WVHController::CreateCustomerGroup() { return nullptr; }
float WVHController::GetSpawnInterval() { return 5.0f; }
WVHCustomerGroupBase* WVHController::FindGroupOfActor(const WVHActor*) const { return nullptr; }
void WVHController::NotifyGroups(const HashedName&) {}
void WVHController::PlayUnlockEffects() {}
void WVHController::StopSpawning() {}
void WVHController::QueueUnlockEffect(WVHObj*) {}
void WVHController::GetClockTime(int32_t& hour, int32_t& minute) const {
    hour = 9;
    minute = 0;
}
int32_t WVHController::GetRefillStock() const { return 6; }

}  // namespace wvh
