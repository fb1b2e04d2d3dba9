// The display switch of the settings with the real application on the offscreen window:
// the checks before a switch, the window that does not fit the desktop, the application's
// fullscreen key and its refresh of the open settings panel, and the quit question.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/gameflow/settings/settings_test_panels.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using apptest::TestApp;
using gameflow::GameFlowManager;
using gameflow::GameSettings;
using gameflow::UIPopupManager;

class StillState : public gameflow::GameState {
public:
    explicit StillState(bool allowsSwitch) : m_allowsSwitch(allowsSwitch) {}
    bool Render() override { return true; }
    void Init() override {}
    bool AllowsDisplayModeSwitch() const override { return m_allowsSwitch; }

private:
    bool m_allowsSwitch;
};

class SettingsDisplayTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        apptest::UseEmptyProcessUI();
        WriteData("ui/settings.ui", settingstest::SettingsPanelFile());
        WriteData("ui/prompt.ui", settingstest::PromptPanelFile());
        WriteData("ui/yesno.ui", settingstest::YesNoPanelFile());
        // The UI manager remembers a panel file it could not load for the rest of the
        // process: every dialog the settings make and the default main menu's two screens
        // exist, so other suites may load their own.
        for (const char* name : {"language", "profile", "createprofile", "pause", "gameui", "main_menu", "credits"}) {
            WriteData(std::string("ui/") + name + ".ui", settingstest::PanelFile(name, ""));
        }
    }

    void TearDown() override {
        GameFlowManager::Instance().SetTransitionRunner(nullptr);
        AppTest::TearDown();
    }

    // The application started, its settings made with their dialogs, the start-up over.
    std::unique_ptr<TestApp> StartWithSettings() {
        std::unique_ptr<TestApp> app = MakeApp();
        if (!Start(*app)) {
            ADD_FAILURE() << "the application did not start";
            return app;
        }
        app->SetupMainMenu();
        app->CheckAppWarnings();
        // The offscreen window never gets the focus of its own: the pump's focus gain.
        app->GetWindowHandler()->OnGainFocus();
        m_requests.names.clear();
        return app;
    }

    static ui::UICheckBox* FullscreenBox(gameflow::GameSettings& settings) {
        return static_cast<ui::UICheckBox*>(settings.GetSettingsPanel()->FindChild("FULLSCREEN_ON"));
    }

    apptest::PopupOpenRecorder m_requests;
};

TEST_F(SettingsDisplayTest, AWindowTooLargeForTheDesktopKeepsFullscreenAndSaysSoOnce) {
    std::unique_ptr<TestApp> app = StartWithSettings();
    gameflow::GameSettings* settings = app->GetSettings();
    ASSERT_NE(settings, nullptr);
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    ui::UICheckBox* box = FullscreenBox(*settings);
    ASSERT_NE(box, nullptr);
    int changes = 0;
    settings->ChangeEvent().Subscribe(&changes,
                                      [](gameflow::GameSettings*, void* count, uint32_t) { ++*static_cast<int*>(count); });

    // A fresh save starts fullscreen.
    ASSERT_TRUE(app->IsFullscreen());
    ASSERT_TRUE(handler.IsFullscreen());
    ASSERT_TRUE(settings->IsFullScreenKeyAllowed());

    // The desktop shrank below the 320 x 240 window.
    graphics::WindowState& state = handler.GetState();
    const uint32_t desktopWidth = state.desktopWidth, desktopHeight = state.desktopHeight;
    state.desktopWidth = 300;
    state.desktopHeight = 200;
    box->SetChecked(false);  // as the player's click left it
    settings->ToggleFullScreen(box, true);
    EXPECT_TRUE(app->IsFullscreen());
    EXPECT_TRUE(handler.IsFullscreen());
    EXPECT_TRUE(app->GetSaveStore()->GetFullscreen());
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(m_requests.names, (std::vector<std::string>{"Prompt"}));
    EXPECT_EQ(changes, 0) << "no switch took place";

    // Quietly (the display turned) the window is taken whatever its size.
    settings->ToggleFullScreenQuietly();
    EXPECT_FALSE(app->IsFullscreen());
    EXPECT_FALSE(handler.IsFullscreen());
    EXPECT_FALSE(app->GetSaveStore()->GetFullscreen());
    EXPECT_EQ(handler.GetWindowWidth(), 320);
    EXPECT_EQ(handler.GetWindowHeight(), 240);
    EXPECT_EQ(m_requests.names.size(), 1u) << "no message when quiet";
    EXPECT_EQ(changes, 1);

    // Back to fullscreen and, with the desktop as it was, out of it as asked.
    settings->ToggleFullScreen(box, true);
    EXPECT_TRUE(app->IsFullscreen());
    EXPECT_TRUE(app->GetSaveStore()->GetFullscreen());

    state.desktopWidth = desktopWidth;
    state.desktopHeight = desktopHeight;
    settings->ToggleFullScreen(box, true);
    EXPECT_FALSE(app->IsFullscreen());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(m_requests.names.size(), 1u);
    settings->ChangeEvent().Unsubscribe(&changes);
    app->Shutdown();
}

TEST_F(SettingsDisplayTest, FullscreenKeyDoesNothingWhileTheGameCannotSwitch) {
    std::unique_ptr<TestApp> app = StartWithSettings();
    gameflow::GameSettings* settings = app->GetSettings();
    ASSERT_NE(settings, nullptr);
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    GameFlowManager& flow = GameFlowManager::Instance();
    flow.AddTransitionState("still", std::make_unique<StillState>(true));
    flow.AddTransitionState("locked", std::make_unique<StillState>(false));
    flow.JumpToState("still");

    struct Case {
        const char* what;
        void (*apply)(graphics::WindowHandler& handler, GameFlowManager& flow, bool on);
    };
    const Case cases[] = {
        {"a screen transition runs",
         [](graphics::WindowHandler&, GameFlowManager& flow, bool on) {
             if (on) {
                 flow.SetTransitionRunner(std::make_unique<gameflow::TransitionManager>());
                 flow.StartTransition("fade", "still", "");
             } else {
                 // Dropped half-way: the UI gets back the input the covering took.
                 flow.SetTransitionRunner(nullptr);
                 ui::UIManager::GetInstance().SetInputEnabled(true);
             }
         }},
        {"the window is busy", [](graphics::WindowHandler& handler, GameFlowManager&, bool on) { handler.SetBusy(on); }},
        {"the game state refuses",
         [](graphics::WindowHandler&, GameFlowManager& flow, bool on) { flow.JumpToState(on ? "locked" : "still"); }},
    };
    ASSERT_TRUE(settings->IsFullScreenKeyAllowed());
    const bool fullscreen = app->IsFullscreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(handler, flow, true);
        EXPECT_FALSE(settings->IsFullScreenKeyAllowed());
        app->GameApp::OnFullscreenKey();
        EXPECT_EQ(app->IsFullscreen(), fullscreen);
        EXPECT_EQ(handler.IsFullscreen(), fullscreen);
        c.apply(handler, flow, false);
        EXPECT_TRUE(settings->IsFullScreenKeyAllowed());
    }

    // A window of a forced size stays a window; its check box is greyed out in sight.
    if (fullscreen) app->GameApp::OnFullscreenKey();
    ASSERT_FALSE(app->IsFullscreen());
    handler.SetForcedSize(400, 300);
    EXPECT_FALSE(settings->IsFullScreenKeyAllowed());
    app->GameApp::OnFullscreenKey();
    EXPECT_FALSE(app->IsFullscreen());
    settings->SetupSettingsPanel(UIPopupManager::Instance().FindPopup(gameflow::GameSettings::kSettingsPopup), false);
    EXPECT_FALSE(FullscreenBox(*settings)->IsActive());
    EXPECT_TRUE(FullscreenBox(*settings)->IsVisible());
    handler.SetForcedSize(0, 0);

    // Nothing in the way: the key switches.
    app->GameApp::OnFullscreenKey();
    EXPECT_TRUE(app->IsFullscreen());
    EXPECT_TRUE(handler.IsFullscreen());
    app->Shutdown();
}

TEST_F(SettingsDisplayTest, AnOpenSettingsPanelFollowsTheSwitch) {
    std::unique_ptr<TestApp> app = StartWithSettings();
    gameflow::GameSettings* settings = app->GetSettings();
    ASSERT_NE(settings, nullptr);
    settings->OpenSettingsPanel();
    UIPopupManager::Instance().Tick(0.05f);
    ASSERT_TRUE(UIPopupManager::Instance().IsPopupOpen(gameflow::GameSettings::kSettingsPopup));
    ui::UICheckBox* box = FullscreenBox(*settings);
    EXPECT_TRUE(box->IsActive());
    const bool fullscreen = app->IsFullscreen();
    EXPECT_EQ(box->IsChecked(), fullscreen);

    // The key, not the box, switched: the application fills the open panel again.
    app->GameApp::OnFullscreenKey();
    EXPECT_EQ(box->IsChecked(), !fullscreen);
    app->GameApp::OnFullscreenKey();
    EXPECT_EQ(box->IsChecked(), fullscreen);
    app->Shutdown();
}

// Each switch of the display mode is written to the save file at once.
TEST_F(SettingsDisplayTest, ASwitchOfTheDisplayModeIsSaved) {
    std::unique_ptr<TestApp> app = StartWithSettings();
    save::GameRMS* store = app->GetSaveStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(app->GetSettings()->IsFullScreenKeyAllowed());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        testsupport::LogCapture log;
        app->GameApp::OnFullscreenKey();
        EXPECT_EQ(log.Count("Progress saved (settings)"), 1) << log.Text();
        std::string folder = store->GetFolder();
        folder.pop_back();
        savetest::TestHost host(folder);
        host.fileName = app->GetSaveFileName();
        save::GameRMS saved(host);
        saved.Load();
        EXPECT_EQ(saved.GetFullscreen(), app->IsFullscreen());
    }
    app->Shutdown();
}

TEST_F(SettingsDisplayTest, YesToTheQuitQuestionClosesTheWindow) {
    std::unique_ptr<TestApp> app = StartWithSettings();
    gameflow::GameSettings* settings = app->GetSettings();
    ASSERT_NE(settings, nullptr);
    UIPopupManager& popups = UIPopupManager::Instance();
    settings->AskQuit();
    EXPECT_EQ(m_requests.names, (std::vector<std::string>{"Yesno"}));
    popups.Tick(0.05f);
    ASSERT_NE(popups.GetNoWidget(), nullptr);
    popups.GetNoWidget()->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(app->IsQuitting());

    settings->AskQuit();
    popups.Tick(0.05f);
    ASSERT_NE(popups.GetYesWidget(), nullptr);
    popups.GetYesWidget()->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(app->IsQuitting());
    app->Shutdown();
}

}  // namespace
