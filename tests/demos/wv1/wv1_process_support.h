#pragma once
// The game run as a process for the suite's process tests: started in its data folder on an
// X server (the suite's shared one or a test's own) with a home folder of its own, its log
// followed while it runs, its save written before it starts and its screenshots read back;
// and the fixture of a game shown at its menu with the X server's pointer over it.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/save/game_rms_chunk.h"
#include "engine/core/save/save_format.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "platform/image/image_codec.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/x11/virtual_display.h"
#include "tests/support/x11/x11_pointer.h"

namespace wv1proc {

using testsupport::VirtualDisplay;

constexpr auto kPatience = std::chrono::seconds(60);

struct GameRun {
    // Environment entries set for the game (NAME=value); these names are taken out of the
    // inherited environment. A bare NAME only takes the name out.
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    // Where the game's standard output and error go; /dev/null when empty.
    std::string outputPath;
};

// Starts the program in the folder with the arguments and the environment (the inherited one
// with these entries in place); its output goes to the file. The process id.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::string& folder, const std::string& outputPath);
// One server for the whole suite.
VirtualDisplay& SharedDisplay();
// Starts the game on the X server (the shared one unless given); -1 when there is none.
pid_t StartGame(const std::string& home, GameRun run, const VirtualDisplay& on = SharedDisplay());
// Waits until the file holds the text or the process ended; false on time-out or exit.
bool WaitForText(pid_t pid, const std::string& path, const std::string& text);
// Where the tests keep pictures of what the game showed, to be looked at: "screens/" beside
// the game's binary (made when missing), ending with "/".
std::string ScreensFolder();
// Asks the game to close (the window system's close request) and answers its exit code;
// -1000 when it did not end normally.
int CloseAndWait(pid_t pid);
// The process ended (it is reaped then; WaitForExit still answers its exit code).
bool ProcessEnded(pid_t pid);
// How many times the text occurs in the content.
size_t CountOf(const std::string& content, const std::string& text);
// Waits until the file holds the text `count` times; false on time-out, or when the process
// ended without writing it.
bool WaitForCount(pid_t pid, const std::string& path, const std::string& text, size_t count,
                  std::chrono::milliseconds patience = kPatience);
// The exit code once the process ended; -1000 when it did not end normally or in time
// (it is then killed).
int WaitForExit(pid_t pid, std::chrono::seconds patience = kPatience);
std::string SaveFolder(const testsupport::TempDir& home);
// The money of the saved player who visited a stage: enough for the demo's upgrade.
constexpr int32_t kSavedMoney = 100;
// A save with one player in it, so that the game starts at its menu rather than asking for
// a name; with a stage, the player visited that stage last and has kSavedMoney. The player
// starts at the first day's Index, past the first stage: Play leads to the world map.
void SaveWithAPlayer(const testsupport::TempDir& home, const std::string& lastStage = "");
// The settings kept in the save's header (volumes, flags); false when there is no readable
// save.
bool ReadSavedSettings(const testsupport::TempDir& home, save::GameRMSHeader& out);
// The saved current player's progress and one stage's result.
struct SavedPlayer {
    int32_t money = 0;
    int32_t highestStage = 0;
    int32_t high = 0;       // the stage's best result
    int32_t starsPaid = 0;  // the stage's stars whose money was paid
};
// False when there is no readable save or no current player in it.
bool ReadSavedPlayer(const testsupport::TempDir& home, const std::string& stage, SavedPlayer& out);

// Reads the game's achievement chunk of a save into a store of the test's (registered with
// the chunk factory by the reader of a save; without a target the chunk fails to load).
class AwardsChunk : public save::GameRMSChunk {
public:
    static constexpr uint32_t kId = 0x56484341;  // "ACHV"
    static inline gameflow::AchievementStore* target = nullptr;
    static std::unique_ptr<save::GameRMSChunk> Create() { return std::make_unique<AwardsChunk>(); }
    uint32_t GetID() const override { return kId; }
    uint32_t GetVersion() const override { return 1; }
    bool HasGlobalData() const override { return true; }
    bool LoadGlobal(vfs::VFSFile& file, uint32_t) override { return target && target->LoadGlobalBlock(file); }
};

// One run of the game with its own home folder.
struct XRun {
    testsupport::TempDir home;
    std::string folder = SaveFolder(home);
    std::string logPath = folder + "wv1.log";
    pid_t pid = -1;

    // With a player in the save unless told otherwise; lastStage: see SaveWithAPlayer.
    bool Start(std::vector<std::string> environment = {}, const VirtualDisplay& on = SharedDisplay(),
               bool withPlayer = true, const std::string& lastStage = "");
    std::string Log() const { return testsupport::TempDir::Read(logPath); }
};

// The developer mode's input lines in the run's log (demos/wv1/devtools/wv1_input_report.h),
// as the X server pointer's witness: each event it sends is waited for until the game has
// taken it. The log is read on from where the last look ended.
testsupport::X11Pointer::Witness InputWitness(const XRun& run);
// The environment turns the developer mode on.
bool IsDeveloper(const std::vector<std::string>& environment);

// A picture file read back; an empty picture when it cannot be read.
img::Picture ReadPicture(const std::string& path);
// The picture file read back once it reads (the game may log its name before it has written
// it); an empty picture when it still does not after 10 s.
img::Picture WaitForPicture(const std::string& path);
// Window pixels (0xAARRGGBB, row by row) saved as a PNG in the screens folder under the name;
// its path, or "" when it could not be written.
std::string SaveScreenPicture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                              const std::string& name);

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
uint32_t CountChanged(const img::Picture& a, const img::Picture& b, const PixelBox& box);

// Points of the screens, designed for 1366 x 768. The game stretches its picture over the
// whole fullscreen window; a widget's centre lands at its design centre scaled by the
// picture (or the window) over the design size.
struct DesignPoint {
    double x, y;
    double FractionX() const { return x / 1366.0; }
    double FractionY() const { return y / 768.0; }
    int32_t X(int32_t width) const { return static_cast<int32_t>(FractionX() * width); }
    int32_t Y(int32_t height) const { return static_cast<int32_t>(FractionY() * height); }
};
constexpr DesignPoint kPlayButton{683, 276};
// The world map's nodes (map/demo.lua: STAGE_1; map/test.lua: demo_test) and the start
// popup's start button.
constexpr DesignPoint kFirstDayNode{0.2196 * 1366, 0.7292 * 768};
// The demo map's node of the day after the first (demo_01).
constexpr DesignPoint kSecondDayNode{0.36 * 1366, 0.6 * 768};
constexpr DesignPoint kTestStageNode{683, 0.5208 * 768};
// On the test stage's map, the node of the stage the test stage opens (STAGE_1).
constexpr DesignPoint kTestMapNextNode{0.7804 * 1366, 0.5208 * 768};
constexpr DesignPoint kStartLevelButton{683, 524};
// The menu's Quit button.
constexpr DesignPoint kQuitButton{683, 452};
// The yes/no box is laid out in screen fractions: its Yes button's centre (0.38, 0.62).
constexpr DesignPoint kYesButton{0.38 * 1366, 0.62 * 768};
// The close button of an achievement's pop-up.
constexpr DesignPoint kAchievementClose{907, 56};
// The cheat panel's rows: 12 share the screen's height, 64 pixels apart. The first row of the
// page list opens the "Demo" page, whose fifth row opens the Lists screen.
constexpr DesignPoint CheatRow(int row) { return {683, 45 + 64.0 * row}; }

// The game started on a desktop of its own size (the fullscreen window covers it without a
// window manager to make it do so), shown at its menu, with the X server's pointer over it.
class Wv1OnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!run.Start(m_environment, display, m_withPlayer, m_lastStage)) GTEST_SKIP() << "no Xvfb to run the game on";
        ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_menu.png")) << run.Log();
        ASSERT_TRUE(pointer.IsOpen());
        if (IsDeveloper(m_environment)) pointer.SetWitness(InputWitness(run));
        ASSERT_TRUE(testsupport::WaitUntil([this] { return pointer.FindWindow("Mabel's Thimbles"); },
                                           std::chrono::seconds(5)))
            << "no game window";
    }

    bool MoveTo(const DesignPoint& where) { return pointer.MoveToFraction(where.FractionX(), where.FractionY()); }
    // A click that should bring the log line (with a count: until the log holds it that many
    // times). A dialog still coming in or a screen still fading in takes no clicks: a click
    // the game did not answer within 6 s is repeated, as TapUntil does.
    bool Click(const DesignPoint& where, const std::string& expected, size_t count = 1) {
        if (!Tap(where)) return false;
        return WaitForCount(run.pid, run.logPath, expected, count, std::chrono::seconds(6)) ||
               TapUntil(where, expected, count);
    }
    // A click that writes nothing to the log, the pointer coming from the point's left so that
    // the button sees it come over, as a hand would. What it starts is for the caller to
    // wait for.
    bool Tap(const DesignPoint& where) {
        return pointer.MoveToFraction(where.FractionX() - 0.01, where.FractionY()) && MoveTo(where) && pointer.Click();
    }
    // Taps until the log holds the text (that many times): a busy machine may still play a
    // dialog's opening animation, which takes no clicks, so a tap the game did not answer
    // within 3 s is repeated.
    bool TapUntil(const DesignPoint& where, const std::string& text, size_t count = 1) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!Tap(where)) return false;
            if (WaitForCount(run.pid, run.logPath, text, count, std::chrono::milliseconds(3000))) return true;
        }
        return false;
    }

    // The pixels of the window's box around the design point (`half` pixels each way), as
    // the X server shows them; empty when they cannot be read.
    std::vector<uint32_t> PixelsAround(const DesignPoint& at, int32_t half = 20) const {
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels;
        if (!pointer.GetWindowSize(width, height) ||
            !pointer.ReadPixels(at.X(width) - half, at.Y(height) - half, 2 * half, 2 * half, pixels))
            pixels.clear();
        return pixels;
    }
    // With the pointer over the point and the window's box around `watched` holding still,
    // clicks until that box shows something else (a page the click opened, a mark it set)
    // and holds still again; false after that many clicks.
    bool TapUntilChanged(const DesignPoint& where, const DesignPoint& watched, int taps = 4) {
        if (!pointer.MoveToFraction(where.FractionX() - 0.01, where.FractionY()) || !MoveTo(where)) return false;
        HoldsStill(watched);
        const std::vector<uint32_t> before = PixelsAround(watched);
        const auto changed = [&] {
            const std::vector<uint32_t> now = PixelsAround(watched);
            return !now.empty() && now != before;
        };
        for (int tap = 0; tap < taps; ++tap) {
            if (!pointer.Click()) return false;
            if (testsupport::WaitUntil(changed, std::chrono::seconds(3))) return HoldsStill(watched);
        }
        return false;
    }
    // Keys until the game logs the line that many times; a busy machine may miss a chord,
    // or a screen still fading in may not take it yet.
    bool KeysUntil(const std::vector<std::string>& keys, const std::string& text, size_t count = 1) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!pointer.PressChord(keys)) return false;
            if (WaitForCount(run.pid, run.logPath, text, count, std::chrono::milliseconds(3000))) return true;
        }
        return false;
    }
    // Waits until the window's box around the point shows the same pixels in three looks a
    // tenth of a second apart: what came in there (a page, a dialog) has ended its opening
    // animation. False when it still moves after 5 s (an animated picture never holds).
    bool HoldsStill(const DesignPoint& at) {
        std::vector<uint32_t> last = PixelsAround(at);
        int same = 0;
        return testsupport::WaitUntil(
            [&] {
                std::vector<uint32_t> now = PixelsAround(at);
                same = !now.empty() && now == last ? same + 1 : 0;
                last = std::move(now);
                return same >= 2;
            },
            std::chrono::seconds(5), std::chrono::milliseconds(100));
    }
    // Waits until what a click or a key brought has come in over the window's box around the
    // point and ended its animation: the box shows something other than `before` (its pixels
    // read before the click), is drawn (not black, as a screen is before it fades in) and
    // holds still. False when it did not settle so within 10 s.
    bool CameIn(const DesignPoint& at, const std::vector<uint32_t>& before) {
        const auto drawn = [&] {
            const std::vector<uint32_t> now = PixelsAround(at);
            const auto lit = [](uint32_t rgb) { return (rgb & 0xC0C0C0) != 0; };
            return !now.empty() && now != before && std::any_of(now.begin(), now.end(), lit);
        };
        return testsupport::WaitUntil(drawn, std::chrono::seconds(10)) && HoldsStill(at);
    }

    bool m_withPlayer = true;
    // The stage the player visited last; empty for none (Play starts the first stage).
    std::string m_lastStage;
    std::vector<std::string> m_environment{"WV1_STEP_SCREENSHOTS=1"};
    VirtualDisplay display{"1366x768"};
    XRun run;
    testsupport::X11Pointer pointer{display.Name()};
};

}  // namespace wv1proc
