#pragma once
// What the prop tests share: a temporary game folder (the working folder while a test runs)
// with Props, PropStates and RenderGroups tables, a 5 x 5 stand-in level whose actor groups
// a test can fill, the actors "hero" (group "staff"), "x" and "y", and test prop actions and
// a test logic that write what happens to them into the action tests' journal.
//
// Prop actions (named in the journal by their parameter text):
//   "p_instant": "start:<p>", finishes inside OnStart.
//   "p_hold":    "start:<p>", stays current until a test finishes it.
//   "p_fail":    "start:<p>", OnStart answers false (and finishes).
//   "p_refuse":  Init refuses the parameter text "no".
//   "p_issuer":  "issuer:<data name of the issuing prop, or none>" when it starts.
// Every prop action writes "end:<p>" at OnEnd and "gone:<p>" when destroyed.
//
// The logic "t_logic" writes "logic:<what>" entries and takes clicks and activation ends
// when LogicAnswers says so; its Init refuses the parameter text "no".

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace proptest {

class JournalPropAction : public wvh::WVHPropAction {
public:
    enum class Kind { Instant, Hold, Fail, Refuse, Issuer };
    JournalPropAction(wvh::WVHProp* owner, Kind kind) : WVHPropAction(owner), m_Kind(kind) {}
    ~JournalPropAction() override;

    bool Init(const std::string& params, wvh::WVHProp* issuer) override;
    bool OnStart() override;
    void OnEnd() override;

private:
    Kind m_Kind;
};

struct LogicAnswers {
    bool takeClick = false;
    bool takeActivationDone = false;
};
LogicAnswers& Answers();

class JournalLogic : public wvh::WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;
    ~JournalLogic() override;
    bool Init(const std::string& params) override;
    void OnStateChanged(const names::HashedName& state) override;
    void OnAnimationComplete() override;
    bool OnClick() override;
    bool OnActivationDone() override;
};

// Registers the test keywords (replacing, so it may run any number of times).
void RegisterTestPropKeywords();

// A stand-in level whose actor groups are a map a test fills.
class PropLevel : public testsupport::StandInLevel {
public:
    std::map<int32_t, wvh::WVHActor*> groups;  // group name hash -> actor
    wvh::WVHActor* FindActorInGroup(const names::HashedName& group) override {
        const auto found = groups.find(group.hash);
        return found == groups.end() ? nullptr : found->second;
    }
};

class PropTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An initialised prop of that kind at tile (x, y), added to the level; null (and
    // deleted) when Init refused it.
    wvh::WVHProp* Make(const std::string& kind, int x = 3, int y = 2);
    wvh::WVHActor& Actor(const std::string& name);
    // The parameter texts of the prop's queue, head first.
    static std::vector<std::string> QueueNames(const wvh::WVHProp& prop);
    static std::vector<std::string> ChainNames(const wvh::WVHPropAction* first);
    // The journal's entries, then the journal emptied.
    static std::vector<std::string> TakeJournal();

    testsupport::TempDir dir;
    PropLevel level;

private:
    char m_previous[4096] = {};
};

}  // namespace proptest
