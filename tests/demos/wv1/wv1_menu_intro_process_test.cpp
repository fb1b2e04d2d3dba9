// The main menu's intro in the running game on a 1366 x 768 X server (design pixels are
// screen pixels): the step screenshot taken while the intro plays shows the buttons on their
// way in, the one taken once the menu is at rest shows them on their places, and they stay
// there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"

namespace wv1_menu_intro_process_test {

using namespace wv1proc;
using apptest::InOrder;

// A box of a screenshot in pixels, right and bottom exclusive.
struct PixelBox {
    uint32_t left, top, right, bottom;
};

// A button's picture (320 x 72 at x = 523), 10 pixels in from its edges.
PixelBox ButtonBox(uint32_t top) { return {533, top + 10, 833, top + 62}; }

// How many pixels of the box differ between the pictures by more than 30 in some channel.
uint32_t CountChanged(const img::Picture& a, const img::Picture& b, const PixelBox& box) {
    uint32_t count = 0;
    for (uint32_t y = box.top; y < std::min({box.bottom, a.height, b.height}); ++y) {
        for (uint32_t x = box.left; x < std::min({box.right, a.width, b.width}); ++x) {
            const uint32_t p = a.GetArgb(x, y), q = b.GetArgb(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (d > 30 || d < -30) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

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
