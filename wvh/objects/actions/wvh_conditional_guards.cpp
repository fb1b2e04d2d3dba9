/*
 * Answers yes-or-no questions about level flags, prop states, hearts, seats and items, so that a
 * set can stop early. Each OnStart collects its facts through the owner or the issuing prop and
 * leaves through Answer, which marks the action done and returns the value as the result of the
 * start. The two item guards share ItemToCheck, which may replace the action's parameter text.
 */
#include "wvh/objects/actions/wvh_conditional_guards.h"

#include <cstdlib>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

// Null without a controller or a group; the guards that use it answer false then.
WVHCustomerGroupBase* GuardOwnerGroup(const WVHAction& action) {
    WVHControllerBase* controller = GetOwnerController(action);
    return controller ? controller->FindGroupOfActor(action.GetOwner()) : nullptr;
}

WVHActionParam Param(const char* label, const char* type) {
    WVHActionParam param;
    param.label = label;
    param.type = type;
    return param;
}

// The guard's answer: the action is finished either way.
bool Answer(WVHAction& action, bool value) {
    action.SetDone(true);
    return value;
}

// The parameter, or else the issuing prop's GrantItem, which then becomes the parameter
// text (so the action describes what it checked). Empty when there is neither.
std::string ItemToCheck(WVHAction& action) {
    if (!action.GetParamText().empty()) return action.GetParamText();
    const names::HashedName granted = GetIssuingGrantItem(action);
    if (granted.IsEmpty()) return std::string();
    // The qualified call runs the base Init alone, whatever a derived class overrides. While the
    // new text stands, a later call returns at the first line and checks the same item, even if
    // the record's GrantItem has changed.
    action.WVHAction::Init(granted.name, action.GetProp());
    return granted.name;
}

}  // namespace

void WVHCheckFlag::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(Param("Flag to check for", "string"));
}

bool WVHCheckFlag::OnStart() {
    WVHLevelBase* level = GetOwner()->GetLevel();
    const std::string& flag = GetParamText();
    // An empty name or a missing level counts as not set. So without a level check_flag answers
    // false, but check_notflag answers true and its set goes on.
    const bool set = !flag.empty() && level && level->HasFlag(names::HashedName(flag));
    return Answer(*this, set == m_ExpectSet);
}

void WVHCheckPropState::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(Param("State to check for", "prop_state"));
}

bool WVHCheckPropState::OnStart() {
    // Name hashes are compared, not texts; -1 is the hash of an empty name.
    const int32_t state = GetProp() ? GetProp()->GetStateName().hash : -1;
    return Answer(*this, state == names::HashedNameKey(GetParamText()));
}

void WVHCheckPatience::DescribeParams() {
    m_Params.clear();
    WVHActionParam param = Param("Minimum patience", "integer");
    // Only describes the parameter: OnStart does not fall back to 3 but answers false for an empty
    // text.
    param.defaultInt = 3;
    m_Params.push_back(param);
}

bool WVHCheckPatience::OnStart() {
    if (GetParamText().empty()) return Answer(*this, false);
    WVHCustomerGroupBase* group = GuardOwnerGroup(*this);
    // The limit itself passes: "3" holds with 3 hearts and fails with 2. Text without leading
    // digits reads as 0.
    return Answer(*this, group && group->GetHearts() >= std::atoi(GetParamText().c_str()));
}

bool WVHCheckSeating::OnStart() {
    WVHCustomerGroupBase* group = GuardOwnerGroup(*this);
    const WVHTableGroup* table = group ? group->GetTable() : nullptr;
    // Asks whether the table has seats at all, not whether one is free.
    return Answer(*this, table && !table->m_Seats.empty());
}

bool WVHCheckInvFull::OnStart() {
    WVHControllerBase* controller = GetOwnerController(*this);
    return Answer(*this, controller && controller->IsInventoryFull());
}

void WVHVerifyItem::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(Param("Item to check", "item"));
}

bool WVHVerifyItem::OnStart() {
    // Taken as a copy, since the call may rewrite the parameter text.
    const std::string item = ItemToCheck(*this);
    if (item.empty()) {
        LOG_BADDATA << "Must specify one parameter for action verify_item";
        return Answer(*this, false);
    }
    WVHControllerBase* controller = GetOwnerController(*this);
    return Answer(*this, controller && controller->HasInventoryItem(names::HashedName(item)));
}

bool WVHVerifyCustomerNeed::OnStart() {
    const std::string item = ItemToCheck(*this);
    if (item.empty()) {
        LOG_BADDATA << "Must specify one parameter for action verify_cneeds";
        return Answer(*this, false);
    }
    WVHControllerBase* controller = GetOwnerController(*this);
    if (!controller) return Answer(*this, false);
    // The group is found through the issuing prop, not the owner, so the actor running the action
    // need not belong to it.
    WVHCustomerGroupBase* group = controller->FindGroupUsingProp(GetProp());
    if (!group) return Answer(*this, false);
    // The order is searched for the replacement name, so the controller is needed a second time
    // here.
    return Answer(*this, group->HasOrderItem(names::HashedName(controller->GetReplacementOrderItem(item))));
}

}  // namespace wvh
