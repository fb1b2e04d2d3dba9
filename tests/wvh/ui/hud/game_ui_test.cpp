// The HUD object: its panel and clock, the set-up for a level (scores, inventory picture,
// popups), the popups that block the pause menu, the auto-form bubble and the panel switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/hud/hud_fixture.h"
#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"
#include "wvh/ui/hud/wvh_mini_timer.h"
#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace gameuitest {
namespace {

using wvh::WVHGameUI;

TEST_F(HudTest, TheClockGoesIntoTheTimerHolderOnceWithItsSize) {
    WritePanel("bg.png", 3);
    MakeHUD();
    ASSERT_NE(hud->GetPanel(), nullptr);
    EXPECT_TRUE(hud->GetPanel()->IsVisible());
    ui::UIWidget* timer = Widget("timer");
    ASSERT_NE(timer, nullptr);
    auto* clock = dynamic_cast<wvh::WVHGameUIClockWidget*>(timer->FindChild("_CLOCK_WIDGET"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetParent(), timer);
    EXPECT_EQ(clock->GetLevel(), level.get());
    EXPECT_NEAR(clock->GetPos().x, timer->GetPos().x, 1e-6f);
    EXPECT_NEAR(clock->GetPos().y, timer->GetPos().y, 1e-6f);
    EXPECT_NEAR(clock->GetSize().x, timer->GetSize().x, 1e-6f);
    EXPECT_NEAR(clock->GetSize().y, timer->GetSize().y, 1e-6f);
    EXPECT_EQ(timer->GetChildCount(), 1u);

    // The destructor takes the panel out of the UI manager.
    hud.reset();
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel("gamescreen"), nullptr);
}

// The panel file loads a panel of another name: the HUD finds no panel of its own.
TEST_F(HudTest, WithoutAPanelTheHudIsInertButStillMakesItsPopups) {
    config.makePopups = true;
    WriteFile("ui/gamescreen.ui", "Panel = { Type = 'panel', Name = 'elsewhere', Pos = { 0, 0 }, Size = { 1, 1 } }\n");
    MakeHUD();
    EXPECT_EQ(hud->GetPanel(), nullptr);
    EXPECT_FALSE(hud->IsInventoryHorizontal());
    EXPECT_EQ(hud->GetActiveLayoutName(), "upgrade_menu");
    controller->SetSlots({"coffee"});
    hud->Tick(0.1f);
    hud->SetVisible(true);
    hud->SetPauseButtonVisible(false);
    hud->OnSlotClicked(nullptr);
    EXPECT_NE(hud->CreateMiniTimer("pa_timer_x", nullptr, {0.1f, 0.1f}, 1, 0.5f), nullptr);
    hud->ShowFoldoutMenu();
    EXPECT_TRUE(hud->IsBlockingPopupOpen());
}

// Without the panel file the HUD asks the manager nothing, so the file still loads for a
// later HUD once the working folder has it.
TEST_F(HudTest, AMissingPanelFileLeavesItLoadableLater) {
    MakeHUD();
    EXPECT_EQ(hud->GetPanel(), nullptr);
    EXPECT_FALSE(ui::UIManager::GetInstance().IsInvalidPanel("ui/gamescreen.ui"));
    hud.reset();
    WritePanel("bg.png", 3);
    MakeHUD();
    EXPECT_NE(hud->GetPanel(), nullptr);
}

// Set-up for a level zeroes the controller's scores and picks the inventory picture by
// capacity and by the orientation of the panel's background picture.
TEST_F(HudTest, SetupPicksTheInventoryPictureByCapacityAndOrientation) {
    struct Case {
        const char* background;
        int32_t capacity;
        const char* picture;
        bool horizontal;
    };
    const std::vector<Case> cases = {
        {"bg.png", 1, "ui_panel_inventory1", false},      {"bg.png", 4, "ui_panel_inventory4", false},
        {"bg_horz.png", 3, "ui_panel_inventory3_horz", true}, {"bg_horz.png", 6, "ui_panel_inventory6_horz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.background) + " " + std::to_string(c.capacity));
        hud.reset();
        WritePanel(c.background, 6);
        controller->SetCapacity(c.capacity);
        controller->SetScores(120, 40);
        MakeHUD();
        EXPECT_EQ(controller->GetScore(), 0);
        EXPECT_EQ(controller->GetSilverScore(), 0);
        ASSERT_NE(Widget("inventory_bg"), nullptr);
        EXPECT_EQ(Widget("inventory_bg")->GetSprite(0).GetName(), c.picture);
        EXPECT_EQ(hud->IsInventoryHorizontal(), c.horizontal);
        // A later set-up keeps the orientation the picture now shows.
        hud->SetupForLevel();
        EXPECT_EQ(Widget("inventory_bg")->GetSprite(0).GetName(), c.picture);
    }
}

TEST_F(HudTest, SetupEmptiesTheQueueAndDropsTheBubbleAndFlyingItems) {
    WritePanel("bg.png", 3);
    MakeHUD();
    controller->SetSlots({"coffee"});
    hud->QueuePickup(Item("tea"));
    hud->ShowAutoFormBubble(Prop(1, 1), {"coffee"});
    hud->FlyItemToSlot(Prop(1, 1), 0);
    ASSERT_EQ(hud->GetFlyingItems().size(), 1u);
    hud->SetupForLevel();
    EXPECT_TRUE(hud->GetQueuedPickups().empty());
    EXPECT_EQ(hud->GetAutoFormBubble(), nullptr);
    EXPECT_TRUE(hud->GetFlyingItems().empty());
}

// Only the upgrade shop and the level-event popup leave the pause menu free to open.
TEST_F(HudTest, EveryOpenPopupButTheUpgradeShopAndTheLevelEventBlocksThePauseMenu) {
    config.makePopups = true;
    WritePanel("bg.png", 3);
    MakeHUD();
    const bool blocks[] = {true, false, true, true, true, true};
    for (int32_t index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        wvh::WVHPopup* popup = hud->GetPopup(index);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(hud->IsBlockingPopupOpen());
        popup->Show();
        EXPECT_EQ(hud->IsBlockingPopupOpen(), blocks[index]);
        popup->Hide();
    }
    ASSERT_NE(hud->GetEventPopup(), nullptr);
    hud->GetEventPopup()->Show();
    EXPECT_FALSE(hud->IsBlockingPopupOpen());

    // Set-up makes new popups: nothing stays open across a restart.
    hud->GetPopup(WVHGameUI::kPopupEndLevel)->Show();
    hud->SetupForLevel();
    EXPECT_FALSE(hud->IsBlockingPopupOpen());
    EXPECT_EQ(hud->GetPopup(WVHGameUI::kPopupLevelEvent), nullptr);
}

TEST_F(HudTest, ThePauseButtonOpensTheFoldoutMenuAndOpenPopupsTick) {
    config.makePopups = true;
    WritePanel("bg.png", 3);
    MakeHUD();
    auto* menu = Popup<wvh::WVHFoldoutMenuGame>(WVHGameUI::kPopupFoldoutMenu);
    auto* shop = Popup<wvh::WVHUpgradeUI>(WVHGameUI::kPopupUpgradeShop);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(shop, nullptr);
    Widget("button_pause")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(menu->shows, 1);
    hud->Tick(0.1f);
    EXPECT_EQ(menu->ticks, 1);
    EXPECT_EQ(shop->ticks, 0);

    hud->SetPauseButtonVisible(false);
    EXPECT_FALSE(Widget("button_pause")->IsVisible());
    hud->SetPauseButtonVisible(true);
    EXPECT_TRUE(Widget("button_pause")->IsVisible());
    EXPECT_EQ(hud->GetActiveLayoutName(), "gamescreen");
    hud->SetVisible(false);
    EXPECT_EQ(hud->GetActiveLayoutName(), "upgrade_menu");
}

TEST_F(HudTest, TheBubbleOpensAtTheFirstItemsOffsetAndMovesOntoTheMergingProp) {
    WritePanel("bg.png", 3);
    MakeHUD();
    wvh::WVHProp* stove = Prop(2, 3);
    wvh::WVHProp* counter = Prop(6, 1);

    // No offsets for coffee: exactly on the prop.
    hud->ShowAutoFormBubble(stove, {"coffee"});
    ASSERT_NE(hud->GetAutoFormBubble(), nullptr);
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().x, stove->GetPosition().x, 1e-6f);
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().y, stove->GetPosition().y, 1e-6f);
    hud->MergeAutoFormBubble(counter, {"coffee", "milk"});
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().x, counter->GetPosition().x, 1e-6f);
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().y, counter->GetPosition().y, 1e-6f);

    // The latte's bubble sits one tile right and two up, in tiles of the level.
    hud->ShowAutoFormBubble(stove, {"latte", "coffee"});
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().x, stove->GetPosition().x + kTile, 1e-6f);
    EXPECT_NEAR(hud->GetAutoFormBubble()->GetPosition().y, stove->GetPosition().y - 2.0f * kTile, 1e-6f);
    // A new bubble replaced the old one; it has only been opened.
    EXPECT_EQ(hud->bubbleCalls.back(), "State 0 latte coffee");
}

TEST_F(HudTest, BubbleChangesTakeTheirStateAndEndTheMatchingQueuedPickup) {
    WritePanel("bg.png", 3);
    MakeHUD();
    wvh::WVHProp* stove = Prop(2, 3);
    // Without a bubble the changes do nothing, the queue included.
    hud->QueuePickup(Item("milk"));
    hud->MergeAutoFormBubble(stove, {"coffee", "milk"});
    EXPECT_EQ(hud->GetQueuedPickups().size(), 1u);
    EXPECT_TRUE(hud->bubbleCalls.empty());

    hud->ShowAutoFormBubble(stove, {"coffee"});
    hud->QueuePickup(Item("sugar"));
    hud->MergeAutoFormBubble(stove, {"coffee", "milk"});
    hud->FailAutoFormBubble(stove, {"coffee", "milk", "tea"});
    hud->FinishAutoFormBubble(stove, {"coffee", "sugar"});
    EXPECT_TRUE(hud->GetQueuedPickups().empty());
    const std::vector<std::string> expected = {"State 0 coffee", "State 2 coffee milk", "State 6 coffee milk tea",
                                               "State 5 coffee sugar"};
    EXPECT_EQ(hud->bubbleCalls, expected);

    hud->DropAutoFormBubble();
    EXPECT_EQ(hud->GetAutoFormBubble(), nullptr);
}

TEST_F(HudTest, WhileTheLevelIsPausedTheBubbleKeepsTickingButIsNotDrawn) {
    WritePanel("bg.png", 3);
    MakeHUD();
    hud->ShowAutoFormBubble(Prop(2, 3), {"coffee"});
    hud->bubbleCalls.clear();
    level->Pause();
    hud->Tick(0.1f);
    hud->RenderOverlay({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(hud->bubbleCalls, std::vector<std::string>{"Tick"});
    level->Resume();
    hud->RenderOverlay({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(hud->bubbleCalls, (std::vector<std::string>{"Tick", "Render"}));
}

TEST_F(HudTest, MiniTimersAreMadeOnThePanelForTheCaller) {
    WritePanel("bg.png", 3);
    MakeHUD();
    math::Counter countdown;
    countdown.Start(3.0f);
    std::unique_ptr<wvh::WVHMiniTimerBase> made = hud->CreateMiniTimer("pa_timer_f_oven", &countdown, {0.2f, 0.3f}, 1, 0.5f);
    auto* timer = dynamic_cast<wvh::WVHMiniTimer*>(made.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetName(), "pa_timer_f_oven");
    EXPECT_TRUE(timer->IsSecondStyle());
    EXPECT_FLOAT_EQ(timer->GetExtra(), 0.5f);
    EXPECT_EQ(timer->GetParent(), hud->GetPanel());
    // The panel does not own it.
    EXPECT_EQ(hud->FindWidget("pa_timer_f_oven"), nullptr);
}

}  // namespace
}  // namespace gameuitest
