#include "wvh/level/upgrades/wvh_upgrade_system.h"

namespace wvh {

WVHUpgradeSystem& WVHUpgradeSystem::Instance() {
    static WVHUpgradeSystem system;
    if (!WVHUpgradeSystemBase::Instance()) WVHUpgradeSystemBase::SetInstance(&system);
    return system;
}

WVHUpgradeSystem::Expression WVHUpgradeSystem::ParseEffectExpression(const std::string& text, bool) {
    return Expression{Operation::kSet, text};
}

void WVHUpgradeSystem::GetAvailableUpgrades(int32_t, std::vector<const WVHUpgradeInfo*>& out, bool) { out.clear(); }
const WVHUpgradeInfo* WVHUpgradeSystem::FindUpgradeFor(WVHObj*, int32_t) { return nullptr; }
void WVHUpgradeSystem::ApplyToCustomerGroup(WVHCustomerGroup*) {}
void WVHUpgradeSystem::ApplyToPropState(WVHPropStateInfo&) {}
void WVHUpgradeSystem::ApplyToActor(WVHActor*) {}
void WVHUpgradeSystem::ApplyLocalCustomerEffects(WVHCustomerGroup*, WVHProp*) {}
void WVHUpgradeSystem::SetEffectGroup(const std::string&, bool) {}
void WVHUpgradeSystem::ClearActiveEffects() { m_ActiveEffects.clear(); }
void WVHUpgradeSystem::RevertActorEffect(const std::string&, WVHActor*) {}
void WVHUpgradeSystem::ApplyActorEffect(const std::string&, WVHActor*) {}
void WVHUpgradeSystem::ApplyActorEffect(const WVHUpgradeEffectInfo*, WVHActor*, bool) {}
void WVHUpgradeSystem::ApplyCustomerEffect(const WVHUpgradeEffectInfo*, WVHCustomerGroup*) {}
void WVHUpgradeSystem::ApplyPropStateEffect(const WVHUpgradeEffectInfo*, WVHPropStateInfo&) {}
void WVHUpgradeSystem::CollectEffects(std::vector<const WVHUpgradeEffectInfo*>& out, const HashedName&,
                                      const HashedName&) {
    out.clear();
}
void WVHUpgradeSystem::ProcessEffect(float&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(std::string&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(int32_t&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(KeyedName&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(IndexedNameList&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(KeyedNameList&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(HashedNameList&, const std::string&, bool) {}
void WVHUpgradeSystem::ProcessEffect(HashedName&, const std::string&, bool) {}
int32_t WVHUpgradeSystem::CountOwnedUpgrades() const { return 0; }

}  // namespace wvh
