/*
 * Applies prop actions to the level and chooses between branches of further actions. Simple
 * actions read their parameter text in OnStart and call the level, doing nothing when the prop has
 * none. Branches instead parse their text and build their outcomes in Init, hold them in chains,
 * and in OnStart queue one on the owner and destroy the other. Flag checks steer the set through
 * their return value.
 */
#include "wvh/objects/actions/prop/wvh_prop_level_actions.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

bool WVHPropAddScore::OnStart() {
    SetDone(true);
    std::vector<std::string> params;
    SplitActionList(GetParamText(), params);
    // "50, 1" adds 50 as silver. Missing or non-numeric points become 0, and the check below drops
    // those along with negative values.
    const int32_t points = params.empty() ? 0 : std::atoi(params[0].c_str());
    const bool silver = params.size() > 1 && params[1] == "1";
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (points > 0 && level) level->AddScore(points, silver);
    return true;
}

bool WVHPropCheckFlag::OnStart() {
    SetDone(true);
    WVHLevelBase* level = GetOwner()->GetLevel();
    // A missing name or level counts as a clear flag, so check_flag stops its set and
    // check_notflag lets it go on.
    if (GetParamText().empty() || !level) return !m_WantSet;
    return level->HasFlag(names::HashedName(GetParamText())) == m_WantSet;
}

bool WVHPropSetFlag::OnStart() {
    SetDone(true);
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (!GetParamText().empty() && level) level->SetFlag(names::HashedName(GetParamText()), m_On);
    return true;
}

bool WVHPropTriggerTip::OnStart() {
    SetDone(true);
    if (WVHLevelBase* level = GetOwner()->GetLevel()) {
        level->TriggerTipPopup(GetParamText(), true, nullptr, nullptr, nullptr, GetOwner());
    }
    return true;
}

bool WVHPropTriggerEventProgress::OnStart() {
    SetDone(true);
    if (WVHLevelBase* level = GetOwner()->GetLevel()) level->AdvanceEvent();
    return true;
}

bool WVHPropDeleteObject::OnStart() {
    SetDone(true);
    std::vector<std::string> params;
    SplitActionList(GetParamText(), params);
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (params.size() != 2) {
        LOG_BADDATA << "remove[] requires 2 parameters: Type, Name";
        return true;
    }
    if (!level) return true;
    const names::HashedName type(params[0]);
    std::vector<WVHObj*> named;
    // The matches are gathered in a separate list first, so removal is requested only after the
    // level's search has ended.
    level->FindObjectsByName(params[1], named);
    int32_t count = 0;
    for (WVHObj* object : named) {
        // Objects sharing the name but of another type are left alone and not counted.
        if (object->GetTypeName().hash != type.hash) continue;
        object->RequestRemove();
        ++count;
    }
    LOG_SCRIPT << "Deleted " << count << " objects of name " << params[1] << " and type " << params[0];
    return true;
}

// ---- Branches ------------------------------------------------------------------------------

void WVHPropChain::QueueAfter(WVHProp& prop, WVHPropAction* after, const char* label) {
    // The exchange leaves an empty set behind before the prop is called, so IsHeld is already
    // false and the same actions cannot be queued twice.
    WVHPropActionSet actions = std::exchange(m_Set, {});
    if (!actions.empty()) prop.QueueActionSetAfter(std::move(actions), after, label);
}

namespace {

WVHPropActionSet BuildOutcome(WVHPropAction& action, const std::string& text, WVHProp* issuer, const char* label) {
    return action.GetOwner()->MakeDetachedSet(text, issuer, label);
}

}  // namespace

// "f, [give_item[cup], wait[2]]" splits into two items, "f" and the bracketed list, because the
// inner comma lies inside brackets.
bool WVHPropIfThen::Init(const std::string& params, WVHProp* issuer) {
    WVHPropAction::Init(params, issuer);
    std::vector<std::string> items;
    SplitActionList(params, items);
    if (items.size() != 2) {
        LOG_BADDATA << "if_then clauses must contain two parameters if_then[condition, [outcome]]";
        // True keeps the action alive; false would make the factory destroy it. With no outcome
        // held, OnStart then does nothing.
        return true;
    }
    m_Condition = items[0];
    m_Outcome.Reset(BuildOutcome(*this, items[1], issuer, "WVHPropIfThen::Init"));
    if (!m_Outcome.IsHeld()) LOG_ERROR << "Failed to create if_then actions!";
    return true;
}

bool WVHPropIfThen::OnStart() {
    SetDone(true);
    // An empty outcome is tested first, so the condition is not evaluated when nothing could run.
    if (m_Outcome.IsHeld() && GetOwner()->EvaluateCondition(m_Condition)) {
        // For "if_then[c, [x]], y" the order is if_then, y, x, since the outcome goes behind the
        // remaining members of this action's set.
        m_Outcome.QueueAfter(*GetOwner(), this, "WVHPropIfThen::OnStart");
    } else {
        m_Outcome.Reset();
    }
    return true;
}

bool WVHPropIfThenElse::Init(const std::string& params, WVHProp* issuer) {
    WVHPropAction::Init(params, issuer);
    std::vector<std::string> items;
    SplitActionList(params, items);
    if (items.size() != 3) {
        LOG_BADDATA << "if_then_else clauses must contain two parameters if_then_else[condition, [outcome if "
                       "true], [outcome if false]]";
        return true;
    }
    m_Condition = items[0];
    m_OnTrue.Reset(BuildOutcome(*this, items[1], issuer, "WVHPropIfThenElse::Init"));
    m_OnFalse.Reset(BuildOutcome(*this, items[2], issuer, "WVHPropIfThenElse::Init"));
    // A branch that could not be built is only logged; the action stays and OnStart copes with the
    // missing outcome.
    if (!m_OnTrue.IsHeld() || !m_OnFalse.IsHeld()) LOG_ERROR << "Failed to create if_then_else actions!";
    return true;
}

bool WVHPropIfThenElse::OnStart() {
    SetDone(true);
    // If only the false outcome exists, it runs without evaluating the condition. If only the true
    // one exists, it is destroyed below and nothing runs.
    if (m_OnTrue.IsHeld() && m_OnFalse.IsHeld() && GetOwner()->EvaluateCondition(m_Condition)) {
        // The losing branch is destroyed now rather than with this action.
        m_OnFalse.Reset();
        m_OnTrue.QueueAfter(*GetOwner(), this, "WVHPropIfThenElse::OnStart");
        return true;
    }
    m_OnTrue.Reset();
    if (m_OnFalse.IsHeld()) m_OnFalse.QueueAfter(*GetOwner(), this, "WVHPropIfThenElse::OnStart");
    return true;
}

}  // namespace wvh
