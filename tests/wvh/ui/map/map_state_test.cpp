// The world-map state and its panel over the real UI and game-flow managers, the save
// data's current profile and the map of the map tests' folder: the first and later entries
// and their order, the new-achievement counter, the region tabs (unlocked, shown, cut off
// at the panel's last tab) and a tab's click, and the panel's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/map/map_fixture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_state.h"
#include "wvh/ui/map/wvh_map_ui.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace maptest {
namespace {

// What the map and the panel were asked to do, in order.
std::vector<std::string> g_calls;

class RecordingMap : public TestMap {
public:
    void Refresh() override {
        g_calls.push_back("map.Refresh");
        TestMap::Refresh();
    }
    void ChooseNode(int32_t id) { m_ClickedNode = id; }
};

class RecordingMapUI : public wvh::WVHMapUI {
public:
    void RefreshTabs() override {
        g_calls.push_back("ui.RefreshTabs");
        WVHMapUI::RefreshTabs();
    }
    void Build() override {
        g_calls.push_back("ui.Build");
        WVHMapUI::Build();
    }
};

wvh::Made<wvh::WVHMap> MakeMap() { return std::make_unique<RecordingMap>(); }
wvh::Made<wvh::WVHMapUI> MakeMapUI() { return std::make_unique<RecordingMapUI>(); }

// A screen the menu button can lead to.
class MenuState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// The panel "map" with the buttons, the counter and tab groups 1..tabs.
std::string MapPanel(int tabs) {
    std::string text =
        "Panel = { Type = \"panel\", Name = \"map\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
        "  { Name = \"btn_trophy\", Pos = { 0.8, 0 }, Size = { 0.1, 0.1 } },\n"
        "  { Name = \"btn_menu\", Pos = { 0, 0.9 }, Size = { 0.1, 0.1 } },\n"
        "  { Name = \"achievement_counter_bg\", Pos = { 0.9, 0 }, Size = { 0.05, 0.05 }, Children = {\n"
        "    { Name = \"achievement_counter\", Pos = { 0, 0 }, Size = { 0.05, 0.05 } } } },\n";
    for (int i = 1; i <= tabs; ++i) {
        const std::string n = std::to_string(i);
        text += "  { Name = \"tab" + n + "\", Pos = { " + std::to_string(0.1 * i) +
                ", 0 }, Size = { 0.1, 0.1 }, Children = {\n"
                "    { Name = \"tab_env" + n + "\", Pos = { 0, 0 }, Size = { 0.1, 0.1 } },\n"
                "    { Name = \"tab_env" + n + "_selected\", Pos = { 0, 0 }, Size = { 0.1, 0.1 } } } },\n";
    }
    // Widgets whose names hold no region's number (or one past the table).
    text += "  { Name = \"strays\", Pos = { 0, 0.5 }, Size = { 0.1, 0.1 }, Visible = 0, Children = {\n";
    for (const char* name : {"tab_env", "tab_envX", "tab_env9", "tab_env0", "other_tab1"})
        text += "    { Name = \"" + std::string(name) + "\", Pos = { 0, 0 }, Size = { 0.1, 0.1 } },\n";
    return text + "  } } } }\n";
}

class MapStateTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        g_calls.clear();
        WriteFile("ui/map.ui", MapPanel(3));
        wvh::WVHConfig::SetFrameworkMapMaker(&MakeMap);
        wvh::WVHConfig::SetFrameworkMapUIMaker(&MakeMapUI);
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        m_State = static_cast<wvh::WVHMapState*>(
            flow.AddTransitionState(wvh::WVHConfig::GetMapStateName(), std::make_unique<wvh::WVHMapState>(nullptr)));
        ASSERT_NE(m_State, nullptr);
    }

    void TearDown() override {
        gameflow::GameFlowManager::Instance().Reset();
        ui::UIManager& ui = ui::UIManager::GetInstance();
        while (ui::UIWidget* panel = ui.GetPanel(wvh::WVHMapUI::kPanelName)) ui.RemovePanel(panel, true);
        MapTest::TearDown();
    }

    // Five regions; region 1 holds stages 1 to 4, the others begin at stages 5 to 8.
    void WriteFiveRegions() {
        std::string regions = "MapRegions = {\n"
                              "  { Name = \"demo\", MapFile = \"map/demo.lua\", RegionID = 1, FirstLevelID = 1, "
                              "LastLevelID = 4 },\n";
        for (int i = 2; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            regions += "  { Name = \"r" + n + "\", MapFile = \"map/r" + n + ".lua\", RegionID = " + n +
                       ", FirstLevelID = " + std::to_string(i + 3) + ", LastLevelID = " + std::to_string(i + 3) +
                       " },\n";
            WriteMap("map/r" + n + ".lua", "");
        }
        WriteFile("infos/mapregions.lua", regions + "}\n");
        wvh::WVHMapRegionData::Instance().Load();
    }

    RecordingMap* StateMap() const { return static_cast<RecordingMap*>(m_State->FindMap()); }
    wvh::WVHMapUI* Panel() const { return m_State->GetMapUI(); }
    ui::UIWidget* Widget(const std::string& name) const {
        ui::UIWidget* panel = Panel() ? Panel()->GetPanel() : nullptr;
        return panel ? panel->FindChild(name) : nullptr;
    }

    wvh::WVHMapState* m_State = nullptr;
};

TEST_F(MapStateTest, TheFirstEntryMakesTheMapAndPanelAndPutsTheAvatarOnItsTarget) {
    ASSERT_TRUE(m_State->OnEnter());

    RecordingMap* map = StateMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(wvh::WVHWorldMap::GetCurrent(), map);
    EXPECT_EQ(m_State->GetMap(), map) << "made once";
    EXPECT_FALSE(m_State->NeedsInit());
    EXPECT_EQ(m_State->GetEnterCount(), 1);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_NE(Panel()->GetPanel(), nullptr);
    EXPECT_TRUE(Panel()->GetPanel()->IsVisible());
    EXPECT_TRUE(Panel()->IsBuilt());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"map.Refresh", "ui.RefreshTabs", "ui.Build"}));
    // Stages 1 to 3 are open: the newest is the target, and the avatar stands on it at once.
    EXPECT_EQ(map->GetTargetNode(), 3);
    EXPECT_EQ(map->GetCurrentNode(), 3);
    const wvh::WVHMapWaypoint* node = map->FindNode(3);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(map->GetAvatarPos().x, node->GetPos().x);
    EXPECT_TRUE(map->IsOpenPopupOnArrival());
}

TEST_F(MapStateTest, ALaterEntryKeepsThePanelAndLetsTheAvatarWalkToItsNeighbour) {
    ASSERT_TRUE(m_State->OnEnter());
    wvh::WVHMapUI* panel = Panel();
    const size_t panels = ui::UIManager::GetInstance().GetPanels().size();
    ASSERT_TRUE(m_State->OnExit());
    EXPECT_FALSE(panel->GetPanel()->IsVisible()) << "leaving hides the panel";

    // The player chose node 3 from node 2: a neighbour is walked to, not jumped to.
    StateMap()->SetWalk(2, 2);
    StateMap()->ChooseNode(3);
    g_calls.clear();
    ASSERT_TRUE(m_State->OnEnter());
    EXPECT_EQ(m_State->GetEnterCount(), 2);
    EXPECT_EQ(Panel(), panel);
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanels().size(), panels) << "the panel file is not loaded again";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"map.Refresh", "ui.RefreshTabs"}));
    EXPECT_TRUE(panel->GetPanel()->IsVisible());
    EXPECT_EQ(StateMap()->GetTargetNode(), 3);
    EXPECT_EQ(StateMap()->GetCurrentNode(), 2) << "the avatar walks from its node";
}

TEST_F(MapStateTest, TheCounterIsHiddenWithoutNewAchievementsAndCountsThem) {
    ASSERT_TRUE(m_State->OnEnter());
    ui::UIWidget* background = Widget("achievement_counter_bg");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->IsVisible());

    Profile().m_NewAchs = {names::HashedName("a"), names::HashedName("b"), names::HashedName("c")};
    Panel()->Show();
    EXPECT_TRUE(background->IsVisible());
    EXPECT_EQ(Widget("achievement_counter")->GetText(), "3");

    Profile().m_NewAchs.clear();
    Panel()->Show();
    EXPECT_FALSE(background->IsVisible());
}

TEST_F(MapStateTest, FiveRegionsShowTheThreeTabsThePanelHasActiveWhileUnlocked) {
    WriteFiveRegions();
    Profile().m_HighestStageUnlocked = 5;  // regions 1 and 2 open
    ASSERT_TRUE(m_State->OnEnter());
    ASSERT_EQ(Panel()->GetTabs().size(), 3u);
    ASSERT_EQ(Panel()->GetSelectedTabs().size(), 3u);
    const bool active[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Panel()->GetTabs()[i]->GetName(), "tab_env" + std::to_string(i + 1));
        EXPECT_EQ(Panel()->GetTabs()[i]->IsActive(), active[i]);
        // Region 1 holds the current stage: its tab gives way to its marker.
        EXPECT_EQ(Panel()->GetTabs()[i]->IsVisible(), i != 0);
        EXPECT_EQ(Panel()->GetSelectedTabs()[i]->IsVisible(), i == 0);
    }

    // A profile with fewer stages open: the next refresh deactivates region 2's tab.
    Profile().m_HighestStageUnlocked = 3;
    Panel()->RefreshTabs();
    EXPECT_TRUE(Panel()->GetTabs()[0]->IsActive());
    EXPECT_FALSE(Panel()->GetTabs()[1]->IsActive());
}

TEST_F(MapStateTest, ATabShowsItsRegionAndOtherNamesChangeNothing) {
    WriteFiveRegions();
    ASSERT_TRUE(m_State->OnEnter());
    RecordingMap* map = StateMap();
    ASSERT_NE(map->GetRegion(), nullptr);
    EXPECT_EQ(map->GetRegion()->NameText(), "demo");

    ASSERT_NE(Widget("tab_env2"), nullptr);
    Panel()->OnTabClicked(Widget("tab_env2"));
    EXPECT_EQ(map->GetRegion()->NameText(), "r2");
    EXPECT_EQ(map->GetWaypoints().Count(), 0u);

    // The tab of the region shown reloads its map: a node added to the file appears.
    WriteMap("map/r2.lua", Node(0.5f, 0.5f, 5));
    Panel()->OnTabClicked(Widget("tab_env2"));
    EXPECT_EQ(map->GetRegion()->NameText(), "r2");
    EXPECT_EQ(map->GetWaypoints().Count(), 1u);

    // Names without a region's number, and a number past the table, leave the map as it is.
    for (const char* name : {"tab_env", "tab_envX", "tab_env9", "tab_env0", "other_tab1"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Widget(name), nullptr);
        Panel()->OnTabClicked(Widget(name));
        EXPECT_EQ(map->GetRegion()->NameText(), "r2");
    }
}

TEST_F(MapStateTest, TheMenuButtonLeavesForTheMenuAndTheTrophyButtonWaitsForItsRoom) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    ASSERT_NE(flow.AddTransitionState(wvh::WVHConfig::Instance().GetMenuStateName(), std::make_unique<MenuState>()),
              nullptr);
    flow.JumpToState(wvh::WVHConfig::GetMapStateName());
    ASSERT_TRUE(m_State->IsActive());
    ASSERT_NE(Widget("btn_trophy"), nullptr);

    testsupport::LogCapture log;
    Widget("btn_trophy")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(log.Contains("No trophy room")) << log.Text();
    EXPECT_FALSE(flow.IsChanging());

    Widget("btn_menu")->FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(Panel()->GetPanel()->IsVisible());
    EXPECT_TRUE(flow.IsChanging());
}

}  // namespace
}  // namespace maptest
