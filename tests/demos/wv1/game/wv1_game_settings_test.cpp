// The game's settings on the demo's own dialogs: the difficulty boxes and their tip, the
// choice stored at once (but not from the new-player dialog), the notice during a day, the
// new player's difficulty, the five-player limit, the sliders' knob, the rows' pictures,
// the menu-only credits button, closing and quitting.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/game/wv1_game_settings.h"
#include "demos/wv1/wv1_config.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/ui/popups/wvh_name_prompt.h"

namespace wv1_game_settings_test {

using wv1::WV1GameSettings;

constexpr const char* kBoxes[3] = {"DIFFEASY_ON", "DIFFNORMAL_ON", "DIFFHARD_ON"};

class BlankState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// Counts the requests to close the window.
class CountingWindow : public graphics::WindowHandler {
public:
    void DestroyWindow() override { ++destroyed; }
    int destroyed = 0;
};

// The demo's dialogs made by the game's settings through a popup manager of the test's, the
// game's factory installed; a player only where a test opens the store.
class GameSettingsTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        wvh::WVHConfig::SetInstance(&m_config);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        // The game's knob and row pictures, by their sprite names.
        for (const char* picture : {"slider_button", "textbox_bg_02", "textbox_bg_02_selected"})
            Gfx().AddPicture(std::string("ui_img/settings/") + picture + ".png", 32, 32);
        ui::SpriteSet::GetInstance().AddSet("ui_img/settings/sprites.lua", true);
        MakeManager();
        m_settings.SetPopupManager(&Popups());
        m_settings.LoadDialogs();
    }
    void TearDown() override {
        gameflow::GameFlowManager::Instance().Reset();
        CloseStore();
        wvh::WVHConfig::SetInstance(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        PopupTest::TearDown();
    }

    // A fresh store in the test's folder (what earlier cases saved is removed) with Ann,
    // current. Its prompts (a refused name) go to the test's popup manager.
    void OpenStore() {
        CloseStore();
        m_host = std::make_unique<savetest::TestHost>(Folder().Path());
        std::filesystem::remove(m_host->folder + m_host->fileName);
        std::filesystem::remove(m_host->folder + m_host->fileName + "_");
        m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
        m_store->SetNameRefusedListener(wvh::NameRefusedPrompt(&Popups()));
        save::GameRMS::SetInstance(m_store.get());
        m_store->Load();
        ASSERT_TRUE(m_store->AddProfile("Ann", "", ""));
        ASSERT_NE(Profile(), nullptr);
    }
    void CloseStore() {
        if (save::GameRMS::Instance() == m_store.get()) save::GameRMS::SetInstance(nullptr);
        m_store.reset();
        m_host.reset();
        wvh::WVHSaveData::Instance().Clear();
    }
    static wvh::WVHProfile* Profile() { return wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    // The game flow's current state becomes a blank one of that name.
    static void EnterState(const std::string& name) {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        if (!flow.FindState(name)) {
            ASSERT_NE(flow.AddTransitionState(name, std::make_unique<BlankState>()), nullptr);
        }
        flow.JumpToState(name);
    }
    void OpenSettings() {
        m_settings.OpenSettingsPanel();
        Frame();
        ASSERT_TRUE(Popups().IsPopupOpen(WV1GameSettings::kSettingsPopup));
    }
    ui::UIWidget* Widget(const std::string& popup, const std::string& name) {
        gameflow::UIPopup* found = Popups().GetPopup(popup, false, false);
        ui::UIWidget* widget = found ? found->GetWidget(name) : nullptr;
        EXPECT_NE(widget, nullptr) << popup << ": " << name;
        return widget;
    }
    ui::UICheckBox* Box(const std::string& popup, int32_t difficulty) {
        return dynamic_cast<ui::UICheckBox*>(Widget(popup, kBoxes[difficulty]));
    }
    // The ticked boxes of the dialog, as difficulties.
    std::vector<int32_t> Ticked(const std::string& popup) {
        std::vector<int32_t> ticked;
        for (int32_t value = 0; value < 3; ++value)
            if (Box(popup, value) && Box(popup, value)->IsChecked()) ticked.push_back(value);
        return ticked;
    }
    std::string Tip(const std::string& popup) {
        ui::UIWidget* tip = Widget(popup, WV1GameSettings::kTipWidget);
        return tip ? tip->GetText() : "<no tip>";
    }
    bool PromptOpen() const { return m_popups->IsPopupOpen(gameflow::UIPopupManager::kPromptPopup); }
    std::u16string PromptMessage() {
        ui::UIWidget* message = Widget(gameflow::UIPopupManager::kPromptPopup, "messagebox");
        return message ? message->GetTextBlock().GetSource() : u"<no prompt>";
    }
    // Opens the new-player dialog, types the name, ticks the boxes given and confirms.
    void ConfirmNewPlayer(const std::string& name, const std::vector<int32_t>& ticked) {
        ASSERT_NE(Popups().StartPopup(WV1GameSettings::kCreateProfilePopup), nullptr);
        Frame();
        Widget(WV1GameSettings::kCreateProfilePopup, "NAME")->SetText(name);
        for (int32_t value = 0; value < 3; ++value) {
            const bool tick = std::find(ticked.begin(), ticked.end(), value) != ticked.end();
            Box(WV1GameSettings::kCreateProfilePopup, value)->SetChecked(tick);
        }
        m_settings.ConfirmCreateProfile(Widget(WV1GameSettings::kCreateProfilePopup, "OKWidget"));
    }

    wv1::WV1Config m_config;
    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<wvh::WVHGameRMS> m_store;
    WV1GameSettings m_settings;
};

TEST_F(GameSettingsTest, WithoutAPlayerTheDifficultyBoxesHideAndTheTipIsNormals) {
    OpenSettings();
    for (const char* name : kBoxes) EXPECT_FALSE(Widget("Settings", name)->IsVisible()) << name;
    EXPECT_EQ(Tip("Settings"), "difficulty_tip_2");
    // Each volume slider has the game's knob.
    for (const char* name : {"Music_volume2", "Sound_volume2"}) {
        auto* slider = dynamic_cast<ui::UISliderBase*>(Widget("Settings", name));
        ASSERT_NE(slider, nullptr) << name;
        EXPECT_EQ(slider->GetSprite(ui::UISliderBase::kIconSprite).GetName(), WV1GameSettings::kSliderKnob) << name;
    }
}

TEST_F(GameSettingsTest, ThePlayersDifficultyIsTickedWithItsTip) {
    OpenStore();
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        Profile()->SetDifficulty(difficulty);
        m_settings.OpenSettingsPanel();
        Frame();
        for (const char* name : kBoxes) EXPECT_TRUE(Widget("Settings", name)->IsVisible()) << name;
        EXPECT_EQ(Ticked("Settings"), std::vector<int32_t>{difficulty});
        EXPECT_EQ(Tip("Settings"), "difficulty_tip_" + std::to_string(difficulty + 1));
    }
}

TEST_F(GameSettingsTest, AClickedBoxIsStoredAndSavedAtOnceAndOnlyADayInProgressIsTold) {
    OpenStore();
    Profile()->SetDifficulty(1);
    const std::string menu = m_config.GetMenuStateName();
    struct Case {
        const char* state;  // "" for none
        int32_t difficulty;
        bool prompt;
    };
    const Case cases[] = {
        {"", 2, false},
        {menu.c_str(), 0, false},
        {"game", 2, true},
        {"map", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (*c.state) EnterState(c.state);
        OpenSettings();
        testsupport::LogCapture log;
        ClickWidget(Box("Settings", c.difficulty));
        EXPECT_EQ(Profile()->GetDifficulty(), c.difficulty);
        EXPECT_EQ(log.Count("Progress saved (settings)"), 1);
        EXPECT_EQ(Ticked("Settings"), std::vector<int32_t>{c.difficulty}) << "the others are cleared";
        EXPECT_EQ(Tip("Settings"), "difficulty_tip_" + std::to_string(c.difficulty + 1));
        Frame();
        EXPECT_EQ(PromptOpen(), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(PromptMessage(), u"txt_difficulty_changed_ingame");
            ClickWidget(Widget(gameflow::UIPopupManager::kPromptPopup, "btn_ok"));
            Frame();
            EXPECT_FALSE(PromptOpen());
        }
        // Clicking the ticked box keeps it ticked.
        ClickWidget(Box("Settings", c.difficulty));
        EXPECT_EQ(Ticked("Settings"), std::vector<int32_t>{c.difficulty});
        Frame();
        m_settings.CloseSettings();
        Frame();
        EXPECT_FALSE(Popups().IsPopupOpen(WV1GameSettings::kSettingsPopup));
        if (PromptOpen()) Popups().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
        Frame();
    }
}

TEST_F(GameSettingsTest, TheNewPlayerDialogKeepsItsChoiceUntilTheNewPlayerIsMade) {
    OpenStore();
    Profile()->SetDifficulty(1);
    gameflow::UIPopup* dialog = Popups().StartPopup(WV1GameSettings::kCreateProfilePopup);
    ASSERT_NE(dialog, nullptr);
    Frame();
    m_settings.SelectHard(Box(WV1GameSettings::kCreateProfilePopup, 2));
    EXPECT_EQ(Ticked(WV1GameSettings::kCreateProfilePopup), std::vector<int32_t>{2});
    EXPECT_EQ(Tip(WV1GameSettings::kCreateProfilePopup), "difficulty_tip_3");
    EXPECT_EQ(Profile()->GetDifficulty(), 1) << "Ann's difficulty is not the new player's";
}

TEST_F(GameSettingsTest, ANewPlayerTakesTheTickedDifficultyAndIsEasyWithoutOne) {
    struct Case {
        std::vector<int32_t> ticked;
        int32_t difficulty;
    };
    const Case cases[] = {{{}, 0}, {{0}, 0}, {{1}, 1}, {{2}, 2}, {{1, 2}, 1}, {{0, 2}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ticked));
        OpenStore();
        Profile()->SetDifficulty(1);
        ConfirmNewPlayer("Bea", c.ticked);
        ASSERT_EQ(m_store->GetProfileCount(), 2);
        ASSERT_EQ(m_store->GetCurrentProfileIndex(), 1);
        EXPECT_EQ(Profile()->m_Name, "Bea");
        EXPECT_EQ(Profile()->GetDifficulty(), c.difficulty);
        EXPECT_EQ(wvh::WVHSaveData::Instance().GetProfile(0)->GetDifficulty(), 1);
        Frame();
    }

    // A refused name makes nobody: the current player keeps her difficulty.
    const int32_t difficulty = Profile()->GetDifficulty();
    ConfirmNewPlayer("Ann", {2});
    EXPECT_EQ(m_store->GetProfileCount(), 2);
    EXPECT_EQ(Profile()->GetDifficulty(), difficulty);
    Frame();
    EXPECT_TRUE(PromptOpen()) << "the player is told why";
}

// The new-player dialog refuses Ann's name in any case and with blanks around it, and the
// prompt says why in words of the game's string tables; another name makes a player.
TEST_F(GameSettingsTest, ANameInUseIsRefusedAndThePlayerIsToldWhy) {
    const struct {
        const char* name;
        const char16_t* message;  // null: the player is made
    } cases[] = {
        {" ann ", u"TXT_DUPLICATE_NAME"},
        {"ANN", u"TXT_DUPLICATE_NAME"},
        {"  ", u"TXT_ENTER_VALID_NAME"},
        {"Ann2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + "'");
        OpenStore();
        ConfirmNewPlayer(c.name, {});
        Frame();
        EXPECT_EQ(m_store->GetProfileCount(), c.message ? 1 : 2);
        EXPECT_EQ(PromptOpen(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(PromptMessage(), c.message);
            EXPECT_TRUE(Popups().IsPopupOpen(WV1GameSettings::kCreateProfilePopup)) << "the player may type again";
            Popups().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
        }
        Popups().ClosePopup(WV1GameSettings::kCreateProfilePopup);
        Frame();
    }
    demotest::ExpectKeysInBothLanguages({"TXT_DUPLICATE_NAME", "TXT_ENTER_VALID_NAME"});
}

TEST_F(GameSettingsTest, ThereIsNoSixthPlayer) {
    EXPECT_EQ(m_settings.GetMaxProfiles(), 5);
    OpenStore();
    for (const char* name : {"Bea", "Cid", "Dot", "Eve"}) ASSERT_TRUE(m_store->AddProfile(name, "", ""));
    ASSERT_EQ(m_store->GetProfileCount(), 5);

    m_settings.OpenCreateProfile();
    Frame();
    EXPECT_FALSE(Popups().IsPopupOpen(WV1GameSettings::kCreateProfilePopup));
    EXPECT_TRUE(PromptOpen()) << "the player is told of the limit";

    // Even a dialog left open makes no sixth.
    const int32_t difficulty = Profile()->GetDifficulty();
    ConfirmNewPlayer("Fay", {2});
    EXPECT_EQ(m_store->GetProfileCount(), 5);
    EXPECT_EQ(Profile()->m_Name, "Eve");
    EXPECT_EQ(Profile()->GetDifficulty(), difficulty);

    // With one gone, the dialog opens again.
    m_settings.DeleteCurrentProfile();
    Popups().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
    Popups().ClosePopup(WV1GameSettings::kCreateProfilePopup);
    Frame();
    m_settings.OpenCreateProfile();
    Frame();
    EXPECT_TRUE(Popups().IsPopupOpen(WV1GameSettings::kCreateProfilePopup));
}

TEST_F(GameSettingsTest, TheCurrentPlayersRowIsTheBrightOne) {
    OpenStore();
    for (const char* name : {"Bea", "Cid"}) ASSERT_TRUE(m_store->AddProfile(name, "", ""));
    m_store->SetProfile(1);
    // The dialogs were bound before the store existed: the rows take their clicks now.
    m_settings.SetupProfilePanel(Popups().GetPopup("Profile", false, false), true);
    m_settings.OpenProfilePanel();
    Frame();
    const auto image = [this](int32_t row) {
        return Widget("Profile", "ProfileEntry" + std::to_string(row))->GetSprite(0).GetName();
    };
    EXPECT_EQ(image(1), WV1GameSettings::kRowImage);
    EXPECT_EQ(image(2), WV1GameSettings::kSelectedRowImage);
    EXPECT_EQ(image(3), WV1GameSettings::kRowImage);
    // The dialog's box keeps its own picture.
    EXPECT_NE(Widget("Profile", "Profile_bg")->GetSprite(0).GetName(), WV1GameSettings::kRowImage);

    // Picking another player moves the bright picture.
    ClickWidget(Widget("Profile", "ProfileEntry3"));
    Frame();
    EXPECT_EQ(m_store->GetCurrentProfileIndex(), 2);
    EXPECT_EQ(image(2), WV1GameSettings::kRowImage);
    EXPECT_EQ(image(3), WV1GameSettings::kSelectedRowImage);
}

TEST_F(GameSettingsTest, TheCreditsAreOfferedOutsideTheMainMenuOnly) {
    const std::string menu = m_config.GetMenuStateName();
    struct Case {
        const char* state;  // "" for none
        bool outside;
    };
    for (const Case& c : {Case{"", true}, Case{menu.c_str(), false}, Case{"game", true}, Case{"map", true}}) {
        SCOPED_TRACE(c.state);
        if (*c.state) EnterState(c.state);
        EXPECT_EQ(m_settings.IsOutsideMenu(), c.outside);
        OpenSettings();
        EXPECT_EQ(Widget("Settings", "Credits")->IsVisible(), c.outside);
        m_settings.CloseSettings();
        Frame();
    }
    EXPECT_TRUE(m_settings.PrefillProfileName());
}

TEST_F(GameSettingsTest, QuittingAsksTheWindowToClose) {
    graphics::WindowHandler* previous = graphics::WindowHandler::Instance();
    CountingWindow window;
    graphics::WindowHandler::SetInstance(&window);
    m_settings.QuitGame();
    EXPECT_EQ(window.destroyed, 1);
    graphics::WindowHandler::SetInstance(previous);

    // Without a window there is nothing to close.
    graphics::WindowHandler::SetInstance(nullptr);
    m_settings.QuitGame();
    graphics::WindowHandler::SetInstance(previous);
}

}  // namespace wv1_game_settings_test
