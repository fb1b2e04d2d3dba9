#pragma once
// Prop actions that talk to the level: score, flags, tips, the level event, removing
// objects, and the two branches. All finish inside OnStart.
//   "add_score[points, silver]"   points above 0 are added; silver when the second is "1"
//   "check_flag[flag]"            guard: the level flag is set (false without a name)
//   "check_notflag[flag]"         guard: the level flag is clear (true without a name)
//   "set_flag[flag]" / "unset_flag[flag]"
//   "trigger_tip[tip]"            the level's tutorial tip for the prop
//   "trigger_event_progress"      the level event advances one step
//   "delete[type, name]"          every level object of exactly that name and that type
//                                 ("PROP", "ACTOR", "DECO", case ignored) asks to be removed
//   "if_then[condition, [outcome]]"
//   "if_then_else[condition, [if true], [if false]]"
//                                 the chosen outcome, built when the action is made, is put
//                                 right behind the rest of the running set

#include <string>
#include <utility>

#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_action_sets.h"

namespace wvh {

class WVHPropAddScore : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropCheckFlag : public WVHPropAction {
public:
    WVHPropCheckFlag(WVHProp* owner, bool wantSet) : WVHPropAction(owner), m_WantSet(wantSet) {}
    bool OnStart() override;

private:
    bool m_WantSet;
};

class WVHPropSetFlag : public WVHPropAction {
public:
    WVHPropSetFlag(WVHProp* owner, bool on) : WVHPropAction(owner), m_On(on) {}
    bool OnStart() override;

private:
    bool m_On;
};

class WVHPropTriggerTip : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropTriggerEventProgress : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropDeleteObject : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

// A detached set of prop actions held until it is queued; destroyed with the holder.
class WVHPropChain {
public:
    WVHPropChain() = default;
    WVHPropChain(const WVHPropChain&) = delete;
    WVHPropChain& operator=(const WVHPropChain&) = delete;

    // Destroys the set held so far and holds this one (an empty one allowed).
    void Reset(WVHPropActionSet set = {}) { m_Set = std::move(set); }
    bool IsHeld() const { return !m_Set.empty(); }
    // The first action of the set, or none.
    const WVHPropAction* Get() const { return m_Set.empty() ? nullptr : m_Set.front().get(); }
    // Hands the chain to the prop behind the rest of after's set; nothing is held afterwards.
    void QueueAfter(WVHProp& prop, WVHPropAction* after, const char* label);

private:
    WVHPropActionSet m_Set;
};

class WVHPropIfThen : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    // A malformed parameter text logs and leaves an action that does nothing (still true).
    bool Init(const std::string& params, WVHProp* issuer) override;
    bool OnStart() override;
    const WVHPropAction* GetOutcome() const { return m_Outcome.Get(); }

private:
    std::string m_Condition;
    WVHPropChain m_Outcome;
};

class WVHPropIfThenElse : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool Init(const std::string& params, WVHProp* issuer) override;
    // Both outcomes must have been built for the true one to run; otherwise the false one,
    // when built, runs.
    bool OnStart() override;

private:
    std::string m_Condition;
    WVHPropChain m_OnTrue;
    WVHPropChain m_OnFalse;
};

}  // namespace wvh
