// The game's slide-out menus on the demo's own panel files and the process's UI and popup
// managers: the game's factory makes them, the pages and buttons the panels hold, the texts in
// both languages, and the game's handlers ending in the framework's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/ui/wv1_foldout_menus.h"
#include "demos/wv1/ui/wv1_subpanel_settings.h"
#include "demos/wv1/wv1_config.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/level/wvh_level.h"

namespace foldout_menus_test {

// The state a menu leaves.
class BlankState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// A level without content that counts what the pause menu asks of it.
class CountingLevel : public wvh::WVHLevel {
public:
    // Neither override calls its base, so a click that reaches the level changes nothing but these
    // counts.
    void OnHowToPlay() override { ++helps; }
    void SaveFlags() override { ++flagSaves; }
    int helps = 0;
    int flagSaves = 0;
};

// The menus are held in members so that TearDown can destroy them at a chosen moment. They are
// made inside each test, because they need the config, the managers and the data folder that SetUp
// prepares.
class GameFoldoutsTest : public spritetest::SpriteTest {
protected:
    // The popup manager, the UI manager and the flow manager are process-wide, so whatever an
    // earlier test left in them is dropped before a menu is made. The folder changes first because
    // the panels come from the demo's own data.
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        Popups().Clear();
        UI().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(&UI());
        wvh::WVHConfig::SetInstance(&m_config);
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        // The runner records into m_started, which the tests compare with the transitions they
        // expect. TearDown takes the runner out again while that vector still exists.
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
    }
    // The game flow goes to a state of its own, so that a transition leaves it; popups opened
    // before stay open.
    static void EnterState() {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        // The guard lets a test call this more than once: the state is added the first time and
        // reused afterwards.
        if (!flow.FindState("here")) flow.AddTransitionState("here", std::make_unique<BlankState>());
        flow.JumpToState("here");
    }
    // The menus go first, while the managers, the flow and the config they were made with are
    // still in place. The config pointer is then cleared because m_config dies with the fixture.
    void TearDown() override {
        m_game.reset();
        m_main.reset();
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(nullptr);
        wvh::WVHConfig::SetInstance(nullptr);
        Popups().Clear();
        UI().RemoveAllPanels();
        SpriteTest::TearDown();
    }

    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }
    // Null both when the menu has no popup and when the popup has no widget of that name, so
    // callers can assert on the result.
    static ui::UIWidget* Widget(const wvh::WVHPopup& menu, const std::string& name) {
        return menu.GetPopup() ? menu.GetPopup()->GetWidget(name) : nullptr;
    }
    // Sends the left-button release straight to the widget, without a mouse position, so a button
    // is found by its name and not by where it has slid to. False when the widget is missing or
    // the event is not taken.
    static bool Click(const wvh::WVHPopup& menu, const std::string& name) {
        ui::UIWidget* widget = Widget(menu, name);
        return widget && widget->FireEvent(ui::kEventLmbRelease);
    }
    // Answers the open question with yes; false when there is no yes widget.
    bool Yes() { return Popups().GetYesWidget() && Popups().GetYesWidget()->FireEvent(ui::kEventLmbRelease); }
    // The popup manager runs first with zero time, so that pending openings and closings happen
    // without its clock moving. The whole dt then goes to the menu's own slides and fades.
    void Frame(wvh::WVHPopup& menu, float dt) {
        Popups().Tick(0.0f);
        menu.Tick(dt);
    }

    wv1::WV1Config m_config;
    // Declared before the menus that are given its address: members are destroyed in reverse
    // order, so the level outlives them.
    CountingLevel m_Level;
    std::vector<flowtest::StartedTransition> m_started;
    std::unique_ptr<wvh::WVHFoldoutMenuGame> m_game;
    std::unique_ptr<wvh::WVHFoldoutMenuMain> m_main;
};

TEST_F(GameFoldoutsTest, TheGamesFactoryMakesTheGamesMenus) {
    m_game = m_config.CreateFoldoutMenuGame(&m_Level);
    // The factory returns the framework's type. The cast is non-null only when the object behind
    // it really is the game's class.
    EXPECT_NE(dynamic_cast<wv1::WV1FoldoutMenuGame*>(m_game.get()), nullptr);
    std::unique_ptr<wvh::WVHFoldoutMenuGame> pause = m_config.CreatePauseMenu(&m_Level);
    EXPECT_NE(dynamic_cast<wv1::WV1FoldoutMenuGame*>(pause.get()), nullptr);
    m_main = m_config.CreateFoldoutMenuMain();
    EXPECT_NE(dynamic_cast<wv1::WV1FoldoutMenuMain*>(m_main.get()), nullptr);
}

TEST_F(GameFoldoutsTest, ThePanelsHoldTheirPagesAndButtonsWithTextsInBothLanguages) {
    m_game = m_config.CreateFoldoutMenuGame(&m_Level);
    m_main = m_config.CreateFoldoutMenuMain();
    const struct {
        wvh::WVHPopup* menu;
        std::vector<std::string> holders;
        std::vector<std::string> buttons;
    } menus[] = {
        {m_game.get(),
         {"settings_holder", "customers_holder"},
         {"closebtn", "ExitBtn", "HowToPlay", "Retry", "Customers", "Settings", "LikeUs"}},
        {m_main.get(),
         {"settings_holder", "whoswho_holder", "ourstories_holder"},
         {"closebtn", "ExitBtn", "Whoswho", "Credits", "OurStories", "Settings"}},
    };
    // These keys are not read from a button, so they are listed by hand; the loop below adds the
    // texts of the buttons.
    std::vector<std::string> keys = {"txt_paused", "TXT_SURE_GO_MAP", "TXT_SURE_RESTART", "TXT_SURE_QUIT"};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu->GetLayoutName());
        m.menu->Show();
        ASSERT_NE(m.menu->GetPopup(), nullptr);
        // One short frame is enough for the opened menu to take its resting place before positions
        // are read.
        Frame(*m.menu, 0.01f);
        ui::UIWidget* column = Widget(*m.menu, "buttons_holder");
        ASSERT_NE(column, nullptr);
        // Only the button column shows: it sits at the panel's left edge.
        EXPECT_NEAR(column->GetPos().x, 0.0f, 1e-5f);
        // A page is hidden until its button is clicked, yet its subpanel object must already hang
        // on the holder as user data.
        for (const std::string& name : m.holders) {
            ui::UIWidget* holder = Widget(*m.menu, name);
            ASSERT_NE(holder, nullptr) << name;
            EXPECT_FALSE(holder->IsVisible()) << name;
            EXPECT_NE(holder->GetUserData(), nullptr) << name;
        }
        // The loop above has stopped the test if settings_holder is missing, so it can be
        // dereferenced here. Missing user data gives a null cast, which fails the check below.
        auto* settings = static_cast<wvh::WVHSubpanel*>(Widget(*m.menu, "settings_holder")->GetUserData());
        EXPECT_NE(dynamic_cast<wv1::WV1SubpanelSettings*>(settings), nullptr);
        EXPECT_NE(Widget(*m.menu, "s_music_volume_slider"), nullptr);
        for (const std::string& name : m.buttons) {
            ui::UIWidget* button = Widget(*m.menu, name);
            ASSERT_NE(button, nullptr) << name;
            // A button without text of its own adds no key to look up.
            if (!button->GetText().empty()) keys.push_back(button->GetText());
        }
        // The main menu's list has no such button, so the lookup may give null there; where the
        // button exists it must stay hidden.
        if (ui::UIWidget* likeUs = Widget(*m.menu, "LikeUs")) {
            EXPECT_FALSE(likeUs->IsVisible());
        }
        m.menu->Hide();
    }
    demotest::ExpectKeysInBothLanguages(keys);
}

TEST_F(GameFoldoutsTest, TheGamesHandlersEndInTheFrameworks) {
    // One menu object is shown twice here. The first click must close it and release the level's
    // pause, or the second Show would not start from a closed menu.
    m_game = m_config.CreateFoldoutMenuGame(&m_Level);
    m_game->Show();
    ASSERT_TRUE(m_Level.IsPaused());
    ASSERT_TRUE(Click(*m_game, "HowToPlay"));
    EXPECT_FALSE(m_game->IsOpen());
    EXPECT_FALSE(m_Level.IsPaused());
    EXPECT_EQ(m_Level.helps, 1);

    m_game->Show();
    // The exit button only asks. Saving the flags and leaving for the map are checked after the
    // yes.
    ASSERT_TRUE(Click(*m_game, "ExitBtn"));
    EnterState();
    ASSERT_TRUE(Yes());
    EXPECT_EQ(m_Level.flagSaves, 1);
    // The whole list is compared, so this also proves that the how-to-play click started no
    // transition.
    EXPECT_EQ(m_started, (std::vector<flowtest::StartedTransition>{{"fade", "map", ""}}));

    // The main menu's pages: who's who slides in, our stories then cross-fades in.
    m_main = m_config.CreateFoldoutMenuMain();
    m_main->Show();
    Frame(*m_main, 0.01f);
    ASSERT_TRUE(Click(*m_main, "Whoswho"));
    EXPECT_TRUE(Widget(*m_main, "whoswho_holder")->IsVisible());
    // Half a second must complete the slide: the panel has to stand at 0, not merely near it.
    Frame(*m_main, 0.5f);
    EXPECT_FLOAT_EQ(m_main->GetPopup()->GetPanel()->GetPos().x, 0.0f);
    ASSERT_TRUE(Click(*m_main, "OurStories"));
    // The same half second has to finish the cross-fade, with the old page hidden and the new one
    // visible.
    Frame(*m_main, 0.5f);
    EXPECT_FALSE(Widget(*m_main, "whoswho_holder")->IsVisible());
    EXPECT_TRUE(Widget(*m_main, "ourstories_holder")->IsVisible());
    // The question is left unanswered; TearDown clears it with the other popups.
    ASSERT_TRUE(Click(*m_main, "ExitBtn"));
    EXPECT_NE(Popups().GetYesWidget(), nullptr);
}

}  // namespace foldout_menus_test
