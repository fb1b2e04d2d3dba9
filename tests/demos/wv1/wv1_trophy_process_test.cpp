// The trophy room reached through the game's window with real pointer events: from the main
// menu Play opens the world map (the player is past the first stage), the map's trophy button
// opens the room and its back button returns to the map; closing the window ends the game
// cleanly.

#include <gtest/gtest.h>

#include <string>

#include "tests/demos/wv1/wv1_process_support.h"

namespace {

using wv1proc::DesignPoint;
using wv1proc::WaitForCount;

// The map's trophy button and the room's back button, at their centres.
constexpr DesignPoint kTrophyButton{1256, 44};
constexpr DesignPoint kRoomBackButton{110, 720};

class Wv1Trophies : public wv1proc::Wv1OnXServer {
protected:
    Wv1Trophies() { m_lastStage = "demo_test"; }
};

TEST_F(Wv1Trophies, TheMapsTrophyButtonOpensTheRoomAndItsBackButtonReturns) {
    ASSERT_TRUE(Click(wv1proc::kPlayButton, "Entering game state map")) << run.Log();
    ASSERT_TRUE(TapUntil(kTrophyButton, "Entering game state achievements")) << run.Log();
    ASSERT_TRUE(TapUntil(kRoomBackButton, "Exiting game state achievements")) << run.Log();
    EXPECT_TRUE(WaitForCount(run.pid, run.logPath, "Entering game state map", 2)) << run.Log();
    EXPECT_EQ(wv1proc::CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

}  // namespace
