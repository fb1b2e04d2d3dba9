// The game itself, started as a process in its data folder on an X server of the suite's
// own: it draws its first screen, ends in order when asked to close, leaves its session in
// "wv1.log" in the save folder, refuses to run twice, survives a save folder it cannot make,
// draws its menu where it belongs and answers a player's clicks.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/game_rms_chunk.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "platform/image/image_codec.h"
#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11/virtual_display.h"
#include "tests/support/x11/x11_pointer.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

// The suite's process helpers: starting the game, following its log, its saves.
using namespace wv1proc;

namespace {

using apptest::InOrder;

TEST(Wv1Process, DrawsItsFirstScreenAndShutsDownInOrderWhenClosed) {
    testsupport::TempDir home;
    const std::string folder = SaveFolder(home);
    const std::string logPath = folder + "wv1.log";
    const pid_t pid = StartGame(home.Path(), {{}, {"Scale[100]", "w[0]"}, ""});
    ASSERT_GT(pid, 0);
    const bool drawn = WaitForText(pid, logPath, "First frame drawn");
    const int code = CloseAndWait(pid);
    ASSERT_TRUE(drawn) << testsupport::TempDir::Read(logPath);
    EXPECT_EQ(code, 0);

    const std::string text = testsupport::TempDir::Read(logPath);
    EXPECT_TRUE(InOrder(text, {"--------------------------- SESSION STARTING -------------------------",
                               "Logfile created",
                               "Ignoring the command-line size w[0]",
                               "Starting up application Mabel's Thimbles:1.0.3",
                               "LUA Script loaded from config.ini",
                               "DirectX9 initialized successfully!",
                               "Setting up window",
                               "Console: start-up",
                               "Console: language english",
                               "Input initializes",
                               "Font manager initialized",
                               "Console initialized",
                               "Camera created",
                               "Console: game loaded",
                               "First frame drawn",
                               "Server connection shutdown",
                               "Gameflow manager shutdown",
                               "Font manager shutdown",
                               "Console shutdown",
                               "StateCache shutdown",
                               "UI shutdown",
                               "Graphics shutdown"}))
        << text;
    EXPECT_FALSE(testsupport::TempDir::Read(folder + "mabelsthimbles_velmora.rms").empty());
}

// A second start keeps the first run's log as "wv1.log.1".
TEST(Wv1Process, KeepsThePreviousRunsLogBesideTheNewOne) {
    testsupport::TempDir home;
    const std::string logPath = SaveFolder(home) + "wv1.log";
    for (const char* size : {"w[0]", "h[0]"}) {
        const pid_t pid = StartGame(home.Path(), {{}, {size}, ""});
        ASSERT_GT(pid, 0);
        // The run's own log first: until the game starts it, the file is the previous run's.
        const bool drawn = WaitForText(pid, logPath, std::string("command-line size ") + size) &&
                           WaitForText(pid, logPath, "First frame drawn");
        EXPECT_EQ(CloseAndWait(pid), 0);
        ASSERT_TRUE(drawn) << testsupport::TempDir::Read(logPath);
    }
    const std::string previous = testsupport::TempDir::Read(logPath + ".1");
    const std::string latest = testsupport::TempDir::Read(logPath);
    EXPECT_TRUE(InOrder(previous, {"SESSION STARTING", "command-line size w[0]", "Graphics shutdown"})) << previous;
    EXPECT_TRUE(InOrder(latest, {"SESSION STARTING", "command-line size h[0]", "Graphics shutdown"})) << latest;
    EXPECT_EQ(latest.find("w[0]"), std::string::npos) << latest;
}

TEST(Wv1Process, ASecondInstanceRefusesAndLeavesTheRunningGamesLogAlone) {
    testsupport::TempDir home;
    const std::string logPath = SaveFolder(home) + "wv1.log";
    const pid_t first = StartGame(home.Path(), {});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForText(first, logPath, "First frame drawn")) << testsupport::TempDir::Read(logPath);

    const std::string secondOutput = home.Path() + "/second.txt";
    const pid_t second = StartGame(home.Path(), {{}, {}, secondOutput});
    ASSERT_GT(second, 0);
    const int secondCode = WaitForExit(second);
    const int firstCode = CloseAndWait(first);

    EXPECT_EQ(secondCode, 255) << "the launcher's -1";
    const std::string said = testsupport::TempDir::Read(secondOutput);
    EXPECT_NE(said.find("Already one instance of game running!"), std::string::npos) << said;
    EXPECT_EQ(said.find("Graphics shutdown"), std::string::npos) << "nothing was started, so nothing shuts down";
    EXPECT_EQ(firstCode, 0);
    const std::string log = testsupport::TempDir::Read(logPath);
    EXPECT_TRUE(InOrder(log, {"SESSION STARTING", "First frame drawn", "Graphics shutdown"})) << log;
    EXPECT_EQ(log.find("Already one instance"), std::string::npos);
}

TEST(Wv1Process, RunsWithoutASaveFolderAfterTellingThePlayer) {
    testsupport::TempDir home;
    // A file where the per-user data folder should be: no save folder can be made.
    home.Write("data", "not a folder");
    const std::string output = home.Path() + "/output.txt";
    const pid_t pid = StartGame(home.Path() + "/data", {{}, {}, output});
    ASSERT_GT(pid, 0);
    const bool drawn = WaitForText(pid, output, "First frame drawn");
    const int code = CloseAndWait(pid);
    const std::string said = testsupport::TempDir::Read(output);
    ASSERT_TRUE(drawn) << said;
    EXPECT_EQ(code, 0) << said;
    EXPECT_TRUE(InOrder(said, {"Unable to create path for savegame", "Savegame Error",
                               "Error creating savegame folder!", "First frame drawn", "Graphics shutdown"}))
        << said;
    for (const char* file : {"wv1.log", "mabelsthimbles_velmora.rms"}) {
        EXPECT_FALSE(std::filesystem::exists(std::string(WV_DEMO_DATA_DIR) + "/" + file))
            << file << " never lands in the data folder";
    }
}

// A folder of core fonts for an X server: SDL's message boxes draw only with one, and a
// desktop has them. Empty when the system has no font to offer.
std::string MakeCoreFontFolder(const testsupport::TempDir& folder) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code error;
    std::filesystem::create_symlink(font, folder.File("DejaVuSans.ttf"), error);
    if (error || !std::filesystem::exists(font)) return std::string();
    const std::string list =
        "2\nDejaVuSans.ttf -misc-dejavu sans-medium-r-normal--0-0-0-0-p-0-iso8859-1\n"
        "DejaVuSans.ttf -misc-dejavu sans-medium-r-normal--0-0-0-0-p-0-iso10646-1\n";
    folder.Write("fonts.dir", list);
    folder.Write("fonts.scale", list);
    return folder.Path();
}

// The processes the game's main thread started (a message box is one): their ids.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::istringstream list(
        testsupport::TempDir::Read("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;) children.push_back(child);
    return children;
}

// A process that is gone, or a zombie nobody has reaped yet.
bool IsGone(pid_t pid) {
    const std::string stat = testsupport::TempDir::Read("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close, 4, ") Z ") == 0);
}

// Where a desktop shows the "Savegame Error" box, the game waits on it; a SIGTERM still ends
// the game within moments, and the box with it.
TEST(Wv1Process, ASigtermEndsTheGameWhileItsSaveFolderBoxShows) {
    testsupport::TempDir fonts;
    const std::string fontFolder = MakeCoreFontFolder(fonts);
    if (fontFolder.empty()) GTEST_SKIP() << "no font for the message box";
    VirtualDisplay display("1280x1024", fontFolder);
    testsupport::TempDir home;
    home.Write("data", "not a folder");
    const std::string output = home.Path() + "/output.txt";
    const pid_t pid = StartGame(home.Path() + "/data", {{}, {}, output}, display);
    if (pid <= 0) GTEST_SKIP() << "no Xvfb to run the game on";
    // The box is a process of its own, started by the game's main thread (the game's output
    // stays in its buffer while it waits, so the log cannot tell).
    std::vector<pid_t> box;
    testsupport::WaitUntil([&] { return !(box = ChildrenOf(pid)).empty() || ProcessEnded(pid); }, kPatience);
    // The box's window is on the server: the box shows rather than failed at once.
    testsupport::X11Pointer server(display.Name());
    const bool mapped = testsupport::WaitUntil(
        [&] { return server.FindWindow("Savegame Error") || ProcessEnded(pid); }, std::chrono::seconds(20));
    const bool showing = !box.empty() && mapped && !ChildrenOf(pid).empty();

    kill(pid, SIGTERM);
    const int code = WaitForExit(pid, std::chrono::seconds(5));
    const std::string said = testsupport::TempDir::Read(output);
    ASSERT_TRUE(showing) << "the box never showed: " << said;
    EXPECT_EQ(code, 128 + SIGTERM) << said;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return IsGone(box.front()); }, std::chrono::seconds(5)))
        << "the box went with the game";
}

// Where nobody can see the game it does not run: without a display (SDL would fall back to
// its offscreen driver) and outside its data folder (a black screen) it says why on stderr
// and ends with a non-zero code, before it takes the instance lock.
TEST(Wv1Process, WithoutADisplayOrOutsideItsDataFolderItSaysWhyAndExits) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        bool inDataFolder;
        const char* expected;
    };
    const Case cases[] = {
        {"no X server for x11",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"},
         true,
         "Unable to start the video system"},
        {"fallback to offscreen",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11,offscreen"},
         true,
         "No display to show the window on"},
        {"wrong folder", {"SDL_VIDEODRIVER=offscreen"}, false, "The game's data files are missing in "},
    };
    for (const Case& c : cases) {
        testsupport::TempDir home;
        const std::string output = home.Path() + "/output.txt";
        std::vector<std::string> environment = c.environment;
        environment.insert(environment.end(), {"XDG_DATA_HOME=" + home.Path(), "SDL_AUDIODRIVER=dummy"});
        const pid_t pid = Spawn(WV_WV1_PATH, {}, environment, c.inDataFolder ? WV_DEMO_DATA_DIR : home.Path(), output);
        ASSERT_GT(pid, 0);
        const int code = WaitForExit(pid);
        const std::string said = testsupport::TempDir::Read(output);
        EXPECT_NE(code, 0) << c.name << ": " << said;
        EXPECT_NE(code, -1000) << c.name << ": " << said;
        EXPECT_NE(said.find(std::string("wv1: ") + c.expected), std::string::npos) << c.name << ": " << said;
        const std::string log = testsupport::TempDir::Read(SaveFolder(home) + "wv1.log");
        if (!c.inDataFolder) {
            EXPECT_NE(log.find("config.ini, framework"), std::string::npos) << c.name << ": " << log;
        } else {
            EXPECT_FALSE(std::filesystem::exists(SaveFolder(home) + "mabelsthimbles.lock")) << c.name;
        }
    }
}

// A box of a screenshot in pixels, right and bottom exclusive.
struct PixelBox {
    uint32_t left, top, right, bottom;
};

// How many pixels of the box pass the test on their red, green and blue.
template <typename Test>
uint32_t CountPixels(const img::Picture& picture, const PixelBox& box, Test test) {
    uint32_t count = 0;
    for (uint32_t y = box.top; y < std::min(box.bottom, picture.height); ++y) {
        for (uint32_t x = box.left; x < std::min(box.right, picture.width); ++x) {
            const uint32_t argb = picture.GetArgb(x, y);
            count += test((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF) ? 1 : 0;
        }
    }
    return count;
}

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

constexpr DesignPoint kQuitButton{683, 452};
// The yes/no box is laid out in screen fractions: its Yes button's centre (0.38, 0.62).
constexpr DesignPoint kYesButton{0.38 * 1366, 0.62 * 768};
// The close button of an achievement's pop-up.
constexpr DesignPoint kAchievementClose{907, 56};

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
              "Loading complete", "Screenshot saved: " + run.folder + "step_loading.png", "Exiting game state loading",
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
    const auto rgb = [](const img::Picture& p, uint32_t x, uint32_t y) { return p.GetArgb(x, y) & 0xFFFFFF; };
    // The logo at full brightness in the middle of a black page.
    EXPECT_EQ(rgb(boot, 10, 10), 0u);
    EXPECT_EQ(rgb(boot, 1010, 750), 0u);
    uint32_t coloured = 0;
    for (uint32_t y = 284; y < 484; y += 4) {
        for (uint32_t x = 312; x < 712; x += 4) coloured += rgb(boot, x, y) != 0 ? 1 : 0;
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
    // The cream title centred in its band (80 to 190 in the design).
    uint32_t light = 0, minX = picture.width, maxX = 0;
    for (uint32_t y = 156; y < 238; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (channel(x, y, 16) < 200 || channel(x, y, 8) < 190 || channel(x, y, 0) < 150) continue;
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

// The Lists screen's points: its Back button and the middle of the item list's rows (60 high
// from 120, at the list's centre line).
constexpr DesignPoint kListsBackButton{170, 720};
// The cheat panel's rows: 12 share the screen's height, 64 pixels apart. The first row of the
// page list opens the "Demo" page, whose fifth row opens the Lists screen.
constexpr DesignPoint CheatRow(int row) { return {683, 45 + 64.0 * row}; }

// The Lists screen is reached through the developer cheat panel: the game runs with the
// developer switch on.
class Wv1Showcase : public Wv1OnXServer {
protected:
    Wv1Showcase() { m_environment.push_back("WV1_DEVELOPER=1"); }

    // Ctrl+C, the "Demo" page, then its Lists entry; true once the Lists screen is entered.
    bool OpenLists() {
        if (!WaitForText(run.pid, run.logPath, "Developer tools ready")) return false;
        if (!KeysUntil({"Control_L", "c"}, "Cheat panel shown")) return false;
        return TapUntilChanged(CheatRow(0), CheatRow(4)) && Click(CheatRow(4), "Entering game state lists");
    }
};
constexpr DesignPoint ListRow(int row) { return {240, 150 + 60.0 * row}; }

constexpr const char* kRestLine = "Lists: list rests at row ";

// The row of the last "list rests" line of the log; -1 when there is none.
int LastRestingRow(const std::string& log) {
    const size_t at = log.rfind(kRestLine);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + std::string(kRestLine).size());
}

// Waits until the item list rests on a row beyond `row`, the same row in four looks a
// quarter of a second apart (a fling's last steps may still land); the row it rests on, or
// -1 on time-out or exit.
int WaitForRestBeyond(pid_t pid, const std::string& logPath, int row,
                      std::chrono::milliseconds patience = kPatience) {
    int last = -1, same = 0;
    const bool rests = testsupport::WaitUntil(
        [&] {
            if (ProcessEnded(pid)) return true;
            const int now = LastRestingRow(testsupport::TempDir::Read(logPath));
            same = now > row && now == last ? same + 1 : 0;
            last = now;
            return same >= 3;
        },
        patience, std::chrono::milliseconds(250));
    return rests && !ProcessEnded(pid) ? last : -1;
}

// A player's pointer on the Lists screen: the wheel and a drag scroll the item list, a click
// chooses the item under the pointer, and Back returns to the menu.
TEST_F(Wv1Showcase, TheListsScreenScrollsAndChoosesWithRealInput) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    // The first visit wins an achievement: its pop-up is closed first.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Achievement shown: LISTS_VISITOR")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    // Three notches towards the player move the list forward. The screen fades in before it
    // takes the pointer: the wheel turns again while the list stays.
    int afterWheel = -1;
    for (int attempt = 0; attempt < 6 && afterWheel <= 0; ++attempt) {
        ASSERT_TRUE(MoveTo(ListRow(2)));
        ASSERT_TRUE(pointer.Wheel(-3));
        afterWheel = WaitForRestBeyond(run.pid, run.logPath, 0, std::chrono::seconds(3));
    }
    ASSERT_GT(afterWheel, 0) << run.Log();

    // Dragging upwards by three rows moves it further.
    ASSERT_TRUE(MoveTo(ListRow(6)));
    ASSERT_TRUE(pointer.Press());
    for (int step = 1; step <= 6; ++step) EXPECT_TRUE(MoveTo({240, ListRow(6).y - 30.0 * step}));
    ASSERT_TRUE(pointer.Release());
    const int afterDrag = WaitForRestBeyond(run.pid, run.logPath, afterWheel);
    ASSERT_GT(afterDrag, afterWheel) << run.Log();
    EXPECT_EQ(run.Log().find("Lists: chose item"), std::string::npos) << "a drag chooses nothing";

    // The fourth row shows item (first row + 4), counted from 1.
    const std::string chosen = "Lists: chose item " + std::to_string(afterDrag + 4);
    EXPECT_TRUE(Click(ListRow(3), chosen)) << run.Log();
    EXPECT_TRUE(TapUntil(kListsBackButton, "Exiting game state lists")) << run.Log();
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "step_menu.png"));
    const int code = CloseAndWait(run.pid);
    EXPECT_EQ(code, 0) << run.Log();
    EXPECT_TRUE(InOrder(run.Log(), {"Entering game state menu", "Exiting game state menu",
                                    "Entering game state lists", kRestLine, chosen, "Exiting game state lists",
                                    "Entering game state menu", "Graphics shutdown"}))
        << run.Log();
}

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
    // and the box log nothing: each is clicked until the window shows it marked.
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: selectprofilepic")) << run.Log();
    ASSERT_TRUE(TapUntilChanged(kThirdPicture, kThirdPicture));
    ASSERT_TRUE(TapUntilChanged(kHardBox, kHardBox));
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
    GameRMSChunkFactory::Instance().Register(wv1proc::AwardsChunk::kId, &wv1proc::AwardsChunk::Create, true);
    GameRMS::SetInstance(&store);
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
    EXPECT_EQ(player->m_Difficulty, 2);
    store.SetProfile(0);
    EXPECT_FALSE(awards.IsAwarded("PLAY_THREE_TIMES", 1));
    GameRMS::SetInstance(nullptr);
    const std::string log = run.Log();
    EXPECT_EQ(log.find("[MSG_ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[MSG_BADDATA]"), std::string::npos) << log;
}

}  // namespace

namespace {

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

namespace {

// With the developer switch: the cheat panel opens and closes with a real Ctrl+C, and the
// screenshot tool (Ctrl+Alt+S) takes a red stroke across the menu and saves the annotated
// screen as a JPEG in the save folder.
bool IsStrokeRed(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xB0 && g < 0x50 && b < 0x50;
}

class Wv1Developer : public Wv1OnXServer {
protected:
    Wv1Developer() { m_environment.push_back("WV1_DEVELOPER=1"); }

    // Whether the window shows the stroke's red just left of the window point, where the
    // stroke to the pointer there has been drawn.
    bool StrokeReaches(int32_t x, int32_t y) const {
        std::vector<uint32_t> pixels;
        if (!pointer.ReadPixels(x - 8, y - 1, 6, 3, pixels)) return false;
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t rgb) { return IsStrokeRed(rgb); }) >= 6;
    }
    // Moves the pointer to the fraction of the window along its middle row, and waits until
    // the game has sampled it: the window shows the stroke up to there.
    bool StrokeTo(double fraction) {
        int32_t width = 0, height = 0;
        if (!pointer.GetWindowSize(width, height) || !pointer.MoveToFraction(fraction, 0.5)) return false;
        const int32_t x = static_cast<int32_t>(fraction * width), y = static_cast<int32_t>(0.5 * height);
        return testsupport::WaitUntil([&] { return StrokeReaches(x, y); }, std::chrono::seconds(10));
    }
};

// The cheat panel's first row: 12 rows share the screen's height.
constexpr DesignPoint kFirstCheatRow{683, 45};
// The tool's buttons: a column of 180 x 15 pixel cells, 2 pixels apart, 5 pixels in from
// the tool panel's corner at (0.001, 0.001) of the screen.
DesignPoint ToolButton(int row) { return {0.001 * 1366 + 5 + 90, 0.001 * 768 + 2 + 17 * row + 7.5}; }


TEST_F(Wv1Developer, TheCheatPanelOpensWithCtrlCAndTheScreenshotToolSavesAnAnnotatedJpeg) {
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Developer tools ready")) << run.Log();
    ASSERT_TRUE(KeysUntil({"Control_L", "c"}, "Cheat panel shown")) << run.Log();
    // The first row lists the "Demo" page; on that page the first row turns the mouse
    // overlay on, and off again.
    ASSERT_TRUE(TapUntilChanged(kFirstCheatRow, kFirstCheatRow));
    EXPECT_TRUE(Click(kFirstCheatRow, "Mouse overlay on")) << run.Log();
    EXPECT_TRUE(Click(kFirstCheatRow, "Mouse overlay off")) << run.Log();
    ASSERT_TRUE(KeysUntil({"Control_L", "c"}, "Cheat panel hidden")) << run.Log();

    ASSERT_TRUE(KeysUntil({"Control_L", "Alt_L", "s"}, "Screenshot tool opened")) << run.Log();
    // A stroke along the middle row, from 30 % to 70 % of the width. The tool samples the
    // pointer once a frame: each step waits until the window shows the stroke reach the
    // pointer. A press the tool did not take yet (it may still be opening) is pressed again.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        ASSERT_TRUE(pointer.MoveToFraction(0.3, 0.5));
        ASSERT_TRUE(pointer.Press());
        started = StrokeTo(0.35);
        if (!started) ASSERT_TRUE(pointer.Release());
    }
    ASSERT_TRUE(started) << "no stroke where the pointer was dragged";
    for (int step = 2; step <= 8; ++step) EXPECT_TRUE(StrokeTo(0.3 + 0.05 * step)) << "step " << step;
    ASSERT_TRUE(pointer.Release());
    EXPECT_TRUE(Click(ToolButton(2), "Saving screenshot at " + run.folder + "Screencap_")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, ".jpg")) << run.Log();

    // The renderer logs the name before it writes the file: wait until the file is there
    // and its size has settled.
    img::Picture picture;
    std::uintmax_t lastSize = 0;
    testsupport::WaitUntil(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(run.folder)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("Screencap_", 0) != 0 || entry.path().extension() != ".jpg") continue;
                std::error_code error;
                const std::uintmax_t size = entry.file_size(error);
                if (!error && size > 0 && size == lastSize) picture = ReadPicture(entry.path().string());
                lastSize = error ? 0 : size;
            }
            return picture.width != 0;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(50));
    ASSERT_EQ(picture.width, 1366u);
    ASSERT_EQ(picture.height, 768u);
    int red = 0, looked = 0;
    for (uint32_t x = 0.35 * 1366; x < 0.65 * 1366; x += 4, ++looked)
        red += IsStrokeRed(picture.GetArgb(x, 384)) ? 1 : 0;
    EXPECT_GT(red, looked * 9 / 10) << "the stroke runs along the middle row";
    EXPECT_FALSE(IsStrokeRed(picture.GetArgb(683, 300))) << "above it the frozen menu";

    EXPECT_TRUE(Click(ToolButton(0), "Screenshot tool closed")) << run.Log();
    EXPECT_TRUE(TapUntil(kQuitButton, "Popup opened: Yesno")) << run.Log();
    EXPECT_TRUE(Click(kYesButton, "Graphics shutdown")) << run.Log();
    EXPECT_EQ(WaitForExit(run.pid), 0) << run.Log();
}

}  // namespace

namespace {

constexpr DesignPoint kTextButton{410, 720};
constexpr DesignPoint kNoteHandle{1040, 338};

// Gold: the coin, the score font. Strong red and green over a weak blue.
bool IsGoldish(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xB0 && g > 0x70 && b < 0x70;
}

int CountIn(const img::Picture& picture, int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += test(picture.GetArgb(x, y)) ? 1 : 0;
    return count;
}

// The Lists screen's Text button opens the Text page: its sentence shows the inline coin,
// the score line its gold bitmap glyphs, and the note follows its handle when dragged.
TEST_F(Wv1Showcase, TheTextPageShowsRichTextAndItsNoteFollowsItsHandle) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Achievement shown: LISTS_VISITOR")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kTextButton, "Entering game state text")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_text.png")) << run.Log();

    const img::Picture page = WaitForPicture(run.folder + "step_text.png");
    ASSERT_EQ(page.width, 1366u);
    // The sentence's row holds the coin's gold; the score row the score font's.
    EXPECT_GT(CountIn(page, 80, 130, 1286, 180, &IsGoldish), 200) << "the inline coin";
    EXPECT_GT(CountIn(page, 80, 210, 680, 250, &IsGoldish), 300) << "the score line";
    // The time on the page in white number images, inside its box.
    const auto white = [](uint32_t argb) { return (argb & 0xFFFFFF) > 0xE0E0E0 && (argb & 0xE0E0E0) == 0xE0E0E0; };
    EXPECT_GT(CountIn(page, 1080, 208, 1200, 252, white), 60) << "the time counter";
    EXPECT_EQ(CountIn(page, 1200, 208, 1240, 252, white), 0) << "nothing right of its box";

    // The note follows its handle: each step of the drag waits until the window shows the
    // note arrive under the pointer.
    HoldsStill(kNoteHandle);
    ASSERT_TRUE(MoveTo(kNoteHandle));
    ASSERT_TRUE(pointer.Press());
    for (int step = 1; step <= 6; ++step) {
        const DesignPoint to{kNoteHandle.x - 50.0 * step, kNoteHandle.y + 40.0 * step};
        const std::vector<uint32_t> before = PixelsAround(to);
        EXPECT_TRUE(MoveTo(to));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return PixelsAround(to) != before; }, std::chrono::seconds(5)))
            << "step " << step;
    }
    ASSERT_TRUE(pointer.Release());
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "text page: note moved")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state text")) << run.Log();
    EXPECT_TRUE(WaitForText(run.pid, run.logPath, "Entering game state lists")) << run.Log();
    const int code = CloseAndWait(run.pid);
    EXPECT_EQ(code, 0) << run.Log();
}

constexpr DesignPoint kEffectsButton{630, 720};
// A cover right of the selected one on the strip.
constexpr DesignPoint kCoverRight{915, 460};

// The Lists screen's Effects button swirls into the Effects page: snow over a banner and a
// cover strip; a click on a cover right of the middle scrolls the strip to it.
TEST_F(Wv1Showcase, TheEffectsPageSnowsOverItsBannerAndItsCoversScrollToAClick) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kEffectsButton, "Entering game state effects")) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_effects.png")) << run.Log();
    const img::Picture page = WaitForPicture(run.folder + "step_effects.png");
    ASSERT_EQ(page.width, 1366u);
    // The banner's sky, the covers' colours and flakes on the dark margin beside the strip.
    const auto sky = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
        return b > 180 && b > r + 30;
    };
    const auto coloured = [](uint32_t argb) {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return std::max({r, g, b}) - std::min({r, g, b}) > 60;
    };
    const auto flake = [](uint32_t argb) { return (argb & 0xE0E0E0) == 0xE0E0E0; };
    EXPECT_GT(CountIn(page, 383, 100, 983, 340, sky), 20000) << "the banner";
    EXPECT_GT(CountIn(page, 420, 392, 1010, 530, coloured), 30000) << "the covers";
    EXPECT_GT(CountIn(page, 1030, 330, 1366, 680, flake), 30) << "the snow";

    ASSERT_TRUE(TapUntil(kCoverRight, "Effects: cover ")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state effects")) << run.Log();
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

constexpr DesignPoint kWidgetsButton{850, 720};
// The Widgets page: the table's third data row, the grid's first and third icons, Roll.
constexpr DesignPoint kTableRow3{200, 248};
constexpr DesignPoint kFirstIcon{80, 440};
constexpr DesignPoint kThirdIcon{256, 440};
constexpr DesignPoint kRollButton{1275, 214};

// The Lists screen's Widgets button opens the Widgets page: a click on a table row chooses
// it, two icons of the grid are selected together, and Roll rolls the roller.
TEST_F(Wv1Showcase, TheWidgetsPageTakesClicksInItsTableGridAndRoller) {
    ASSERT_TRUE(OpenLists()) << run.Log();
    ASSERT_TRUE(WaitForText(run.pid, run.logPath, "Popup opened: Achievement")) << run.Log();
    ASSERT_TRUE(TapUntil(kAchievementClose, "Popup closed: Achievement")) << run.Log();
    ASSERT_TRUE(Click(kWidgetsButton, "Entering game state widgets")) << run.Log();
    // The table's third row, then two icons of the grid, then Roll.
    ASSERT_TRUE(TapUntil(kTableRow3, "Widgets: table row 3")) << run.Log();
    ASSERT_TRUE(TapUntil(kFirstIcon, "Widgets: grid holds 1 selected")) << run.Log();
    ASSERT_TRUE(TapUntil(kThirdIcon, "Widgets: grid holds 2 selected")) << run.Log();
    ASSERT_TRUE(TapUntil(kRollButton, "Widgets: roller to ")) << run.Log();
    EXPECT_TRUE(Click(kListsBackButton, "Exiting game state widgets")) << run.Log();
    EXPECT_EQ(CloseAndWait(run.pid), 0) << run.Log();
    EXPECT_EQ(run.Log().find("[MSG_ERROR]"), std::string::npos) << run.Log();
}

}  // namespace
