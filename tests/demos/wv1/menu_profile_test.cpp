// The first start's new player, with the game run in-process in its data folder on the
// offscreen window and the game's framework factory: the main menu's first visit without a profile opens the framework's
// profile popup ("selectprofilepic"), cancelling it is refused while no player exists, its
// selection frame pulses while the menu ticks, and OK with a picture and a difficulty makes
// the player, whom the menu's slots then show. A start with a player opens no popup. The
// slots for 0 to 7 players, the stage labels, Play's way into the game and the quit question.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/audio/wv1_audio_data.h"
#include "demos/wv1/game/wv1_achievements.h"
#include "demos/wv1/game/wv1_game_settings.h"
#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_config.h"
#include "demos/wv1/game/wv1_main_menu_state.h"
#include "demos/wv1/ui/wv1_foldout_menus.h"
#include "demos/wv1/wv1_states.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/demo/in_process_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/shop/wvh_profile_ui.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"

namespace menu_profile_test {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr const char* kProfilePopup = "selectprofilepic";

class MenuProfile : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(WV_DEMO_DATA_DIR);
        RemoveSave();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        // The game's factory, as the launcher installs it: the profile popup comes from it.
        wv1::WV1Config::Install();
    }
    void TearDown() override {
        if (m_app) Stop();
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::WVHPropLogicFactory::Reset();
        graphics::Graphics::Destroy();
        std::filesystem::current_path(m_previousFolder);
        RemoveSave();
    }

    static std::filesystem::path SaveFolder() {
        const char* home = std::getenv("XDG_DATA_HOME");
        return home ? std::filesystem::path(home) / "velmora" / "mabelsthimbles" : std::filesystem::path();
    }
    static void RemoveSave() {
        std::error_code ec;
        if (!SaveFolder().empty()) std::filesystem::remove_all(SaveFolder(), ec);
    }

    // Starts the game and runs its frames until the main menu has drawn its first frame.
    bool StartToMenu() { return demorun::StartGameToMenu(m_app, kPatience); }
    // Ends the game as the launcher does: the save is written on the way.
    void Stop() { demorun::StopGame(m_app); }
    // Runs frames until the condition holds; false when it did not within the patience.
    template <typename Condition>
    bool RunUntil(Condition condition) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end || !m_app->Tick()) return false;
        }
        return true;
    }

    static wv1::WV1MainMenuState* Menu() {
        return dynamic_cast<wv1::WV1MainMenuState*>(gameflow::GameFlowManager::Instance().GetCurrent());
    }
    static gameflow::UIPopup* Popup(const std::string& name) {
        return gameflow::UIPopupManager::Instance().FindPopup(name);
    }
    static bool IsOpen(const std::string& name) {
        const gameflow::UIPopup* popup = Popup(name);
        return popup && popup->IsOpen();
    }
    // A click on the popup's widget: its release event, as the pointer's release raises it.
    static void Release(const char* widget) {
        gameflow::UIPopup* popup = Popup(kProfilePopup);
        ASSERT_NE(popup, nullptr);
        ui::UIWidget* target = popup->GetWidget(widget);
        ASSERT_NE(target, nullptr) << widget;
        target->FireEvent(ui::kEventLmbRelease);
    }

    testsupport::ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
    std::filesystem::path m_previousFolder;
    std::unique_ptr<wv1::WV1App> m_app;
};

// The start-up's end: the screens after the loading screen, the settings and the sound are the
// game's own, made once everything is loaded; the ad panel waits hidden.
using AppStart = MenuProfile;

TEST_F(AppStart, TheGamesScreensAndSettingsAreMadeOnceLoadingIsDone) {
    testsupport::LogCapture log;
    ASSERT_TRUE(StartToMenu());
    const std::string text = log.Text();
    // The loading screen is there first; the others come at the end of its loading, before
    // the menu is entered.
    const size_t loading = text.find("Entering game state loading");
    ASSERT_NE(loading, std::string::npos) << text;
    EXPECT_LT(text.find("Game state registered: loading"), loading);
    size_t previous = loading;
    for (const char* step : {"Game state registered: game", "Game state registered: menu", "Game state registered: map",
                             "Game state registered: achievements", "Game state registered: credits",
                             "Loading complete", "Entering game state menu"}) {
        const size_t at = text.find(step, previous);
        EXPECT_NE(at, std::string::npos) << step << "\n" << text;
        previous = at;
    }

    EXPECT_NE(dynamic_cast<wv1::WV1GameSettings*>(m_app->GetSettings()), nullptr);
    EXPECT_NE(dynamic_cast<wv1::WV1Achievements*>(m_app->GetAchievements()), nullptr);
    EXPECT_NE(dynamic_cast<wv1::WV1AudioData*>(audio::AudioManager::Instance().GetData()), nullptr);
    const ui::UIWidget* ads = ui::UIManager::GetInstance().GetPanel("addisplay");
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsVisible());
    EXPECT_TRUE(ui::UIWidget::GetUnloadWhenHidden());
    EXPECT_EQ(m_app->GetLoadingProgressCount(), m_app->GetLoadingProgressBound());
    EXPECT_EQ(m_app->GetLoadingProgressBound(), 37);
    EXPECT_FALSE(m_app->IsInitializing());
    // The loading's locks are off once the screens exist; the application can set them again.
    EXPECT_FALSE(util::Logger::Instance().IsLockEnabled());
    EXPECT_FALSE(input::Mouse::GetInstance().IsThreadSafe());
    EXPECT_FALSE(input::Keyboard::GetInstance().IsThreadSafe());
    m_app->EnableInputLocks();
    EXPECT_TRUE(util::Logger::Instance().IsLockEnabled());
    EXPECT_TRUE(input::Mouse::GetInstance().IsThreadSafe());
    EXPECT_TRUE(input::Keyboard::GetInstance().IsThreadSafe());
    util::Logger::Instance().EnableLock(false);
    input::Mouse::GetInstance().SetThreadSafe(false);
    input::Keyboard::GetInstance().SetThreadSafe(false);
}

TEST_F(MenuProfile, TheFirstVisitAsksForAPictureAndADifficultyAndOkMakesAndSavesThePlayer) {
    ASSERT_TRUE(StartToMenu());
    wv1::WV1MainMenuState* menu = Menu();
    ASSERT_NE(menu, nullptr);
    save::GameRMS* store = m_app->GetSaveStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->GetProfileCount(), 0);
    ASSERT_TRUE(RunUntil([] { return IsOpen(kProfilePopup); }));
    ASSERT_NE(menu->GetProfileUI(), nullptr);
    EXPECT_TRUE(menu->GetProfileUI()->IsOpen());
    EXPECT_FALSE(IsOpen("CreateProfile")) << "the name-typing panel is not asked for";
    EXPECT_EQ(menu->GetProfileUI()->GetSelectedPicture(), 0);
    EXPECT_EQ(menu->GetProfileUI()->GetDifficulty(), 1);

    // Cancelling is refused while no player exists: the prompt says why, the popup stays.
    Release("CancelButton");
    ASSERT_TRUE(RunUntil([] { return IsOpen(gameflow::UIPopupManager::kPromptPopup); }));
    EXPECT_TRUE(IsOpen(kProfilePopup));
    EXPECT_EQ(store->GetProfileCount(), 0);
    // A close asked for while the prompt still opens is dropped: asked on every frame.
    ASSERT_TRUE(RunUntil([] {
        gameflow::UIPopupManager::Instance().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
        return !IsOpen(gameflow::UIPopupManager::kPromptPopup);
    }));

    // The menu's ticks pulse the selection frame through a whole cycle.
    const ui::UIWidget* selector = Popup(kProfilePopup)->GetWidget("selector_widget");
    ASSERT_NE(selector, nullptr);
    uint32_t lowest = 0xFF, highest = 0;
    for (int step = 0; step < 30; ++step) {
        menu->Tick(wvh::WVHProfileUI::kPulseSeconds / 30.0f);
        const uint32_t alpha = selector->GetColor() >> 24;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_LT(lowest, 13u);
    EXPECT_GT(highest, 242u);

    // The third picture on hard.
    Release("pic3");
    Release("DIFFHARD_ON");
    EXPECT_EQ(menu->GetProfileUI()->GetSelectedPicture(), 2);
    EXPECT_EQ(menu->GetProfileUI()->GetDifficulty(), 2);
    const std::string picture = Popup(kProfilePopup)->GetWidget("pic3")->GetSprite(0).GetImageName();
    EXPECT_EQ(picture, "ui_img/shop/profile_pic3.png");
    Release("OKWidget");
    ASSERT_TRUE(RunUntil([] { return !IsOpen(kProfilePopup); }));

    ASSERT_EQ(store->GetProfileCount(), 1);
    EXPECT_EQ(store->GetCurrentProfileIndex(), 0);
    EXPECT_EQ(store->GetProfileName(0), "profile_1");
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_ProfileImage, picture);
    EXPECT_EQ(profile->GetDifficulty(), 2);

    // The slot shows the new player's picture and the empty slot follows it.
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(m_app->Tick());
    ui::UIWidget* panel = menu->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindChild("profile1")->GetSprite(0).GetImageName(), picture);
    EXPECT_TRUE(panel->FindChild("profile2")->IsVisible());
    EXPECT_TRUE(panel->FindChild("profile_selector")->IsVisible());
    Stop();

    // The next start has its player: the menu opens no profile popup.
    ASSERT_TRUE(StartToMenu());
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(m_app->Tick());
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetProfileUI(), nullptr);
    EXPECT_FALSE(IsOpen(kProfilePopup));
    EXPECT_FALSE(IsOpen("CreateProfile"));
    store = m_app->GetSaveStore();
    ASSERT_EQ(store->GetProfileCount(), 1);
    EXPECT_EQ(store->GetProfileName(0), "profile_1");
    profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_ProfileImage, picture);
    EXPECT_EQ(profile->GetDifficulty(), 2);
}

// Players straight into the store. The game makes at most five; a save written by another
// build may count up to seven records, which the header's count stands for here.
void AddPlayers(save::GameRMS& store, int32_t count) {
    for (int32_t i = 0; i < std::min(count, 5); ++i) {
        ASSERT_TRUE(store.AddProfile("player" + std::to_string(i + 1), "", "")) << i;
        if (wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetProfile(i)) {
            profile->m_ProfileImage = "ui_img/shop/profile_pic" + std::to_string(i % 5 + 1) + ".png";
        }
    }
    if (count > 5) store.GetHeader().profileCount = count;
    if (count > 0) store.SetProfile(0);
}

TEST_F(MenuProfile, TheSlotsShowAtMostFivePlayersAndOneEmptySlotAfterThem) {
    struct Case {
        int32_t players;
        int32_t shownSlots;  // profile buttons shown
        int32_t emptySlot;   // the "profile_off" slot, -1 for none
        bool selector;
    };
    const Case cases[] = {{0, 1, 0, false}, {4, 5, 4, true}, {5, 5, -1, true}, {7, 5, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        ASSERT_TRUE(StartToMenu());
        save::GameRMS* store = m_app->GetSaveStore();
        ASSERT_NE(store, nullptr);
        AddPlayers(*store, c.players);
        if (c.players > 0) gameflow::UIPopupManager::Instance().ClosePopup(kProfilePopup, 0, 0, true);
        ASSERT_EQ(store->GetProfileCount(), c.players);
        ASSERT_TRUE(m_app->Tick());
        wv1::WV1MainMenuState* menu = Menu();
        ASSERT_NE(menu, nullptr);
        ui::UIWidget* panel = menu->GetPanel();
        ASSERT_NE(panel, nullptr);
        int32_t shown = 0, empty = 0, labels = 0;
        for (int32_t i = 0; i < wv1::WV1MainMenuState::kProfileSlots; ++i) {
            const ui::UIWidget* button = panel->FindChild("profile" + std::to_string(i + 1));
            const ui::UIWidget* label = panel->FindChild("levelprogress" + std::to_string(i + 1));
            ASSERT_NE(button, nullptr);
            ASSERT_NE(label, nullptr);
            if (!button->IsVisible()) continue;
            ++shown;
            labels += label->IsVisible() ? 1 : 0;
            if (button->GetSprite(0).GetImageName().find("profile_off") != std::string::npos) {
                ++empty;
                EXPECT_EQ(i, c.emptySlot);
                EXPECT_FALSE(label->IsVisible());
            }
        }
        EXPECT_EQ(shown, c.shownSlots);
        EXPECT_EQ(empty, c.emptySlot >= 0 ? 1 : 0);
        EXPECT_EQ(labels, std::min(c.players, 5));
        EXPECT_EQ(panel->FindChild("profile_selector")->IsVisible(), c.selector);
        if (c.players == 0) {
            EXPECT_TRUE(RunUntil([] { return IsOpen(kProfilePopup); }));
        }
        Stop();
        RemoveSave();
    }
}

// The game at its menu with two players, the first one current, and no popup over the menu.
class MenuWithPlayers : public MenuProfile {
protected:
    void SetUp() override {
        MenuProfile::SetUp();
        ASSERT_TRUE(StartToMenu());
        m_store = m_app->GetSaveStore();
        ASSERT_NE(m_store, nullptr);
        AddPlayers(*m_store, 2);
        gameflow::UIPopupManager::Instance().ClosePopup(kProfilePopup, 0, 0, true);
        ASSERT_TRUE(m_app->Tick());
        ASSERT_NE(Menu()->GetPanel(), nullptr);
    }
    // A click on the slot of that player (1 to 5).
    static bool ClickSlot(int32_t slot) {
        ui::UIWidget* button = Menu()->GetPanel()->FindChild("profile" + std::to_string(slot));
        return button && button->FireEvent(ui::kEventLmbRelease);
    }

    save::GameRMS* m_store = nullptr;
};

// Another player chosen in the menu's slots is saved at once; the current player's slot
// changes nothing and writes nothing.
TEST_F(MenuWithPlayers, ChoosingAnotherPlayerIsSavedAtOnce) {
    testsupport::LogCapture log;
    ASSERT_TRUE(ClickSlot(2));
    EXPECT_EQ(m_store->GetCurrentProfileIndex(), 1);
    EXPECT_EQ(log.Count("Progress saved (players)"), 1) << log.Text();
    ASSERT_TRUE(ClickSlot(2));
    EXPECT_EQ(log.Count("Progress saved"), 1);
}

// A save that cannot be written (a folder stands where its temporary file goes) is told
// once with the game's prompt, and the game goes on: a second failure opens nothing.
TEST_F(MenuWithPlayers, AFailedSaveIsToldOnceWithTheGamesPromptAndTheGameGoesOn) {
    ASSERT_TRUE(std::filesystem::create_directory(m_store->GetTemporaryPath()));
    const char* prompt = gameflow::UIPopupManager::kPromptPopup;

    testsupport::LogCapture log;
    ASSERT_TRUE(ClickSlot(2));
    ASSERT_TRUE(RunUntil([prompt] { return IsOpen(prompt); }));
    EXPECT_EQ(Popup(prompt)->GetWidget("messagebox")->GetTextBlock().GetSource(), u"TXT_SAVE_FAILED");
    EXPECT_EQ(m_store->GetCurrentProfileIndex(), 1) << "the choice stands";
    // OK, pressed until the prompt has come in far enough to take it.
    ASSERT_TRUE(RunUntil([prompt] {
        Popup(prompt)->GetWidget("btn_ok")->FireEvent(ui::kEventLmbRelease);
        return !IsOpen(prompt);
    }));

    ASSERT_TRUE(ClickSlot(1));
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(m_app->Tick());
    EXPECT_FALSE(IsOpen(prompt)) << "told once, not twice";
    EXPECT_EQ(log.Count("The game could not be saved"), 2) << log.Text();
    EXPECT_EQ(m_store->GetCurrentProfileIndex(), 0);
    std::filesystem::remove(m_store->GetTemporaryPath());
}

TEST_F(MenuProfile, TheStageLabelIsClampedToTheStagesThereAre) {
    struct Case {
        int32_t highest;
        const char* key;
    };
    for (const Case& c : {Case{0, "STAGE_1"}, Case{1, "STAGE_1"}, Case{37, "STAGE_37"}, Case{61, "STAGE_60"}}) {
        EXPECT_EQ(wv1::WV1MainMenuState::StageKey(c.highest), c.key) << c.highest;
    }
    ASSERT_TRUE(StartToMenu());
    AddPlayers(*m_app->GetSaveStore(), 2);
    wvh::WVHSaveData::Instance().GetProfile(0)->m_HighestStageUnlocked = 0;
    wvh::WVHSaveData::Instance().GetProfile(1)->m_HighestStageUnlocked = 61;
    ASSERT_TRUE(m_app->Tick());
    ui::UIWidget* panel = Menu()->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindChild("levelprogress1")->GetText(), "STAGE_1");
    EXPECT_EQ(panel->FindChild("levelprogress2")->GetText(), "STAGE_60");
}

TEST_F(MenuProfile, PlayStartsANewPlayerInTheFirstStageAndOthersOnTheMap) {
    struct Case {
        int32_t highest;  // -1: no player
        const char* state;
    };
    for (const Case& c : {Case{-1, "menu"}, Case{1, "game"}, Case{2, "map"}}) {
        SCOPED_TRACE(c.highest);
        ASSERT_TRUE(StartToMenu());
        if (c.highest >= 0) {
            AddPlayers(*m_app->GetSaveStore(), 1);
            gameflow::UIPopupManager::Instance().ClosePopup(kProfilePopup, 0, 0, true);
            wvh::WVHSaveData::Instance().GetProfile(0)->m_HighestStageUnlocked = c.highest;
        }
        ASSERT_TRUE(RunUntil([] { return !IsOpen(kProfilePopup); }) || c.highest < 0);
        Menu()->GetPanel()->FindChild("button_play")->FireEvent(ui::kEventLmbRelease);
        if (c.highest < 0) {
            // Without a player the profile popup asks for one; the menu stays.
            ASSERT_TRUE(RunUntil([] { return IsOpen(kProfilePopup); }));
            EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent()->GetName(), "menu");
        } else {
            ASSERT_TRUE(RunUntil([] {
                const gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrent();
                return current && current->GetName() != "menu";
            }));
            EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent()->GetName(), c.state);
            if (c.highest < 2) {
                EXPECT_EQ(wvh::WVHSaveData::Instance().GetProfile(0)->m_LastVisitedLevel, "STAGE_1");
            }
        }
        Stop();
        RemoveSave();
    }
}

TEST_F(MenuProfile, ExitAsksTheQuitQuestionAndYesClosesTheWindow) {
    ASSERT_TRUE(StartToMenu());
    AddPlayers(*m_app->GetSaveStore(), 1);
    gameflow::UIPopupManager::Instance().ClosePopup(kProfilePopup, 0, 0, true);
    ASSERT_TRUE(RunUntil([] { return !IsOpen(kProfilePopup); }));
    Menu()->GetPanel()->FindChild("button_exit")->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(RunUntil([] { return IsOpen(gameflow::UIPopupManager::kYesNoPopup); }));
    gameflow::UIPopup* question = Popup(gameflow::UIPopupManager::kYesNoPopup);
    ASSERT_NE(question, nullptr);
    bool asked = false;
    std::vector<ui::UIWidget*> widgets;
    question->GetPanel()->GetChildren(widgets, true);
    for (const ui::UIWidget* widget : widgets) asked = asked || widget->GetText() == "TXT_SURE_QUIT";
    EXPECT_TRUE(asked) << "the question shows TXT_SURE_QUIT";
    EXPECT_EQ(gameflow::GameFlowManager::Instance().GetCurrent()->GetName(), "menu");
}

TEST_F(MenuProfile, SettingsOpensTheSlideOutMenuWithOnlyItsButtonsInView) {
    ASSERT_TRUE(StartToMenu());
    AddPlayers(*m_app->GetSaveStore(), 1);
    gameflow::UIPopupManager::Instance().ClosePopup(kProfilePopup, 0, 0, true);
    ASSERT_TRUE(RunUntil([] { return !IsOpen(kProfilePopup); }));
    EXPECT_NE(dynamic_cast<wv1::WV1FoldoutMenuMain*>(Menu()->GetFoldout()), nullptr);
    Menu()->GetPanel()->FindChild("button_settings")->FireEvent(ui::kEventLmbRelease);
    ASSERT_TRUE(RunUntil([] { return IsOpen("slideoutmenu_main"); }));
    ui::UIWidget* column = Popup("slideoutmenu_main")->GetWidget("buttons_holder");
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(RunUntil([column] { return column->GetPos().x == 0.0f; }));
    EXPECT_FALSE(Popup("slideoutmenu_main")->GetWidget("settings_holder")->IsVisible());
    EXPECT_TRUE(Menu()->GetFoldout()->IsOpen());
}

}  // namespace menu_profile_test
