#pragma once
// The game run as a process for the suite's process tests: started in its data folder on an
// X server (the suite's shared one or a test's own) with a home folder of its own, its log
// followed while it runs, its save written before it starts and its screenshots read back;
// and the fixture of a game shown at its menu with the X server's pointer over it.

#include <gtest/gtest.h>
#include <sys/types.h>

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
bool ReadSavedSettings(const testsupport::TempDir& home, GameRMSHeader& out);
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
class AwardsChunk : public GameRMSChunk {
public:
    static constexpr uint32_t kId = 0x56484341;  // "ACHV"
    static inline gameflow::AchievementStore* target = nullptr;
    static std::unique_ptr<GameRMSChunk> Create() { return std::make_unique<AwardsChunk>(); }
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

// A picture file read back; an empty picture when it cannot be read.
img::Picture ReadPicture(const std::string& path);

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
constexpr DesignPoint kTestStageNode{683, 0.5208 * 768};
// On the test stage's map, the node of the stage the test stage opens (STAGE_1).
constexpr DesignPoint kTestMapNextNode{0.7804 * 1366, 0.5208 * 768};
constexpr DesignPoint kStartLevelButton{683, 524};

// The game started on a desktop of its own size (the fullscreen window covers it without a
// window manager to make it do so), shown at its menu, with the X server's pointer over it.
class Wv1OnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!run.Start(m_environment, display, m_withPlayer, m_lastStage)) GTEST_SKIP() << "no Xvfb to run the game on";
        ASSERT_TRUE(WaitForText(run.pid, run.logPath, "step_menu.png")) << run.Log();
        ASSERT_TRUE(pointer.IsOpen());
        bool found = false;
        for (int i = 0; i < 100 && !(found = pointer.FindWindow("Mabel's Thimbles")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(found) << "no game window";
    }

    bool MoveTo(const DesignPoint& where) { return pointer.MoveToFraction(where.FractionX(), where.FractionY()); }
    // Moving first lets the button see the pointer come over it, as a hand would; then the
    // log line the click should bring (with a count: until the log holds it that many times).
    bool Click(const DesignPoint& where, const std::string& expected, size_t count = 1) {
        EXPECT_TRUE(pointer.MoveToFraction(where.FractionX() - 0.01, where.FractionY()));
        EXPECT_TRUE(MoveTo(where));
        EXPECT_TRUE(pointer.Click());
        return WaitForCount(run.pid, run.logPath, expected, count);
    }
    // A click that writes nothing to the log; a moment for what it starts.
    bool Tap(const DesignPoint& where) {
        const bool clicked =
            pointer.MoveToFraction(where.FractionX() - 0.01, where.FractionY()) && MoveTo(where) && pointer.Click();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return clicked;
    }
    // Taps until the log holds the text (that many times), then a moment for what the tap
    // started: a busy machine may still play a dialog's opening animation, which takes no
    // clicks.
    bool TapUntil(const DesignPoint& where, const std::string& text, size_t count = 1) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!Tap(where)) return false;
            if (WaitForCount(run.pid, run.logPath, text, count, std::chrono::milliseconds(3000))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                return true;
            }
        }
        return false;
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
