#include "wvh/level/customers/wvh_customer_group.h"

namespace wvh {

bool WVHCustomerGroup::Init(const std::string&, const HashedName&) { return false; }
bool WVHCustomerGroup::InitSeating(const std::vector<const WVHActorInfo*>&) { return false; }
bool WVHCustomerGroup::InitTakeout(const std::vector<const WVHActorInfo*>&) { return false; }
void WVHCustomerGroup::SetCustomerActions(const std::string&) {}
void WVHCustomerGroup::SetTableReservation(WVHTableGroup* table, bool) { m_table = table; }
bool WVHCustomerGroup::UsesProp(const WVHProp*) const { return false; }
void WVHCustomerGroup::RenderSeated(WVHActor*, const math::Vec2&, float) {}

}  // namespace wvh
