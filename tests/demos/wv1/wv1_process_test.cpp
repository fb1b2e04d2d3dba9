// The game itself, started as a process in its data folder on an X server of the suite's
// own: it draws its first screen, ends in order when asked to close, leaves its session in
// "wv1.log" in the save folder, refuses to run twice, survives a save folder it cannot make
// and does not run where nobody can see it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demos/wv1/wv1_process_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/x11/virtual_display.h"
#include "tests/support/x11/x11_pointer.h"

namespace {

using namespace wv1proc;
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

}  // namespace
