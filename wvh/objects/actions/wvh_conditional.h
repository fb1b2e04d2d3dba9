#pragma once
// The actions that steer the rest of their set instead of doing something visible. All of
// them finish in the frame in which they start.
//   "if_then[condition, [outcome]]"                  the outcome runs when the condition holds
//   "if_then_else[condition, [if true], [if false]]" one of two outcomes runs
//   "select_output[in[out], ..., [success], [fail]]" the first held input (by name order)
//                                                    becomes the issuing prop's output item
// An outcome is built as a detached chain when the action is made (and again on Restart, for
// a new issuing prop) and, when chosen, inserted into the owner's queue as one new set right
// behind the rest of the action's own set. A malformed conditional logs when made and does
// nothing when started; it never stops its set.
//
// The guards (wvh_conditional_guards.h) and the prop selection (wvh_conditional_set.h) are
// the other members of this family; RegisterConditionalActions registers them all.

#include <map>
#include <string>
#include <utility>

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_action_sets.h"

namespace wvh {

class WVHControllerBase;

// A detached set of actions that an action holds until it hands it to its owner's queue;
// whatever is still held when it is reset or destroyed is destroyed with it.
class WVHHeldChain {
public:
    WVHHeldChain() = default;
    WVHHeldChain(const WVHHeldChain&) = delete;
    WVHHeldChain& operator=(const WVHHeldChain&) = delete;

    // Destroys the set held so far and holds this one (an empty one allowed).
    void Reset(WVHActionSet set = {}) { m_Set = std::move(set); }
    bool IsHeld() const { return !m_Set.empty(); }
    // The first action of the set, or none.
    WVHAction* Get() const { return m_Set.empty() ? nullptr : m_Set.front().get(); }
    // Hands the chain to the owner of anchor as one new set behind the rest of anchor's set
    // (anchor queued or current); nothing is held afterwards.
    void InsertBehind(WVHAction& anchor, const char* label);

private:
    WVHActionSet m_Set;
};

class WVHIfThen : public WVHAction {
public:
    using WVHAction::WVHAction;

    bool IsBehaviour() override { return false; }
    bool Init(const std::string& params, WVHProp* prop) override;
    bool OnStart() override;

    const std::string& GetCondition() const { return m_Condition; }
    const WVHAction* GetOutcome() const { return m_Outcome.Get(); }

private:
    std::string m_Condition;
    WVHHeldChain m_Outcome;
};

class WVHIfThenElse : public WVHAction {
public:
    using WVHAction::WVHAction;

    bool IsBehaviour() override { return false; }
    bool Init(const std::string& params, WVHProp* prop) override;
    bool OnStart() override;

    const std::string& GetCondition() const { return m_Condition; }
    const WVHAction* GetTrueOutcome() const { return m_IfTrue.Get(); }
    const WVHAction* GetFalseOutcome() const { return m_IfFalse.Get(); }

private:
    std::string m_Condition;
    WVHHeldChain m_IfTrue;
    WVHHeldChain m_IfFalse;
};

// "select_output": on success the held input leaves the inventory and its output becomes
// the GrantItem of the issuing prop's Props record. That record is shared by every prop of
// the kind, so all of them grant the new item until the data is loaded again. On failure
// the GrantItem is cleared, and a pickup of the old item waiting last on the HUD goes.
class WVHVariableActivate : public WVHAction {
public:
    using WVHAction::WVHAction;

    bool Init(const std::string& params, WVHProp* prop) override;
    bool OnStart() override;
    void OnEnd() override;

    // Input item name to output item name, in byte order of the input names.
    const std::map<std::string, std::string>& GetOutputs() const { return m_Outputs; }

private:
    void Succeed(const std::string& input, const std::string& output);
    void Fail();
    void WriteGrantItem(const std::string& item);

    std::map<std::string, std::string> m_Outputs;
    WVHHeldChain m_OnSuccess;
    WVHHeldChain m_OnFailure;
};

// The controller of the owner's level; null without a level or controller.
WVHControllerBase* GetOwnerController(const WVHAction& action);

// The GrantItem of the issuing prop's Props record; empty (hash -1) when the action has no
// issuing prop.
names::HashedName GetIssuingGrantItem(const WVHAction& action);

// Registers "if_then", "if_then_else", "select_output", the guards, "set" and "set_random"
// (keep semantics).
void RegisterConditionalActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
