/*
 * Adds two reactions to the framework's customer group: the level is told about a shown order, and
 * a seated member cheers after its work. Both run after the base handler, so they see the state it
 * leaves behind.
 */
#include "demos/wv1/wv1_customer_group.h"

#include "demos/wv1/wv1_level.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wv1 {

void WV1CustomerGroup::OnStateChanged(const wvh::WVHCustomerState& state) {
    WVHCustomerGroup::OnStateChanged(state);
    if (state.hash != wvh::customer_state::WAITING().hash || GetOrder().empty()) return;
    if (auto* level = dynamic_cast<WV1Level*>(GetLevel())) level->OnOrderShown(GetOrder());
}

void WV1CustomerGroup::OnWorkCompleteNonTakeout(wvh::WVHActor* actor) {
    if (m_Takeout) return;
    WVHCustomerGroup::OnWorkCompleteNonTakeout(actor);
    wvh::WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    if (table && actor) actor->AddActions(kCheerActions, table, kCheerLabel);
}

}  // namespace wv1
