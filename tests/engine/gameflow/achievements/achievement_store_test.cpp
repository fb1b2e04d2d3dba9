// The achievement stores on a real save store: scopes of keywords, counters and awards,
// counter and keyword triggers, prerequisite chains, timers, hidden awards, the pop-up
// queue order and the re-entrant evaluation of triggers that feed themselves.

#include "engine/gameflow/achievements/achievement_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/core/save_test_support.h"
#include "tests/support/temp_dir.h"

namespace achievement_store_test {

using namespace gameflow;

// Runs the achievement store against small tables and a real save store, and checks which awards,
// keywords, counters and pop-ups follow from a change. Setting a counter or keyword evaluates the
// triggers that use it, and a trigger that fires stores its award and runs its own actions, which
// may fire further triggers. A trigger with a matching record raises the award event and can queue
// a pop-up, while one without a record goes to the hidden store. The fixture installs the save
// store as the global instance, and most tests must create and select a profile before they touch
// profile values.
constexpr const char* kAchievements = R"(
Achievements = {
    { Name = "Rich", Priority = 1 },
    { Name = "Master", Priority = 5, Levels = 2 },
    { Name = "Chain", Priority = 3 },
    { Name = "Toggle" },
    { Name = "Timed" },
}
)";

// SecretLoop, Whisper and Low have no row in the achievement table, which makes them hidden. Rich
// sets the keyword that Chain needs, SecretLoop raises the counter it watches, and Toggle sets the
// keyword it excludes. One test picks Timed by its position, so new rows belong at the end.
constexpr const char* kTriggers = R"(
AchievementTriggers = {
    { Name = "Master[2]", CounterAbove = "coins[100]" },
    { Name = "Rich", CounterAbove = "coins[10]", TriggerSetKeyword = "rich_done" },
    { Name = "Chain", Achievement = "Rich", KeywordsInc = "rich_done, !banned", KeywordsEx = "cheat" },
    { Name = "SecretLoop[2]", CounterBelow = "loop[5]", TriggerIncCounter = "loop" },
    { Name = "Whisper", KeywordsInc = "secret" },
    { Name = "Toggle", KeywordsEx = "flip", TriggerSetKeyword = "flip" },
    { Name = "Timed", TimerAbove = "play[3]", TimerBelow = "lap[10]" },
    { Name = "Low", CounterBelow = "lives[1]", TriggerDecCounter = "hearts" },
}
)";

// Records what the hooks are told.
class RecordingStore : public AchievementStore {
public:
    using AchievementStore::AchievementStore;
    // Changes are appended, so a test can check their order as well as their values.
    void OnCounterChanged(const std::string& name, int32_t value) override {
        changes.push_back(name + "=" + std::to_string(value));
    }
    // Overwritten on each call, so a test sees the report of the last change only.
    void OnCounterProgress(const std::vector<AchievementInfo*>& records, int32_t change) override {
        progressRecords = records;
        progressChange = change;
    }
    std::vector<std::string> changes;
    std::vector<AchievementInfo*> progressRecords;
    int32_t progressChange = 0;
};

class AchievementStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = std::make_unique<AchievementData>(m_dir.Write("infos/achievements.lua", kAchievements));
        m_data->Load();
        m_triggers = std::make_unique<AchievementTriggerData>(m_dir.Write("infos/achievementtriggers.lua", kTriggers));
        m_triggers->Load();
        m_achievements = std::make_unique<RecordingStore>(m_data.get(), m_triggers.get());
        // The fixture is passed as the subscriber and handed back to OnAward, which is static and
        // needs it to reach m_awards.
        m_achievements->AwardEvent().Subscribe(this, &OnAward);
        m_store.Load();
        save::GameRMS::SetInstance(&m_store);
    }
    // gtest calls this before the fixture's members are destroyed, so the global pointer is reset
    // while m_store still exists.
    void TearDown() override { save::GameRMS::SetInstance(nullptr); }

    // A failed ASSERT in here leaves this helper but not the test that called it.
    void UseProfiles(int count, int current) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(m_store.AddProfile("P" + std::to_string(i), "", ""));
        m_store.SetProfile(current);
    }
    static void OnAward(AchievementInfo* record, void* subscriber, uint32_t) {
        static_cast<AchievementStoreTest*>(subscriber)->m_awards.push_back(record->name);
    }
    // Asks for exactly one scope, profile or global, so a value found in the other cannot hide a
    // missing one.
    int32_t Awarded(const std::string& name, bool inProfile) {
        return m_achievements->AwardedStore().Get(name, inProfile, !inProfile);
    }

    // The order matters: the host is built from the directory's path and the store from the host.
    testsupport::TempDir m_dir;
    savetest::TestHost m_host{m_dir.Path()};
    savetest::LegacyStore m_store{m_host};
    std::unique_ptr<AchievementData> m_data;
    std::unique_ptr<AchievementTriggerData> m_triggers;
    std::unique_ptr<RecordingStore> m_achievements;
    std::vector<std::string> m_awards;
};

TEST_F(AchievementStoreTest, ScopeSwitchesChooseProfileOrGlobalStores) {
    UseProfiles(2, 0);
    AchievementStore& a = *m_achievements;
    EXPECT_TRUE(a.IsPerProfile());
    EXPECT_TRUE(a.AwardsPerProfile());
    EXPECT_FALSE(a.HiddenPerProfile());
    EXPECT_TRUE(a.PopupsOn());

    a.SetCounter("gems", 4);
    a.SetKeyword("seen");
    EXPECT_EQ(a.CounterStore().Get("gems", true, false), 4);
    EXPECT_TRUE(a.KeywordStore().IsSet("seen", true, false));
    m_store.SetProfile(1);
    // The 4 was stored under profile 0, and profile 1 is current now.
    EXPECT_EQ(a.GetCounter("gems"), 0) << "another profile has its own counters";
    EXPECT_FALSE(a.IsKeywordSet("seen"));

    a.SetPerProfile(false);
    EXPECT_FALSE(a.AwardsPerProfile()) << "the per-profile mode sets awards-per-profile too";
    a.SetCounter("gems", 9);
    EXPECT_EQ(a.CounterStore().Get("gems", false, true), 9);
    EXPECT_EQ(a.CounterStore().Get("gems", true, false), 0);
    m_store.SetProfile(0);
    // Profile 0 still has its own 4 for "gems", but with the per-profile mode off the global 9 is
    // read.
    EXPECT_EQ(a.GetCounter("gems"), 9) << "global values ignore the profile";
}

TEST_F(AchievementStoreTest, ACounterReachingItsGoalAwardsTheLevelOnce) {
    UseProfiles(1, 0);
    // 99 is one short of Master's goal but past Rich's goal of 10.
    m_achievements->SetCounter("coins", 99);
    EXPECT_FALSE(m_achievements->IsAwarded("Master", 1));
    // Reaching the goal is enough: 100 meets "coins[100]" without having to pass it.
    m_achievements->SetCounter("coins", 100);
    EXPECT_TRUE(m_achievements->IsAwarded("Master", 2));
    EXPECT_EQ(Awarded("Master", true), 2);
    // 150 and then 151 still meet both coin goals, yet no name may be added to m_awards, as the
    // levels are already reached.
    m_achievements->SetCounter("coins", 150);
    m_achievements->IncCounter("coins");
    EXPECT_EQ(m_awards, (std::vector<std::string>{"Rich", "Chain", "Master"}))
        << "Rich fires at 99, and Chain from Rich's keyword";
}

TEST_F(AchievementStoreTest, CounterChangesClampAtZeroAndReportProgress) {
    UseProfiles(1, 0);
    RecordingStore& a = *m_achievements;
    // 5 stays below both goals, 10 and 100, so neither record is awarded and both are reported.
    a.SetCounter("coins", 5);
    EXPECT_EQ(a.progressChange, 5);
    ASSERT_EQ(a.progressRecords.size(), 2u) << "Master and Rich count coins and are not yet awarded";
    EXPECT_EQ(a.progressRecords[0]->name, "Master");
    a.DecCounter("coins");
    EXPECT_EQ(a.GetCounter("coins"), 4);
    EXPECT_EQ(a.progressChange, -1);
    // The change is measured on stored values: 4 is held at 0, which gives -4 and not the -11 that
    // the raw argument would give.
    a.SetCounter("coins", -7);
    EXPECT_EQ(a.GetCounter("coins"), 0);
    EXPECT_EQ(a.progressChange, -4);
    // 9 is also above SecretLoop's limit of 5. A lower value would fire the trigger, and its own
    // increment would add another entry to the list of changes.
    a.SetCounter("loop", 9);  // SecretLoop has no record: no progress records
    EXPECT_TRUE(a.progressRecords.empty());
    EXPECT_EQ(a.changes, (std::vector<std::string>{"coins=5", "coins=4", "coins=0", "loop=9"}));
}

TEST_F(AchievementStoreTest, KeywordTriggersHonourNegationAndExclusion) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    a.SetKeyword("cheat");
    a.SetCounter("coins", 10);  // Rich, whose keyword leaves Chain blocked by "cheat"
    EXPECT_TRUE(a.IsAwarded("Rich", 1));
    EXPECT_FALSE(a.IsAwarded("Chain", 1));

    // Written straight to the keyword store, so the check relies on the SetKeyword call that
    // follows. With Rich awarded and "cheat" at 0, "banned" is all that still blocks Chain.
    a.KeywordStore().Set("cheat", true, 0, false);
    a.KeywordStore().Set("banned", true, 1, false);
    a.SetKeyword("rich_done");
    EXPECT_FALSE(a.IsAwarded("Chain", 1)) << "\"!banned\" fails while banned is set";
    a.KeywordStore().Set("banned", true, 0, false);
    // The keyword is already set, but setting it again still evaluates the triggers that name it.
    a.SetKeyword("rich_done");
    EXPECT_TRUE(a.IsAwarded("Chain", 1)) << "\"!banned\" holds for a keyword at 0";
}

TEST_F(AchievementStoreTest, PrerequisiteAwardEvaluatesItsDependents) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    // Prepared by hand because Award does not go through Rich's trigger, which would normally set
    // it. Rich's own award is then the last condition Chain lacks.
    a.KeywordStore().Set("rich_done", true, 1, false);
    a.Award(m_data->Find("Rich"), 1);
    EXPECT_TRUE(a.IsAwarded("Chain", 1));
}

TEST_F(AchievementStoreTest, ATriggerWithoutRecordAwardsIntoTheHiddenStore) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    a.SetKeyword("secret");
    // HiddenPerProfile is off by default, but awards-per-profile is on, and that is enough to put
    // the hidden award in the profile.
    EXPECT_EQ(a.HiddenStore().Get("Whisper", true, false), 1) << "with awards per profile, hidden ones are too";
    EXPECT_TRUE(a.IsAwarded("Whisper", 1));
    EXPECT_TRUE(a.PopupQueue().empty());
    EXPECT_TRUE(m_awards.empty());
    // A second copy in the global scope, so the removal below can be seen to touch one scope and
    // leave the other.
    a.HiddenStore().Set("Whisper", false, 1, false);
    a.RemoveAward("Whisper", true);
    EXPECT_EQ(a.HiddenStore().Get("Whisper", true, false), 0);
    EXPECT_EQ(a.HiddenStore().Get("Whisper", false, true), 1) << "per-profile mode removes from the profile only";
    a.SetPerProfile(false);
    EXPECT_TRUE(a.IsAwarded("Whisper", 1)) << "the global hidden award";
    a.RemoveAward("Whisper", true);
    EXPECT_FALSE(a.IsAwarded("Whisper", 1));
}

// A hidden trigger of level 2 that raises its own counter: the hidden store keeps level 2,
// so the trigger counts as awarded and fires once, now and on later changes.
TEST_F(AchievementStoreTest, ASelfFeedingHiddenLevelTwoTriggerFiresOnce) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    // 0 is below 5, so the trigger fires and raises the counter to 1. That is still below 5, but
    // level 2 is already stored, so the chain stops at 1.
    a.SetCounter("loop", 0);
    EXPECT_EQ(a.GetCounter("loop"), 1);
    EXPECT_EQ(a.HiddenStore().Get("SecretLoop", true, false), 2);
    a.SetCounter("loop", 0);
    EXPECT_EQ(a.GetCounter("loop"), 0) << "already awarded at its level";

    a.AwardHidden("SecretLoop", 1);
    EXPECT_EQ(a.HiddenStore().Get("SecretLoop", true, false), 2) << "a lower level keeps the higher one";
}

// Without a current profile the award cannot be stored; the trigger that sets the
// keyword it excludes must still fire only once instead of recursing without end.
TEST_F(AchievementStoreTest, ATriggerIsNotEvaluatedAgainInsideItsOwnActions) {
    // -1 means that no profile is selected, so profile-scoped values have nowhere to go.
    m_store.GetHeader().currentProfile = -1;
    AchievementStore& a = *m_achievements;
    // Toggle excludes "flip" and fires all the same, because the keyword is not stored and still
    // reads as unset. Its action sets "flip" again, which would start the same evaluation once
    // more.
    a.SetKeyword("flip");
    EXPECT_EQ(m_awards, (std::vector<std::string>{"Toggle"}));
    EXPECT_FALSE(a.IsAwarded("Toggle", 1));
}

TEST_F(AchievementStoreTest, AwardsQueuePopupsByPriorityAndStoreEvenALowerLevel) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    a.SetCounter("coins", 100);  // Master (5), Rich (1), Chain (3)
    // The queue runs from lowest to highest priority, 1, 3, 5, although the awards were not made
    // in that order.
    ASSERT_EQ(a.PopupQueue().size(), 3u);
    EXPECT_EQ(a.PopupQueue()[0]->name, "Rich");
    EXPECT_EQ(a.PopupQueue()[1]->name, "Chain");
    EXPECT_EQ(a.PopupQueue()[2]->name, "Master") << "the back, shown first, has the highest priority";

    // A direct Award replaces the stored 2 with 1, whereas AwardHidden keeps the higher level. It
    // also queues a second pop-up for Master.
    a.Award(m_data->Find("Master"), 1);
    EXPECT_EQ(Awarded("Master", true), 1);
    a.SetPopupsOn(false);
    a.Award(m_data->Find("Timed"), 1);
    // Three pop-ups from the counter and one from the second Master award. Timed adds none while
    // pop-ups are off.
    EXPECT_EQ(a.PopupQueue().size(), 4u);
    a.Award(nullptr, 1);
    // The award event does not depend on pop-ups: three awards, Master again and Timed make five,
    // and the null record adds nothing.
    EXPECT_EQ(m_awards.size(), 5u);
}

TEST_F(AchievementStoreTest, TimersAreReadFromTheActiveStoreOrElseTheInactiveOne) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    // Timed is the seventh row of kTriggers, and the name check below stops the test if the rows
    // are moved.
    const AchievementTriggerInfo& timed = *m_triggers->Triggers()[6];
    ASSERT_EQ(timed.name, "Timed");
    EXPECT_FALSE(a.EvaluateTrigger(timed)) << "timers in neither store fail";
    a.ActiveTimerStore().Set("play", true, 4, false);
    // "play" at 4 is past 3, but "lap" does not exist yet. A missing timer fails a below condition
    // too; it is not read as 0.
    EXPECT_FALSE(a.EvaluateTrigger(timed));
    a.InactiveTimerStore().Set("lap", true, 10, false);
    EXPECT_FALSE(a.EvaluateTrigger(timed)) << "below asks for less than 10";
    a.InactiveTimerStore().Set("lap", true, 9, false);
    EXPECT_EQ(a.TimerCandidates("play", 4).size(), 1u);
    // A timer must pass its limit: 3 does not meet "play[3]", while a counter that equals its goal
    // does.
    EXPECT_TRUE(a.TimerCandidates("play", 3).empty());
    // Evaluating is not a mere query: when the conditions hold it makes the award, so the trigger
    // is no longer a candidate afterwards.
    EXPECT_TRUE(a.EvaluateTrigger(timed));
    EXPECT_TRUE(a.TimerCandidates("play", 4).empty()) << "awarded triggers are no candidates";
}

TEST_F(AchievementStoreTest, FiringTriggerRunsItsCounterActions) {
    UseProfiles(1, 0);
    AchievementStore& a = *m_achievements;
    a.SetCounter("hearts", 3);
    // Low fires at exactly 1, so a counter equal to its below limit counts as met, unlike the
    // timer above. Its action then lowers "hearts" from 3 to 2.
    a.SetCounter("lives", 1);
    EXPECT_EQ(a.GetCounter("hearts"), 2);
    EXPECT_TRUE(a.IsAwarded("Low", 1));
}

}  // namespace achievement_store_test
