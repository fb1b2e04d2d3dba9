// The slide-out menus on the HUD level of the popup tests (process popup and UI managers,
// recording renderer): the page area's slide and cross-fade, clicks during an animation, the
// pages' Init at each opening, the retry delay, the way to the map, the hidden "LikeUs", and
// the fade shaders the menu lends its holders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/wvh/recording_shader.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

namespace foldout_menu_test {

// The state a menu leaves.
class BlankState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// A "variable_alpha" instance that counts the live clones and keeps its own last alpha.
class FadeShader : public testsupport::RecordingShader {
public:
    static int live;

    explicit FadeShader(bool clone) : m_clone(clone) {
        if (m_clone) ++live;
    }
    ~FadeShader() override {
        if (m_clone) --live;
    }
    bool SetParameter(const std::string& name, float value) override {
        if (name == "alpha_mul") alpha = value;
        return RecordingShader::SetParameter(name, value);
    }
    using RecordingShader::SetParameter;
    std::unique_ptr<graphics::Shader> Clone() const override { return std::make_unique<FadeShader>(true); }

    float alpha = -1.0f;

private:
    bool m_clone;
};
int FadeShader::live = 0;

// The settings page, counting its openings.
class CountingSettings : public wvh::WVHSubpanelSettings {
public:
    CountingSettings(ui::UIWidget* holder, int* inits) : WVHSubpanelSettings(holder), m_inits(inits) {}
    void Init() override { ++*m_inits; }

private:
    int* m_inits;
};

class FoldoutConfig : public hudtest::HudConfig {
public:
    using HudConfig::HudConfig;
    wvh::Made<wvh::WVHSubpanelSettings> CreateSubpanelSettings(ui::UIWidget* holder) override {
        return std::make_unique<CountingSettings>(holder, &settingsInits);
    }
    int settingsInits = 0;
};

// The level's operations the menu asks for, counted.
class FoldoutLevel : public hudtest::HudLevel {
public:
    void RequestRestart() override {
        ++restarts;
        HudLevel::RequestRestart();
    }
    void SaveFlags() override { ++flagSaves; }
    int restarts = 0;
    int flagSaves = 0;
};

// The holders are 0.5 wide left of the button column, which starts at x 0.5.
const std::string kGamePanel =
    "{ Name = \"settings_holder\", Pos = { 0, 0 }, Size = { 0.5, 1 } },\n"
    "{ Name = \"customers_holder\", Pos = { 0, 0 }, Size = { 0.5, 1 } },\n"
    "{ Name = \"buttons_holder\", Pos = { 0.5, 0 }, Size = { 0.2, 1 }, Children = {\n"
    "  { Name = \"closebtn\", Pos = { 0, 0 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"ExitBtn\", Pos = { 0, 0.1 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"HowToPlay\", Pos = { 0, 0.2 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"Retry\", Pos = { 0, 0.3 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"Customers\", Pos = { 0, 0.4 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"Settings\", Pos = { 0, 0.5 }, Size = { 0.1, 0.05 } },\n"
    "  { Name = \"LikeUs\", Pos = { 0, 0.6 }, Size = { 0.1, 0.05 } } } }";

class FoldoutMenuTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override {
        HudLevelTest::SetUp();
        wvh::WVHConfig::SetInstance(&m_foldoutConfig);
        auto level = std::make_unique<FoldoutLevel>();
        level->UseStage(&m_Stage);
        level->UseStageName("s1");
        m_counted = level.get();
        m_Level = std::move(level);
        auto package = std::make_unique<FadeShader>(false);
        Gfx().AddShaderPackage("variable_alpha", std::move(package));
        FadeShader::live = 0;
        WriteFile("ui/yesno.ui",
                  "Panel = { Name = \"Yesno\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                  "  { Name = \"YesNoText\", Pos = { 0.3, 0.4 }, Size = { 0.4, 0.1 } },\n"
                  "  { Name = \"YesWidget\", Pos = { 0.3, 0.6 }, Size = { 0.1, 0.05 } },\n"
                  "  { Name = \"NoWidget\", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.05 } },\n"
                  "} }\n");
        WritePanel("slideoutmenu_game", "slideoutmenu_game", kGamePanel);
        StartLevel();
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
    }
    // The game flow goes to a state of its own, so that a transition leaves it; popups opened
    // before stay open.
    static void EnterState() {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        if (!flow.FindState("here")) flow.AddTransitionState("here", std::make_unique<BlankState>());
        flow.JumpToState("here");
    }
    void TearDown() override {
        m_Menu.reset();
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(nullptr);
        HudLevelTest::TearDown();
    }

    // A shown menu after its first frame: placed, only the buttons in view.
    wvh::WVHFoldoutMenuGame& ShowMenu() {
        if (!m_Menu) m_Menu = std::make_unique<wvh::WVHFoldoutMenuGame>(m_Level.get());
        m_Menu->Show();
        Frame(0.01f);
        return *m_Menu;
    }
    void Frame(float dt) {
        Popups().Tick(dt);
        m_Menu->Tick(dt);
    }
    ui::UIWidget* Widget(const std::string& name) const { return m_Menu->GetPopup()->GetWidget(name); }
    bool Click(const std::string& name) { return Widget(name)->FireEvent(ui::kEventLmbRelease); }
    float RootX() const { return m_Menu->GetPopup()->GetPanel()->GetPos().x; }
    static float Alpha(ui::UIWidget* holder) {
        auto* shader = dynamic_cast<FadeShader*>(holder->GetShader());
        return shader ? shader->alpha : -1.0f;
    }

    FoldoutConfig m_foldoutConfig{&m_Script};
    FoldoutLevel* m_counted = nullptr;
    std::vector<flowtest::StartedTransition> m_started;
    std::unique_ptr<wvh::WVHFoldoutMenuGame> m_Menu;
};

// The paused text's font: keeps the centred draws.
class PausedFont : public fonts::Font {
public:
    struct Draw {
        std::u16string text;
        math::Vec2 position;
        uint32_t colour;
    };
    explicit PausedFont(const std::string& name) : fonts::Font(name) {}
    void DrawW(const std::u16string&, const math::Vec2&, const math::Vec2&, int32_t, uint32_t) override {}
    void DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2&, int32_t,
                       uint32_t colour) override {
        draws.push_back({text, position, colour});
    }
    void BindTexture(bool) override {}
    std::vector<Draw> draws;
};
std::unique_ptr<fonts::Font> MakePausedFont(const std::string& name) { return std::make_unique<PausedFont>(name); }

// "Paused" is drawn white in the middle of the screen with the menu's own panel, which the
// popup manager keeps above its dim panel, not behind the menu with the level, where the dim
// would cover it; it goes with the menu.
TEST_F(FoldoutMenuTest, ThePausedTextIsDrawnWhiteWithTheMenusPanel) {
    fonts::FontManager::SetBitmapFontCreator(&MakePausedFont);
    auto* font = static_cast<PausedFont*>(
        fonts::FontManager::Instance().AddBitmapFont(wvh::WVHFoldoutMenuGame::kPausedFont, ""));
    ASSERT_NE(font, nullptr);
    wvh::WVHFoldoutMenuGame& menu = ShowMenu();
    menu.RenderBackground({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(font->draws.empty()) << "nothing behind the menu";
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        font->draws.clear();
        menu.GetPopup()->GetPanel()->RenderAt({0.0f, 0.0f}, 1.0f, false);
        ASSERT_EQ(font->draws.size(), 1u);
        EXPECT_EQ(font->draws[0].text, u"txt_paused");
        EXPECT_FLOAT_EQ(font->draws[0].position.x, 0.5f);
        EXPECT_FLOAT_EQ(font->draws[0].position.y, 0.5f);
        EXPECT_EQ(font->draws[0].colour, 0xFFFFFFFFu);
        menu.Hide();
        Frame(0.01f);
        ShowMenu();
    }
    fonts::FontManager::Instance().RemoveFont(wvh::WVHFoldoutMenuGame::kPausedFont);
    fonts::FontManager::SetBitmapFontCreator(nullptr);
}

TEST_F(FoldoutMenuTest, EveryOpeningShowsOnlyTheButtonColumnAndNeverLikeUs) {
    ShowMenu();
    EXPECT_TRUE(m_Level->IsPaused());
    EXPECT_FLOAT_EQ(RootX(), -0.5f);
    EXPECT_FALSE(Widget("settings_holder")->IsVisible());
    EXPECT_FALSE(Widget("customers_holder")->IsVisible());
    EXPECT_FALSE(Widget("LikeUs")->IsVisible());

    ASSERT_TRUE(Click("Settings"));
    Frame(0.5f);
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    ASSERT_TRUE(Click("closebtn"));
    EXPECT_FALSE(m_Level->IsPaused());
    Frame(0.1f);  // the closed menu forgets where it stood

    ShowMenu();
    EXPECT_FLOAT_EQ(RootX(), -0.5f);
    EXPECT_FALSE(Widget("settings_holder")->IsVisible());
    EXPECT_FALSE(Widget("LikeUs")->IsVisible());
    EXPECT_FALSE(m_Menu->GetSlide().IsOpen());
}

TEST_F(FoldoutMenuTest, APageSlidesInOnceAndClicksDuringTheSlideAreIgnored) {
    ShowMenu();
    ui::UIWidget* settings = Widget("settings_holder");
    ui::UIWidget* customers = Widget("customers_holder");
    ASSERT_TRUE(Click("Settings"));
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_EQ(m_foldoutConfig.settingsInits, 1);
    EXPECT_FLOAT_EQ(Alpha(settings), 0.0f);

    Frame(0.15f);
    EXPECT_NEAR(RootX(), -0.25f, 1e-5f);
    EXPECT_NEAR(Alpha(settings), 0.5f, 1e-5f);
    ASSERT_TRUE(Click("Settings"));
    ASSERT_TRUE(Click("Customers"));
    EXPECT_FALSE(customers->IsVisible());
    EXPECT_EQ(m_foldoutConfig.settingsInits, 1);

    Frame(0.2f);
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    EXPECT_EQ(settings->GetShader(), nullptr);
    EXPECT_TRUE(m_Menu->GetSlide().IsOpen());
    ASSERT_TRUE(Click("Settings"));  // the open page again: nothing
    EXPECT_FALSE(m_Menu->GetSlide().IsAnimating());
    EXPECT_EQ(m_foldoutConfig.settingsInits, 1);
}

TEST_F(FoldoutMenuTest, SwitchingPagesOnlyCrossFadesAndEachOpeningInitsThePage) {
    ShowMenu();
    ui::UIWidget* settings = Widget("settings_holder");
    ui::UIWidget* customers = Widget("customers_holder");
    ASSERT_TRUE(Click("Settings"));
    Frame(0.5f);

    ASSERT_TRUE(Click("Customers"));
    EXPECT_TRUE(customers->IsVisible());
    Frame(0.075f);
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    EXPECT_NEAR(Alpha(settings), 0.75f, 1e-5f);
    EXPECT_NEAR(Alpha(customers), 0.25f, 1e-5f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    EXPECT_FALSE(settings->IsVisible());
    EXPECT_TRUE(customers->IsVisible());
    EXPECT_EQ(customers->GetShader(), nullptr);

    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(m_foldoutConfig.settingsInits, 2);
    Frame(0.5f);
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_FALSE(customers->IsVisible());
}

TEST_F(FoldoutMenuTest, TheMenuDeletesTheFadeShadersItLent) {
    ShowMenu();
    ui::UIWidget* settings = Widget("settings_holder");
    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(FadeShader::live, 1);
    Frame(0.5f);
    EXPECT_EQ(FadeShader::live, 0);  // the page that came in draws plainly again
    ASSERT_TRUE(Click("Customers"));
    EXPECT_EQ(FadeShader::live, 2);
    Frame(0.5f);
    // The page that went out keeps a fresh instance, replacing the one of its fade.
    EXPECT_EQ(FadeShader::live, 1);
    EXPECT_NE(settings->GetShader(), nullptr);

    m_Menu.reset();
    EXPECT_EQ(FadeShader::live, 0);
    EXPECT_EQ(settings->GetShader(), nullptr);  // the panel lives on in the popup manager
}

TEST_F(FoldoutMenuTest, AConfirmedRetryHidesTheMenuHalfASecondLaterAndRestarts) {
    ShowMenu();
    ASSERT_TRUE(Click("Retry"));
    ASSERT_NE(Popups().GetNoWidget(), nullptr);
    ASSERT_TRUE(Popups().GetNoWidget()->FireEvent(ui::kEventLmbRelease));
    Frame(1.0f);
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_TRUE(m_Level->IsPaused());
    EXPECT_EQ(m_counted->restarts, 0);

    ASSERT_TRUE(Click("Retry"));
    ASSERT_TRUE(Popups().GetYesWidget()->FireEvent(ui::kEventLmbRelease));
    Frame(0.3f);
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_EQ(m_counted->restarts, 0);
    Frame(0.25f);
    EXPECT_FALSE(m_Menu->IsOpen());
    EXPECT_FALSE(m_Level->IsPaused());
    EXPECT_EQ(m_counted->restarts, 1);
}

TEST_F(FoldoutMenuTest, AConfirmedExitSavesTheFlagsAndFadesToTheMap) {
    ShowMenu();
    ASSERT_TRUE(Click("ExitBtn"));
    EnterState();
    EXPECT_TRUE(m_started.empty());
    ASSERT_TRUE(Popups().GetYesWidget()->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(m_counted->flagSaves, 1);
    EXPECT_EQ(m_started, (std::vector<flowtest::StartedTransition>{{"fade", "map", ""}}));
}

// The main menu's layout without the button column: the pages cannot slide, so they stay shut.
TEST_F(FoldoutMenuTest, TheMainMenuWithoutItsButtonColumnKeepsItsPagesShut) {
    WritePanel("slideoutmenu_main", "slideoutmenu_main",
               "{ Name = \"settings_holder\", Pos = { 0, 0 }, Size = { 0.5, 1 } },\n"
               "{ Name = \"Settings\", Pos = { 0.6, 0.5 }, Size = { 0.1, 0.05 } },\n"
               "{ Name = \"Credits\", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.05 } }");
    wvh::WVHFoldoutMenuMain menu;
    menu.Show();
    ASSERT_NE(menu.GetPopup(), nullptr);
    menu.Tick(0.01f);
    ui::UIWidget* settings = menu.GetPopup()->GetWidget("settings_holder");
    ASSERT_TRUE(menu.GetPopup()->GetWidget("Settings")->FireEvent(ui::kEventLmbRelease));
    menu.Tick(0.5f);
    EXPECT_FALSE(settings->IsVisible());
    EXPECT_EQ(menu.GetPopup()->GetPanel()->GetPos().x, 0.0f);

    EnterState();
    ASSERT_TRUE(menu.GetPopup()->GetWidget("Credits")->FireEvent(ui::kEventLmbRelease));
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(m_started, (std::vector<flowtest::StartedTransition>{{"fade", "credits", ""}}));
}

}  // namespace foldout_menu_test
