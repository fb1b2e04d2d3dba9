// The end-of-level mode on a running level with the UI layer's HUD and end-of-level popup
// over the real popup manager: the fade to 80 % black, the reward paid once, the popup's two
// callbacks, the frozen shop, and the popup asked for again while the popup manager refuses
// it during a change of game state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/colour.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/modes/modes_fixture.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace end_level_mode_test {

constexpr float kFrame = 0.05f;

std::string Plain(const std::string& name) {
    return "{ Name = \"" + name + "\", Pos = { 0.05, 0.9 }, Size = { 0.05, 0.02 } },\n";
}

class EndLevelModeTest : public modestest::ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        wvh::ConnectUiLayer();
    }
    void TearDown() override {
        Popups().SetStateChangeQuery({});
        ModesTest::TearDown();
    }

    // The end-of-level panel with its buttons, then the level with the UI layer's HUD.
    void StartWithPanel() {
        std::string children;
        for (const char* name : {"exit_btn", "map_btn", "score_txt", "continue_txt", "replay_txt"})
            children += Plain(name);
        WritePanel("endlevel", "endlevel", children);
        StartLevel();
    }
    // The mode is entered straight after the day: the level's goals are those of the test.
    void Enter(int32_t score) {
        Control().AddScore(score, false);
        m_Level->SetGoals(100, 200, 300);
        m_Mode = std::make_unique<wvh::WVHEndLevelMode>(m_Level.get());
        m_Mode->OnEnter();
    }
    // Frames of the mode (and of the popups) for that long; answers the last step left.
    float Run(float seconds) {
        float step = kFrame;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
            step = kFrame;
            m_Mode->Tick(step);
            Frame();
        }
        return step;
    }
    wvh::WVHEndLevelUI* EndPopup() {
        auto* hud = dynamic_cast<wvh::WVHGameUI*>(m_Level->GetHUD());
        return hud ? dynamic_cast<wvh::WVHEndLevelUI*>(hud->GetPopup(wvh::WVHGameUI::kPopupEndLevel)) : nullptr;
    }
    // Lets the count-up end, then presses the button.
    void Press(const char* button) {
        ASSERT_NE(EndPopup(), nullptr);
        ASSERT_TRUE(EndPopup()->IsOpen());
        for (int frame = 0; frame < 100; ++frame) EndPopup()->Tick(kFrame);
        ui::UIWidget* widget = EndPopup()->GetPopup()->GetWidget(button);
        ASSERT_NE(widget, nullptr) << button;
        ASSERT_TRUE(widget->FireEvent(ui::kEventLmbRelease));
    }
    uint32_t TintAlpha() const { return m_Level->GetSceneTint() >> 24; }

    std::unique_ptr<wvh::WVHEndLevelMode> m_Mode;
};

TEST_F(EndLevelModeTest, TheShopDarkensTo80PercentIn2Point5SecondsThenPaysOnceAndOpensThePopup) {
    StartWithPanel();
    Enter(250);
    EXPECT_TRUE(m_Mode->IsGoalReached());
    EXPECT_EQ(TintAlpha(), 0u);
    EXPECT_EQ(Run(1.25f), kFrame) << "the shop runs during the fade";
    EXPECT_NEAR(static_cast<double>(TintAlpha()), 0.4 * 255.0, 1.0);
    EXPECT_TRUE(Control().rewards.empty());
    Run(1.25f);
    EXPECT_NEAR(static_cast<double>(TintAlpha()), 0.8 * 255.0, 1.0);  // 50 steps of 0.05 s
    Run(0.1f);
    EXPECT_EQ(m_Level->GetSceneTint(), ColorFromFloats(0.0f, 0.0f, 0.0f, 0.8f));
    EXPECT_EQ(Control().rewards, (std::vector<bool>{true}));
    EXPECT_EQ(Level().flagSaves, 1);
    ASSERT_NE(EndPopup(), nullptr);
    EXPECT_TRUE(EndPopup()->IsOpen());
    EXPECT_EQ(Run(3.0f), 0.0f) << "frozen while the popup waits";
    EXPECT_EQ(Control().rewards.size(), 1u);
    EXPECT_EQ(Level().flagSaves, 1);
    EXPECT_FALSE(m_Mode->IsFinished());
    EXPECT_EQ(m_Level->GetSceneTint(), ColorFromFloats(0.0f, 0.0f, 0.0f, 0.8f));
}

TEST_F(EndLevelModeTest, TheContinueCallbackFinishesTheModeAndTheReplayOneRestartsTheLevel) {
    StartWithPanel();
    Enter(250);  // won: the exit button continues
    Run(3.0f);
    Press("exit_btn");
    EXPECT_TRUE(m_Mode->IsFinished());
    EXPECT_FALSE(m_Mode->IsWaitingForPopup());
    EXPECT_EQ(Level().restarts, 0);

    StartWithPanel();
    Enter(50);  // lost: the exit button replays
    EXPECT_FALSE(m_Mode->IsGoalReached());
    Run(3.0f);
    EXPECT_EQ(Control().rewards, (std::vector<bool>{false}));
    Press("exit_btn");
    EXPECT_FALSE(m_Mode->IsFinished());
    Run(0.5f);
    EXPECT_FALSE(EndPopup()->IsOpen()) << "not asked for again once answered";
    m_Level->Tick(0.0f);
    EXPECT_EQ(Level().restarts, 1);
}

TEST_F(EndLevelModeTest, APopupRefusedDuringAStateChangeIsAskedForAgainUntilItOpens) {
    StartWithPanel();
    bool changing = true;
    Popups().SetStateChangeQuery([&changing] { return changing; });
    Enter(250);
    Run(3.0f);
    EXPECT_EQ(Control().rewards.size(), 1u);
    EXPECT_FALSE(EndPopup()->IsOpen());
    EXPECT_FALSE(m_Level->GetHUD()->IsEndLevelShown());
    EXPECT_TRUE(m_Mode->IsWaitingForPopup());
    changing = false;
    Run(0.1f);
    EXPECT_TRUE(EndPopup()->IsOpen());
    EXPECT_EQ(Control().rewards.size(), 1u) << "asking again pays nothing more";
    EXPECT_EQ(Level().flagSaves, 1);
    Press("exit_btn");
    EXPECT_TRUE(m_Mode->IsFinished());
}

TEST_F(EndLevelModeTest, AMissingPanelIsReportedOnceWhileTheModeKeepsAsking) {
    StartLevel();  // no "ui/endlevel.ui"
    testsupport::LogCapture log;
    Enter(250);
    Run(5.0f);
    EXPECT_TRUE(m_Mode->IsWaitingForPopup());
    EXPECT_EQ(log.Count("Unable to load the end-of-level panel"), 1);
}

}  // namespace end_level_mode_test
