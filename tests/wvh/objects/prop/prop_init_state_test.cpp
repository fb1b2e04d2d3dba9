// The prop's kind and state: Init, SetState and RefreshState, the action-set kinds and their
// per-prop overrides, the remembered kind, saving the group and copying the placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"
#include "wvh/objects/wvh_obj_factory.h"

namespace prop_init_state_test {

using proptest::PropTest;
using Names = std::vector<std::string>;

// Rewrites the OnClick set of every copied record, so a test sees when upgrades were applied.
class MarkingUpgrades : public wvh::WVHUpgradeSystemBase {
public:
    // Changes only the click set, so a record that still reads "p_instant[c1], ..." has not been
    // through here since it was copied from the table.
    void ApplyToPropState(wvh::WVHPropStateInfo& state) override {
        ++applied;
        state.onClick = "p_instant[upgraded]";
    }
    void ApplyToActor(wvh::WVHActor*) override {}
    void ApplyActorEffect(const std::string&, wvh::WVHActor*) override {}
    void RevertActorEffect(const std::string&, wvh::WVHActor*) override {}
    int applied = 0;
};

class PropStateTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        wvh::WVHUpgradeSystemBase::SetInstance(&upgrades);
    }
    // The instance points at a member of this fixture, so it is taken out before that member is
    // destroyed.
    void TearDown() override {
        wvh::WVHUpgradeSystemBase::SetInstance(nullptr);
        PropTest::TearDown();
    }
    MarkingUpgrades upgrades;
};

// The first state is entered on a different path from a later SetState: its enter set is queued,
// but the upgrade system is not asked, so the click set is still the table's text.
TEST_F(PropStateTest, InitTakesTheKindAndRunsTheFirstStatesEnterSetWithoutUpgrades) {
    wvh::WVHProp* prop = Make("counter");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetStateName().name, "idle");
    EXPECT_FLOAT_EQ(prop->GetClickPriority(), 3.0f);
    EXPECT_FLOAT_EQ(prop->GetDepthBias(), 0.25f);
    EXPECT_FLOAT_EQ(prop->GetPulseTimer().m_duration, 0.5f);
    EXPECT_EQ(prop->GetUseCount(), 0);
    EXPECT_EQ(upgrades.applied, 0);
    EXPECT_EQ(prop->GetStateRecord().onClick, "p_instant[c1], p_instant[c2], p_instant[c3]");
    // Queued, not started: the first tick starts it.
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"enter idle"}));
    prop->Tick(0.0f);
    // The action finishes inside OnStart, yet no "end:" entry follows. Ending it is left to a
    // later tick.
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"start:enter idle"}));
}

// The two refusals differ: one kind has no row at all, while Broken has a row whose state cannot
// be found. Only the second is checked for its message.
TEST_F(PropStateTest, InitRefusesAnUnknownKindOrInitialState) {
    testsupport::LogCapture log;
    EXPECT_EQ(Make("no such prop"), nullptr);
    EXPECT_EQ(Make("broken"), nullptr);
    EXPECT_TRUE(log.Contains("Invalid state specified for prop broken - state: nowhere")) << log.Text();
}

TEST_F(PropStateTest, InitAgainDropsQueuedActionsOverridesAndPendingUses) {
    wvh::WVHProp* prop = Make("counter");
    ASSERT_NE(prop, nullptr);
    prop->AddActions("p_hold[h], p_instant[later]", nullptr, "test");
    prop->Tick(0.0f);
    // The first tick starts "enter idle"; the second ends it and starts the holding action. That
    // leaves "h" current and "later" queued, so the Init below has one of each to drop.
    prop->Tick(0.0f);
    prop->SetStateActionSet("idle", wvh::WVHProp::kOnClick, "p_instant[own]");
    prop->SetIsQueuedForUse(true);
    PropTest::TakeJournal();

    ASSERT_TRUE(prop->Init("counter"));
    EXPECT_EQ(prop->GetCurrentAction(), nullptr);
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"enter idle"}));
    EXPECT_EQ(prop->GetStateActionSet(wvh::WVHProp::kOnClick), "p_instant[c1], p_instant[c2], p_instant[c3]");
    EXPECT_EQ(prop->GetUseCount(), 0);
    // Dropped without running or ending.
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"gone:h", "gone:later"}));
}

// Each case starts from a new Counter in 'idle', so the rows do not depend on one another. Naming
// the current state does nothing unless the call is silent, and a name that cannot be found leaves
// the state and its record as they were.
TEST_F(PropStateTest, SetStateRules) {
    struct Case {
        const char* name;
        bool silent;
        const char* state;    // the state afterwards
        Names queued;         // the prop's queue afterwards
        int upgrades;         // upgrade applications
        const char* message;  // a logged fragment, or ""
    };
    const Case cases[] = {
        {"IDLE", false, "idle", {}, 0, ""},              // the current state, case ignored
        {"idle", true, "idle", {}, 1, ""},               // silent: copied and upgraded again
        {"busy", false, "busy", {"enter busy"}, 1, ""},  // a new state runs its enter set
        {"busy", true, "busy", {}, 1, ""},               // silently entered: no enter set
        {"", false, "idle", {}, 0, "Invalid state specified for prop Counter - state: "},
        {"lost", false, "idle", {}, 0, "Invalid state specified for prop Counter - state: lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.silent ? " silent" : ""));
        wvh::WVHProp* prop = Make("counter");
        ASSERT_NE(prop, nullptr);
        // Starting the action moves it out of the queue, so anything found there later was queued
        // by the SetState under test.
        prop->Tick(0.0f);  // the initial enter set runs
        upgrades.applied = 0;
        testsupport::LogCapture log;
        prop->SetState(c.name, c.silent);
        EXPECT_EQ(prop->GetStateName().name, c.state);
        EXPECT_EQ(PropTest::QueueNames(*prop), c.queued);
        EXPECT_EQ(upgrades.applied, c.upgrades);
        if (*c.message) {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
            // The table's own text shows that the failed change did not touch the record; a fresh
            // copy would read "p_instant[upgraded]".
            EXPECT_EQ(prop->GetStateActionSet(wvh::WVHProp::kOnClick), "p_instant[c1], p_instant[c2], p_instant[c3]");
        } else {
            EXPECT_FALSE(log.Contains("Invalid state")) << log.Text();
        }
    }
}

// A state change does not create the logic; only asking for it with GetLogic does. After that,
// each change is reported to it.
TEST_F(PropStateTest, StateChangeReachesTheLogicOnceItExists) {
    wvh::WVHProp* prop = Make("minder");
    ASSERT_NE(prop, nullptr);
    prop->SetState("busy", false);
    EXPECT_EQ(PropTest::TakeJournal(), Names{});  // no logic requested yet: none is made here
    ASSERT_NE(prop->GetLogic(), nullptr);
    // Drops the "logic:init" entry that making the logic wrote, so that only the state change is
    // left to compare.
    PropTest::TakeJournal();
    prop->SetState("idle", false);
    EXPECT_EQ(PropTest::TakeJournal(), (Names{"logic:state idle"}));
    // No tick has run, so the enter sets pile up in order: one from Init and one from each of the
    // two SetState calls.
    EXPECT_EQ(PropTest::QueueNames(*prop), (Names{"enter idle", "enter busy", "enter idle"}));
}

// Refreshing copies and upgrades the current state's record again but is not an entry into the
// state, so the queue stays empty.
TEST_F(PropStateTest, RefreshStateReappliesUpgradesWithoutTheEnterSet) {
    wvh::WVHProp* prop = Make("counter");
    ASSERT_NE(prop, nullptr);
    prop->Tick(0.0f);
    EXPECT_EQ(prop->GetStateRecord().onClick, "p_instant[c1], p_instant[c2], p_instant[c3]");
    prop->RefreshState();
    EXPECT_EQ(upgrades.applied, 1);
    EXPECT_EQ(prop->GetStateRecord().onClick, "p_instant[upgraded]");
    EXPECT_TRUE(prop->GetActionQueue().empty());
}

// An override belongs to one state and one set kind of this prop. It answers in place of the
// record while that state is current and has no effect in another state.
TEST_F(PropStateTest, ActionSetKindsAndOverrides) {
    wvh::WVHProp* prop = Make("counter");
    ASSERT_NE(prop, nullptr);
    prop->SetStateActionSet("IDLE", wvh::WVHProp::kOnUse, "t_instant[own use]");
    // Set while 'idle' is current, so it must not show up in the table of cases below; it counts
    // only after the change to 'busy'.
    prop->SetStateActionSet("busy", wvh::WVHProp::kOnClick, "p_instant[busy click]");
    struct Case {
        int kind;
        const char* set;
    };
    // Plain numbers are used so that values outside the known kinds can be asked for too: 6 and -1
    // give an empty set.
    const Case idle[] = {
        {0, "t_instant[own use]"},  // this prop's override of the current state
        {1, "p_instant[c1], p_instant[c2], p_instant[c3]"},
        {2, "p_instant[complete]"},
        {3, ""},  // left empty: without figures the end passes at the first tick
        {4, "p_instant[enter idle]"},
        {5, "p_issuer[activate]"},
        {6, ""},
        {-1, ""},
    };
    for (const Case& c : idle) EXPECT_EQ(prop->GetStateActionSet(c.kind), c.set) << c.kind;
    prop->SetState("busy", false);
    // The use override was given for 'idle' and does not follow the prop into 'busy', which has no
    // use set of its own.
    EXPECT_EQ(prop->GetStateActionSet(wvh::WVHProp::kOnUse), "");
    // Entering 'busy' also applied the upgrades, which wrote "p_instant[upgraded]" into the
    // record. The override still wins, because it is looked up ahead of the record.
    EXPECT_EQ(prop->GetStateActionSet(wvh::WVHProp::kOnClick), "p_instant[busy click]");
}

// The level makes the replacement, then copies the old prop's placement into it.
TEST_F(PropStateTest, ReplacingPropKeepsTheFirstKindsNameUntilTheGrantItemChanges) {
    // Counter and Teapot both grant 'tea' and Shelf grants 'cake'. Init compares the new kind's
    // grant item with the remembered one and replaces the remembered name and animation only when
    // they differ.
    wvh::WVHProp* first = Make("counter", 1, 1);
    wvh::WVHProp* second = Make("teapot", 3, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SetGroup("window");
    EXPECT_EQ(second->GetRememberedName().name, "Teapot");

    first->CopyPlacementTo(*second);
    EXPECT_EQ(second->GetGroup().name, "window");
    EXPECT_EQ(second->GetTileX(), 1);
    EXPECT_EQ(second->GetTileY(), 1);
    struct Step {
        const char* kind;  // Init again with this kind
        const char* name;
        const char* anim;
    };
    // The steps build on each other, so their order matters. The copy alone makes the teapot
    // remember Counter; Teapot then matches 'tea' and changes nothing, Shelf brings 'cake', and
    // Counter brings 'tea' back, which is again a different item.
    const Step steps[] = {
        {nullptr, "Counter", "counter"},
        {"teapot", "Counter", "counter"},  // the same grant item: the first kind stays
        {"shelf", "Shelf", "shelf"},       // another grant item: the new kind is remembered
        {"counter", "Counter", "counter"},
    };
    for (const Step& step : steps) {
        if (step.kind) {
            ASSERT_TRUE(second->Init(step.kind));
        }
        EXPECT_EQ(second->GetRememberedName().name, step.name) << (step.kind ? step.kind : "copied");
        EXPECT_EQ(second->GetRememberedBaseAnim(), step.anim) << (step.kind ? step.kind : "copied");
    }
}

// Writes a prop and reads it into a second one, so both directions must agree on the group and on
// the tile.
TEST_F(PropStateTest, GroupIsSavedAndReadBack) {
    wvh::WVHProp* prop = Make("counter");
    ASSERT_NE(prop, nullptr);
    prop->SetGroup("table4");
    const std::string path = dir.File("saved.lua");
    {
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginTable("Saved");
        ASSERT_TRUE(prop->Write(writer));
        writer.EndTable(false);
        ASSERT_TRUE(writer.Close());
    }
    const std::string text = testsupport::TempDir::Read(path);
    // Fixes the order of the saved fields: the group comes ahead of the type. If the group were
    // missing, find would give npos, the largest value, and the check would fail as well.
    EXPECT_LT(text.find("Group"), text.find("Type")) << text;

    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("Saved"));
    wvh::WVHProp copy(&level);
    ASSERT_TRUE(copy.Read(reader));
    EXPECT_EQ(copy.GetGroup().name, "table4");
    // The tile comes from Make's default arguments, x = 3 and y = 2.
    EXPECT_EQ(copy.GetTileX(), 3);
    EXPECT_EQ(copy.GetTileY(), 2);
}

TEST_F(PropStateTest, ObjectFactoryMakesPropsByKeyword) {
    // The keyword is matched without regard to case. Releasing the pointer makes this test the
    // owner, hence the delete below.
    wvh::WVHObj* made = wvh::WVHObj::CreateFromName("PROP", &level, "counter").release();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsProp());
    EXPECT_NE(dynamic_cast<wvh::WVHProp*>(made), nullptr);
    delete made;

    testsupport::LogCapture log;
    // A refused Init makes the factory return null instead of a half-made prop, and the message
    // names the keyword, not the kind.
    EXPECT_EQ(wvh::WVHObj::CreateFromName("prop", &level, "broken"), nullptr);
    EXPECT_TRUE(log.Contains("unable to initialize object prop")) << log.Text();
}

// Being listed in a render group replaces the kind's own offset instead of adding to it. The base
// stands on row 3 and the props on row 1, which gives 3 - 1 = 2, and each place in the list adds
// 0.0001; the 0.5 from the table does not appear in the sum.
TEST_F(PropStateTest, SortOffsetFollowsTheRenderGroupsBaseObject) {
    auto ownedBase = std::make_unique<wvh::WVHObj>(&level);
    auto* base = ownedBase.get();
    base->Init("TheCounter");
    base->SetTilePosition(1, 3);
    level.AddObject(std::move(ownedBase));
    wvh::WVHProp* stool = Make("stool", 1, 1);
    wvh::WVHProp* lamp = Make("lamp", 1, 1);
    ASSERT_NE(stool, nullptr);
    ASSERT_NE(lamp, nullptr);
    // Two rows below the prop, then the place in ChildObjects: Lamp first, Stool second.
    EXPECT_NEAR(lamp->GetDepthBias(), 2.0001f, 1e-5f);
    EXPECT_NEAR(stool->GetDepthBias(), 2.0002f, 1e-5f);
    stool->Tick(0.0f);
    base->Tick(0.0f);
    // The base stands two rows lower, so without the bias the stool would sort behind it; the
    // small extra step puts the stool just past the base.
    EXPECT_GT(stool->GetSortDepth(), base->GetSortDepth());

    // Without the base object in the level, the kind's own SortOffset.
    base->Init("Elsewhere");
    ASSERT_TRUE(stool->Init("stool"));
    EXPECT_FLOAT_EQ(stool->GetDepthBias(), 0.5f);
}

}  // namespace prop_init_state_test
