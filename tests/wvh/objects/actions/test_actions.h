#pragma once
// Test-only actor actions and a small fixture of actors on the stand-in level, shared by the
// action tests. Every action records what happens to it in a journal, named by its
// parameter text, so a test can read the order of starts, ends and destructions.
//   "t_instant": finishes inside OnStart.
//   "t_fail":    OnStart answers false (and finishes).
//   "t_hold":    stays current until a test finishes it.
//   "t_refuse":  Init refuses the parameter text "no".
//   "t_walk":    a walking action that finishes inside OnStart.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace actiontest {

// What happened, in order: "start:a", "end:a", "resume:a", "gone:a".
std::vector<std::string>& Journal();

class JournalAction : public wvh::WVHAction {
public:
    enum class Kind { Instant, Fail, Hold, Refuse, Walk };
    JournalAction(wvh::WVHActor* owner, Kind kind) : WVHAction(owner), m_Kind(kind) {}
    ~JournalAction() override { Journal().push_back("gone:" + GetParamText()); }

    bool Init(const std::string& params, wvh::WVHProp* prop) override;
    bool OnStart() override;
    void OnEnd() override { Journal().push_back("end:" + GetParamText()); }
    void Resume() override;
    bool IsWalk() override { return m_Kind == Kind::Walk; }

private:
    Kind m_Kind;
};

// Registers the test keywords (replacing, so it may run any number of times).
void RegisterTestActions();

// A level with the actors "hero" (the issuer in most tests), "x" and "y".
class ActorFixture {
public:
    ActorFixture();
    wvh::WVHActor& Actor(const std::string& name);
    // The parameter texts of the actor's queue, head first.
    static std::vector<std::string> QueueNames(const wvh::WVHActor& actor);
    // The parameter texts of a chain, following the next-in-set links.
    static std::vector<std::string> ChainNames(const wvh::WVHAction* first);

    testsupport::StandInLevel level;
};

}  // namespace actiontest
