/*
 * Chooses which actions run next by a condition or by what the inventory holds. Init splits the
 * parameter text and builds the possible outcomes ahead of time as held chains; OnStart then marks
 * the action done, drops the chain that lost and moves the chosen one into the owner's queue.
 * select_output also changes the inventory, the issuing prop's record and the HUD's pickup queue
 * before its outcome is queued. The last function ties the action names of the whole family to
 * their classes.
 */
#include "wvh/objects/actions/wvh_conditional.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_conditional_guards.h"
#include "wvh/objects/actions/wvh_conditional_set.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

// The outcome written as one list item ("[a, b]" or a single action), as a detached chain.
WVHActionSet BuildConditionalOutcome(WVHAction& action, const std::string& item, const char* label) {
    // The action's own issuing prop is handed on, so the outcome's actions are made for the same
    // prop.
    return action.GetOwner()->MakeDetachedSet(item, action.GetProp(), label);
}

}  // namespace

void WVHHeldChain::InsertBehind(WVHAction& anchor, const char* label) {
    // The member is emptied before the queue is touched, so a second call finds nothing held and
    // returns.
    WVHActionSet actions = std::exchange(m_Set, {});
    if (actions.empty()) return;
    anchor.GetOwner()->InsertActions(std::move(actions), &anchor, label);
}

WVHControllerBase* GetOwnerController(const WVHAction& action) {
    WVHLevelBase* level = action.GetOwner() ? action.GetOwner()->GetLevel() : nullptr;
    return level ? level->GetController() : nullptr;
}

// Returns a copy, which keeps the item as it was read even if WriteGrantItem changes the record
// afterwards.
names::HashedName GetIssuingGrantItem(const WVHAction& action) {
    const WVHProp* prop = action.GetProp();
    const WVHPropInfo* info = prop ? prop->GetPropInfo() : nullptr;
    return info ? info->grantItem : names::HashedName();
}

// ---- if_then -------------------------------------------------------------------------------

bool WVHIfThen::Init(const std::string& params, WVHProp* prop) {
    // The base must take the new prop first, because BuildConditionalOutcome reads it back through
    // GetProp.
    WVHAction::Init(params, prop);
    // Old state goes before the parameters are checked. If a repeated Init meets a malformed list,
    // no outcome of the earlier one is left for OnStart to run.
    m_Outcome.Reset();
    m_Condition.clear();
    std::vector<std::string> items;
    SplitActionList(params, items);
    // A bracketed outcome counts as one item: "cond, [a, b]" splits into two, not three.
    if (items.size() != 2) {
        LOG_BADDATA << "if_then clauses must contain two parameters if_then[condition, [outcome]]";
        return true;
    }
    m_Condition = items[0];
    m_Outcome.Reset(BuildConditionalOutcome(*this, items[1], "WVHIfThen::Init"));
    if (!m_Outcome.IsHeld()) LOG_ERROR << "Failed to create if_then actions!";
    return true;
}

bool WVHIfThen::OnStart() {
    SetDone(true);
    // The chain is tested first, so a malformed if_then never evaluates its condition. The result
    // is true either way: the rest of the set runs on, and a chosen outcome follows behind it.
    if (m_Outcome.IsHeld() && GetOwner()->EvaluateCondition(m_Condition)) {
        m_Outcome.InsertBehind(*this, "WVHIfThen::OnStart");
    } else {
        m_Outcome.Reset();
    }
    return true;
}

// ---- if_then_else --------------------------------------------------------------------------

bool WVHIfThenElse::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    m_IfTrue.Reset();
    m_IfFalse.Reset();
    m_Condition.clear();
    std::vector<std::string> items;
    SplitActionList(params, items);
    if (items.size() != 3) {
        LOG_BADDATA << "if_then_else clauses must contain two parameters if_then_else[condition, [outcome if true], "
                       "[outcome if false]]";
        return true;
    }
    m_Condition = items[0];
    m_IfTrue.Reset(BuildConditionalOutcome(*this, items[1], "WVHIfThenElse::Init"));
    // The false outcome is built only after the true one exists, so m_IfFalse is never held alone.
    // OnStart relies on this: with a half-built pair its else branch has nothing to insert.
    if (m_IfTrue.IsHeld()) m_IfFalse.Reset(BuildConditionalOutcome(*this, items[2], "WVHIfThenElse::Init"));
    if (!m_IfTrue.IsHeld() || !m_IfFalse.IsHeld()) LOG_ERROR << "Failed to create if_then_else actions!";
    return true;
}

bool WVHIfThenElse::OnStart() {
    SetDone(true);
    // The condition is evaluated only when both outcomes exist, so a half-built one runs
    // nothing and its condition has no side effects.
    if (m_IfTrue.IsHeld() && m_IfFalse.IsHeld() && GetOwner()->EvaluateCondition(m_Condition)) {
        m_IfFalse.Reset();
        m_IfTrue.InsertBehind(*this, "WVHIfThenElse::OnStart");
    } else {
        // Also reached when an outcome is missing; m_IfFalse is empty then and InsertBehind
        // returns without queuing anything.
        m_IfTrue.Reset();
        m_IfFalse.InsertBehind(*this, "WVHIfThenElse::OnStart");
    }
    return true;
}

// ---- select_output -------------------------------------------------------------------------

bool WVHVariableActivate::Init(const std::string& params, WVHProp* prop) {
    WVHAction::Init(params, prop);
    m_Outputs.clear();
    m_OnSuccess.Reset();
    m_OnFailure.Reset();
    std::vector<std::string> items;
    SplitActionList(params, items);
    if (items.size() < 3) {
        LOG_BADDATA << "select_output clauses must contain at least three parameters select_output[input[output], "
                       "[outcome on success], [outcome on fail]]";
        return true;
    }
    // The outcomes are counted from the end, since the number of pairs before them varies. With
    // five items, 0 to 2 are pairs, 3 is the success outcome and 4 the failure outcome.
    m_OnFailure.Reset(BuildConditionalOutcome(*this, items[items.size() - 1], "WVHVariableActivate::Init"));
    m_OnSuccess.Reset(BuildConditionalOutcome(*this, items[items.size() - 2], "WVHVariableActivate::Init"));
    // Written as i + 2 < size, so the unsigned arithmetic cannot wrap below zero.
    for (size_t i = 0; i + 2 < items.size(); ++i) {
        names::KeyedName pair;
        // For "in[out]" the name part is the input and the bracketed key is the output.
        pair.Parse(items[i]);
        m_Outputs[pair.name.name] = pair.key;  // a repeated input keeps the last output
    }
    return true;
}

bool WVHVariableActivate::OnStart() {
    SetDone(true);
    // Stops before anything is changed: with one outcome missing, the inventory, the record and
    // the HUD stay as they are.
    if (!m_OnSuccess.IsHeld() || !m_OnFailure.IsHeld()) {
        LOG_BADDATA << "Either the success or failure clause were invalid for select_output";
        return true;
    }
    WVHControllerBase* controller = GetOwnerController(*this);
    // The map's order decides, not the written order: with "pear[x], apple[y]" and both held,
    // apple is used up and y is granted. Without a controller no input counts as held, and the
    // action fails.
    for (const auto& [input, output] : m_Outputs) {
        if (controller && controller->HasInventoryItem(names::HashedName(input))) {
            Succeed(input, output);
            return true;
        }
    }
    Fail();
    return true;
}

// Succeed and Fail leave both chains empty. A chain can remain when OnStart stopped because the
// other one was missing, and it is destroyed here.
void WVHVariableActivate::OnEnd() {
    m_OnSuccess.Reset();
    m_OnFailure.Reset();
}

void WVHVariableActivate::Succeed(const std::string& input, const std::string& output) {
    m_OnFailure.Reset();
    WriteGrantItem(output);
    // The controller needs no null test, because OnStart calls this only after that controller
    // reported the input as held.
    GetOwnerController(*this)->RemoveInventoryItem(names::HashedName(input), nullptr);
    // Queued last, so the record and the inventory are already changed when the outcome's actions
    // run.
    m_OnSuccess.InsertBehind(*this, "WVHVariableActivate::OnStart");
}

void WVHVariableActivate::Fail() {
    m_OnSuccess.Reset();
    // Must be read before WriteGrantItem clears the record, or there would be no old item to
    // compare with the HUD's pickup.
    const names::HashedName granted = GetIssuingGrantItem(*this);
    WVHLevelBase* level = GetOwner()->GetLevel();
    WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    const WVHItemInfo* newest = hud ? hud->GetLastQueuedPickup() : nullptr;
    // Only the last queued pickup is looked at, and it goes only if it is the item this prop
    // granted. An empty grant is ruled out first, so it cannot match a pickup.
    if (newest && !granted.IsEmpty() && newest->name == granted) hud->UnqueuePickup(true);
    WriteGrantItem(std::string());
    m_OnFailure.InsertBehind(*this, "WVHVariableActivate::OnStart");
}

// The kind's record is written, not a copy: every prop of the kind grants the item now.
// Nothing is written without an issuing prop.
void WVHVariableActivate::WriteGrantItem(const std::string& item) {
    const WVHProp* prop = GetProp();
    if (!prop || !prop->GetPropInfo()) return;
    // The prop's own info serves only to give the name hash; the record to write comes from the
    // table. A kind the table does not find is skipped.
    if (WVHPropInfo* record = WVHPropData::Instance().FindByHash(prop->GetPropInfo()->name.hash))
        record->grantItem = item;
}

// ---- Registration --------------------------------------------------------------------------

namespace {

// WVHCheckFlag needs a second constructor argument, which a maker that receives only the owner
// cannot pass on. Each of the two names therefore has a maker that fixes the expected answer.
std::unique_ptr<WVHAction> MakeCheckFlag(WVHActor* owner) { return std::make_unique<WVHCheckFlag>(owner, true); }
std::unique_ptr<WVHAction> MakeCheckNotFlag(WVHActor* owner) { return std::make_unique<WVHCheckFlag>(owner, false); }

}  // namespace

void RegisterConditionalActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("if_then", &MakeAction<WVHIfThen>);
    factory.Register("if_then_else", &MakeAction<WVHIfThenElse>);
    factory.Register("verify_item", &MakeAction<WVHVerifyItem>);
    factory.Register("check_patience", &MakeAction<WVHCheckPatience>);
    factory.Register("set", &MakeAction<WVHSetRef>);
    factory.Register("set_random", &MakeAction<WVHSetRefRandom>);
    factory.Register("check_flag", &MakeCheckFlag);
    factory.Register("check_notflag", &MakeCheckNotFlag);
    factory.Register("check_prop_state", &MakeAction<WVHCheckPropState>);
    factory.Register("check_has_seat", &MakeAction<WVHCheckSeating>);
    factory.Register("check_inv_full", &MakeAction<WVHCheckInvFull>);
    factory.Register("select_output", &MakeAction<WVHVariableActivate>);
    factory.Register("verify_cneed", &MakeAction<WVHVerifyCustomerNeed>);
}

}  // namespace wvh
