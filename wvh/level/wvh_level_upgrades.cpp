#include "wvh/data/service_tables.h"
#include "wvh/level/wvh_level.h"

namespace wvh {

// Interface in place; the shop's upgrades fill these in.
void WVHLevel::ApplyUpgrade(const WVHUpgradeInfo& /*upgrade*/) {}

void WVHLevel::ReplaceObject(const HashedName& /*oldName*/, const HashedName& /*newName*/) {}

void WVHLevel::RevealObject(const std::string& /*name*/) {}

void WVHLevel::SetPickupPropsVisible(bool /*visible*/) {}

int32_t WVHLevel::ResetActors(bool /*place*/) { return 0; }

}  // namespace wvh
