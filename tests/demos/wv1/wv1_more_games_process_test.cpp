// The main menu's more-games tile in the running game on an X server: its trailer plays
// inside the tile between two step screenshots, and a player's click on the tile hands its
// https address to the desktop's opener, here a script of the test's found first on the
// search path, which writes down what it was asked to open.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
constexpr PixelBox kTrailer{1108, 427, 1312, 543};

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
    const uint32_t area = (kTrailer.right - kTrailer.left) * (kTrailer.bottom - kTrailer.top);
    EXPECT_GT(CountChanged(first, later, kTrailer), area / 10) << "the trailer stands still";
    // The frame around the trailer: the tile's warm brown on its left edge.
    const auto warm = [](uint32_t r, uint32_t g, uint32_t b) { return r > 140 && r > g + 20 && g > b + 20; };
    EXPECT_GT(CountPixels(later, {1096, 430, 1098, 540}, warm), 160u) << "no tile around the trailer";
    img::SaveImageFile(ScreensFolder() + "more_games_menu.png", {later}, img::FileFormat::PNG);

    ASSERT_TRUE(Tap(kTile));
    const bool opened = testsupport::WaitUntil(
        [&] { return !testsupport::TempDir::Read(m_opened).empty(); }, std::chrono::seconds(10));
    EXPECT_TRUE(opened) << run.Log();
    EXPECT_EQ(testsupport::TempDir::Read(m_opened), "https://example.com/more-games\n");
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
}

}  // namespace
