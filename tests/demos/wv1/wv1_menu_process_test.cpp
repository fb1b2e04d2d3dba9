// The menu's buttons with a player's clicks through the X server: Play, the opening's story
// strip, Escape back to the menu, and Quit.

#include <gtest/gtest.h>

#include <string>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace wv1proc;
using apptest::InOrder;

// The story strip's Skip button, at its left end along the bottom of the screen.
constexpr DesignPoint kStorySkip{0.09 * 1366, 0.93 * 768};

// A player's clicks through the X server: Play leads a new player into the first stage, whose
// day opens with its cutscene; Skip ends it and Escape returns to the menu, twice over; Quit
// asks and Yes closes the game.
TEST_F(Wv1OnXServer, TheMenuButtonsAnswerRealClicks) {
    for (size_t round = 1; round <= 2; ++round) {
        ASSERT_TRUE(WaitForCount(run.pid, run.logPath, "Entering game state menu", round)) << run.Log();
        // A player who has not passed the first stage plays it at once.
        ASSERT_TRUE(Click(kPlayButton, "Entering game state game", round)) << run.Log();
        ASSERT_TRUE(WaitForCount(run.pid, run.logPath, "Playing stage STAGE_1", round)) << run.Log();
        // The opening's story strip, which takes no keys: its Skip once it has come in.
        ASSERT_TRUE(WaitForCount(run.pid, run.logPath, "Popup opened: story", round)) << run.Log();
        EXPECT_TRUE(TapUntil(kStorySkip, "Popup closed: story", round)) << run.Log();
        // The shop fades back in before it takes the keys: Escape again until it leaves.
        EXPECT_TRUE(KeysUntil({"Escape"}, "Exiting game state game", round)) << run.Log();
    }
    ASSERT_TRUE(WaitForCount(run.pid, run.logPath, "Entering game state menu", 3)) << run.Log();
    // Quit asks first; Yes closes the game.
    EXPECT_TRUE(TapUntil(kQuitButton, "Popup opened: Yesno")) << run.Log();
    EXPECT_FALSE(ProcessEnded(run.pid)) << "the game waits for the answer";
    EXPECT_TRUE(Click(kYesButton, "Graphics shutdown")) << run.Log();
    const int code = WaitForExit(run.pid);
    EXPECT_EQ(code, 0) << run.Log();
    EXPECT_FALSE(testsupport::TempDir::Read(run.folder + "mabelsthimbles_velmora.rms").empty());
    const std::string log = run.Log();
    EXPECT_TRUE(InOrder(log, {"Using 16:x setup.", "Game state registered: loading", "Game state registered: game",
                              "Game state registered: menu", "Game state registered: map",
                              "Game state registered: credits", "Entering game state menu",
                              "Exiting game state menu", "Entering game state game", "Playing stage STAGE_1",
                              "Loaded cutscene opening", "Popup opened: story", "Popup closed: story",
                              "Exiting game state game", "Entering game state menu", "Gameflow manager shutdown",
                              "Graphics shutdown"}))
        << log;
}

}  // namespace
