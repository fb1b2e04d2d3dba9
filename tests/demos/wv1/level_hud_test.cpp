// The shop the in-level state enters shows the HUD. With the game's framework factory
// installed, entering the state on stage "demo_01" gives its level the framework's HUD on the
// panel "gamescreen", with the clock in its holder at 9:00, the inventory for the stage's
// MaxItems, no score yet, the three star markers and the stage's name. On the offscreen
// device (64 x 64 test screen, the game's 1366 x 768 logical screen, both drawn at the zoom
// that fits the logical width to the test screen's, so they fill its top 64 x 36 pixels) the
// panel is drawn over the shop: hiding it brings the shop back under the inventory board and
// the pause button; shown, they carry the board's light slot frame and the button's light face.
// The band the HUD leaves clear for tips lies between its bars and those of the shop page.
//
// (The first suite of the process to use the UI manager makes it the widget host; the menu
// suites after this file need it to be so.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/wv1_level.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/demo_game_factory_test.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/demo/shop_before_day.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/wvh/ui/hud/shop_opening_checks.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace {

using demotest::kZoom;

class DemoHudGlTest : public demotest::DemoHudShopGl {
protected:

    // The UI manager's pass for this one panel (other suites' panels may be loaded).
    void RenderOver(wv1::WV1Level& level) override {
        dynamic_cast<wvh::WVHGameUI*>(level.GetHUD())->GetPanel()->RenderAt({0.0f, 0.0f}, kZoom, false);
    }
};

TEST_F(DemoHudGlTest, TheHudPanelIsDrawnOverTheShop) {
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_01"));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetPanel(), nullptr);
    // The HUD shows in the day: the player goes through the shop first.
    ASSERT_TRUE(demorun::PlayThroughTheShop(level, [&level](float dt) {
        level.Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }));
    level.Tick(0.0f);

    const std::vector<uint32_t> withHud = Frame(level);
    hud->SetVisible(false);
    const std::vector<uint32_t> without = Frame(level);

    // The panel is drawn at the shop's zoom too: a test pixel is 21.3 design pixels square.
    // Pixel (2, 14) samples the design at (53, 309): the hollow of the board's third slot
    // frame; pixel (61, 8) samples (1313, 181): the pause button (under the level event's
    // ring), on its first bar.
    struct Spot {
        const char* what;
        uint32_t x, y;
    };
    for (const Spot& spot : {Spot{"board", 2, 14}, Spot{"pause", 61, 8}}) {
        SCOPED_TRACE(spot.what);
        const uint32_t shown = PixelAt(withHud, spot.x, spot.y);
        EXPECT_NE(shown, PixelAt(without, spot.x, spot.y)) << std::hex << shown;
        const uint32_t r = (shown >> 16) & 0xFF, g = (shown >> 8) & 0xFF, b = shown & 0xFF;
        EXPECT_GT(r, 200u) << std::hex << shown;
        EXPECT_GT(g, 150u) << std::hex << shown;
        EXPECT_GE(r, b) << std::hex << shown;
    }
}

class LevelHud : public demotest::DemoGameFactoryTest {};

TEST_F(LevelHud, TheEnteredShopShowsTheHudWithItsClockSlotsScoreAndStars) {
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    state.Init();
    state.OnEnter();
    ASSERT_NE(state.GetLevel(), nullptr);
    ASSERT_TRUE(demorun::PlayThroughTheShop(*state.GetLevel(), [&state](float dt) {
        state.Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(state.GetLevel()->GetHUD());
    ASSERT_NE(hud, nullptr);
    ui::UIWidget* panel = hud->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(hud->GetActiveLayoutName(), "gamescreen");

    std::vector<std::string> names = {"inventory_bg", "button_pause", "SCORE_NUMBER", "progress", "easteregg_found"};
    for (int32_t n = 1; n <= 6; ++n) names.push_back("Slot" + std::to_string(n));
    for (const std::string& name : names) EXPECT_NE(panel->FindChild(name), nullptr) << name;
    // The three goals stand by their markers' dim stars; a marker's own star lights once its
    // goal is reached.
    for (int32_t i = 1; i <= 3; ++i) {
        const std::string marker = "marker" + std::to_string(i);
        ASSERT_NE(panel->FindChild(marker), nullptr) << i;
        EXPECT_FALSE(panel->FindChild(marker)->IsVisible()) << i;
        ASSERT_NE(panel->FindChild(marker + "_base"), nullptr) << i;
        EXPECT_TRUE(panel->FindChild(marker + "_base")->IsVisible()) << i;
        ASSERT_NE(panel->FindChild(marker + "_counter"), nullptr) << i;
        EXPECT_EQ(panel->FindChild(marker + "_counter")->GetText(),
                  std::to_string(state.GetLevel()->GetStarThreshold(static_cast<uint32_t>(i))));
    }
    ASSERT_NE(panel->FindChild("timer"), nullptr);
    EXPECT_NE(panel->FindChild("timer")->FindChild("_CLOCK_WIDGET"), nullptr);

    auto* controller = dynamic_cast<wvh::WVHController*>(state.GetLevel()->GetController());
    ASSERT_NE(controller, nullptr);
    const wvh::WVHStagesInfo* stage = state.GetLevel()->GetStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(controller->GetInventoryCapacity(), stage->maxItems);
    hudtest::ExpectShopJustOpened(*controller, *panel);

    state.Tick(0.0f);
    ASSERT_NE(panel->FindChild("LEVEL_NUMBER"), nullptr);
    EXPECT_EQ(panel->FindChild("LEVEL_NUMBER")->GetText(), "demo_01");
    state.OnExit();
    // The level stays for the next entry; its panel is hidden.
    ASSERT_NE(ui::UIManager::GetInstance().GetPanel("gamescreen"), nullptr);
    EXPECT_FALSE(ui::UIManager::GetInstance().GetPanel("gamescreen")->IsVisible());
}

// Diagnostics hear "endlevel" once per visit, after the end-of-level popup has counted the
// day's score up (its count takes WVHEndLevelUI::kCountSeconds).
TEST_F(LevelHud, TheEndOfDayStepComesOncePerVisitWhenTheEndPopupHasCounted) {
    // Popups an earlier suite left may stand on panels it has removed: the HUD makes its own.
    gameflow::UIPopupManager::Instance().Clear();
    std::vector<std::string> steps;
    wv1::WV1GameState state(nullptr, [&steps](const std::string& step) { steps.push_back(step); });
    for (size_t visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        state.SetNextStage("demo_01");
        state.Init();
        state.OnEnter();
        ASSERT_NE(state.GetLevel(), nullptr);
        auto* hud = dynamic_cast<wvh::WVHGameUI*>(state.GetLevel()->GetHUD());
        ASSERT_NE(hud, nullptr);
        state.Tick(0.5f);
        EXPECT_EQ(steps.size(), visit - 1) << "no popup yet";
        hud->ShowEndLevel({}, {});
        // The popup manager's frame and the UI's show it.
        gameflow::UIPopupManager::Instance().Tick(0.0f);
        ui::UIManager::GetInstance().Tick(0.0f);
        ASSERT_TRUE(hud->GetPopup(wvh::WVHGameUI::kPopupEndLevel)->IsOpen());
        state.Tick(wvh::WVHEndLevelUI::kCountSeconds - 0.5f);
        EXPECT_EQ(steps.size(), visit - 1) << "still counting";
        for (int frame = 0; frame < 4; ++frame) state.Tick(0.5f);
        EXPECT_EQ(steps, std::vector<std::string>(visit, "endlevel"));
        state.OnExit();
    }
    gameflow::UIPopupManager::Instance().Clear();
}

// Tips keep clear of the HUD's bars: in the day the band starts under the clock's plate and
// reaches the screen's bottom; on the shop page's menu variant it lies between the wooden
// top bar and the band of today's customers.
TEST_F(LevelHud, TheClearBandLiesBetweenTheBarsOfTheHudAndOfTheShopPage) {
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    state.Init();
    state.OnEnter();
    ASSERT_NE(state.GetLevel(), nullptr);
    const auto step = [&state](float dt) {
        state.Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    };
    ASSERT_TRUE(demorun::PlayThroughTheShop(*state.GetLevel(), step));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(state.GetLevel()->GetHUD());
    ASSERT_NE(hud, nullptr);
    // The plate stands 8 design pixels down and is 120 tall.
    wvh::WVHScreenBand band = hud->GetClearBand();
    EXPECT_NEAR(band.top, 128.0f / 768.0f, 1e-4f);
    EXPECT_FLOAT_EQ(band.bottom, 1.0f);

    hud->SetVisible(false);
    hud->ShowPropMenuShop(wvh::WVHPopupCallback{});
    step(0.0f);
    ASSERT_TRUE(hud->IsPopupShown(wvh::WVHGameUI::kPopupUpgradeShop));
    band = hud->GetClearBand();
    EXPECT_NEAR(band.top, 64.0f / 768.0f, 1e-4f);
    EXPECT_NEAR(band.bottom, 628.0f / 768.0f, 1e-4f);
    hud->GetUpgradeShop()->Hide();
    state.OnExit();
}

}  // namespace
