/*
 * Connects seats, tables and the cashier to the customer groups run by the controller. Seats and
 * tables register under their prop's group name and keep the record they get back, through which a
 * seat finds its table's logic. Arrivals and departures at seats change a count held by that table
 * logic, and the count decides when the table is hidden or shown. Clicks and activations go to the
 * customer group using the prop, while the cashier addresses all groups through the controller.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic_tables.h"

#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

WVHControllerBase* TableControllerOf(const WVHProp* prop) {
    WVHLevelBase* level = prop ? prop->GetLevel() : nullptr;
    return level ? level->GetController() : nullptr;
}

WVHCustomerGroupBase* GroupUsing(const WVHProp* prop) {
    WVHControllerBase* controller = TableControllerOf(prop);
    return controller ? controller->FindGroupUsingProp(prop) : nullptr;
}

}  // namespace

// ---- Seats and tables ------------------------------------------------------------------------

bool WVHPropLogicTableGroup::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    m_SeatedCount = 0;
    // Only seats read parameters. One value sets the facing alone; with three, the facing is still
    // set but the posture stays empty.
    if (!m_IsTable && !params.empty() && !m_Params.empty()) {
        m_Facing = m_Params[0].name;
        if (m_Params.size() == 2) m_Posture = m_Params[1].name;
    }
    WVHControllerBase* controller = TableControllerOf(m_Owner);
    if (controller) {
        const std::string& group = m_Owner->GetGroup().name;
        m_Group = m_IsTable ? controller->RegisterTable(group, m_Owner) : controller->RegisterSeat(group, m_Owner);
    }
    return true;
}

bool WVHPropLogicTableGroup::IsUsable() {
    if (WVHCustomerGroupBase* group = GroupUsing(m_Owner)) return group->IsServiceable();
    return !m_Owner->GetStateActionSet(WVHProp::kOnUse).empty();
}

bool WVHPropLogicTableGroup::OnClick() {
    WVHCustomerGroupBase* group = GroupUsing(m_Owner);
    if (!group) return false;
    for (const WVHCustomerGroupBase::Member& member : group->GetMembers()) {
        if (member.actor) member.actor->Glow(1, WVHActor::kGlowSeconds);
    }
    return group->OnClick(m_Owner);
}

bool WVHPropLogicTableGroup::OnActivationStart(WVHActor* actor) {
    WVHCustomerGroupBase* group = GroupUsing(m_Owner);
    // With no group at the prop, false lets the activation go ahead as usual.
    return group ? group->OnTableUsed(actor) : false;
}

WVHPropLogicTableGroup* WVHPropLogicTableGroup::TableLogic() const {
    WVHProp* table = m_Group ? m_Group->m_Table : nullptr;
    // Null if the group has no table or the table's logic is of another class. Takeout tables pass
    // the cast because they derive from this class.
    return table ? dynamic_cast<WVHPropLogicTableGroup*>(table->GetLogic()) : nullptr;
}

bool WVHPropLogicTableGroup::OnActorArrive(WVHActor* actor) {
    if (m_IsTable || !m_Group || !actor) return false;
    actor->SetForcedFacing(m_Facing);
    actor->SetAnimationSuffix(m_Posture);
    WVHPropLogicTableGroup* table = TableLogic();
    if (!table) return false;
    // The count is kept on the table so that its seats share it. With two customers on seats with
    // a posture it reads 2; the first to leave makes it 1 and the table stays hidden, the second
    // makes it 0 and the table returns.
    ++table->m_SeatedCount;
    WVHLevelBase* level = m_Owner->GetLevel();
    const bool cutscene = level && level->IsCutscenePlaying();
    // A cutscene prevents only the hiding. The count has already risen, so the matching departure
    // still brings it back down correctly.
    if (table->m_SeatedCount > 0 && !m_Posture.empty() && !cutscene) m_Group->m_Table->SetHidden(true);
    return true;
}

bool WVHPropLogicTableGroup::OnActorLeave(WVHActor* actor) {
    if (m_IsTable || !m_Group) return false;
    WVHPropLogicTableGroup* table = TableLogic();
    if (!table) return false;
    if (actor) actor->LeaveSeat();
    --table->m_SeatedCount;
    // Unlike the hiding, this does not depend on a cutscene: a table hidden earlier also reappears
    // while one is playing.
    if (table->m_SeatedCount < 1 && !m_Posture.empty()) m_Group->m_Table->SetHidden(false);
    return true;
}

// ---- Cashier ----------------------------------------------------------------------------------

namespace {

// Shared by both cashier methods so that they test the same state; the name is built on first use.
const names::HashedName& WaitingToPay() {
    static const names::HashedName state("WAITING_TO_PAY");
    return state;
}

}  // namespace

bool WVHPropLogicCashier::IsUsable() {
    const WVHControllerBase* controller = TableControllerOf(m_Owner);
    return controller && controller->CountGroupsInState(WaitingToPay()) > 0;
}

bool WVHPropLogicCashier::OnActivationStart(WVHActor*) {
    static const names::HashedName kPaid("PAID");
    WVHControllerBase* controller = TableControllerOf(m_Owner);
    // Tested again although IsUsable asks the same, because the groups can change between the
    // click and the start of the activation.
    if (!controller || controller->CountGroupsInState(WaitingToPay()) == 0) return true;
    // Must be read before the groups are told. The number of payers is the rise in the served
    // total: from 5 to 8 means three paid and earns a combo of 3, while 5 to 6 is a single payment
    // without a bonus.
    const int32_t servedBefore = controller->GetGroupsServed();
    controller->NotifyGroups(kPaid);
    const int32_t paid = controller->GetGroupsServed() - servedBefore;
    if (paid > 1) controller->AwardCashierCombo(paid, m_Owner);
    return false;
}

}  // namespace wvh
