// The game's way to its menu, started as a process on an X server: the boot pages (the studio
// logo's scene playing), the loading screen and the menu, each saved by the game's step
// screenshots and checked where its parts are drawn; the clips of the boot page, the loading
// screen and the menu playing, and the boot clip's Skip button clicked; and the menu as one
// unbroken picture on scaled and logical sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11/virtual_display.h"
#include "tests/support/x11/x11_pointer.h"

namespace {

using namespace wv1proc;
using apptest::InOrder;

// From start to the menu: the boot page, the loading screen and the menu, each saved by the
// game's step screenshots and checked where its parts are drawn.
TEST(Wv1Process, OnAnXServerTheGameBootsThroughItsLogoAndLoadingScreenToTheMenu) {
    XRun run;
    if (!run.Start({"WV1_STEP_SCREENSHOTS=1"})) GTEST_SKIP() << "no Xvfb to run the game on";
    const bool shot = WaitForText(run.pid, run.logPath, "Screenshot saved: " + run.folder + "step_menu.png");
    // A moment later the menu's background scene has moved on.
    const bool later =
        shot && WaitForText(run.pid, run.logPath, "Screenshot saved: " + run.folder + "step_menu_later.png");
    const int code = CloseAndWait(run.pid);
    const std::string log = run.Log();
    ASSERT_TRUE(shot) << log;
    ASSERT_TRUE(later) << log;
    EXPECT_EQ(code, 0) << log;
    EXPECT_TRUE(InOrder(
        log, {"Entering game state loading", "First frame drawn", "Screenshot saved: " + run.folder + "step_boot.png",
              "Screenshot saved: " + run.folder + "step_boot_scene.png",
              "Screenshot saved: " + run.folder + "step_boot_scene_later.png", "Loading complete", "Screenshot saved: " + run.folder + "step_loading.png", "Exiting game state loading",
              "Entering game state menu", "Screenshot saved: " + run.folder + "step_menu.png",
              "Screenshot saved: " + run.folder + "step_menu_later.png", "Graphics shutdown"}))
        << log;
    // The loading screen loads the figures' animations; the menu and its background scene are
    // made once everything is loaded, and the menu follows at once.
    EXPECT_TRUE(InOrder(log, {"Game state registered: loading", "Entering game state loading",
                              "Loaded animations from PAK file", "Loading Vertex Anim MegaPak vanim/mega.p2k",
                              "Game state registered: game", "LUA Script loaded from ui/main_menu.lua",
                              "Game state registered: menu", "Game state registered: map",
                              "Game state registered: credits", "Loading complete", "Entering game state menu"}))
        << log;

    // The loading screen's data stage reads the framework's tables, in the preload's order.
    std::vector<std::string> tables = {"Entering game state loading"};
    for (const char* table : {"bonerigs",
                              "decos",
                              "items",
                              "propstates",
                              "tiles",
                              "actors",
                              "props",
                              "stages",
                              "customerlogic",
                              "customers",
                              "mapregions",
                              "logicscript",
                              "upgrades",
                              "propmenu",
                              "tutorialtips",
                              "dialogstyles",
                              "events",
                              "eventactions",
                              "achievementdisplay",
                              "help",
                              "rendergroups",
                              "serviceproporders",
                              "whoswho"}) {
        tables.push_back("LUA Script loaded from infos/" + std::string(table) + ".lua");
    }
    tables.push_back("Loading complete");
    EXPECT_TRUE(InOrder(log, tables)) << log;
    EXPECT_EQ(log.find("Unable to load Script from infos/"), std::string::npos) << log;

    // The 1280 x 1024 desktop is close to square: the game opens at 1024 x 768.
    const img::Picture boot = ReadPicture(run.folder + "step_boot.png");
    ASSERT_EQ(boot.width, 1024u);
    ASSERT_EQ(boot.height, 768u);
    // The studio logo's scene plays: its discs fly in and its bar fades in between the two
    // step screenshots, and then the logo stands in the middle of a black page.
    const img::Picture scene = ReadPicture(run.folder + "step_boot_scene.png");
    const img::Picture sceneLater = ReadPicture(run.folder + "step_boot_scene_later.png");
    ASSERT_EQ(sceneLater.width, 1024u);
    EXPECT_GT(CountChanged(scene, sceneLater, {0, 0, 1024, 768}), 3000u) << "the logo's scene stands still";
    const auto rgb = [](const img::Picture& p, uint32_t x, uint32_t y) { return p.GetArgb(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(sceneLater, 10, 10), 0u);
    EXPECT_EQ(rgb(sceneLater, 1010, 750), 0u);
    uint32_t coloured = 0;
    for (uint32_t y = 284; y < 484; y += 4) {
        for (uint32_t x = 312; x < 712; x += 4) coloured += rgb(sceneLater, x, y) != 0 ? 1 : 0;
    }
    EXPECT_GT(coloured, 800u) << "no logo in the middle";

    // The loading screen: its bar full and its wheel above it.
    const img::Picture loading = ReadPicture(run.folder + "step_loading.png");
    ASSERT_EQ(loading.width, 1024u);
    const uint32_t bar = loading.GetArgb(512, 524);
    EXPECT_GT((bar >> 16) & 0xFF, 200u) << std::hex << bar;
    EXPECT_GT((bar >> 8) & 0xFF, 150u) << std::hex << bar;
    EXPECT_LT(bar & 0xFF, 120u) << std::hex << bar;

    // The menu.
    const img::Picture picture = ReadPicture(run.folder + "step_menu.png");
    ASSERT_EQ(picture.width, 1024u);
    ASSERT_EQ(picture.height, 768u);
    const auto channel = [&](uint32_t x, uint32_t y, int shift) { return (picture.GetArgb(x, y) >> shift) & 0xFF; };
    // The menu's background scene fills the whole screen, the bands above and below the 16:9
    // menu too: the sky at the top and halfway down, the meadow's green ground at the bottom.
    EXPECT_GT(channel(10, 10, 0), channel(10, 10, 16) + 60) << "sky";
    EXPECT_GT(channel(10, 384, 0), channel(10, 384, 16)) << "sky";
    EXPECT_GT(channel(1010, 760, 8), channel(1010, 760, 16) + 30) << "ground";
    // The buttons' warm colour under each button's centre, in the same letterbox as the
    // background: the design at 1024 / 1366 of its size, 96 pixels down.
    for (const DesignPoint& button : {kPlayButton, kQuitButton}) {
        const uint32_t x = static_cast<uint32_t>(button.x * 0.75), y = static_cast<uint32_t>(96 + button.y * 0.75) - 9;
        EXPECT_GT(channel(x, y, 16), 150u) << x << "," << y;
        EXPECT_LT(channel(x, y, 0), 140u) << x << "," << y;
    }
    // The cream title centred in its band (80 to 190 in the design). Cream is warm: the rain's
    // light blue drops and the sun's white glow, which pass through the band, are not.
    uint32_t light = 0, minX = picture.width, maxX = 0;
    for (uint32_t y = 156; y < 238; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (channel(x, y, 16) < 200 || channel(x, y, 8) < 190 || channel(x, y, 0) < 150) continue;
            if (channel(x, y, 16) < channel(x, y, 0) + 20) continue;
            ++light;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    EXPECT_GT(light, 200u) << "no title";
    EXPECT_NEAR((minX + maxX) / 2.0, 512.0, 40.0);

    // The scene behind the menu (ui/main_menu.lua, in screen fractions of the 1024 x 768
    // screen), each part found by its colour in a box around where it moves.
    const PixelBox banner{730, 215, 1024, 380};  // the banner, 256 x 128 pixels from (748, 230)
    const PixelBox balloon{215, 200, 275, 370};  // the balloon, bobbing about (225 to 266, 230 to 338)
    const PixelBox stream{0, 695, 300, 725};     // the stream, 307 x 38 from (0, 691)
    const PixelBox figure{650, 520, 745, 680};   // the waving figure, feet at about (700, 667)
    EXPECT_GT(CountPixels(picture, banner,
                          [](uint32_t r, uint32_t g, uint32_t b) { return r > 100 && r > 3 * g && r > 2 * b; }),
              2000u)
        << "the banner's red cloth";
    EXPECT_GT(CountPixels(picture, balloon,
                          [](uint32_t r, uint32_t g, uint32_t b) { return r > 170 && g > 40 && g < 140 && b < 80; }),
              300u)
        << "the balloon's orange";
    EXPECT_GT(CountPixels(picture, stream, [](uint32_t r, uint32_t, uint32_t b) { return b > 150 && b > r + 60; }),
              2000u)
        << "the stream's blue";
    EXPECT_GT(CountPixels(picture, figure,
                          [](uint32_t r, uint32_t g, uint32_t b) { return r > 150 && r > 2 * g && b < 130; }),
              100u)
        << "the figure's red coat";
    // A moment later: the clouds have drifted (the band above the title, left of the sun)
    // and the banner has flapped.
    const img::Picture after = ReadPicture(run.folder + "step_menu_later.png");
    ASSERT_EQ(after.width, 1024u);
    EXPECT_GT(CountChanged(picture, after, {0, 0, 820, 140}), 500u) << "drifting clouds";
    EXPECT_GT(CountChanged(picture, after, banner), 300u) << "the flapping banner";
    EXPECT_GT(CountPixels(after, banner,
                          [](uint32_t r, uint32_t g, uint32_t b) { return r > 100 && r > 3 * g && r > 2 * b; }),
              2000u)
        << "the banner stays in its place";
}

// The clips on the way to the menu, on a 1366 x 768 desktop (design pixels are screen
// pixels): the boot clip moves between two step screenshots and a real click on its Skip
// button ends it before its end; the loading screen's clip moves while the assets load; the
// menu's small screen moves on from its first clip (a bar on dark grey) to its second
// (plain warm colours).
TEST(Wv1Process, TheBootClipTheLoadingClipAndTheMenuScreenPlay) {
    VirtualDisplay display("1366x768");
    XRun run;
    if (!run.Start({"WV1_STEP_SCREENSHOTS=1"}, display)) GTEST_SKIP() << "no Xvfb to run the game on";
    const std::string saved = "Screenshot saved: " + run.folder;
    testsupport::X11Pointer pointer(display.Name());
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pointer.FindWindow("Mabel's Thimbles"); }, std::chrono::seconds(5)))
        << "no game window";
    // The Skip button, 200 x 56 pixels at (1126, 672), clicked as a hand would: the pointer
    // comes over it from the left as the clip starts, and clicks once the clip has moved on.
    // The clip is short, so the pointer is already there when the click comes.
    const DesignPoint skip{1226, 700};
    const auto comeOver = [&] {
        return pointer.MoveToFraction(skip.FractionX() - 0.01, skip.FractionY()) &&
               pointer.MoveToFraction(skip.FractionX(), skip.FractionY());
    };
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, saved + "step_boot_clip.png")) << run.Log();
    ASSERT_TRUE(comeOver());
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, saved + "step_boot_clip_later.png")) << run.Log();
    bool skipped = false;
    // A click the game did not take (the pointer's arrival not yet seen) is tried again while
    // the clip still plays.
    for (int attempt = 0; attempt < 6 && !skipped; ++attempt) {
        ASSERT_TRUE((attempt == 0 || comeOver()) && pointer.Click());
        skipped = WaitForCount(run.pid, run.logPath, "Boot clip skipped by its button at ", 1,
                               std::chrono::milliseconds(100));
    }
    const bool loading = skipped && WaitForText(run.pid, run.logPath, saved + "step_loading_movie_later.png");
    const bool menu = loading && WaitForText(run.pid, run.logPath, saved + "step_menu_second_clip.png");
    const int code = CloseAndWait(run.pid);
    const std::string log = run.Log();
    ASSERT_TRUE(skipped) << log;
    ASSERT_TRUE(loading) << log;
    ASSERT_TRUE(menu) << log;
    EXPECT_EQ(code, 0) << log;
    EXPECT_TRUE(InOrder(log, {saved + "step_boot_clip.png", saved + "step_boot_clip_later.png",
                              "Boot clip skipped by its button at ", saved + "step_loading_movie.png",
                              saved + "step_loading_movie_later.png", "Entering game state menu",
                              saved + "step_menu_second_clip.png"}))
        << log;
    // Skipped before the clip's end.
    float at = 0.0f, length = 0.0f;
    const size_t line = log.find("Boot clip skipped by its button at ");
    ASSERT_EQ(std::sscanf(log.c_str() + line, "Boot clip skipped by its button at %f of %f s", &at, &length), 2);
    EXPECT_LT(at, length);

    // The boot clip, full screen: its bar has crossed a part of the screen.
    const img::Picture clip = WaitForPicture(run.folder + "step_boot_clip.png");
    const img::Picture clipLater = WaitForPicture(run.folder + "step_boot_clip_later.png");
    ASSERT_EQ(clip.width, 1366u);
    EXPECT_GT(CountChanged(clip, clipLater, {0, 0, 1366, 600}), 20000u) << "the boot clip stands still";

    // The loading screen's clip, 256 x 144 pixels at (555, 160): its bar has moved.
    const PixelBox movie{555, 160, 811, 304};
    const img::Picture movieFirst = WaitForPicture(run.folder + "step_loading_movie.png");
    const img::Picture movieLater = WaitForPicture(run.folder + "step_loading_movie_later.png");
    EXPECT_GT(CountPixels(movieFirst, movie, [](uint32_t r, uint32_t g, uint32_t b) { return r > 150 && b < 120; }),
              300u)
        << "the clip's yellow bar";
    EXPECT_GT(CountChanged(movieFirst, movieLater, movie), 500u) << "the loading clip stands still";

    // The menu's screen, 224 x 126 pixels at (40, 250): dark grey with a blue bar first, then
    // a plain warm colour over all of it.
    const PixelBox screen{44, 254, 260, 372};
    const auto dark = [](uint32_t r, uint32_t g, uint32_t b) { return r < 70 && g < 70 && b < 70; };
    const img::Picture first = WaitForPicture(run.folder + "step_menu.png");
    const img::Picture second = WaitForPicture(run.folder + "step_menu_second_clip.png");
    const uint32_t area = (screen.right - screen.left) * (screen.bottom - screen.top);
    EXPECT_GT(CountPixels(first, screen, dark), area / 2) << "the first clip's dark ground";
    EXPECT_LT(CountPixels(second, screen, dark), area / 10) << "the second clip's colours";
}

// The scaled window ("Scale") and the logical size ("w", "h") on a 16:10 desktop: the menu's
// background reaches unbroken across the middle of the screen; no letterbox bar lies inside
// it (the bars are placed around the logical screen within the whole window).
TEST(Wv1Process, OnScaledAndLogicalSizesTheMenuIsOneUnbrokenPicture) {
    VirtualDisplay display("1920x1200");
    const std::vector<std::vector<std::string>> cases = {{"Scale[150]"}, {"Scale[50]"}, {"w[1024]", "h[768]"}};
    for (const std::vector<std::string>& arguments : cases) {
        testsupport::TempDir home;
        const std::string folder = SaveFolder(home);
        SaveWithAPlayer(home);
        const pid_t pid = StartGame(home.Path(), {{"WV1_STEP_SCREENSHOTS=1"}, arguments, ""}, display);
        if (pid <= 0) GTEST_SKIP() << "no Xvfb to run the game on";
        const std::string log = folder + "wv1.log";
        const bool shot = WaitForText(pid, log, "Screenshot saved: " + folder + "step_menu.png");
        CloseAndWait(pid);
        ASSERT_TRUE(shot) << arguments.front() << ": " << testsupport::TempDir::Read(log);
        const img::Picture picture = ReadPicture(folder + "step_menu.png");
        ASSERT_EQ(picture.width, 1920u) << arguments.front();
        // Row 600 crosses the background from x = 300 to 1620 in every case (the narrowest
        // picture, Scale[50], spans 276 to 1640).
        uint32_t black = 0;
        for (uint32_t x = 300; x < 1620; ++x) black += (picture.GetArgb(x, 600) & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_EQ(black, 0u) << arguments.front();
    }
}

}  // namespace
