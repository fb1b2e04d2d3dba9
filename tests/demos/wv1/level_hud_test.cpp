// The shop the in-level state enters shows the HUD: with the game's framework factory
// installed, entering the state on stage "demo_01" gives its level the framework's HUD on the
// panel "gamescreen", with the clock in its holder at 9:00, the inventory for the stage's
// MaxItems, no score yet, the three star markers and the stage's name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_level_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace {

class LevelHud : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        wvh::ReloadFrameworkTables();
        WV1Config::Install();
    }
    // Later tests make levels of their own without the HUD's panel file.
    void TearDown() override {
        wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
        wvh::WVHConfig::SetInstance(nullptr);
        ui::UIManager::GetInstance().RemoveAllPanels();
        ASSERT_EQ(chdir(m_previous), 0);
    }

    char m_previous[4096] = {};
};

TEST_F(LevelHud, TheEnteredShopShowsTheHudWithItsClockSlotsScoreAndStars) {
    wv1::LevelState state(nullptr);
    state.SetNextStage("demo_01");
    state.OnEnter();
    ASSERT_NE(state.GetLevel(), nullptr);
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(state.GetLevel()->GetHUD());
    ASSERT_NE(hud, nullptr);
    ui::UIWidget* panel = hud->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(hud->GetActiveLayoutName(), "gamescreen");

    std::vector<std::string> names = {"inventory_bg", "button_pause", "SCORE_NUMBER", "progress", "easteregg_found"};
    for (int32_t n = 1; n <= 6; ++n) names.push_back("Slot" + std::to_string(n));
    for (const std::string& name : names) EXPECT_NE(panel->FindChild(name), nullptr) << name;
    for (int32_t i = 1; i <= 3; ++i) {
        ui::UIWidget* marker = panel->FindChild("marker" + std::to_string(i));
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_TRUE(marker->IsVisible()) << i;
        EXPECT_NE(panel->FindChild("marker" + std::to_string(i) + "_counter"), nullptr) << i;
    }
    ASSERT_NE(panel->FindChild("timer"), nullptr);
    EXPECT_NE(panel->FindChild("timer")->FindChild("_CLOCK_WIDGET"), nullptr);

    auto* controller = dynamic_cast<wvh::WVHController*>(state.GetLevel()->GetController());
    ASSERT_NE(controller, nullptr);
    const wvh::WVHStagesInfo* stage = state.GetLevel()->GetStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(controller->GetInventoryCapacity(), stage->maxItems);
    int32_t hour = 0, minute = -1;
    controller->GetClockTime(hour, minute);
    EXPECT_EQ(hour, 9);
    EXPECT_EQ(minute, 0);
    EXPECT_EQ(controller->GetScore(), 0);
    EXPECT_EQ(panel->FindChild("SCORE_NUMBER")->GetText(), "0");

    state.Tick(0.0f);
    ASSERT_NE(panel->FindChild("LEVEL_NUMBER"), nullptr);
    EXPECT_EQ(panel->FindChild("LEVEL_NUMBER")->GetText(), "demo_01");
    state.OnExit();
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel("gamescreen"), nullptr);
}

}  // namespace
