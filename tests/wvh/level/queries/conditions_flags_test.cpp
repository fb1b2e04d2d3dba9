// The level's conditions and variable tests (with their log lines), its flags and their
// storage in the current profile, and its sync points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace querytest {
namespace {

// The BADDATA lines of a capture.
std::vector<std::string> DataErrors(const testsupport::LogCapture& log) {
    std::vector<std::string> lines;
    // Lines of other levels are passed over, so a test can ask for exactly one error or none while
    // the level logs other things.
    for (const auto& entry : log.Entries())
        if (entry.level == util::MSG_BADDATA) lines.push_back(entry.text);
    return lines;
}

// keyword[name]; "[name]" stands for a condition without a keyword (which the parser would
// not make: it keeps a leading bracket in the keyword).
names::KeyedName Condition(const std::string& text) {
    names::KeyedName condition;
    // The text must not be empty, since front() reads its first character. For "[Counter]", 9
    // characters long, substr(1, 7) drops both brackets and leaves "Counter" as the key, with the
    // keyword untouched.
    if (text.front() == '[')
        condition.key = text.substr(1, text.size() - 2);
    else
        condition.Parse(text);
    return condition;
}

TEST_F(QueryTest, BinaryConditionsAskForObjectsAndFlagsIgnoringCase) {
    Make("PROP", "Counter", 1, 1);
    level.SetFlag(names::HashedName("Door_Open"), true);
    struct Case {
        const char* condition;
        bool expected;
        const char* error;  // the BADDATA line, or none
    };
    // A keyword that is unknown logs a line, but a missing one is simply false. The NOT_ rows pair
    // an absent name with a present one, so an answer that ignored the name would fail one of the
    // two.
    const Case cases[] = {
        {"EXIST[counter]", true, nullptr},
        {"exist[Counter]", true, nullptr},
        {"EXIST[Teapot]", false, nullptr},
        {"NOT_EXIST[Teapot]", true, nullptr},
        {"NOT_EXIST[COUNTER]", false, nullptr},
        {"FLAG[door_open]", true, nullptr},
        {"FLAG[Window]", false, nullptr},
        {"NOT_FLAG[window]", true, nullptr},
        {"NOT_FLAG[DOOR_OPEN]", false, nullptr},
        {"[Counter]", false, nullptr},  // no keyword
        {"MAYBE[Counter]", false, "Invalid conditional logic: MAYBE[Counter]"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps an error logged by one condition from being counted
        // against the next.
        testsupport::LogCapture log;
        EXPECT_EQ(level.EvaluateBinaryCondition(Condition(c.condition)), c.expected) << c.condition;
        const std::vector<std::string> errors = DataErrors(log);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.condition << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.condition;
        // The expected text is searched for inside the line, so anything the logger puts around it
        // does not matter.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(QueryTest, VariablesCompareTheScoreAndTheClockAndLogWhatTheyRefuse) {
    level.UseController(&controller);
    // The score sits on the boundary of the comparisons: 100 passes ">=" and "=" but fails ">",
    // while 99 and 101 try the values on either side.
    controller.SetScore(100);
    controller.StartClock(100.0f, 49.99f);
    struct Case {
        const char* variable;
        const char* op;
        const char* constant;
        bool expected;
        const char* error;  // the BADDATA line, or none
    };
    // Variable names match exactly, unlike condition keywords: "Score" and "score " are both
    // refused. A blank operator or constant is an error for score and time_percent, but not for
    // inventory_full, which gives its answer without them. "100 coins" reads as 100, so "<" is
    // false without an error.
    const Case cases[] = {
        {"score", ">=", "100", true, nullptr},
        {"score", ">", "100", false, nullptr},
        {"score", "=", "100", true, nullptr},
        {"score", "!=", "99", true, nullptr},
        {"score", "<", "101", true, nullptr},
        {"score", "<=", "99", false, nullptr},
        {"score", "<", "100 coins", false, nullptr},  // the constant is read as atoi reads it
        {"score", "==", "100", false, "Unknown comparator == used."},
        {"score", "", "100", false, "score evaluation requires operator and constant. One or both are blank (100)"},
        {"time_percent", "=", "49", true, nullptr},  // 49.99 % truncated
        {"time_percent", ">=", "50", false, nullptr},
        {"time_percent", ">=", "", false,
         "time_percent evaluation requires operator and constant. One or both are blank (>=)"},
        {"!inventory_full", "", "", true, nullptr},
        {"inventory_full", ">=", "1", false, nullptr},
        {"Score", ">=", "0", false, "Unknown variable Score used in evaluation."},
        {"score ", ">=", "0", false, "Unknown variable score  used in evaluation."},
        {"", ">=", "0", false, "Eval variable is blank! Returning false."},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.variable) + " " + c.op + " " + c.constant;
        testsupport::LogCapture log;
        EXPECT_EQ(level.EvaluateVariable(c.variable, c.op, c.constant), c.expected) << what;
        const std::vector<std::string> errors = DataErrors(log);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << what;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << what;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(QueryTest, AFullInventoryIsNotFullWhileThePlayerFetchesTheNextAutoformIngredient) {
    // Without a controller nothing is full, and the score cannot be read.
    level.UseController(nullptr);
    EXPECT_FALSE(level.EvaluateVariable("inventory_full", "", ""));
    EXPECT_TRUE(level.EvaluateVariable("!inventory_full", "", ""));
    // A score of 0 would pass ">= 0", so false here means the comparison was refused, not made
    // against a default of zero.
    EXPECT_FALSE(level.EvaluateVariable("score", ">=", "0"));

    level.UseController(&controller);
    // The controller reports a full inventory from here to the end of the test. What changes the
    // answer below is the helper's current action, its prop and the continued item.
    controller.full = true;
    controller.continuedItem = names::HashedName("tea");
    EXPECT_TRUE(level.EvaluateVariable("inventory_full", "", ""));  // nobody in the group "self"

    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter", 1, 1);  // grants tea
    auto* self = MakeAs<wvh::WVHActor>("ACTOR", "Helper");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(level.EvaluateVariable("inventory_full", "", ""));  // no current action

    // QueueAction takes over the ownership, so a plain pointer is kept to compare with the current
    // action and to change its prop later.
    auto owned = std::make_unique<wvh::WVHAction>(self);
    wvh::WVHAction* action = owned.get();
    ASSERT_TRUE(action->Init("", counter));
    ASSERT_TRUE(self->QueueAction(std::move(owned), true, "test"));
    // No time passes in this tick. It is there to make the queued action current, which the next
    // line checks before the inventory is asked about.
    self->Tick(0.0f);
    ASSERT_EQ(self->GetCurrentAction(), action);
    // The helper is now busy at the counter, which grants tea, and tea is the continued item, so
    // the full inventory does not count as full.
    EXPECT_FALSE(level.EvaluateVariable("inventory_full", "", ""));
    EXPECT_TRUE(level.EvaluateVariable("!inventory_full", "", ""));

    // The counter still grants tea, which no longer matches the continued item, so the exception
    // ends.
    controller.continuedItem = names::HashedName("cake");
    EXPECT_TRUE(level.EvaluateVariable("inventory_full", "", ""));
    EXPECT_FALSE(level.EvaluateVariable("!inventory_full", "", ""));
    // With the item back to tea, the missing prop is the one thing left that can make the
    // inventory count as full.
    action->SetProp(nullptr);
    controller.continuedItem = names::HashedName("tea");
    EXPECT_TRUE(level.EvaluateVariable("inventory_full", "", ""));
}

TEST_F(QueryTest, FlagsAreHeldOnceAndClearedByName) {
    level.SetFlag(names::HashedName("Door_Open"), true);
    level.SetFlag(names::HashedName("Lamp"), true);
    level.SetFlag(names::HashedName("DOOR_OPEN"), true);
    level.SetFlag(names::HashedName("Bell"), true);
    level.SetFlag(names::HashedName("Window"), false);  // not set: nothing happens
    // Five calls leave three flags: DOOR_OPEN is the same name as Door_Open, and clearing Window
    // adds nothing.
    ASSERT_EQ(level.Flags().size(), 3u);
    EXPECT_EQ(level.Flags()[0].name, "Door_Open");  // the first spelling stays
    EXPECT_TRUE(level.HasFlag(names::HashedName("door_open")));

    level.SetFlag(names::HashedName("lamp"), false);
    ASSERT_EQ(level.Flags().size(), 2u);
    // Lamp was in the middle, so Bell moves from index 2 to 1: removal keeps the order of the
    // rest.
    EXPECT_EQ(level.Flags()[1].name, "Bell");
    EXPECT_FALSE(level.HasFlag(names::HashedName("Lamp")));
}

TEST_F(QueryTest, SyncPointsCompleteOnlyAtExactlyTheExpectedArrivals) {
    // A name that nobody has joined has no record, and that counts as complete. The second caller
    // at a finished meeting relies on this.
    EXPECT_TRUE(level.CheckSync(names::HashedName("nobody")));

    // Two expected, two joins: the first check completes and removes the record, the second
    // finds none.
    level.JoinSync(names::HashedName("Meet"), 2);
    // One arrival of two: the check fails and the record stays, so the next join brings the count
    // to 2.
    EXPECT_FALSE(level.CheckSync(names::HashedName("meet")));
    level.JoinSync(names::HashedName("MEET"), 2);
    EXPECT_TRUE(level.CheckSync(names::HashedName("meet")));
    EXPECT_EQ(level.CountSyncRecords(), 0u);
    EXPECT_TRUE(level.CheckSync(names::HashedName("meet")));

    // A later join keeps the first expected count.
    level.JoinSync(names::HashedName("Door"), 2);
    level.JoinSync(names::HashedName("Door"), 5);
    // Two joins meet the first count of 2. Had the 5 replaced it, this check would fail.
    EXPECT_TRUE(level.CheckSync(names::HashedName("Door")));

    // A third join before any check overshoots: that record never completes.
    for (int i = 0; i < 3; ++i) level.JoinSync(names::HashedName("Crowd"), 2);
    level.JoinSync(names::HashedName("Other"), 1);
    EXPECT_FALSE(level.CheckSync(names::HashedName("Crowd")));
    EXPECT_FALSE(level.CheckSync(names::HashedName("Crowd")));
    EXPECT_TRUE(level.CheckSync(names::HashedName("Other")));
    // The record left is Crowd, at 3 arrivals for 2 expected. Other was removed when its check
    // passed.
    EXPECT_EQ(level.CountSyncRecords(), 1u);
}

// Flags stored in the framework's save store, whose key store follows its current profile.
class FlagStorageTest : public QueryTest {
protected:
    // The save data is shared by the whole process, so it is emptied before the store loads. The
    // empty file puts the save folder in place before the host is given its path, and OpenStore
    // needs the host.
    void SetUp() override {
        QueryTest::SetUp();
        wvh::WVHSaveData::Instance().Clear();
        dir.Write("save/keep", "");
        m_host = std::make_unique<savetest::TestHost>(dir.File("save"));
        OpenStore();
    }
    // The global pointer is cleared before the store is destroyed, so it never points at a dead
    // store. The shared save data is emptied for the next test.
    void TearDown() override {
        save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        wvh::WVHSaveData::Instance().Clear();
        QueryTest::TearDown();
    }
    // Also stands for a restart when called again: the old store is unregistered and destroyed
    // before the new one is built on the same host, so two stores never exist at once. The new
    // store is registered before it loads.
    void OpenStore() {
        save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
        save::GameRMS::SetInstance(m_store.get());
        m_store->Load();
    }
    // Gives the spellings as plain strings, so that comparing them is sensitive to case, unlike
    // looking a flag up by its hashed name.
    static std::vector<std::string> Names(const names::HashedNameList& flags) {
        std::vector<std::string> names;
        for (const names::HashedName& flag : flags) names.push_back(flag.name);
        return names;
    }

    std::unique_ptr<savetest::TestHost> m_host;
    // Declared after the host it is built on, so it is also destroyed before it.
    std::unique_ptr<wvh::WVHGameRMS> m_store;
};

TEST_F(FlagStorageTest, FlagsGoThroughTheSavedProfileButTheMouseIsNeverRestored) {
    ASSERT_TRUE(m_store->AddProfile("Ann", "", ""));
    level.UseStageName("Day1");
    for (const char* flag : {"Door_Open", "mouse_found", "Lamp_Lit"}) level.SetFlag(names::HashedName(flag), true);
    level.SaveFlags();
    // Clearing a flag does not take it out of the profile.
    level.SetFlag(names::HashedName("Lamp_Lit"), false);
    // The second save writes the flags still set and leaves the stored value of Lamp_Lit at 1.
    level.SaveFlags();
    EXPECT_EQ(wvh::GetProfileKeyValue("Day1.Door_Open"), 1);
    EXPECT_EQ(wvh::GetProfileKeyValue("Day1.mouse_found"), 1);
    EXPECT_EQ(wvh::GetProfileKeyValue("Day1.Lamp_Lit"), 1);
    // Other keys of the profile: a zero, another stage whose name begins alike, another stage.
    wvh::SetProfileValue("Day1", "Zero", 0);
    // "Day10.Other" begins with "Day1" but not with "Day1.", so matching the stage name without
    // its dot would wrongly take it in.
    wvh::SetProfileKeyValue("Day10.Other", 1);
    wvh::SetProfileKeyValue("Day2.Elsewhere", 1);
    ASSERT_TRUE(m_store->Save());

    OpenStore();
    ASSERT_NE(wvh::WVHSaveData::Instance().GetCurrentProfile(), nullptr);
    // A new level holds no flags of its own, so what it has after loading comes from the profile.
    QueryLevel next;
    next.UseStageName("Day1");
    // Set before loading to show that LoadFlags replaces the list and does not add to it.
    next.SetFlag(names::HashedName("Stale"), true);
    next.LoadFlags();
    std::vector<std::string> names = Names(next.Flags());
    // Sorted because the order in which flags are restored is not part of the test.
    std::sort(names.begin(), names.end());
    // Lamp_Lit returns although it was cleared before the last save, and mouse_found is left out
    // although its stored value is 1. Stale, the zero key and the other stages' keys are absent
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"Door_Open", "Lamp_Lit"}));
    EXPECT_TRUE(next.HasFlag(names::HashedName("DOOR_OPEN")));
    EXPECT_FALSE(next.HasFlag(names::HashedName("mouse_found")));

    // Another profile has flags of its own.
    ASSERT_TRUE(m_store->AddProfile("Bea", "", ""));
    // The profile just added is now the current one. It has no keys for Day1, so loading empties
    // the two flags restored from Ann.
    next.LoadFlags();
    EXPECT_TRUE(next.Flags().empty());
}

TEST_F(FlagStorageTest, WithoutAProfileNothingIsRestored) {
    level.UseStageName("Day1");
    level.SetFlag(names::HashedName("Door_Open"), true);
    level.SaveFlags();
    // SetUp left no profile, so the save has nowhere to keep Door_Open. Loading still clears the
    // list first, which is why the flag set above is gone.
    level.LoadFlags();
    EXPECT_TRUE(level.Flags().empty());
}

}  // namespace
}  // namespace querytest
