// The default main menu with the real application on the offscreen window: the menu made
// from its panel file when the game has none of its own, each standard button's release
// leading to its dialog (settings, players, the quit question, the achievements list, the
// high scores' name entry), a menu that leaves buttons out, the game's own answer to a quit
// request, and the way through the settings' credits screen back to the menu with the
// settings panel open again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/credits/credit_state.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/gameflow/settings/settings_test_panels.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/left_click.h"

namespace {

using gameflow::GameFlowManager;
using gameflow::GameSettings;
using gameflow::UIPopupManager;

// The menu's standard buttons, in a row across the panel.
const std::vector<std::string>& MenuButtons() {
    static const std::vector<std::string> buttons = {"SETTINGS", "CHANGE_USER", "QUIT_GAME", "ACHIEVEMENTS",
                                                     "HIGHSCORE"};
    return buttons;
}

std::string MenuPanelFile(const std::string& name, const std::vector<std::string>& buttons) {
    std::string children;
    float x = 0.02f;
    for (const std::string& button : buttons) {
        children += "{ Name = \"" + button + "\", Pos = { " + std::to_string(x) + ", 0.8 }, Size = { 0.15, 0.1 } },\n";
        x += 0.19f;
    }
    return settingstest::PanelFile(name, children);
}

// A game that may answer the quit request itself.
class MenuApp : public apptest::TestApp {
public:
    using TestApp::TestApp;
    bool OnQuitRequest(int32_t, int32_t) override {
        ++quitRequests;
        return handlesQuit;
    }

    bool handlesQuit = false;
    int32_t quitRequests = 0;
};

class MainMenuTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        apptest::UseEmptyProcessUI();
        WriteDialogPanels();
        WriteData("ui/main_menu.ui", MenuPanelFile("MainMenu", MenuButtons()));
        WriteData("ui/credits.ui", settingstest::PanelFile("Credits", R"(
            { Name = "ReturnWidget", Pos = { 0.8, 0.9 }, Size = { 0.15, 0.08 } },
            { Name = "Credits0", Pos = { 0.2, 0.1 }, Size = { 0.5, 0.05 } },)"));
        WriteData("scripts/credits.lua", "CREDITS = { '#Team', 'Someone' }\n");
        WriteData("ui/show_achievement.ui", settingstest::PanelFile("AchievementList", R"(
            { Name = "achievement_header01", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.05 } },
            { Name = "achievement_body01", Pos = { 0.1, 0.25 }, Size = { 0.3, 0.05 } },
            { Name = "achievement_close", Pos = { 0.9, 0.9 }, Size = { 0.05, 0.05 } },)"));
        WriteData("infos/achievements.lua",
                  "Achievements = { { Name = \"Coins\", Header = \"COINS_H\", Body = \"COINS_B\" } }\n");
        WriteData("infos/achievementtriggers.lua",
                  "AchievementTriggers = { { Name = \"Coins\", CounterAbove = \"coins[10]\" } }\n");
        gameflow::AchievementData::Instance().Load();
        gameflow::AchievementTriggerData::Instance().Load();
    }

    void TearDown() override {
        if (m_app) m_app->Shutdown();
        m_app.reset();
        // Later suites start from empty managers and empty achievement tables.
        GameFlowManager::Instance().Reset();
        GameFlowManager::Instance().SetClock(nullptr);
        GameFlowManager::Instance().SetTransitionRunner(nullptr);
        UIPopupManager::Instance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
        std::error_code ec;
        std::filesystem::remove_all(Data().File("infos"), ec);
        gameflow::AchievementData::Instance().Load();
        gameflow::AchievementTriggerData::Instance().Load();
        AppTest::TearDown();
    }

    // Every panel the settings' dialogs load: a panel file the UI manager failed to load
    // once is never tried again in this process.
    void WriteDialogPanels() {
        WriteData("ui/settings.ui", settingstest::SettingsPanelFile());
        WriteData("ui/prompt.ui", settingstest::PromptPanelFile());
        WriteData("ui/yesno.ui", settingstest::YesNoPanelFile());
        WriteData("ui/profile.ui", settingstest::PanelFile("Profile", ""));
        WriteData("ui/createprofile.ui", settingstest::PanelFile("CreateProfile", ""));
        for (const char* name : {"language", "pause", "gameui"}) {
            WriteData(std::string("ui/") + name + ".ui", settingstest::PanelFile(name, ""));
        }
    }

    // The application started, its main menu set up and shown, the start-up over.
    MenuApp& StartMenu() {
        m_app = std::make_unique<MenuApp>(std::make_unique<apptest::TestHandler>(), util::Logger::Instance().GetPath());
        EXPECT_TRUE(Start(*m_app)) << "the application did not start";
        m_app->SetupMainMenu();
        m_app->CheckAppWarnings();
        // The offscreen window never gets the focus of its own: the pump's focus gain.
        m_app->GetWindowHandler()->OnGainFocus();
        GameFlowManager::Instance().JumpToState("MainMenu");
        m_requests.names.clear();
        return *m_app;
    }

    static gameflow::UIState* Menu() {
        return dynamic_cast<gameflow::UIState*>(GameFlowManager::Instance().FindState("MainMenu"));
    }

    // A press and release of the left button over the widget's centre, through the UI manager.
    static void Click(const ui::UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->IsVisibleInTree()) << widget->GetName();
        uitest::LeftClick(ui::UIManager::GetInstance(), widget->GetCenter());
    }

    static void ClickMenu(const std::string& button) {
        gameflow::UIState* menu = Menu();
        ASSERT_NE(menu, nullptr);
        Click(menu->GetWidget(button));
    }

    // Application frames of 50 ms on the game flow's own clock until the flow has entered
    // the state and the screen transition has ended (the UI takes no input while one runs);
    // false after ten seconds of frames without.
    bool RunUntilCurrent(const std::string& state) {
        GameFlowManager& flow = GameFlowManager::Instance();
        if (&flow.GetClock() != &m_clock) {
            flow.SetClock(&m_clock);
            flow.SetFocusTime(m_clock.GetTime());  // the focus gain, on this clock
        }
        for (int frame = 0; frame < 200; ++frame) {
            m_now += 0.05;
            m_clock.Tick();
            m_app->Tick();
            const gameflow::GameState* current = flow.GetCurrent();
            const gameflow::TransitionRunner* runner = flow.GetTransitionRunner();
            if (current && current->GetName() == state && !flow.IsChanging() && !(runner && runner->IsActive()))
                return true;
        }
        return false;
    }

    static void CloseAll() {
        UIPopupManager& popups = UIPopupManager::Instance();
        for (const auto& popup : popups.GetPopups()) {
            if (popup->IsOpen()) popups.ClosePopup(popup->GetName(), 0, 0, true);
        }
        popups.Tick(0.05f);
    }

    std::unique_ptr<MenuApp> m_app;
    apptest::PopupOpenRecorder m_requests;
    double m_now = 0.0;  // seconds
    util::Clock m_clock{[this] { return m_now; }};
};

TEST_F(MainMenuTest, AGameWithoutItsOwnMenuGetsOneFromThePanelFileAndTheCreditsScreen) {
    MenuApp& app = StartMenu();
    gameflow::UIState* menu = Menu();
    ASSERT_NE(menu, nullptr) << "a UI state";
    EXPECT_EQ(menu->GetPanelFiles(), (std::vector<std::string>{"ui/main_menu.ui"}));
    ASSERT_EQ(menu->GetPanels().size(), 1u);
    EXPECT_EQ(menu->GetPanels()[0]->GetName(), "MainMenu");
    EXPECT_EQ(menu->GetCamera(), app.GetCamera());
    EXPECT_EQ(GameFlowManager::Instance().GetCurrent(), menu);

    auto* credits = dynamic_cast<gameflow::CreditState*>(GameFlowManager::Instance().FindState("credits"));
    ASSERT_NE(credits, nullptr) << "a credits screen";
    EXPECT_EQ(credits->GetCamera(), app.GetCamera());
    EXPECT_EQ(credits->GetPanelFiles(), (std::vector<std::string>{"ui/credits.ui"}));
}

TEST_F(MainMenuTest, EachButtonsReleaseOpensItsDialog) {
    StartMenu();
    UIPopupManager& popups = UIPopupManager::Instance();
    struct Case {
        const char* button;
        const char* popup;
    };
    const Case cases[] = {
        {"SETTINGS", gameflow::GameSettings::kSettingsPopup},
        {"CHANGE_USER", gameflow::GameSettings::kCreateProfilePopup},  // no player yet
        {"QUIT_GAME", UIPopupManager::kYesNoPopup},
        {"ACHIEVEMENTS", "AchievementList"},
        {"HIGHSCORE", "CreateProfile"},  // a new player's name entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_requests.names.clear();
        ClickMenu(c.button);
        EXPECT_EQ(m_requests.names, (std::vector<std::string>{c.popup}));
        popups.Tick(0.05f);
        EXPECT_TRUE(popups.IsPopupOpen(c.popup));
        EXPECT_EQ(m_app->quitRequests, std::string(c.button) == "QUIT_GAME" ? 1 : 0);
        EXPECT_FALSE(m_app->IsQuitting()) << "a question, not the end";
        CloseAll();
        EXPECT_FALSE(popups.IsPopupOpen(c.popup));
        m_app->quitRequests = 0;
    }

    // The list shows the application's achievements.
    gameflow::Achievements* achievements = m_app->GetAchievements();
    ASSERT_NE(achievements, nullptr);
    ASSERT_NE(achievements->GetListPopup(), nullptr);
    EXPECT_EQ(achievements->GetListPopup()->GetName(), "AchievementList");
    ASSERT_FALSE(achievements->GetListRows().empty());
    EXPECT_EQ(achievements->GetListRows()[0].Get(gameflow::Achievements::kRowHeader)->GetText(), "COINS_H");

    // With a player the players' button opens their list instead.
    ASSERT_TRUE(m_app->GetSaveStore()->AddProfile("Ann", "english", ""));
    m_requests.names.clear();
    ClickMenu("CHANGE_USER");
    EXPECT_EQ(m_requests.names, (std::vector<std::string>{gameflow::GameSettings::kProfilePopup}));
}

TEST_F(MainMenuTest, TheGamesOwnAnswerToTheQuitRequestKeepsTheQuestionAway) {
    MenuApp& app = StartMenu();
    app.handlesQuit = true;
    ClickMenu("QUIT_GAME");
    UIPopupManager::Instance().Tick(0.05f);
    EXPECT_EQ(app.quitRequests, 1);
    EXPECT_TRUE(m_requests.names.empty());
    EXPECT_FALSE(UIPopupManager::Instance().IsPopupOpen(UIPopupManager::kYesNoPopup));

    // Not handled: the question, and its yes ends the game.
    app.handlesQuit = false;
    ClickMenu("QUIT_GAME");
    UIPopupManager::Instance().Tick(0.05f);
    EXPECT_EQ(app.quitRequests, 2);
    ASSERT_NE(UIPopupManager::Instance().GetYesWidget(), nullptr);
    Click(UIPopupManager::Instance().GetYesWidget());
    EXPECT_TRUE(app.IsQuitting());
}

TEST_F(MainMenuTest, AGamesOwnMenuKeepsItsStateAndTheButtonsItLeavesOutAreNoFault) {
    // The game registered its menu before the default set-up: only settings and quit.
    WriteData("ui/own_menu.ui", MenuPanelFile("OwnMenu", {"SETTINGS", "QUIT_GAME"}));
    gameflow::UIState* own = nullptr;
    {
        m_app = std::make_unique<MenuApp>(std::make_unique<apptest::TestHandler>(), util::Logger::Instance().GetPath());
        ASSERT_TRUE(Start(*m_app));
        own = static_cast<gameflow::UIState*>(GameFlowManager::Instance().AddTransitionState(
            "MainMenu", std::make_unique<gameflow::UIState>(m_app->GetCamera(), "ui/own_menu.ui")));
        ASSERT_NE(own, nullptr);
        testsupport::LogCapture log;
        m_app->SetupMainMenu();
        // Other start-up work may complain once per process (a missing font list): only
        // what concerns the menu's buttons counts here.
        for (const auto& entry : log.Entries()) {
            for (const std::string& button : MenuButtons()) {
                const bool names = entry.text.find(button) != std::string::npos;
                EXPECT_FALSE(names && entry.level <= util::MSG_ERROR) << entry.text;
            }
        }
        m_app->CheckAppWarnings();
        m_app->GetWindowHandler()->OnGainFocus();
    }
    EXPECT_EQ(Menu(), own);
    EXPECT_EQ(own->GetPanelFiles(), (std::vector<std::string>{"ui/own_menu.ui"}));
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanelByFile("ui/main_menu.ui"), nullptr) << "the default is not loaded";

    GameFlowManager::Instance().JumpToState("MainMenu");
    m_requests.names.clear();
    ClickMenu("SETTINGS");
    ClickMenu("QUIT_GAME");
    EXPECT_EQ(m_requests.names, (std::vector<std::string>{gameflow::GameSettings::kSettingsPopup, UIPopupManager::kYesNoPopup}));
}

TEST_F(MainMenuTest, TheCreditsReturnToTheMenuWithTheSettingsOpen) {
    StartMenu();
    // The screen transitions draw every frame: in the small window rather than the desktop.
    if (m_app->IsFullscreen()) m_app->GetSettings()->ToggleFullScreenQuietly();
    ASSERT_FALSE(m_app->IsFullscreen());
    UIPopupManager& popups = UIPopupManager::Instance();
    GameFlowManager& flow = GameFlowManager::Instance();

    // Into the credits from the settings panel, which closes on the way.
    ClickMenu("SETTINGS");
    popups.Tick(0.05f);
    ASSERT_TRUE(popups.IsPopupOpen(gameflow::GameSettings::kSettingsPopup));
    Click(m_app->GetSettings()->GetSettingsPanel()->FindChild("Credits"));
    ASSERT_TRUE(RunUntilCurrent("credits"));
    EXPECT_FALSE(popups.IsPopupOpen(gameflow::GameSettings::kSettingsPopup));

    auto* credits = dynamic_cast<gameflow::CreditState*>(flow.GetCurrent());
    ASSERT_NE(credits, nullptr);
    // An option changed meanwhile shows in the panel opened on the way back.
    const bool hints = m_app->GetSaveStore()->GetHints();
    m_app->GetSaveStore()->SetHints(!hints);
    m_requests.names.clear();
    Click(credits->GetWidget(credits->GetReturnWidgetName()));
    EXPECT_EQ(m_requests.names, (std::vector<std::string>{gameflow::GameSettings::kSettingsPopup}));
    ASSERT_TRUE(RunUntilCurrent("MainMenu"));
    EXPECT_EQ(flow.GetCurrent(), Menu());
    EXPECT_TRUE(popups.IsPopupOpen(gameflow::GameSettings::kSettingsPopup));
    auto* box = static_cast<ui::UICheckBox*>(m_app->GetSettings()->GetSettingsPanel()->FindChild("HintsOn"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsChecked(), !hints);
}

}  // namespace

namespace {

// The more-games layer's calls as the game flow makes them.
std::vector<std::string>& MoreGamesCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// The menu's "MORE_GAMES" button reaches the more-games layer, above the game flow, through
// the hooks it installed: the set-up makes the panel's popups and the button opens the entry
// of the game's key.
TEST_F(MainMenuTest, TheMoreGamesButtonOpensTheEntryOfTheGamesKey) {
    using gameflow::AppServices;
    AppServices::MoreGamesHooks hooks;
    hooks.loadPanels = [] { MoreGamesCalls().push_back("load panels"); };
    hooks.open = [](const std::string& key) { MoreGamesCalls().push_back("open " + key); };
    AppServices::SetMoreGamesHooks(hooks);
    MoreGamesCalls().clear();
    WriteData("ui/main_menu.ui", MenuPanelFile("MainMenu", {"SETTINGS", "MORE_GAMES"}));
    StartMenu();
    EXPECT_EQ(MoreGamesCalls(), (std::vector<std::string>{"load panels"}));
    ClickMenu("MORE_GAMES");
    AppServices::SetMoreGamesHooks({});
    EXPECT_EQ(MoreGamesCalls(), (std::vector<std::string>{"load panels", "open more_games"}));
    EXPECT_TRUE(m_requests.names.empty()) << "no popup of the game flow's own";
}

}  // namespace
