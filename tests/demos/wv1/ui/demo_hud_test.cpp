// The demo shop's HUD: stage "demo_01" started from the game's data folder with the UI layer
// connected to the framework factory, as the game's level state does. The level's HUD is the
// framework's, on the panel "gamescreen" with every widget it uses, the clock in its holder,
// the inventory board for the stage's MaxItems, the stage's name and no score yet.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/ui_makers.h"
#include "tests/wvh/ui/hud/shop_opening_checks.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace {

// The sprite tests' recording renderer answers for the inventory boards' pictures.
class DemoHud : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        for (int32_t slots = 1; slots <= 6; ++slots) {
            const std::string name = "ui_img/hud/ui_panel_inventory" + std::to_string(slots);
            Gfx().AddPicture(name + ".png", 80, 440);
            Gfx().AddPicture(name + "_horz.png", 440, 80);
        }
        wvh::ReloadFrameworkTables();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::ConnectUiLayer();
        // No level modes: the test looks at the HUD as the stage sets it up, before the
        // upgrade shop that opens the day (in this suite, where its page loads) hides it.
        wvh::WVHLevel::SetModeQueueBuilder(nullptr);
        // Suites that ran before may have asked for the panel where there was none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
        ui::SpriteSet::GetInstance().AddSet("ui_img/hud/sprites.lua", false);
    }
    // Later suites make levels of their own without the HUD's panel file.
    void TearDown() override {
        uitest::DisconnectUiMakers();
        ui::SpriteSet::GetInstance().Clear();
        SpriteTest::TearDown();
    }
};

TEST_F(DemoHud, TheShopStartsWithTheHudPanelAndEveryWidgetItUses) {
    wvh::WVHLevel level;
    ASSERT_TRUE(level.SetStage("demo_01"));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
    ASSERT_NE(hud, nullptr);
    ui::UIWidget* panel = hud->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel("gamescreen"), panel);
    EXPECT_TRUE(panel->IsVisible());

    std::vector<std::string> names = {"timer", "inventory_bg", "button_pause", "LEVEL_NUMBER", "SCORE_NUMBER",
                                      "progress", "easteregg_found"};
    for (int32_t i = 1; i <= 3; ++i) {
        names.push_back("marker" + std::to_string(i));
        names.push_back("marker" + std::to_string(i) + "_counter");
    }
    for (int32_t n = 1; n <= 6; ++n) {
        names.push_back("Slot" + std::to_string(n));
        for (int32_t part = 1; part <= 3; ++part)
            names.push_back("item" + std::to_string(n) + "_autoform" + std::to_string(part));
    }
    for (const std::string& name : names) EXPECT_NE(panel->FindChild(name), nullptr) << name;
    ASSERT_NE(panel->FindChild("progress"), nullptr);
    EXPECT_EQ(panel->FindChild("progress")->GetKind(), ui::kKindProgress);
    ASSERT_NE(panel->FindChild("timer"), nullptr);
    EXPECT_NE(panel->FindChild("timer")->FindChild("_CLOCK_WIDGET"), nullptr);
    // The three goals stand by their markers; a marker's star lights once its goal is reached.
    for (int32_t i = 1; i <= 3; ++i) {
        const std::string marker = "marker" + std::to_string(i);
        EXPECT_FALSE(panel->FindChild(marker)->IsVisible()) << i;
        EXPECT_TRUE(panel->FindChild(marker + "_base")->IsVisible()) << i;
        EXPECT_EQ(panel->FindChild(marker + "_counter")->GetText(),
                  std::to_string(level.GetStarThreshold(static_cast<uint32_t>(i))));
    }

    // The board shows the stage's slots; the slots themselves wait for items.
    const wvh::WVHStagesInfo* stage = level.GetStage();
    ASSERT_NE(stage, nullptr);
    auto* controller = dynamic_cast<wvh::WVHController*>(level.GetController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetInventoryCapacity(), stage->maxItems);
    EXPECT_EQ(panel->FindChild("inventory_bg")->GetSprite(0).GetName(),
              "ui_panel_inventory" + std::to_string(stage->maxItems));
    EXPECT_FALSE(hud->IsInventoryHorizontal());
    for (int32_t n = 1; n <= 6; ++n) EXPECT_FALSE(panel->FindChild("Slot" + std::to_string(n))->IsVisible()) << n;

    // The clock starts at 9:00 and there is no score yet.
    hudtest::ExpectShopJustOpened(*controller, *panel);

    level.Tick(0.0f);
    EXPECT_EQ(panel->FindChild("LEVEL_NUMBER")->GetText(), "demo_01");
    EXPECT_FALSE(panel->FindChild("easteregg_found")->IsVisible());
}

}  // namespace
