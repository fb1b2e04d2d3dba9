// WVHActor::EvaluateCondition and the actor's variables.
#include <memory>
#include <string>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/conditions/condition_folding.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

bool IsEqualityOperator(const std::string& op) { return op == "=" || op == "!="; }

// "=": the names match by their case-insensitive hash; "!=": they differ.
bool CompareNames(const names::HashedName& name, const std::string& op, const std::string& constant) {
    const bool same = name.hash == names::HashedNameKey(constant);
    return op == "=" ? same : !same;
}

WVHCustomerGroupBase* ConditionGroupOf(const WVHActor& actor) {
    WVHLevelBase* level = actor.GetLevel();
    WVHControllerBase* controller = level ? level->GetController() : nullptr;
    return controller ? controller->FindGroupOfActor(&actor) : nullptr;
}

WVHProp* CurrentIssuingProp(const WVHActor& actor) {
    const WVHAction* current = actor.GetCurrentAction();
    return current ? current->GetProp() : nullptr;
}

// An action keyword used as a variable, with an optional leading "!": the action is made,
// started once, ticked once and destroyed; its start answers (inverted by "!"). False in
// handled when the text names no action that could be made.
bool EvaluateActionVariable(WVHActor& actor, const std::string& variable, bool& handled) {
    handled = false;
    const ActionItem item = ParseActionItem(variable);
    const bool named = WVHAction::IsRegistered(item.keyword) ||
                       (item.keyword.size() > 1 && WVHAction::IsRegistered(item.keyword.substr(1)));
    if (!named) return false;
    const bool negate = item.keyword[0] == '!';
    const std::string keyword = negate ? item.keyword.substr(1) : item.keyword;
    std::unique_ptr<WVHAction> action =
        WVHAction::CreateFromName(keyword, &actor, item.params, CurrentIssuingProp(actor));
    if (!action) return false;
    handled = true;
    const bool started = action->OnStart();
    action->Interrupt();
    action->Tick(0.0f);
    return negate ? !started : started;
}

// Empty queue, or only internal callbacks issued for the prop of the current action (for
// any prop without a current action).
bool OnlyInternalCallbacksQueued(const WVHActor& actor) {
    static const names::HashedName internalCallback("internalcallback");
    const WVHAction* current = actor.GetCurrentAction();
    for (const auto& queued : actor.GetActionQueue()) {
        if (queued->GetKeyword() != internalCallback) return false;
        if (current && queued->GetProp() != current->GetProp()) return false;
    }
    return true;
}

bool EvaluateRefill(const WVHActor& actor, bool negated) {
    WVHProp* prop = CurrentIssuingProp(actor);
    WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr;
    if (!logic) {
        LOG_WARNING << "In evaluation of prop refill state, there was no referenced prop!";
        return false;
    }
    const int32_t progress = logic->GetProgress();
    return negated ? progress < 1 : progress > 0;
}

bool EvaluatePropState(const WVHActor& actor, const std::string& op, const std::string& constant) {
    if (!IsEqualityOperator(op)) {
        LOG_BADDATA << "Prop state evaluation requires operator (= or !=) and constant. One or both are blank (" << op
                    << constant << ")";
        return false;
    }
    WVHProp* prop = nullptr;
    if (WVHCustomerGroupBase* group = ConditionGroupOf(actor)) {
        prop = group->GetTable() ? group->GetTable()->m_Table : nullptr;
        if (!prop) {
            LOG_WARNING << "In evaluation of prop state (deferred to the customer group table), there was no "
                           "referenced prop!";
            return false;
        }
    } else {
        prop = CurrentIssuingProp(actor);
        if (!prop) {
            LOG_WARNING << "In evaluation of prop state, there was no referenced prop!";
            return false;
        }
    }
    return CompareNames(prop->GetStateName(), op, constant);
}

// The customer variables; handled is false for any other name.
bool EvaluateCustomerVariable(const WVHActor& actor, const std::string& variable, const std::string& op,
                              const std::string& constant, bool& handled) {
    handled = true;
    const std::string& actorName = actor.GetInfo().NameText();
    if (variable == "customer_group_state") {
        if (!IsEqualityOperator(op)) {
            LOG_BADDATA << "Group state evaluation requires operator (= or !=) and constant. One or both are blank ("
                        << op << constant << ")";
            return false;
        }
        WVHCustomerGroupBase* group = ConditionGroupOf(actor);
        if (!group) {
            LOG_WARNING << "Evaluating group state logic for actor " << actorName << " who isn't a customer. ";
            return false;
        }
        return CompareNames(group->UpdateGroupState(), op, constant);
    }
    if (variable == "is_seated" || variable == "!is_seated") {
        WVHCustomerGroupBase* group = ConditionGroupOf(actor);
        if (!group) {
            LOG_WARNING << "Evaluating is_seated for actor " << actorName << " who isn't a customer. ";
            return false;
        }
        const bool seated = group->GetTable() && !group->GetTable()->m_Seats.empty();
        return variable[0] == '!' ? !seated : seated;
    }
    if (variable == "is_primary_customer" || variable == "!is_primary_customer") {
        WVHCustomerGroupBase* group = ConditionGroupOf(actor);
        if (!group) {
            LOG_WARNING << "Evaluating is_primary_customer for actor " << actorName << " who isn't a customer. ";
            return false;
        }
        const bool primary = !group->GetMembers().empty() && group->GetMembers().front().actor == &actor;
        return variable[0] == '!' ? !primary : primary;
    }
    handled = false;
    return false;
}

}  // namespace

bool WVHActor::EvaluateCondition(const std::string& condition) {
    return FoldCondition(condition,
                         [this](const std::string& variable, const std::string& op, const std::string& constant) {
                             return EvaluateVariable(variable, op, constant);
                         });
}

bool WVHActor::EvaluateVariable(const std::string& variable, const std::string& op, const std::string& constant) {
    if (variable.empty()) {
        LOG_BADDATA << "Eval variable is blank! Returning false.";
        return false;
    }
    bool handled = false;
    const bool actionValue = EvaluateActionVariable(*this, variable, handled);
    if (handled) return actionValue;

    if (variable == "state") {
        if (!IsEqualityOperator(op)) {
            LOG_BADDATA << "State evaluation requires operator (= or !=) and constant. One or both are blank (" << op
                        << constant << ")";
            return false;
        }
        return CompareNames(GetState(), op, constant);
    }
    if (variable == "queue_empty") return GetActionQueue().empty();
    if (variable == "!queue_empty") return !GetActionQueue().empty();
    if (variable == "queue_empty_i") return OnlyInternalCallbacksQueued(*this);
    if (variable == "!queue_empty_i") return !OnlyInternalCallbacksQueued(*this);
    if (variable == "refill_hasitems") return EvaluateRefill(*this, false);
    if (variable == "!refill_has_items") return EvaluateRefill(*this, true);
    if (variable == "prop_state") return EvaluatePropState(*this, op, constant);
    const bool customerValue = EvaluateCustomerVariable(*this, variable, op, constant, handled);
    if (handled) return customerValue;

    WVHLevelBase* level = GetLevel();
    return level ? level->EvaluateVariable(variable, op, constant) : false;
}

}  // namespace wvh
