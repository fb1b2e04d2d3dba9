// A save the store could not write: the notice that tells the player once per run, and the
// application that opens it at a frame that can show a prompt, never during the shutdown,
// while the game goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/save_failure_notice.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using apptest::AppTest;
using apptest::TestApp;

// Records the prompts asked for; a prompt opens unless the test says it cannot, and the
// screen changes while the test says so.
class PromptServices : public gameflow::AppServices {
public:
    bool StartPrompt(const std::u16string& heading, const std::u16string& message,
                     const std::u16string& button) override {
        if (!canOpen) return false;
        prompts.push_back(message + u"/" + button);
        return true;
    }
    bool IsChangingScreen() override { return changing; }

    std::vector<std::u16string> prompts;
    bool canOpen = true;
    bool changing = false;
};

const std::u16string kPrompt = u"TXT_SAVE_FAILED/OK_TXT";

TEST(SaveFailureNotice, IsOwedUntilAPromptOpensAndThenOnlyLogs) {
    PromptServices services;
    gameflow::SaveFailureNotice notice;
    EXPECT_FALSE(notice.Tell(services));  // nothing owed

    testsupport::LogCapture log;
    notice.Report(save::GameRMS::kErrorCannotOpen);
    EXPECT_TRUE(notice.IsOwed());
    // A game without a prompt panel: one attempt, and the next failure owes it again.
    services.canOpen = false;
    EXPECT_FALSE(notice.Tell(services));
    EXPECT_FALSE(notice.IsOwed());
    EXPECT_FALSE(notice.WasTold());
    notice.Report(save::GameRMS::kErrorCannotWrite);
    services.canOpen = true;
    EXPECT_TRUE(notice.Tell(services));
    EXPECT_TRUE(notice.WasTold());
    // Told once: later failures are logged and owe nothing.
    notice.Report(save::GameRMS::kErrorCannotWrite);
    EXPECT_FALSE(notice.IsOwed());
    EXPECT_FALSE(notice.Tell(services));
    EXPECT_EQ(services.prompts, std::vector<std::u16string>{kPrompt});
    EXPECT_EQ(log.Count("The game could not be saved"), 3) << log.Text();
}

TEST_F(AppTest, AFailedSaveIsToldOnceAtAFrameThatCanShowItAndTheGameGoesOn) {
    PromptServices services;
    gameflow::AppServices::SetInstance(&services);
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    save::GameRMS* store = app->GetSaveStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->IsLoaded());
    ASSERT_TRUE(store->AddProfile("Anna", "english", ""));
    ASSERT_TRUE(save::SaveProgress(store, save::SavePoint::kPlayers));
    // A folder where the next save's temporary file would go: every save fails from here.
    ASSERT_TRUE(std::filesystem::create_directory(store->GetTemporaryPath()));

    testsupport::LogCapture log;
    services.changing = true;
    EXPECT_FALSE(save::SaveProgress(store, save::SavePoint::kDayResult));
    EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(services.prompts.empty()) << "a screen change refuses popups";
    services.changing = false;
    EXPECT_TRUE(app->Tick());
    EXPECT_EQ(services.prompts, std::vector<std::u16string>{kPrompt});

    EXPECT_FALSE(save::SaveProgress(store, save::SavePoint::kPurchase));
    EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(app->Tick());
    EXPECT_EQ(services.prompts.size(), 1u) << "told once, not twice";
    EXPECT_EQ(log.Count("The game could not be saved"), 2) << log.Text();
    // The game goes on with the progress in memory.
    EXPECT_EQ(store->GetProfileName(0), "Anna");
    EXPECT_TRUE(app->Tick());

    // The exit save fails too: logged, and no prompt while the game shuts down.
    app->Shutdown();
    EXPECT_TRUE(log.Contains("The save on exit failed; the previous save is kept")) << log.Text();
    EXPECT_EQ(services.prompts.size(), 1u);
    gameflow::AppServices::SetInstance(nullptr);
}

TEST_F(AppTest, TheExitSaveLogsThatItWasWritten) {
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    const std::string path = app->GetSaveStore()->GetPath();
    testsupport::LogCapture log;
    app->Shutdown();
    EXPECT_TRUE(log.Contains("Save written on exit: " + path)) << log.Text();
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
