// The game's world-map state over the real game-flow manager: each entry, once the
// framework's entry has shown the map panel, gives the ad queue its turn (the demo's ad
// panel opens over the map with an ad that is due; one that is not due waits for a later
// entry).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/wv1/ui/wv1_analytics.h"
#include "demos/wv1/ui/wv1_map_state.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/ui/ad_panel_fixture.h"
#include "wvh/data/wvh_config.h"

namespace {

using wv1::WV1Analytics;

// Neither a map nor its panel object: the state's entry is the framework's bare one.
class BareMapConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHMap> CreateMap() override { return nullptr; }
    wvh::Made<wvh::WVHMapUI> CreateMapUI() override { return nullptr; }
};

// Somewhere else to be between two visits of the map.
class OtherState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

class MapStateTest : public adtest::AdPanelTest {
protected:
    void SetUp() override {
        AdPanelTest::SetUp();
        Gfx().AddPicture("ads/spring.png", 800, 600);
        WriteFile("ui/map.ui", "Panel = { Name = \"map\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                               "  { Name = \"btn_menu\", Pos = { 0, 0.9 }, Size = { 0.1, 0.1 } } } }\n");
        wvh::WVHConfig::SetInstance(&m_config);
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        m_State = static_cast<wv1::WV1MapState*>(flow.AddTransitionState(
            wvh::WVHConfig::GetMapStateName(), std::make_unique<wv1::WV1MapState>(nullptr)));
        ASSERT_NE(m_State, nullptr);
        m_other = flow.AddTransitionState("other", std::make_unique<OtherState>());
        ASSERT_NE(WV1Analytics::LoadAdPanel(), nullptr);
    }
    void TearDown() override {
        gameflow::GameFlowManager::Instance().Reset();
        wvh::WVHConfig::SetInstance(nullptr);
        AdPanelTest::TearDown();
    }

    void Enter() {
        gameflow::GameFlowManager::Instance().JumpToState(m_State);
        Frame();
    }

    BareMapConfig m_config;
    wv1::WV1MapState* m_State = nullptr;
    gameflow::GameState* m_other = nullptr;
};

TEST_F(MapStateTest, EachEntryGivesTheAdQueueItsTurnOverTheShownMap) {
    WV1Analytics::QueueAd(Ad("spring", "ads/spring.png", 0.0f));
    WV1Analytics::QueueAd(Ad("later", "ads/spring.png", 60.0f));
    SetTime(5.0);
    Enter();
    ASSERT_EQ(gameflow::GameFlowManager::Instance().GetCurrent(), m_State);
    ui::UIWidget* map = UI().GetPanel("map");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsVisible());
    EXPECT_TRUE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "later");
    WV1Analytics::OnCloseReleased(nullptr, 0, nullptr);

    // Back from elsewhere before the next ad is due: the map only.
    gameflow::GameFlowManager::Instance().JumpToState(m_other);
    SetTime(30.0);
    Enter();
    EXPECT_FALSE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "later");

    gameflow::GameFlowManager::Instance().JumpToState(m_other);
    SetTime(65.0);
    Enter();
    EXPECT_TRUE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "");
}

}  // namespace
