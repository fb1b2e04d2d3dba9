// A day's result is in the save file as soon as the day ends. The game runs on an X server
// in developer mode on the short test stage: from the menu to the shop, through the upgrade
// shop and the prop menu into the day, which Ctrl+End ends at the stage's three-star score.
// Once the log says the day's result was saved the process is killed with SIGKILL, before it
// could reach the menu or its exit save, and the save file read back through the store
// classes holds the won day.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/demos/wv1/play_report_reader.h"
#include "tests/demos/wv1/wv1_level_fixture.h"
#include "tests/demos/wv1/wv1_process_support.h"

namespace {

using reporttest::Report;
using wv1proc::kTestStage;

// The test stage's Score3Star (infos/stages.lua), which the developer's Ctrl+End scores, and
// the money its three stars pay the first time (CASH_REWARD_1STAR to _3STAR).
constexpr int32_t kThreeStarScore = 80;
constexpr int32_t kThreeStarsMoney = 100 + 200 + 300;

class Wv1SavedDay : public wv1proc::Wv1InLevel {};

TEST_F(Wv1SavedDay, AWonDayIsInTheSaveFileWhenTheGameIsKilledRightAfterIt) {
    wv1proc::SavedPlayer before;
    ASSERT_TRUE(wv1proc::ReadSavedPlayer(run.home, kTestStage, before));
    EXPECT_EQ(before.high, 0);

    ASSERT_TRUE(EnterTestStage()) << run.Log();
    Report report;
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "upgrade"; }, report)) << run.Log();
    ASSERT_TRUE(PressShopPlay("upgrade", report)) << run.Log();
    ASSERT_TRUE(ChooseAPropAndPlay(report)) << run.Log();
    ASSERT_TRUE(pointer.PressChord({"Control_L", "End"}));
    ASSERT_TRUE(WaitForReport([](const Report& r) { return r.mode == "endui"; }, report)) << run.Log();
    ASSERT_TRUE(wv1proc::WaitForText(run.pid, run.logPath, "Progress saved (day result)")) << run.Log();

    ASSERT_EQ(kill(run.pid, SIGKILL), 0);
    EXPECT_EQ(wv1proc::WaitForExit(run.pid), -1000) << "killed, not ended";
    const std::string log = run.Log();
    EXPECT_EQ(log.find("Entering game state map"), log.rfind("Entering game state map")) << "never back on the map";
    EXPECT_EQ(log.find("Save written on exit"), std::string::npos);

    wv1proc::SavedPlayer after;
    ASSERT_TRUE(wv1proc::ReadSavedPlayer(run.home, kTestStage, after));
    EXPECT_EQ(after.high, kThreeStarScore);
    EXPECT_EQ(after.starsPaid, 3);
    EXPECT_EQ(after.money, before.money + kThreeStarsMoney);
    EXPECT_EQ(after.highestStage, before.highestStage);
}

}  // namespace
