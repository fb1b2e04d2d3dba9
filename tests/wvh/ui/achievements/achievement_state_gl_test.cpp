// The trophy room's state over the real game-flow and UI managers, a save store with one
// current profile, an achievements system of the test's own tables and real pictures on the
// offscreen device: which look of each achievement shows, the glow of the new ones (once),
// the emptied new-achievement list, the detail board for a clicked layer, the way back to the
// map and the map's trophy button leading in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/ui/achievements/wvh_achievement_display.h"
#include "wvh/ui/achievements/wvh_achievement_state.h"
#include "wvh/ui/map/wvh_map_ui.h"

namespace achievement_state_gl_test {

using flowtest::StartedTransition;
using Display = wvh::WVHAchievementDisplay;

// A screen to leave for.
class PlainState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// Gold is won in the tests that want it, Silver is not, Ghost has layers but no achievement.
// A layer of the 1366 x 768 design showing its whole picture.
std::string SceneLayer(const std::string& name, const std::string& image, int id, int x, int y, int w, int h) {
    // The layer's own width and height serve as the picture size too, so both texture fractions
    // come out as 1.
    const auto n = [](int value) { return std::to_string(value); };
    return "  { Name = '" + name + "', Image = '" + image + "', LayerID = " + n(id) + ", X = " + n(x) +
           ", Y = " + n(y) + ", Width = " + n(w) + ", Height = " + n(h) + ", ImageWidth = " + n(w) +
           ", ImageHeight = " + n(h) + " },\n";
}

std::string Scene() {
    std::string layers = SceneLayer("wall", "blue.png", 100, 0, 0, 1366, 768);
    const struct {
        const char* achievement;
        int x;
    } trophies[] = {{"gold", 200}, {"silver", 600}, {"ghost", 1000}};
    // Both looks of a trophy share one place and one id, so only their visibility decides which is
    // seen and clicked. Each trophy covers 200 x 200 from its x and y = 200, and id 10 puts it in
    // front of the wall's 100.
    for (const auto& trophy : trophies) {
        for (const char* look : {"_won", "_locked"})
            layers += SceneLayer(std::string(trophy.achievement) + look, "red.png", 10, trophy.x, 200, 200, 200);
    }
    return "Layers = {\n" + layers + "}\n";
}

// Each row ties an achievement to its two layers by name, so these names must match the ones
// Scene() builds. The wall has no row and is therefore never switched.
constexpr const char* kDisplayTable =
    "AchievementDisplay = {\n"
    "  { Name = 'Gold', SpriteLayerComplete = 'gold_won', SpriteLayerIncomplete = 'gold_locked' },\n"
    "  { Name = 'Silver', SpriteLayerComplete = 'silver_won', SpriteLayerIncomplete = 'silver_locked' },\n"
    "  { Name = 'Ghost', SpriteLayerComplete = 'ghost_won', SpriteLayerIncomplete = 'ghost_locked' },\n"
    "}\n";

// The tests reach these widgets by name. The three texts lie inside trophy_bg, apart from
// back_btn, which hangs on the panel itself and so does not depend on the board.
constexpr const char* kPanel =
    "Panel = { Name = 'trophies', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
    "  { Name = 'trophy_bg', Pos = { 0.3, 0.7 }, Size = { 0.4, 0.25 }, Children = {\n"
    "    { Name = 'trophy_title_txt', Pos = { 0, 0 }, Size = { 0.4, 0.05 } },\n"
    "    { Name = 'trophy_desc', Pos = { 0, 0.05 }, Size = { 0.4, 0.1 } },\n"
    "    { Name = 'trophy_counter', Pos = { 0, 0.15 }, Size = { 0.4, 0.05 } } } },\n"
    "  { Name = 'back_btn', Pos = { 0, 0.9 }, Size = { 0.1, 0.1 } } } }\n";

// Much of what the state uses is global: flow manager, UI manager, display table, save data and
// the current achievements system. SetUp fills these in and TearDown empties them, so no test sees
// another's state.
class AchievementStateGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        m_screen = math::GetScreenMetrics();
        math::SetScreenSize(1366.0f, 768.0f);
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        WritePicture("img/blue.png", imagestest::Solid(16, 16, dx9test::kBlue));
        WritePicture("img/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        WriteFile(Display::kSceneFile, Scene());
        WriteFile(wvh::WVHAchievementData::kFileName, kDisplayTable);
        WriteFile(wvh::WVHAchievementState::kPanelFile, kPanel);
        // The table is a singleton and may still hold another suite's rows, so it is loaded again
        // once this test's file has been written.
        wvh::WVHAchievementData::Instance().Load();

        // The empty file makes sure that the save folder exists before the store opens it.
        WriteFile("save/keep", "");
        ASSERT_TRUE(m_store.Open(Folder().File("save")));
        m_data = std::make_unique<gameflow::AchievementData>(
            WriteFile("infos/achievements.lua",
                      "Achievements = { { Name = 'Gold', Header = 'gold_header', Body = 'gold_body' },"
                      " { Name = 'Silver', Header = 'silver_header', Body = 'silver_body' } }"));
        m_data->Load();
        // Silver's trigger counts coins towards 10, which gives the board its "4/10" later on.
        // Gold has no trigger and is won only through a direct Award.
        m_triggers = std::make_unique<gameflow::AchievementTriggerData>(
            WriteFile("infos/achievementtriggers.lua",
                      "AchievementTriggers = { { Name = 'Silver', CounterAbove = 'coins[10]' } }"));
        m_triggers->Load();
        // Achievements gets plain pointers to the two tables, so the fixture has to keep both
        // alive for as long as it exists.
        m_achievements = std::make_unique<gameflow::Achievements>(nullptr, m_data.get(), m_triggers.get());
        m_achievements->SetPerProfile(false);
        wvh::SetFrameworkAchievements(m_achievements.get());

        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        // The runner notes each requested transition in m_started, where the tests read it. It
        // works on the fixture's own list, so TearDown must take it out of the flow manager before
        // the fixture goes.
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
        // The flow manager owns the state. m_State only borrows it and is valid until the
        // manager's Reset in TearDown.
        m_State = static_cast<wvh::WVHAchievementState*>(flow.AddTransitionState(
            wvh::WVHAchievementState::kStateName, std::make_unique<wvh::WVHAchievementState>(nullptr)));
        ASSERT_NE(m_State, nullptr);
        ASSERT_NE(flow.AddTransitionState("map", std::make_unique<PlainState>()), nullptr);
    }
    void TearDown() override {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        // The states go first, while the achievements system, the save store and the widget host
        // they work with are still there.
        flow.Reset();
        flow.SetTransitionRunner(nullptr);
        // The UI manager outlives the test, so a map panel added by one test is removed here,
        // repeating until no panel of that name is left.
        ui::UIManager& manager = ui::UIManager::GetInstance();
        while (ui::UIWidget* panel = manager.GetPanel(wvh::WVHMapUI::kPanelName)) manager.RemovePanel(panel, true);
        // The global pointer is cleared before the object behind it is destroyed, so it never
        // points at a dead system.
        wvh::SetFrameworkAchievements(nullptr);
        m_achievements.reset();
        m_store.Close();
        ui::WidgetHost::SetCurrent(nullptr);
        math::SetScreenSize(m_screen.width, m_screen.height);
        ImagesGlTest::TearDown();
        // Later suites read their own tables.
        wvh::WVHAchievementData::Instance().Load();
    }

    // Needs the store opened in SetUp, since the current profile is dereferenced without a check.
    wvh::WVHProfile& Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    // Jumps without a transition, so entering adds nothing to m_started and the tests can compare
    // the whole list.
    void Enter() { gameflow::GameFlowManager::Instance().JumpToState(m_State); }
    void Leave() { gameflow::GameFlowManager::Instance().JumpToState("map"); }
    // A missing layer is reported as a failure and answered with an empty one, so the test can go
    // on. The stand-by layer is static because the returned reference must outlive the call.
    const Display::Layer& Layer(const std::string& name) {
        static const Display::Layer kNone;
        const Display::Layer* layer = m_State->GetDisplay() ? m_State->GetDisplay()->FindLayer(name) : nullptr;
        EXPECT_NE(layer, nullptr) << name;
        return layer ? *layer : kNone;
    }
    // A release of the left button at a point of the 1366 x 768 design.
    void ClickAt(float x, float y) {
        input::MouseButtonState button;
        input::MousePointer pointer;
        pointer.position = {x / 1366.0f, y / 768.0f};
        m_State->OnMouseUp(button, pointer);
    }
    ui::UIWidget* Board() { return m_State->GetDetailBoard(); }
    // Only for use while the panel is open: neither the board nor the child is checked for null.
    std::string BoardText(const char* child) { return Board()->FindChild(child)->GetText(); }

    wvhtest::AnnsStore m_store;
    std::unique_ptr<gameflow::AchievementData> m_data;
    std::unique_ptr<gameflow::AchievementTriggerData> m_triggers;
    std::unique_ptr<gameflow::Achievements> m_achievements;
    std::vector<StartedTransition> m_started;
    wvh::WVHAchievementState* m_State = nullptr;
    math::ScreenMetrics m_screen;
};

TEST_F(AchievementStateGlTest, EachAchievementShowsItsLookAndANewOneGlowsOnlyOnTheVisitAfterItWasWon) {
    m_achievements->Award(m_data->Find("Gold"), 1);
    // The list is filled by hand before Enter, because entering the room reads it to choose what
    // glows and then empties it.
    Profile().m_NewAchs = {names::HashedName("Gold")};
    Enter();
    ASSERT_TRUE(m_State->IsDisplayReady());
    // The Ghost row shows that an achievement the system does not know gets the complete look, not
    // the locked one.
    const struct {
        const char* layer;
        bool visible;
    } looks[] = {
        {"gold_won", true},    {"gold_locked", false},   // won
        {"silver_won", false}, {"silver_locked", true},  // not yet
        {"ghost_won", true},   {"ghost_locked", false},  // no such achievement
        {"wall", true},                                  // the room itself
    };
    for (const auto& look : looks) EXPECT_EQ(Layer(look.layer).visible, look.visible) << look.layer;
    EXPECT_TRUE(Layer("gold_won").revealing);
    EXPECT_FALSE(Layer("silver_locked").revealing);
    EXPECT_TRUE(Profile().m_NewAchs.empty()) << "the map's counter drops to 0";

    // The glow fades in over five seconds and stays while the room is open.
    m_State->Tick(2.5f);
    EXPECT_NEAR(Display::RevealAlpha(Layer("gold_won")), 0.5f, 0.01f);
    // Now 5.5 seconds in all: 2.5 / 5 gave 0.5 before, and from 5 seconds on the value is held at
    // exactly 1.
    m_State->Tick(3.0f);
    EXPECT_EQ(Display::RevealAlpha(Layer("gold_won")), 1.0f);
    m_State->Tick(20.0f);
    EXPECT_TRUE(Layer("gold_won").revealing);
    EXPECT_EQ(Display::RevealAlpha(Layer("gold_won")), 1.0f);
    ASSERT_TRUE(m_State->RenderBelowUI());

    // The next visit shows it won, without glow; the picture was kept.
    const Display* display = m_State->GetDisplay();
    // The pointer is kept across the visit to show that the display is the same object afterwards,
    // while the panel is removed on leaving and made anew.
    Leave();
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanelByFile(wvh::WVHAchievementState::kPanelFile), nullptr)
        << "the panel goes with the visit";
    Enter();
    EXPECT_EQ(m_State->GetDisplay(), display);
    EXPECT_TRUE(Layer("gold_won").visible);
    // Since the display is reused, its old glow must be ended on entry. The list was emptied on
    // the first visit, so nothing starts it again.
    EXPECT_FALSE(Layer("gold_won").revealing);
}

TEST_F(AchievementStateGlTest, AClickedTrophyFillsTheBoardAndAnyOtherLayerHidesIt) {
    // Four of the ten coins: Silver stays locked and the counter has progress to show.
    m_achievements->SetCounter("coins", 4);
    Enter();
    ASSERT_NE(Board(), nullptr);
    EXPECT_FALSE(Board()->IsVisible()) << "hidden at first";

    // Silver is shown in its unearned look; its layer lies in front of the wall.
    ClickAt(700, 300);
    EXPECT_TRUE(Board()->IsVisible());
    EXPECT_EQ(BoardText("trophy_title_txt"), "silver_header");
    EXPECT_EQ(BoardText("trophy_desc"), "silver_body");
    EXPECT_NE(BoardText("trophy_counter").find("4/10"), std::string::npos) << BoardText("trophy_counter");

    ClickAt(100, 600);  // the wall: no achievement's layer
    EXPECT_FALSE(Board()->IsVisible());

    // Gold is not won in this test, so the click meets its locked look. It also shows that a board
    // once hidden comes back with new texts.
    ClickAt(300, 300);
    EXPECT_TRUE(Board()->IsVisible());
    EXPECT_EQ(BoardText("trophy_title_txt"), "gold_header");
    // The board is still open with Gold's texts here, so a click that finds no achievement must
    // close it and not leave them standing.
    ClickAt(1100, 300);  // a display row whose achievement does not exist
    EXPECT_FALSE(Board()->IsVisible());
}

TEST_F(AchievementStateGlTest, TheBackButtonFadesToTheMapAndTheMapsTrophyButtonLeadsIn) {
    Enter();
    ASSERT_NE(m_State->GetPanel(), nullptr);
    ui::UIWidget* back = m_State->GetPanel()->FindChild("back_btn");
    ASSERT_NE(back, nullptr);
    // The event goes straight to the widget, so the test needs no pointer position and checks only
    // what the button is wired to.
    back->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(m_started, (std::vector<StartedTransition>{{"fade", "map", ""}}));

    // The name in the file must equal WVHMapUI::kPanelName, by which the panel is looked up below.
    // mapPanel is not handed the panel, so it must be in the UI manager before Show.
    WriteFile("ui/map.ui",
              "Panel = { Name = 'map', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
              "  { Name = 'btn_trophy', Pos = { 0.8, 0 }, Size = { 0.1, 0.1 } } } }\n");
    ASSERT_NE(ui::UIManager::GetInstance().AddPanel("ui/map.ui"), nullptr);
    wvh::WVHMapUI mapPanel;
    mapPanel.Show();
    ui::UIWidget* trophy = ui::UIManager::GetInstance().GetPanel(wvh::WVHMapUI::kPanelName)->FindChild("btn_trophy");
    ASSERT_NE(trophy, nullptr);
    trophy->FireEvent(ui::kEventLmbRelease);
    // The back button's transition is still the first entry, so the trophy button's is the second.
    // The size is asserted before the list is indexed.
    ASSERT_EQ(m_started.size(), 2u);
    EXPECT_EQ(m_started[1], (StartedTransition{"fade", wvh::WVHAchievementState::kStateName, ""}));
}

TEST_F(AchievementStateGlTest, WithoutItsPanelTheRoomStillShowsAndClicksChangeNothing) {
    ASSERT_EQ(unlink(wvh::WVHAchievementState::kPanelFile), 0);
    // Clears what the UI manager remembers of panels that failed to load. The same call at the end
    // keeps this test's failure from reaching later ones.
    ui::UIManager::GetInstance().ForgetInvalidPanels();
    Profile().m_NewAchs = {names::HashedName("Gold")};
    // OnEnter is called directly, not through the flow manager, so that its result can be checked.
    // For the same reason OnExit has to be called by hand below.
    EXPECT_FALSE(m_State->OnEnter());
    EXPECT_EQ(Board(), nullptr);
    EXPECT_TRUE(m_State->IsDisplayReady());
    // This point lies on Gold, so a trophy is hit while there is no board to fill, and the click
    // has to cope with the null board.
    ClickAt(300, 300);
    EXPECT_TRUE(m_State->RenderBelowUI());
    // The new achievement stays in the list when entering fails, so its glow is not used up by a
    // visit without a panel.
    EXPECT_EQ(Profile().m_NewAchs.size(), 1u) << "the layers were not refreshed";
    m_State->OnExit();
    ui::UIManager::GetInstance().ForgetInvalidPanels();
}

}  // namespace achievement_state_gl_test
