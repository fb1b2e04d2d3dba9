#include "wvh/level/customers/wvh_customer_group.h"

#include "wvh/objects/neighbours/wvh_bubble_base.h"

namespace wvh {

WVHCustomerGroup::WVHCustomerGroup(WVHLevel* level) : m_Level(level), m_GroupState(customer_state::START()) {}

WVHCustomerGroup::~WVHCustomerGroup() = default;

void WVHCustomerGroup::ReleaseMembers() {}
void WVHCustomerGroup::GetPatienceScale(int32_t) {}
void WVHCustomerGroup::RenderDebug(const math::Vec2&, float) {}
void WVHCustomerGroup::RenderBubble(const math::Vec2&, float) {}
void WVHCustomerGroup::Tick(float) {}
void WVHCustomerGroup::SetMemberState(WVHActor*, const std::string&) {}
bool WVHCustomerGroup::IsServiceable() const { return true; }
void WVHCustomerGroup::OnStateChanged(const WVHCustomerState&) {}
void WVHCustomerGroup::SetMembersActorState(const std::string&) {}
bool WVHCustomerGroup::IsAnnoyed() const { return false; }
void WVHCustomerGroup::OnNotify(const HashedName&) {}
void WVHCustomerGroup::SetAllMembersState(const HashedName&) {}
math::Vec2 WVHCustomerGroup::GetBubbleAnchor(bool) { return {0.0f, 0.0f}; }
void WVHCustomerGroup::OnPatienceChanged(int32_t, int32_t) {}
void WVHCustomerGroup::CreateOrderBubble(const std::vector<std::string>&) {}
void WVHCustomerGroup::SetBubble(std::unique_ptr<WVHBubbleBase> bubble, bool keep) {
    if (m_Bubble && keep) return;
    m_Bubble = std::move(bubble);
}
const HashedName& WVHCustomerGroup::UpdateGroupState() { return m_GroupState; }
bool WVHCustomerGroup::IsAnyMemberWaiting() const { return false; }
math::Vec2 WVHCustomerGroup::GetMembersCentre() const { return {250.0f, 250.0f}; }
int32_t WVHCustomerGroup::GetHearts() const { return 0; }
float WVHCustomerGroup::GetTimeToNextHeart() const { return 0.0f; }
void WVHCustomerGroup::AddPatience(int32_t) {}
void WVHCustomerGroup::CloseBubble() {}

}  // namespace wvh
