// The main menu's more-games tile in the running game on an X server: its trailer plays
// inside the tile between two step screenshots, and a player's click on the tile hands its
// https address to the desktop's opener, here a script of the test's found first on the
// search path, which writes down what it was asked to open.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/image/image_codec.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

using namespace wv1proc;

// The tile (240 x 150 at (1090, 410)) and the trailer's screen inside it (212 x 124 at
// (1104, 423)); on the 1366 x 768 desktop design pixels are screen pixels.
constexpr DesignPoint kTile{1210, 485};
constexpr uint32_t kTrailerLeft = 1108, kTrailerTop = 427, kTrailerRight = 1312, kTrailerBottom = 543;

// How many pixels of the trailer's screen differ between the pictures by more than 30 in
// some channel.
uint32_t ChangedInTrailer(const img::Picture& a, const img::Picture& b) {
    uint32_t count = 0;
    for (uint32_t y = kTrailerTop; y < std::min({kTrailerBottom, a.height, b.height}); ++y) {
        for (uint32_t x = kTrailerLeft; x < std::min({kTrailerRight, a.width, b.width}); ++x) {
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

// The desktop's opener is "xdg-open": the game finds the test's own first.
class Wv1MoreGames : public Wv1OnXServer {
protected:
    Wv1MoreGames() {
        m_opened = m_bin.File("opened.txt");
        const std::string script = m_bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_opened + "'\n");
        chmod(script.c_str(), 0755);
        m_environment.push_back("PATH=" + m_bin.Path());
    }

    testsupport::TempDir m_bin;
    std::string m_opened;
};

TEST_F(Wv1MoreGames, TheTilesTrailerPlaysAndAClickOpensItsAddress) {
    const std::string saved = "Screenshot saved: " + run.folder;
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, saved + "step_menu_later.png")) << run.Log();
    const img::Picture first = WaitForPicture(run.folder + "step_menu.png");
    const img::Picture later = WaitForPicture(run.folder + "step_menu_later.png");
    ASSERT_EQ(first.width, 1366u);
    const uint32_t area = (kTrailerRight - kTrailerLeft) * (kTrailerBottom - kTrailerTop);
    EXPECT_GT(ChangedInTrailer(first, later), area / 10) << "the trailer stands still";
    // The frame around the trailer: the tile's warm brown on its left edge.
    uint32_t frame = 0;
    for (uint32_t y = 430; y < 540; ++y) {
        const uint32_t argb = later.GetArgb(1097, y);
        const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        frame += r > 140 && r > g + 20 && g > b + 20 ? 1 : 0;
    }
    EXPECT_GT(frame, 80u) << "no tile around the trailer";
    img::SaveImageFile(ScreensFolder() + "more_games_menu.png", {later}, img::FileFormat::PNG);

    ASSERT_TRUE(Tap(kTile));
    const bool opened = testsupport::WaitUntil(
        [&] { return !testsupport::TempDir::Read(m_opened).empty(); }, std::chrono::seconds(10));
    EXPECT_TRUE(opened) << run.Log();
    EXPECT_EQ(testsupport::TempDir::Read(m_opened), "https://example.com/more-games\n");
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
}

}  // namespace
