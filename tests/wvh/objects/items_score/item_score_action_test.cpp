// The actions that change the state of the game: the inventory, the HUD's pickups, the
// customer group's patience and states, the score, timed upgrades, achievement counters,
// level flags and the level event.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/placement/level_action_fixture.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/wvh_item_score_actions.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"

namespace levelactiontest {
namespace {

// Whether the action is of the class.
template <typename T>
bool IsA(wvh::WVHAction* action) {
    // A class derived from T passes too, and a null action gives false.
    return dynamic_cast<T*>(action) != nullptr;
}

using Names = std::vector<std::string>;

// Tests run action sets through Run and then read the results back from the base fixture's
// objects: controller.calls and inventory, hud.pickups, group, and level's flags, scores and event
// steps. The two props differ in whether they have a GrantItem, which is what the fallback cases
// need.
class ItemScoreActionTest : public LevelActionTest {
protected:
    void SetUp() override {
        LevelActionTest::SetUp();
        crate = AddProp("crate", 2, 2);
        lamp = AddProp("lamp", 3, 2);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // props without checking them again.
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(lamp, nullptr);
    }

    // Gives the names in the HUD's own order, so that one comparison checks content and order
    // together. A null entry shows up as "null" in the failure output instead of crashing the
    // test.
    Names Pickups() const {
        Names names;
        for (const wvh::WVHItemInfo* item : hud.pickups) names.push_back(item ? item->NameText() : "null");
        return names;
    }
    // The actor "cat" joins the group after the hero, who is its first member.
    TestActor* MakeGroupOfTwo() {
        TestActor* cat = AddActor("cat", 1, 1);
        // The order of these two calls matters. The patience test expects changes from the first
        // member alone, so with cat added first its expected hearts would no longer hold.
        group.AddMember(hero);
        group.AddMember(cat);
        return cat;
    }

    wvh::WVHProp* crate = nullptr;  // grants tea
    wvh::WVHProp* lamp = nullptr;   // grants nothing
};

// Several keywords share a class and differ only in a setting fixed at creation: add_patience and
// remove_patience both make a WVHAddPatience, with 1 and -1 hearts. The checks therefore look at
// the setting as well as the class.
TEST_F(ItemScoreActionTest, KeywordsMakeTheirClassesWithTheirFixedSettings) {
    using Check = std::function<bool(wvh::WVHAction*)>;
    // This helper and the three below return a check that captures the expected settings by value,
    // because the check runs later from the table, when the helper's own parameters are gone. An
    // action of another class fails the check.
    auto patience = [](int32_t hearts) {
        return Check([hearts](wvh::WVHAction* a) {
            auto* action = dynamic_cast<wvh::WVHAddPatience*>(a);
            return action && action->GetHearts() == hearts;
        });
    };
    auto flag = [](bool value) {
        return Check([value](wvh::WVHAction* a) {
            auto* action = dynamic_cast<wvh::WVHSetFlag*>(a);
            return action && action->GetValue() == value;
        });
    };
    auto customers = [](bool whole) {
        return Check([whole](wvh::WVHAction* a) {
            auto* action = dynamic_cast<wvh::WVHSetCustomerState*>(a);
            return action && action->IsWholeGroup() == whole;
        });
    };
    // Three keywords make this one class: queue_item_pickup is (true, false),
    // queue_item_pickup_once is (true, true) and dequeue_item_pickup is (false, false). None of
    // them may count as a behaviour.
    auto pickup = [](bool queue, bool once) {
        return Check([queue, once](wvh::WVHAction* a) {
            auto* action = dynamic_cast<wvh::WVHQueueItemPickup*>(a);
            return action && action->IsQueue() == queue && action->IsOnce() == once && !action->IsBehaviour();
        });
    };
    // Unset_Flag is spelled with capitals on purpose, to show that the keyword lookup ignores
    // case.
    const struct {
        const char* keyword;
        Check check;
    } cases[] = {
        {"give_item", IsA<wvh::WVHGiveItem>},
        {"drop_item", IsA<wvh::WVHDropItem>},
        {"add_patience", patience(1)},
        {"remove_patience", patience(-1)},
        {"add_score", IsA<wvh::WVHAddScore>},
        {"set_flag", flag(true)},
        {"Unset_Flag", flag(false)},
        {"trigger_event_progress", IsA<wvh::WVHTriggerEventProgress>},
        {"set_customer", customers(false)},
        {"set_all_customers", customers(true)},
        {"inc_achieve_counter", IsA<wvh::WVHIncAchieveCounter>},
        {"queue_item_pickup", pickup(true, false)},
        {"queue_item_pickup_once", pickup(true, true)},
        {"dequeue_item_pickup", pickup(false, false)},
        {"temp_upgrade", [](wvh::WVHAction* a) {
             // The class alone is not enough here: although the upgrade lasts for a time, the
             // action must not count as a behaviour.
             return dynamic_cast<wvh::WVHTempUpgrade*>(a) != nullptr && !a->IsBehaviour();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The parameter text is empty and there is no issuing prop, so whatever the checks find
        // can come from the keyword alone.
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, hero, "", nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(c.check(action.get()));
    }
}

TEST_F(ItemScoreActionTest, ParameterDescriptors) {
    // Keywords with empty lists must describe nothing, even where their text does take parameters:
    // temp_upgrade needs an effect and a duration, and queue_item_pickup accepts an item and a
    // once flag.
    const struct {
        const char* keyword;
        Names labels;
        Names types;
        std::vector<int> optional;
    } cases[] = {
        {"inc_achieve_counter", {"Achievement Counter"}, {"string"}, {0}},
        {"give_item", {"Item to give"}, {"item"}, {1}},
        {"drop_item", {"Item to drop"}, {"item"}, {1}},
        {"add_score", {"Score to add", "Silver?"}, {"integer", "boolean"}, {0, 0}},
        {"unset_flag", {"Flag to (un)set"}, {"string"}, {0}},
        {"set_all_customers", {"Customer state to set"}, {"customer_state"}, {1}},
        {"queue_item_pickup", {}, {}, {}},
        {"temp_upgrade", {}, {}, {}},
        {"add_patience", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, hero, "", nullptr);
        ASSERT_NE(action, nullptr);
        action->DescribeParams();
        // The second call must not add the descriptors again; otherwise give_item would show "Item
        // to give" twice.
        action->DescribeParams();
        Names labels, types;
        std::vector<int> optional;
        for (const wvh::WVHActionParam& param : action->GetParams()) {
            labels.push_back(param.label);
            types.push_back(param.type);
            optional.push_back(param.optional);
            EXPECT_EQ(param.defaultText, "");
            EXPECT_EQ(param.defaultInt, 0);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(optional, c.optional);
    }
}

// A parameter that names no item falls back to the prop's GrantItem here, so give_item[nothing]
// issued by crate gives tea. The queue_item_pickup action differs: there an unknown name gives
// nothing, even with crate at hand.
TEST_F(ItemScoreActionTest, GiveItemTakesTheParameterElseTheIssuingPropsGrantItem) {
    const struct {
        const char* set;
        wvh::WVHProp* prop;
        const char* given;  // null: nothing given
        // The failure message depends on what was looked up: "unknown" with neither parameter nor
        // prop, the parameter's own text when there is no prop, and an empty name when lamp, which
        // grants nothing, was the fallback.
        const char* message;
    } cases[] = {
        {"give_item[cake]", nullptr, "cake", "Adding item cake"},
        {"give_item[cake]", crate, "cake", "Adding item cake"},
        {"give_item[nothing]", crate, "tea", "Adding item tea"},
        {"give_item", crate, "tea", "Adding item tea"},
        {"give_item", nullptr, nullptr, "Can't find item unknown to give player!"},
        {"give_item[nothing]", nullptr, nullptr, "Can't find item nothing to give player!"},
        {"give_item[nothing]", lamp, nullptr, "Can't find item  to give player!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        controller.calls.clear();
        testsupport::LogCapture log;
        // The set_flag that follows shows that a give_item which finds no item does not stop the
        // rest of its set.
        Run(std::string(c.set) + ", set_flag[after]", c.prop);
        EXPECT_EQ(controller.calls, c.given ? Names{std::string("add ") + c.given} : Names{});
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
        // Cleared again so that the next case cannot pass on the flag left by this one.
        level.SetFlag(names::HashedName("after"), false);
    }
}

TEST_F(ItemScoreActionTest, DropItemTakesTheReplacedItemOutOfTheInventory) {
    // The controller now answers cake with tea, so drop_item[cake] must take tea out and leave
    // cake where it is.
    controller.replacements["cake"] = "tea";
    const struct {
        const char* set;
        wvh::WVHProp* prop;
        // An entry holds the item and the issuing prop, as in "remove tea@crate"; "@none" stands
        // for a set run without a prop.
        Names calls;
        const char* message;
    } cases[] = {
        {"drop_item[cake]", crate, {"remove tea@crate"}, "Dropping item tea"},
        {"drop_item", crate, {"remove tea@crate"}, "Dropping item tea"},
        {"drop_item[tea]", nullptr, {"remove tea@none"}, "Dropping item tea"},
        {"drop_item[nothing]", crate, {}, "Can't find item nothing to take from player!"},
        // Without a parameter and without a GrantItem (no issuing prop counts as none).
        {"drop_item", nullptr, {}, "Must specify one parameter for action drop_item"},
        {"drop_item", lamp, {}, "Must specify one parameter for action drop_item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // A drop alters the inventory, so every case starts again from both items.
        controller.inventory = {"tea", "cake"};
        controller.calls.clear();
        testsupport::LogCapture log;
        Run(c.set, c.prop);
        EXPECT_EQ(controller.calls, c.calls);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        // Whichever way an item was chosen, the cases that reach the controller remove tea, so
        // cake is left. Where no call is expected, both items must still be there.
        const Names left = c.calls.empty() ? Names{"tea", "cake"} : Names{"cake"};
        EXPECT_EQ(controller.inventory, left);
    }
    // An item not held: the message, and nothing changes.
    controller.inventory = {"cake"};
    controller.replacements.clear();
    testsupport::LogCapture log;
    Run("drop_item[tea]");
    // The message appears although tea is not held, so it does not prove that something was
    // removed. The inventory has to be checked separately.
    EXPECT_TRUE(log.Contains("Dropping item tea"));
    EXPECT_EQ(controller.inventory, Names{"cake"});
}

TEST_F(ItemScoreActionTest, DropItemWithoutAParameterDescribesTheGrantItemItDropped) {
    controller.inventory = {"tea"};
    hero->AddActions("drop_item", crate, "test");
    // One frame of zero length is enough for the queued action to run and move into the history.
    Frame(0.0f);
    // Calling back() on an empty history would be undefined, hence the fatal assertion first.
    ASSERT_FALSE(hero->GetActionHistory().empty());
    // The set named no item, so "tea" can only have come from crate's GrantItem, written back into
    // the action as its parameter text.
    EXPECT_EQ(hero->GetActionHistory().back()->GetParamText(), "tea");
}

// The cases build on one another, as the HUD's queue is not cleared between them. Each expected
// queue is the state after all cases so far, so a case cannot be moved, added or dropped without
// adjusting those below it.
TEST_F(ItemScoreActionTest, PickupsQueueAndDequeueOnTheHUD) {
    // A once-only pickup goes through while the prop has a single pending use. With one use set
    // here, queue_item_pickup_once from crate adds the second tea, and queue_item_pickup[cake, 1]
    // adds a cake.
    crate->SetIsQueuedForUse(true);  // one pending use: the first
    const struct {
        const char* set;
        wvh::WVHProp* prop;
        Names queue;
    } cases[] = {
        {"queue_item_pickup[cake]", nullptr, {"cake"}},
        {"queue_item_pickup", crate, {"cake", "tea"}},
        // A name that no item has gives no item, even with a GrantItem at hand.
        {"queue_item_pickup[nothing]", crate, {"cake", "tea"}},
        {"queue_item_pickup", lamp, {"cake", "tea"}},
        {"queue_item_pickup_once", crate, {"cake", "tea", "tea"}},
        {"queue_item_pickup[cake, 1]", crate, {"cake", "tea", "tea", "cake"}},
        {"queue_item_pickup[cake, 0]", nullptr, {"cake", "tea", "tea", "cake", "cake"}},
        // Once-only without an issuing prop: there is no first use to tell.
        {"queue_item_pickup_once[cake]", nullptr, {"cake", "tea", "tea", "cake", "cake"}},
        {"queue_item_pickup[cake, 1]", nullptr, {"cake", "tea", "tea", "cake", "cake"}},
        // The oldest goes, whatever the parameter names.
        {"dequeue_item_pickup[cake]", nullptr, {"tea", "tea", "cake", "cake"}},
        {"dequeue_item_pickup", crate, {"tea", "cake", "cake"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Run(c.set, c.prop);
        EXPECT_EQ(Pickups(), c.queue);
    }
}

TEST_F(ItemScoreActionTest, PickupOnceByTheSecondActorQueuedAtThePropQueuesNothing) {
    // Two calls leave a use count of 2, which makes the acting one the second user, and a
    // once-only pickup must then add nothing.
    crate->SetIsQueuedForUse(true);
    crate->SetIsQueuedForUse(true);
    ASSERT_EQ(crate->GetUseCount(), 2);
    Run("queue_item_pickup_once", crate);
    // The second parameter 1 asks for once-only just as the _once keyword does, so naming the item
    // outright does not get around the use count.
    Run("queue_item_pickup[tea, 1]", crate);
    EXPECT_TRUE(hud.pickups.empty());

    testsupport::LogCapture log;
    // Here the pickup fails for another reason: lamp has no GrantItem and the set names no item.
    // Unlike the refusal by use count, this is checked through its message.
    Run("queue_item_pickup_once", lamp);
    EXPECT_TRUE(log.Contains("Prop does not seem to have a GrantItem and no parameter for queue_item_pickup?"));
}

// The group starts with 3 hearts. Removing through cat leaves 3, through hero gives 2; adding
// through cat leaves 2, through hero gives 3 again, and dog, being in no group, leaves 3. The
// cases share the running total, so their order counts.
TEST_F(ItemScoreActionTest, PatienceChangesOnlyThroughTheGroupsFirstMember) {
    TestActor* cat = MakeGroupOfTwo();
    TestActor* dog = AddActor("dog", 4, 4);  // in no group
    const struct {
        const char* set;
        wvh::WVHActor* actor;
        int32_t hearts;
    } cases[] = {
        {"remove_patience", cat, 3}, {"remove_patience", hero, 2}, {"add_patience", cat, 2},
        {"add_patience", hero, 3},   {"add_patience", dog, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " by " + c.actor->GetDataName());
        Run(std::string(c.set) + ", set_flag[after]", nullptr, c.actor);
        EXPECT_EQ(group.hearts, c.hearts);
        EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
    }
}

TEST_F(ItemScoreActionTest, CustomerStatesForTheOwnerOrTheWholeGroup) {
    TestActor* cat = MakeGroupOfTwo();
    Run("set_customer[EATING]", nullptr, cat);
    EXPECT_EQ(group.MemberState(cat), "EATING");
    EXPECT_EQ(group.MemberState(hero), "");
    // Issued by cat, who is not the first member, yet hero changes as well: setting states is not
    // reserved to the first member as patience is.
    Run("set_all_customers[LEAVING]", nullptr, cat);
    EXPECT_EQ(group.MemberState(cat), "LEAVING");
    EXPECT_EQ(group.MemberState(hero), "LEAVING");
    // With both members in the same state, the group as a whole takes that state.
    EXPECT_EQ(group.UpdateGroupState().name, "LEAVING");
    // Without a parameter the owner's state becomes the empty name, while the other member keeps
    // its own.
    Run("set_customer");
    EXPECT_TRUE(names::HashedName(group.MemberState(hero)).IsEmpty());
    EXPECT_EQ(group.MemberState(cat), "LEAVING");
    // An actor in no group changes nothing.
    TestActor* dog = AddActor("dog", 4, 4);
    Run("set_all_customers[WAITING]", nullptr, dog);
    EXPECT_EQ(group.MemberState(cat), "LEAVING");
}

TEST_F(ItemScoreActionTest, ScoreAddsPositivePointsWithTheSilverFlag) {
    const struct {
        const char* set;
        // The points and the silver flag as the level received them. Zero and negative points are
        // not passed on at all, even with the flag set, and "yes" does not count as true while "1"
        // does.
        std::vector<std::pair<int32_t, bool>> scores;
    } cases[] = {
        {"add_score[20, 1]", {{20, true}}},
        {"add_score[-5]", {}},
        {"add_score[0, 1]", {}},
        {"add_score", {}},
        {"add_score[7]", {{7, false}}},
        {"add_score[7, yes]", {{7, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        level.scores.clear();
        Run(c.set);
        EXPECT_EQ(level.scores, c.scores);
    }
}

TEST_F(ItemScoreActionTest, TemporaryUpgradesLastBetweenOneAndSixHundredSeconds) {
    testsupport::RecordingUpgradeSystem upgrades;
    // The instance is global but points to a local object, so it has to be reset before this test
    // returns.
    wvh::WVHUpgradeSystemBase::SetInstance(&upgrades);
    const struct {
        const char* set;
        // The duration is held between 1 and 600 seconds: 0.2 becomes 1, 1000 becomes 600, and 30
        // stays as it is.
        float lasts;
    } cases[] = {
        {"temp_upgrade[quick_hands, 0.2]", 1.0f},
        {"temp_upgrade[quick_hands, 1000]", 600.0f},
        {"temp_upgrade[Quick_Hands, 30]", 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        upgrades.calls.clear();
        Run(c.set);
        ASSERT_EQ(upgrades.calls.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // entry begins with "apply ".
        EXPECT_EQ(upgrades.calls[0].rfind("apply ", 0), 0u);
        // Stops just short of the end, then steps just past it: for 30 seconds the clock reaches
        // 29.95 with no revert yet, then 30.05 with the revert done.
        Frame(c.lasts - 0.05f);
        EXPECT_EQ(upgrades.calls.size(), 1u);
        Frame(0.1f);
        ASSERT_EQ(upgrades.calls.size(), 2u);
        EXPECT_EQ(upgrades.calls[1].rfind("revert ", 0), 0u);
    }
    // An unknown effect or a wrong number of parameters must not reach the upgrade system, and
    // must not stop the set either.
    const struct {
        const char* set;
        const char* message;
    } refused[] = {
        {"temp_upgrade[slow_feet, 5]", "Unknown upgrade effect : slow_feet"},
        {"temp_upgrade[quick_hands]", "temp_upgrade[upgrade_effect, duration] needs 2 params"},
        {"temp_upgrade[quick_hands, 5, 6]", "temp_upgrade[upgrade_effect, duration] needs 2 params"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.set);
        upgrades.calls.clear();
        testsupport::LogCapture log;
        Run(std::string(c.set) + ", set_flag[after]");
        EXPECT_TRUE(upgrades.calls.empty());
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
    }
    wvh::WVHUpgradeSystemBase::SetInstance(nullptr);
}

TEST_F(ItemScoreActionTest, AchievementCounterRaisesAndAwards) {
    // The data and trigger objects are declared before the store that receives their addresses, so
    // they are destroyed after it.
    gameflow::AchievementData data(dir.Write("infos/achievements.lua", "Achievements = { { Name = 'CatLover' } }"));
    data.Load();
    // The limit in petted[2] is reached at a count of 2 and need not be exceeded: after one
    // increase CatLover is not awarded, after the second it is.
    gameflow::AchievementTriggerData triggers(dir.Write(
        "infos/achievementtriggers.lua", "AchievementTriggers = { { Name = 'CatLover', CounterAbove = 'petted[2]' } }"));
    triggers.Load();
    gameflow::AchievementStore achievements(&data, &triggers);
    achievements.SetPerProfile(false);  // no profile store here: the values are global
    wvh::SetFrameworkAchievements(&achievements);
    Run("inc_achieve_counter[petted]");
    EXPECT_EQ(achievements.GetCounter("petted"), 1);
    EXPECT_FALSE(achievements.IsAwarded("CatLover", 1));
    // The second action has no counter name and must not create or raise a counter under the empty
    // name.
    Run("inc_achieve_counter[petted], inc_achieve_counter");
    EXPECT_EQ(achievements.GetCounter("petted"), 2);
    EXPECT_TRUE(achievements.IsAwarded("CatLover", 1));
    EXPECT_EQ(achievements.GetCounter(""), 0);
    // Removes the global pointer while the local store still exists, and also sets up the case
    // below.
    wvh::SetFrameworkAchievements(nullptr);
    // Without an achievements object (no application here) the set still goes on.
    Run("inc_achieve_counter[petted], set_flag[after]");
    EXPECT_TRUE(level.HasFlag(names::HashedName("after")));
}

TEST_F(ItemScoreActionTest, FlagsAndTheLevelEvent) {
    // Flag names ignore case: set as Lamp_Lit, the flag is found as lamp_lit.
    Run("set_flag[door_open], set_flag[Lamp_Lit]");
    EXPECT_TRUE(level.HasFlag(names::HashedName("door_open")));
    EXPECT_TRUE(level.HasFlag(names::HashedName("lamp_lit")));
    // Clearing a flag that was never set must do no harm, and clearing door_open must leave the
    // other flag alone.
    Run("unset_flag[door_open], unset_flag[never_set]");
    EXPECT_FALSE(level.HasFlag(names::HashedName("door_open")));
    EXPECT_TRUE(level.HasFlag(names::HashedName("lamp_lit")));
    // An empty name changes nothing.
    Run("set_flag, unset_flag");
    EXPECT_FALSE(level.HasFlag(names::HashedName("")));
    EXPECT_TRUE(level.HasFlag(names::HashedName("lamp_lit")));

    // Two actions in one set advance the event by two steps; repeats are not merged.
    Run("trigger_event_progress, trigger_event_progress");
    EXPECT_EQ(level.eventSteps, 2);
}

}  // namespace
}  // namespace levelactiontest
