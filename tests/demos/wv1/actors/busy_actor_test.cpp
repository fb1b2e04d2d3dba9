// The game's actor on a real framework level: the busy minute of the player's own characters
// while the level plays ("no_idle_60_done" once per minute without an idle frame), the idle
// frame that starts the minute again, frames outside play that neither count nor reset, and
// the customers and the cat whose busy time never counts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/wv1/actors/wv1_actor.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"

namespace busy_actor_test {

// A store that counts how often each keyword is set.
class CountingAchievements : public gameflow::AchievementStore {
public:
    CountingAchievements() : AchievementStore(&m_records, &m_triggers) { SetPerProfile(false); }
    void OnKeywordSet(const std::string& name, int32_t) override {
        if (name == wv1::WV1Actor::kBusyKeyword) ++busyMinutes;
    }
    int32_t busyMinutes = 0;

private:
    gameflow::AchievementData m_records{""};
    gameflow::AchievementTriggerData m_triggers{""};
};

// Work that goes on until it is cleared away.
class Chore : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
};

// A level whose current mode the test names.
class ModeLevel : public wvh::WVHLevel {
public:
    void EnterMode(const std::string& name) {
        m_ModeQueue.clear();
        m_ModeQueue.push_back(std::make_unique<wvh::WVHLevelMode>(this, name));
        m_CurrentMode = m_ModeQueue.front().get();
    }
};

// Frames of 1/64 s: the times the tests name are whole frames and add up without rounding.
constexpr float kFrame = 1.0f / 64.0f;

class BusyActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        m_dir.Write("infos/actors.lua",
                    "Actors = { { Name = 'Heroine', Groups = 'staff, self' },\n"
                    "  { Name = 'Guest', Groups = 'customer' },\n"
                    "  { Name = 'Cat', Groups = 'cat' } }\n");
        wvh::WVHActorData::Instance().Load();
        wvh::SetFrameworkAchievements(&m_achievements);
        m_Level = std::make_unique<ModeLevel>();
        m_Level->EnterMode("play");
    }
    void TearDown() override {
        m_Level.reset();
        wvh::SetFrameworkAchievements(nullptr);
    }

    wv1::WV1Actor* MakeActor(const std::string& kind) {
        auto ownedActor = std::make_unique<wv1::WV1Actor>(m_Level.get());
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        EXPECT_TRUE(actor->Init(kind)) << kind;
        m_Level->AddObject(std::move(ownedActor));
        return actor;
    }

    static void GiveWork(wv1::WV1Actor* actor) { actor->QueueAction(std::make_unique<Chore>(actor), true, "test"); }

    // Ticks the actor through that many seconds of whole frames.
    static void Run(wv1::WV1Actor* actor, float seconds) {
        for (int64_t frames = static_cast<int64_t>(seconds / kFrame); frames > 0; --frames) actor->Tick(kFrame);
    }

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    CountingAchievements m_achievements;
    std::unique_ptr<ModeLevel> m_Level;
};

// The minute is done once its remaining time is below zero: the frame after 60 s.
TEST_F(BusyActorTest, APlayerCharacterBusyForAMinuteOfPlaySetsTheKeywordOncePerMinute) {
    wv1::WV1Actor* heroine = MakeActor("Heroine");
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_duration, 60.0f);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 60.0f);
    GiveWork(heroine);

    Run(heroine, 60.0f);
    EXPECT_EQ(m_achievements.busyMinutes, 0);
    Run(heroine, kFrame);
    EXPECT_EQ(m_achievements.busyMinutes, 1);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 60.0f);
    EXPECT_TRUE(m_achievements.IsKeywordSet(wv1::WV1Actor::kBusyKeyword));

    Run(heroine, 60.0f);
    EXPECT_EQ(m_achievements.busyMinutes, 1);
    Run(heroine, kFrame);
    EXPECT_EQ(m_achievements.busyMinutes, 2);
}

TEST_F(BusyActorTest, OneIdleFrameStartsTheMinuteAgain) {
    wv1::WV1Actor* heroine = MakeActor("Heroine");
    GiveWork(heroine);
    Run(heroine, 59.0f);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 1.0f);

    heroine->ClearActions();
    Run(heroine, kFrame);
    EXPECT_EQ(heroine->GetCurrentAction(), nullptr);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 60.0f);

    GiveWork(heroine);
    Run(heroine, 59.0f);
    EXPECT_EQ(m_achievements.busyMinutes, 0);
    Run(heroine, 1.0f + kFrame);
    EXPECT_EQ(m_achievements.busyMinutes, 1);

    // Work waiting in the queue keeps the actor busy as well.
    heroine->ClearActions();
    Run(heroine, kFrame);
    heroine->SetStartDelay(1000.0f);
    GiveWork(heroine);
    Run(heroine, 30.0f);
    EXPECT_EQ(heroine->GetCurrentAction(), nullptr);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 30.0f);
}

TEST_F(BusyActorTest, FramesOutsidePlayNeitherCountNorReset) {
    wv1::WV1Actor* heroine = MakeActor("Heroine");
    GiveWork(heroine);
    Run(heroine, 30.0f);

    m_Level->EnterMode("upgrade");
    Run(heroine, 100.0f);
    heroine->ClearActions();
    Run(heroine, kFrame);
    EXPECT_EQ(m_achievements.busyMinutes, 0);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 30.0f);

    m_Level->EnterMode("play");
    GiveWork(heroine);
    Run(heroine, 30.0f + kFrame);
    EXPECT_EQ(m_achievements.busyMinutes, 1);
}

TEST_F(BusyActorTest, CustomersAndTheCatNeverCount) {
    wv1::WV1Actor* guest = MakeActor("Guest");
    wv1::WV1Actor* cat = MakeActor("Cat");
    for (wv1::WV1Actor* actor : {guest, cat}) {
        GiveWork(actor);
        Run(actor, 130.0f);
        EXPECT_FLOAT_EQ(actor->GetBusyTimer().m_remaining, 60.0f) << actor->GetInfo().name.name;
    }
    EXPECT_EQ(m_achievements.busyMinutes, 0);
}

// Without an achievements object the minute still starts again.
TEST_F(BusyActorTest, WithoutAchievementsTheMinuteStillStartsAgain) {
    wvh::SetFrameworkAchievements(nullptr);
    wv1::WV1Actor* heroine = MakeActor("Heroine");
    GiveWork(heroine);
    Run(heroine, 60.0f + kFrame);
    EXPECT_FLOAT_EQ(heroine->GetBusyTimer().m_remaining, 60.0f);
    EXPECT_EQ(m_achievements.busyMinutes, 0);
}

}  // namespace busy_actor_test
