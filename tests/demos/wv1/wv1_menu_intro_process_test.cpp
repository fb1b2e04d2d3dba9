// The main menu's intro in the running game on a 1366 x 768 X server (design pixels are
// screen pixels): the step screenshot taken while the intro plays shows the buttons on their
// way in, the one taken once the menu is at rest shows them on their places, and they stay
// there.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"

namespace wv1_menu_intro_process_test {

using namespace wv1proc;
using apptest::InOrder;

// A button's picture (320 x 72 at x = 523), 10 pixels in from its edges.
PixelBox ButtonBox(uint32_t top) { return {533, top + 10, 833, top + 62}; }

// The buttons' warm picture: red well above blue.
bool Warm(const img::Picture& picture, uint32_t x, uint32_t y) {
    const uint32_t argb = picture.GetArgb(x, y);
    return ((argb >> 16) & 0xFF) > 150 && (argb & 0xFF) < 140;
}

TEST_F(Wv1OnXServer, TheMenuButtonsFlyInAndComeToRest) {
    // The fixture waited for the menu at rest; the moment after, its background has moved on.
    const std::string saved = "Screenshot saved: " + run.folder;
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, saved + "step_menu_later.png")) << run.Log();
    const std::string log = run.Log();
    EXPECT_TRUE(InOrder(log, {"Entering game state menu", saved + "step_menu_intro.png", "Main menu at rest",
                              saved + "step_menu.png", saved + "step_menu_later.png"}))
        << log;

    const img::Picture flying = WaitForPicture(run.folder + "step_menu_intro.png");
    const img::Picture rest = WaitForPicture(run.folder + "step_menu.png");
    const img::Picture later = WaitForPicture(run.folder + "step_menu_later.png");
    ASSERT_EQ(flying.width, 1366u);
    ASSERT_EQ(rest.width, 1366u);
    ASSERT_EQ(later.width, 1366u);
    // Kept to be looked at.
    img::SaveImageFile(ScreensFolder() + "menu_intro.png", {flying}, img::FileFormat::PNG);
    img::SaveImageFile(ScreensFolder() + "menu_at_rest.png", {rest}, img::FileFormat::PNG);
    // Play (top 240), Settings (328) and Exit (416): each on its place at rest, where it
    // stays; while they fly in, the three places show something else.
    uint32_t moved = 0;
    for (const uint32_t top : {240u, 328u, 416u}) {
        const PixelBox box = ButtonBox(top);
        EXPECT_TRUE(Warm(rest, 683, top + 27)) << "the button at " << top << " at rest";
        EXPECT_LT(CountChanged(rest, later, box), 300u) << "the button at " << top << " stays";
        moved += CountChanged(flying, rest, box);
    }
    EXPECT_GT(moved, 15000u) << "the buttons stood on their places from the start";
    // Exit comes last: a sixth of a second in, its place still shows the scene behind.
    EXPECT_FALSE(Warm(flying, 683, 443)) << "Exit was already in";
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
}

}  // namespace wv1_menu_intro_process_test
