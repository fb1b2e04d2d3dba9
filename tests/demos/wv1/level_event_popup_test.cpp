// The demo shop's level event in its popup: entering the in-level state on "demo_01" with the
// game's factory installed gives the HUD the framework's level-event popup on the demo's
// "ui/minigame.ui" without a bad-data or error line; it shows the stage's three-part event
// "DemoRush" in a ring in the top right corner, lets the play clicks beside it through, and the
// event's first part passes at 30 % of the day.

#include <gtest/gtest.h>

#include <string>

#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/wv1_level.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_game_factory_test.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/demo/shop_before_day.h"
#include "tests/support/log_capture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/minigame/wvh_minigame_prog_widget.h"
#include "wvh/ui/minigame/wvh_minigame_ui.h"

namespace {

class LevelEventPopup : public demotest::DemoGameFactoryTest {
protected:
    void SetUp() override {
        DemoGameFactoryTest::SetUp();
        // Popups an earlier suite left may stand on panels it has removed: the HUD makes its own.
        gameflow::UIPopupManager::Instance().Clear();
        // A level an earlier suite played leaves the popup's panel behind (it outlives the
        // popup), which would keep the panel file below from being loaded afresh.
        ui::UIManager& ui = ui::UIManager::GetInstance();
        if (ui::UIWidget* leftover = ui.GetPanel("minigame")) ui.RemovePanel(leftover, true);
    }
    void TearDown() override {
        gameflow::UIPopupManager::Instance().Clear();
        DemoGameFactoryTest::TearDown();
    }
    static void Frame(wv1::WV1GameState& state, float dt) {
        state.Tick(dt);
        gameflow::UIPopupManager::Instance().Tick(dt);
        ui::UIManager::GetInstance().Tick(dt);
    }
};

bool IsFault(const testsupport::LogCapture::Entry& entry) {
    return entry.level == util::MSG_ERROR || entry.level == util::MSG_BADDATA;
}

TEST_F(LevelEventPopup, TheShopShowsItsThreePartEventInTheTopRightCorner) {
    {
        // The panel file on its own, its pictures and texts.
        testsupport::LogCapture load;
        gameflow::UIPopupManager::Instance().PreloadPopup("minigame");
        ASSERT_NE(gameflow::UIPopupManager::Instance().FindPopup("minigame"), nullptr);
        for (const auto& entry : load.Entries()) EXPECT_FALSE(IsFault(entry)) << entry.text;
    }
    for (const char* language : {"english", "french"})
        EXPECT_EQ(demotest::StringTableKeys(language).count("EVENT_DEMO_RUSH"), 1u) << language;
    testsupport::LogCapture log;
    wv1::WV1GameState state(nullptr);
    state.SetNextStage("demo_01");
    state.Init();
    ASSERT_TRUE(state.OnEnter());
    ASSERT_NE(state.GetLevel(), nullptr);
    // The event runs in the day: the player goes through the shop first.
    ASSERT_TRUE(demorun::PlayThroughTheShop(*state.GetLevel(), [&state](float dt) { Frame(state, dt); }));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(state.GetLevel()->GetHUD());
    ASSERT_NE(hud, nullptr);
    auto* popup = dynamic_cast<wvh::WVHMinigameUI*>(hud->GetEventPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(hud->GetPopup(wvh::WVHGameUI::kPopupLevelEvent), popup);
    Frame(state, 0.0f);

    ASSERT_NE(state.GetLevel()->GetEventManager(), nullptr);
    ASSERT_TRUE(popup->IsOpen());
    const gameflow::UIPopup* record = popup->GetPopup();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPanelFile(), "ui/minigame.ui");
    ASSERT_NE(popup->GetEvent(), nullptr);
    EXPECT_EQ(popup->GetEvent()->name.name, "DemoRush");
    wvh::WVHMinigameProgWidget* ring = popup->GetProgressWidget();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetPartCount(), 3);
    EXPECT_GT(ring->GetPos().x, 0.85f);
    EXPECT_NEAR(ring->GetPos().y, 0.036f, 1e-4f);
    EXPECT_TRUE(ring->IsVisible());
    EXPECT_EQ(record->GetWidget("minigame_desc")->GetText(), "EVENT_DEMO_RUSH");
    EXPECT_EQ(record->GetWidget("minigame_icon")->GetSprite(0).GetName(), "ui_img/minigame/minigame_icon.png");
    EXPECT_TRUE(record->GetWidget("minigame_icon")->IsVisible());
    EXPECT_FALSE(record->GetWidget("minigame_icon_complete")->IsVisible());

    // The shop under the popup keeps its clicks: the middle of the screen and the top strip
    // left of the banner are not over the UI; the ring is, and so is the HUD's pause button
    // under it.
    ui::UIManager& ui = ui::UIManager::GetInstance();
    EXPECT_FALSE(ui.IsMouseOverUI({0.5f, 0.5f}));
    EXPECT_FALSE(ui.IsMouseOverUI({0.45f, 0.1f}));
    EXPECT_TRUE(ui.IsMouseOverUI(ring->GetCenter()));
    ui::UIWidget* pause = hud->GetPanel()->FindChild("button_pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_GT(pause->GetPos().y, ring->GetPos().y + ring->GetSize().y) << "the pause button is under the ring";

    // The first part passes at 30 % of the 180 s day.
    auto* controller = dynamic_cast<wvh::WVHController*>(state.GetLevel()->GetController());
    ASSERT_NE(controller, nullptr);
    wvh::WVHEventManager* events = state.GetLevel()->GetEventManager();
    ASSERT_NE(events, nullptr);
    for (int32_t second = 0; second < 60 && events->GetPartsDone() == 0; ++second) Frame(state, 1.0f);
    EXPECT_EQ(events->GetPartsDone(), 1);
    EXPECT_FLOAT_EQ(ring->GetPartProgress(0), 1.0f);
    EXPECT_FLOAT_EQ(ring->GetPartProgress(1), 0.0f);

    // Nothing of the popup's, its pictures' or its event's was refused (the shop's own lines
    // are other suites' business).
    for (const auto& entry : log.Entries()) {
        const bool ours = entry.text.find("minigame") != std::string::npos ||
                          entry.text.find("DemoRush") != std::string::npos ||
                          entry.text.find("RushPart") != std::string::npos ||
                          entry.text.find("event") != std::string::npos;
        EXPECT_FALSE(ours && IsFault(entry)) << entry.text;
    }
    state.OnExit();
}

}  // namespace
