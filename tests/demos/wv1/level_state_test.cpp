// What the in-level state settles before it makes the level: the player's profile (made
// when the save store has none, so that the level has a profile to record its stage in) and
// the stage to start.

#include <gtest/gtest.h>

#include <string>

#include "demos/wv1/wv1_level_state.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

class LevelStateProfile : public ::testing::Test {
protected:
    void TearDown() override { wvh::WVHSaveData::Instance().Clear(); }

    testsupport::TempDir m_folder;
    savetest::TestHost m_host{m_folder.Path()};
};

TEST_F(LevelStateProfile, AStoreWithoutProfilesGetsOneThatStaysCurrentOnTheNextEntry) {
    wvh::WVHGameRMS store(m_host);
    store.Load();
    ASSERT_EQ(store.GetProfileCount(), 0);

    wvh::WVHProfile* made = wv1::EnsureCurrentProfile(store, "Player");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Name, "Player");
    EXPECT_EQ(store.GetProfileCount(), 1);
    EXPECT_EQ(store.GetCurrentProfileIndex(), 0);

    EXPECT_EQ(wv1::EnsureCurrentProfile(store, "Someone"), made);
    EXPECT_EQ(store.GetProfileCount(), 1);
}

TEST(LevelStateStage, TheNextStageComesFirstThenTheLastVisitedThenTheFirstStage) {
    wvh::WVHProfile fresh;
    wvh::WVHProfile visited;
    visited.m_LastVisitedLevel = "DemoDay";
    struct Case {
        const char* next;
        const wvh::WVHProfile* profile;
        const char* expected;
    };
    const Case cases[] = {
        {"", nullptr, "demo_01"},         {"", &fresh, "demo_01"},         {"", &visited, "DemoDay"},
        {"shop_02", &visited, "shop_02"}, {"shop_02", nullptr, "shop_02"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wv1::ChooseStage(c.next, c.profile), c.expected)
            << "next '" << c.next << "', last visited '" << (c.profile ? c.profile->m_LastVisitedLevel : "-") << "'";
    }
}

}  // namespace
