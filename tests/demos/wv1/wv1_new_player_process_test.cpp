// A first start: the new player's popup takes a picture and a difficulty from real clicks,
// and the save keeps them once the game has quit.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/game_rms_chunk.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/core/save_test_support.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace {

using namespace wv1proc;

// A first start asks for a new player's picture and difficulty, which are clicked in the
// popup; quitting keeps the player in the save file.
class Wv1FirstStart : public Wv1OnXServer {
protected:
    Wv1FirstStart() { m_withPlayer = false; }
};

constexpr DesignPoint kThirdPicture{681, 276};
constexpr DesignPoint kHardBox{809, 436};
constexpr DesignPoint kProfileOk{563, 568};

TEST_F(Wv1FirstStart, ANewPlayersPictureAndDifficultyAreInTheSaveAfterQuitting) {
    // Every step waits for what the game shows: a dialog's opening or closing in the log,
    // a mark in the window. A click that opens or closes a dialog is repeated while a busy
    // machine still plays the previous dialog's animation, which takes no clicks.
    // The new player's popup opens by itself: the third picture, hard, then OK. The picture
    // and the box log nothing: each is clicked once the dialog holds still there; the save
    // checked below shows whether they took.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: selectprofilepic")) << run.Log();
    ASSERT_TRUE(HoldsStill(kThirdPicture));
    ASSERT_TRUE(Tap(kThirdPicture));
    ASSERT_TRUE(HoldsStill(kHardBox));
    ASSERT_TRUE(Tap(kHardBox));
    ASSERT_TRUE(TapUntil(kProfileOk, "Popup closed: selectprofilepic")) << run.Log();
    EXPECT_NE(run.Log().find("Adding profile profile_1"), std::string::npos) << run.Log();

    // The new player's slot is the current one.
    ASSERT_TRUE(TapUntil(kQuitButton, "Popup opened: Yesno")) << run.Log();
    EXPECT_TRUE(Click(kYesButton, "Graphics shutdown")) << run.Log();
    ASSERT_EQ(WaitForExit(run.pid), 0) << run.Log();

    savetest::TestHost host(run.folder.substr(0, run.folder.size() - 1));
    host.fileName = "mabelsthimbles_velmora.rms";
    wvh::WVHGameRMS store(host);
    gameflow::AchievementStore awards;
    wv1proc::AwardsChunk::target = &awards;
    wvh::SetFrameworkAchievements(&awards);
    save::GameRMSChunkFactory::Instance().Register(wv1proc::AwardsChunk::kId, &wv1proc::AwardsChunk::Create, true);
    save::GameRMS::SetInstance(&store);
    store.Load();
    wv1proc::AwardsChunk::target = nullptr;
    wvh::SetFrameworkAchievements(nullptr);
    ASSERT_FALSE(store.WasRecreated()) << run.Log();
    ASSERT_EQ(store.GetProfileCount(), 1);
    EXPECT_EQ(store.GetProfileName(0), "profile_1");
    // The player and the awards are kept with the player.
    const wvh::WVHProfile* player = wvh::WVHSaveData::Instance().GetProfile(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_Name, "profile_1");
    EXPECT_EQ(player->m_ProfileImage, "ui_img/shop/profile_pic3.png");
    EXPECT_EQ(player->GetDifficulty(), 2);
    store.SetProfile(0);
    EXPECT_FALSE(awards.IsAwarded("PLAY_THREE_TIMES", 1));
    save::GameRMS::SetInstance(nullptr);
    const std::string log = run.Log();
    EXPECT_EQ(log.find("[MSG_ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[MSG_BADDATA]"), std::string::npos) << log;
}

}  // namespace
