// The game's level plays a day in two modes: the play mode, then the end of the level; once
// the end mode finishes, the game asks once for the screen transition to the main menu. A
// new day (the same stage set again, as the end popup's restart does) builds the queue anew
// and may leave again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_game_factory_test.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"

namespace {

using Transition = std::pair<std::string, std::string>;  // kind, target state

// Notes the transitions asked for and plays none.
class RecordingRunner : public gameflow::TransitionRunner {
public:
    explicit RecordingRunner(std::vector<Transition>& started) : m_started(started) {}
    void StartTransition(const std::string& transition, const std::string& targetState, const std::string&,
                         const gameflow::TransitionHandler&) override {
        m_started.emplace_back(transition, targetState);
    }
    bool IsActive() const override { return false; }
    bool IsOutHalfRunning() const override { return false; }
    bool LetsStateTick() const override { return true; }
    void Tick(float) override {}
    void Render() override {}

private:
    std::vector<Transition>& m_started;
};

// The screen the level runs on, as far as the game-flow manager is concerned.
class StandInState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

class LevelModes : public demotest::DemoGameFactoryTest {
protected:
    void SetUp() override {
        DemoGameFactoryTest::SetUp();
        if (HasFatalFailure()) return;
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.JumpToState(flow.AddTransitionState("level_stand_in", std::make_unique<StandInState>()));
        flow.SetTransitionRunner(std::make_unique<RecordingRunner>(m_started));
    }
    void TearDown() override {
        m_level.reset();
        gameflow::GameFlowManager::Instance().SetTransitionRunner(nullptr);
        gameflow::GameFlowManager::Instance().Reset();
        DemoGameFactoryTest::TearDown();
    }

    std::string ModeName() const { return m_level->GetCurrentMode() ? m_level->GetCurrentMode()->GetName() : ""; }
    // The current mode says it is done; the level moves on in its next step.
    void FinishMode() {
        m_level->GetCurrentMode()->SetFinished(true);
        m_level->Tick(0.1f);
    }

    std::unique_ptr<wv1::WV1Level> m_level = std::make_unique<wv1::WV1Level>();
    std::vector<Transition> m_started;
};

TEST_F(LevelModes, ADayIsPlayThenTheEndOfTheLevelThenOneTransitionToTheMainMenu) {
    const Transition toMenu{wv1::kScreenTransition, wv1::kMainMenuState};
    for (size_t day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(m_level->SetStage("demo_test"));
        EXPECT_EQ(ModeName(), "play");
        EXPECT_TRUE(m_level->IsInPlayMode());
        m_level->Tick(0.1f);
        EXPECT_EQ(ModeName(), "play") << "the day goes on";

        FinishMode();
        ASSERT_NE(dynamic_cast<wvh::WVHEndLevelMode*>(m_level->GetCurrentMode()), nullptr) << ModeName();
        EXPECT_EQ(m_started.size(), day - 1);

        FinishMode();
        ASSERT_EQ(m_started.size(), day);
        EXPECT_EQ(m_started.back(), toMenu);
        // The finished end mode stays current; the level asks no more.
        for (int frame = 0; frame < 3; ++frame) m_level->Tick(0.1f);
        EXPECT_EQ(m_started.size(), day);
    }
}

// The end popup's restart asks the level to start again: at its next step the day begins anew
// in the play mode, nothing leaves for the menu, and that day may leave once in its turn.
TEST_F(LevelModes, ARestartFromTheEndOfTheLevelPlaysTheDayAgain) {
    ASSERT_TRUE(m_level->SetStage("demo_test"));
    FinishMode();
    ASSERT_EQ(ModeName(), wvh::WVHEndLevelMode::kName);
    m_level->RequestRestart();
    m_level->Tick(0.1f);
    EXPECT_EQ(ModeName(), "play");
    EXPECT_TRUE(m_started.empty());
    FinishMode();
    FinishMode();
    EXPECT_EQ(m_started.size(), 1u);
}

}  // namespace
