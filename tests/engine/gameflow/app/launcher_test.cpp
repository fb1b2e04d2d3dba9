// The launcher on the offscreen window: from the application to the exit code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/launcher.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using apptest::AppTest;
using apptest::InOrder;
using apptest::TestApp;
using apptest::TestHandler;

// The launcher passes this text on to the application, which logs it at start-up; the tests look
// for it there.
constexpr const char* kTitle = "Test Game:1.0.3";

// Keeps the application the launcher made, to look at it while it runs.
struct Launch {
    // A borrowed pointer: the launcher owns the application and destroys it.
    TestApp* app = nullptr;
    int32_t ticks = 0;
    // Handed to the test application, which closes its window at that tick.
    int32_t quitAfterTicks = 3;
    std::string logPath;

    // The step captures this object by its address, so a Launch must stay alive and in place until
    // RunLauncher has returned. Only createApp is filled in; the remaining steps keep their
    // defaults.
    gameflow::LaunchSteps Steps() {
        gameflow::LaunchSteps steps;
        steps.createApp = [this]() -> std::unique_ptr<gameflow::GameApp> {
            // Unless a test chose a log of its own, the application goes on with the file the
            // logger already uses.
            if (logPath.empty()) logPath = util::Logger::Instance().GetPath();
            auto made = std::make_unique<TestApp>(std::make_unique<TestHandler>(), logPath);
            made->quitAfterTicks = quitAfterTicks;
            // Taken before the return hands the ownership to the launcher.
            app = made.get();
            return made;
        };
        return steps;
    }
};

// Watches the frames through the game flow: the test application is gone when the
// launcher returns.
class FrameCounter : public gameflow::AppServices {
public:
    // Counts the frame and passes it on to the base class, so that watching does not change the
    // outcome.
    bool TickGameFlow(float dt) override {
        ++frames;
        return AppServices::TickGameFlow(dt);
    }
    // Keeps the sizes as text, window first and logical size second. A text that stays empty shows
    // that no scale was ever set.
    void InitScreenScale(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth,
                         int32_t logicalHeight) override {
        screenScale = std::to_string(windowWidth) + "x" + std::to_string(windowHeight) + " of " +
                      std::to_string(logicalWidth) + "x" + std::to_string(logicalHeight);
    }
    int32_t frames = 0;
    std::string screenScale;
};

TEST_F(AppTest, LauncherRunsFramesUntilTheWindowClosesThenShutsDown) {
    testsupport::LogCapture log;
    FrameCounter counter;
    gameflow::AppServices::SetInstance(&counter);
    Launch launch;
    EXPECT_EQ(gameflow::RunLauncher(kTitle, 1366, 768, "", launch.Steps()), gameflow::kExitNormal);
    // The third frame closed the window: two frames drew, the third ended the loop.
    EXPECT_EQ(counter.frames, 2);
    // The launch had no scale argument, so the scale must not be set at all, not even to the full
    // size.
    EXPECT_TRUE(counter.screenScale.empty());
    // The offscreen desktop is 1024 x 768, close to square.
    EXPECT_FLOAT_EQ(gameflow::GetLogicalScreenSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(gameflow::GetLogicalScreenSize().y, 768.0f);
    EXPECT_TRUE(InOrder(log.Text(), {"Starting up application Test Game:1.0.3", "Console initialized",
                                     "Server connection shutdown", "Graphics shutdown"}));
    EXPECT_EQ(graphics::Graphics::Instance(), nullptr);
    EXPECT_EQ(graphics::WindowHandler::Instance(), nullptr);
}

// Scale[50] halves the logical size and not the size passed in: 1024 x 768 gives a window of 512 x
// 384, whereas half of 1366 would be 683.
TEST_F(AppTest, LauncherOpensTheWindowAtTheScaledLogicalSize) {
    FrameCounter counter;
    gameflow::AppServices::SetInstance(&counter);
    Launch launch;
    // No drawn frame is needed here, so the first tick may already close the window.
    launch.quitAfterTicks = 1;
    EXPECT_EQ(gameflow::RunLauncher(kTitle, 1366, 768, "Scale[50],autoplayscale", launch.Steps()),
              gameflow::kExitNormal);
    EXPECT_EQ(counter.screenScale, "512x384 of 1024x768");
}

// The renderer fails when other parts have already been started. The launcher therefore runs no
// frame but still goes through the shutdown, unlike the case of a window that cannot open.
TEST_F(AppTest, LauncherSkipsTheMainLoopWhenTheRendererFails) {
    testsupport::LogCapture log;
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return nullptr; });
    FrameCounter counter;
    gameflow::AppServices::SetInstance(&counter);
    Launch launch;
    const int32_t code = gameflow::RunLauncher(kTitle, 1366, 768, "", launch.Steps());
    EXPECT_EQ(code, gameflow::kExitStartupFailed);
    EXPECT_EQ(counter.frames, 0);
    // The player was told, then everything started was shut down in order.
    EXPECT_TRUE(InOrder(log.Text(), {"Failed to initialize graphics system", "Message box: Failed to init graphics",
                                     "The game could not start; exiting with code 1", "Server connection shutdown",
                                     "Graphics shutdown"}));
}

// Here the launcher gives up so early that it runs no shutdown, which is why the shutdown's log
// line must be missing. The exit code differs from that of a failed start-up.
TEST_F(AppTest, LauncherEndsAtOnceWhenTheWindowCannotOpen) {
    testsupport::LogCapture log;
    // Another instance of the game holds the save folder's lock.
    TestHandler other;
    // Opening this window takes the lock, and the handler keeps it until the test ends, so the
    // launcher's own window is refused.
    ASSERT_TRUE(other.InitWindow("other", "other", 0, 0, 64, 64));
    FrameCounter counter;
    gameflow::AppServices::SetInstance(&counter);
    Launch launch;
    EXPECT_EQ(gameflow::RunLauncher(kTitle, 1366, 768, "", launch.Steps()), gameflow::kExitNoWindow);
    EXPECT_EQ(counter.frames, 0);
    EXPECT_TRUE(log.Contains("Already one instance of game running!"));
    EXPECT_FALSE(log.Contains("Server connection shutdown"));
}

// The log file of a run: the banner, then the start-up and the shutdown in order.
TEST_F(AppTest, LauncherWritesTheSessionToTheLogInTheSaveFolder) {
    util::Logger& logger = util::Logger::Instance();
    const std::string testLog = logger.GetPath();
    // The logger is a singleton with one log at a time. The test's log is closed to make room for
    // the launcher's, and its path is kept to reopen it afterwards.
    logger.Close();
    Launch launch;
    // A path set here keeps createApp from falling back to the logger's own. The temporary handler
    // serves only to ask for the save folder.
    launch.logPath = TestHandler().GetSaveFolder() + "wv1.log";
    const int32_t code = gameflow::RunLauncher(kTitle, 1366, 768, "", launch.Steps());
    // The launcher's log is closed before it is read below, and Init then puts the test's log back
    // for whatever is written next.
    logger.Close();
    logger.Init(testLog);

    EXPECT_EQ(code, gameflow::kExitNormal);
    const std::string text = testsupport::TempDir::Read(launch.logPath);
    EXPECT_TRUE(InOrder(text, {"--------------------------- SESSION STARTING -------------------------",
                               "Logfile created  [MSG_INIT]", "Starting up application Test Game:1.0.3",
                               "DirectX9 initialized successfully!", "test: OnStartUp", "Input initializes",
                               "Console initialized", "test: ReloadGame", "Server connection shutdown",
                               "Gameflow manager shutdown", "Font manager shutdown", "Console shutdown",
                               "StateCache shutdown", "UI shutdown", "Graphics shutdown"}));
}

}  // namespace
