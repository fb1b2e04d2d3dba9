// The game's credits screen over the demo's data folder and the real game-flow manager: it
// enters with its panel shown and the roll dealt, and its return button starts the fade to
// the framework factory's menu state, with no event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/ui/wv1_credit_state.h"
#include "demos/wv1/wv1_config.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/ui/widget/widget.h"
#include "tests/demos/wv1/demo_screen_test.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "wvh/data/wvh_config.h"

namespace {

using flowtest::StartedTransition;

// Puts the credits state into the process-wide GameFlowManager with a recording runner, so a fade
// that starts is noted in m_started, where a test can read it. SetUp installs the shared UI
// manager and configuration before the state is made, and TearDown removes them in the reverse
// order. Each test jumps straight to the state and then reads what entering it built.
class CreditStateTest : public demotest::DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        gameflow::UIState::SetUIManager(&Manager());
        wvh::WVHConfig::SetInstance(&m_config);
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
        // The manager takes ownership through the unique_ptr; m_State is only a borrowed pointer
        // for the tests.
        m_State = static_cast<wv1::WV1CreditState*>(
            flow.AddTransitionState("credits", std::make_unique<wv1::WV1CreditState>(nullptr)));
        ASSERT_NE(m_State, nullptr);
    }
    void TearDown() override {
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.Reset();
        // The runner records into m_started, a member of this fixture, so it has to leave the
        // singleton before the fixture is destroyed. The same holds for the pointer to m_config
        // cleared below.
        flow.SetTransitionRunner(nullptr);
        wvh::WVHConfig::SetInstance(nullptr);
        gameflow::UIState::SetUIManager(nullptr);
        DemoScreenTest::TearDown();
    }

    wv1::WV1Config m_config;
    std::vector<StartedTransition> m_started;
    wv1::WV1CreditState* m_State = nullptr;
};

TEST_F(CreditStateTest, EnteringShowsThePanelWithTheGamesCredits) {
    EXPECT_EQ(m_State->GetCreditsFile(), "scripts/credits.lua");
    gameflow::GameFlowManager::Instance().JumpToState(m_State);
    ASSERT_EQ(gameflow::GameFlowManager::Instance().GetCurrent(), m_State);
    ASSERT_FALSE(m_State->GetPanels().empty());
    EXPECT_TRUE(m_State->GetPanels().front()->IsVisible());
    EXPECT_FALSE(m_State->GetLines().empty());
    // Dealing moves the next line on by one per row, so with 10 rows it must stand at 10.
    EXPECT_EQ(m_State->GetNextLine(), static_cast<int32_t>(m_State->GetRows().size()))
        << "every row was dealt a line";
}

TEST_F(CreditStateTest, TheReturnButtonFadesToTheMenuStateWithoutAnEvent) {
    gameflow::GameFlowManager::Instance().JumpToState(m_State);
    ui::UIWidget* back = m_State->GetReturnWidget();
    ASSERT_NE(back, nullptr);
    // The jump itself must record nothing; otherwise the single transition counted below could not
    // be put down to the click.
    EXPECT_TRUE(m_started.empty());

    ClickAt(back->GetPos() + back->GetSize() * 0.5f);
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].transition, "fade");
    EXPECT_EQ(m_started[0].target, m_config.GetMenuStateName());
    EXPECT_EQ(m_started[0].event, "");
}

}  // namespace
