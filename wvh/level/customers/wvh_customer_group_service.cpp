// Order display, service, work and payment. Service, work and payment come with the serving
// and scoring work; until then a group takes no service.
#include "wvh/level/customers/wvh_customer_group.h"

namespace wvh {

void WVHCustomerGroup::ShowOrder() {}
bool WVHCustomerGroup::HasOrderItem(const HashedName&) const { return false; }
bool WVHCustomerGroup::OnService(WVHActor*) { return false; }
bool WVHCustomerGroup::TakePlacedObject(WVHActor*) { return false; }
bool WVHCustomerGroup::OnClick(WVHProp*) { return false; }
bool WVHCustomerGroup::OnTableUsed(WVHActor*) { return false; }
void WVHCustomerGroup::OnPaidCompleted(WVHActor*) {}
void WVHCustomerGroup::OnWorkComplete(WVHActor*) {}
void WVHCustomerGroup::OnWorkCompleteNonTakeout(WVHActor*) {}

}  // namespace wvh
