// The end of a level: the result goes into the profile, and each star reached pays its money
// once per level and profile, counting towards the "stars_earned" achievement counter.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/anns_store.h"
#include "tests/wvh/level/score/score_fixture.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"

namespace scoretest {
namespace {

class LevelRewardTest : public ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        // The per-level values live in the save store's key store, which follows its profile.
        m_dir.Write("save/keep", "");
        ASSERT_TRUE(m_store.Open(m_dir.File("save")));
        m_dir.Write(wvh::WVHStagesData::kFileName, "Stages = { { Name = 's1' }, { Name = 's2' } }\n");
        wvh::WVHStagesData::Instance().Load();
        m_data = std::make_unique<gameflow::AchievementData>(
            m_dir.Write("infos/achievements.lua", "Achievements = { { Name = 'Stargazer' } }"));
        m_data->Load();
        m_triggers = std::make_unique<gameflow::AchievementTriggerData>(m_dir.Write(
            "infos/achievementtriggers.lua", "AchievementTriggers = { { Name = 'Stargazer', CounterAbove = 'x[1]' } }"));
        m_triggers->Load();
        m_achievements = std::make_unique<gameflow::AchievementStore>(m_data.get(), m_triggers.get());
        m_achievements->SetPerProfile(false);  // no save store here: the counters are global
        wvh::SetFrameworkAchievements(m_achievements.get());
        m_Level->UseStars(100, 200, 300);
    }
    void TearDown() override {
        wvh::SetFrameworkAchievements(nullptr);
        m_store.Close();
        ScoreTest::TearDown();
    }

    wvh::WVHProfile& Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    // Plays the level to that score and ends it.
    void End(int32_t score, bool goal) {
        Controller().SetScore(score);
        Controller().AwardLevelReward(goal);
    }

    wvhtest::AnnsStore m_store;
    std::unique_ptr<gameflow::AchievementData> m_data;
    std::unique_ptr<gameflow::AchievementTriggerData> m_triggers;
    std::unique_ptr<gameflow::AchievementStore> m_achievements;
};

TEST_F(LevelRewardTest, EachStarPaysOncePerLevel) {
    const struct {
        const char* stage;
        int32_t score;
        bool goal;
        int32_t money, stars;  // the totals afterwards
    } plays[] = {
        {"s1", 150, true, 100, 1},   // the first star
        {"s1", 350, true, 600, 3},   // the second and third pay now: 200 + 300
        {"s1", 350, true, 600, 3},   // nothing is paid twice
        {"s2", 350, false, 600, 3},  // goal missed: no money
        {"s2", 99, true, 600, 3},    // below the first star
        {"s2", 100, true, 700, 4},
    };
    for (const auto& play : plays) {
        SCOPED_TRACE(std::string(play.stage) + " " + std::to_string(play.score));
        m_Level->UseStageName(play.stage);
        End(play.score, play.goal);
        EXPECT_EQ(Profile().m_Money, play.money);
        EXPECT_EQ(m_achievements->GetCounter("stars_earned"), play.stars);
    }
    EXPECT_EQ(wvh::GetProfileValue("s1", "cash1"), 1);
    EXPECT_EQ(wvh::GetProfileValue("s1", "cash3"), 1);
    EXPECT_EQ(wvh::GetProfileValue("s2", "cash1"), 1);
    EXPECT_EQ(wvh::GetProfileValue("s2", "cash2"), 0);
}

// The result is recorded with or without the goal: score, groups served and lost.
TEST_F(LevelRewardTest, TheResultIsRecordedAlsoWithoutTheGoal) {
    Controller().SetServed(4, 6);
    End(350, false);
    int32_t served = 0, lost = 0, difficulty = -1;
    EXPECT_EQ(Profile().GetLevelResults("s1", served, lost, difficulty), 350);
    EXPECT_EQ(served, 4);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(difficulty, 0);
    EXPECT_EQ(Profile().m_Money, 0);
    EXPECT_EQ(wvh::GetProfileValue("s1", "cash1"), 0);
}

// The day's result reaches the save file as soon as it is recorded, with or without the goal:
// a crash afterwards loses none of it.
TEST_F(LevelRewardTest, TheDaysResultIsSavedAsSoonAsItIsRecorded) {
    const struct {
        const char* stage;
        int32_t score;
        bool goal;
    } days[] = {{"s1", 350, true}, {"s2", 120, false}};
    for (const auto& day : days) {
        SCOPED_TRACE(day.stage);
        m_Level->UseStageName(day.stage);
        Controller().SetScore(day.score);
        testsupport::LogCapture log;
        m_Level->RecordDayResult(day.goal);
        EXPECT_EQ(log.Count("Progress saved (day result)"), 1) << log.Text();
    }
    EXPECT_EQ(Profile().m_Money, 600);

    // What the next start reads from the folder.
    m_store.Close();
    savetest::TestHost host(m_dir.File("save"));
    wvh::WVHGameRMS saved(host);
    save::GameRMS::SetInstance(&saved);
    saved.Load();
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetProfile(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(saved.GetCurrentProfileIndex(), 0);
    EXPECT_EQ(profile->m_Money, 600);
    EXPECT_EQ(profile->GetLevelHighScore("s1"), 350);
    EXPECT_EQ(profile->GetLevelHighScore("s2"), 120);
    EXPECT_EQ(wvh::GetProfileValue("s1", "cash3"), 1);
    save::GameRMS::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
}

// The stars a score earns: each goal reached counts, exactly at the goal too; a goal of 0 (a
// stage without that star) is never reached.
TEST_F(ScoreTest, AScoreEarnsTheStarsOfTheGoalsItReaches) {
    m_Level->UseStars(100, 200, 300);
    const struct {
        int32_t score;
        int32_t stars;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {299, 2}, {300, 3}, {5000, 3}};
    for (const auto& c : cases) EXPECT_EQ(m_Level->CountStarsReached(c.score), c.stars) << c.score;
    m_Level->UseStars(100, 0, 0);
    EXPECT_EQ(m_Level->CountStarsReached(5000), 1);
}

}  // namespace
}  // namespace scoretest
