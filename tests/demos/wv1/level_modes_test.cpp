// The game's level plays a day in the framework's mode queue: the opening cutscene, the
// upgrade shop, its closing cutscene, the prop menu, its closing cutscene, play, the closing
// cutscene and the end of the level, with the epilogue's cutscene ninth on the highest stage;
// once the last mode finishes, the game asks once for the screen transition to the world map.
// A new day (the same stage set again, as the end popup's restart does) builds the queue anew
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
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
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

// The game's level with its queue in view.
class QueueLevel : public wv1::WV1Level {
public:
    // Each queued mode's name; a cutscene mode by its trigger.
    std::vector<std::string> QueueNames() const {
        std::vector<std::string> names;
        for (const wvh::WVHLevelMode* mode : m_ModeQueue) {
            const auto* cutscene = dynamic_cast<const wvh::WVHCutsceneExclusiveMode*>(mode);
            names.push_back(cutscene ? "cutscene:" + cutscene->GetTriggerName() : mode->GetName());
        }
        return names;
    }
};

const std::vector<std::string> kDayQueue{"cutscene:LevelStart",      "upgrade", "cutscene:EndUpgradeMode",
                                         "propmenu", "cutscene:EndPropMenuMode", "play",
                                         "cutscene:LevelEnd",        "endui"};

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
    // Finishes the modes before the named one; false when the queue never gets there.
    bool FinishModesUntil(const std::string& name) {
        for (int mode = 0; mode < 10 && ModeName() != name; ++mode) FinishMode();
        return ModeName() == name;
    }

    std::unique_ptr<QueueLevel> m_level = std::make_unique<QueueLevel>();
    std::vector<Transition> m_started;
};

TEST_F(LevelModes, TheQueueIsTheFrameworksWithTheEpilogueOnlyOnTheHighestStage) {
    std::vector<std::string> last = kDayQueue;
    last.push_back("cutscene:Epilogue");
    const std::pair<const char*, const std::vector<std::string>*> stages[] = {{"demo_test", &kDayQueue},
                                                                              {"demo_01", &kDayQueue},
                                                                              {"demo_03", &last}};
    for (const auto& [stage, queue] : stages) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(m_level->SetStage(stage));
        EXPECT_EQ(m_level->QueueNames(), *queue);
    }
}

TEST_F(LevelModes, ADayGoesThroughEveryModeThenOneTransitionToTheWorldMap) {
    const Transition toMap{wv1::kScreenTransition, wvh::WVHConfig::GetMapStateName()};
    for (size_t day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(m_level->SetStage("demo_test"));
        ASSERT_TRUE(FinishModesUntil("play"));
        EXPECT_TRUE(m_level->IsInPlayMode());
        m_level->Tick(0.1f);
        EXPECT_EQ(ModeName(), "play") << "the day goes on";

        ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
        EXPECT_EQ(m_started.size(), day - 1);

        FinishMode();
        ASSERT_EQ(m_started.size(), day);
        EXPECT_EQ(m_started.back(), toMap);
        // The finished last mode stays current; the level asks no more.
        for (int frame = 0; frame < 3; ++frame) m_level->Tick(0.1f);
        EXPECT_EQ(m_started.size(), day);
    }
}

// The end popup's restart asks the level to start again: at its next step the day begins anew
// at the head of the queue, nothing leaves for the map, and that day may leave once in its
// turn.
TEST_F(LevelModes, ARestartFromTheEndOfTheLevelPlaysTheDayAgain) {
    ASSERT_TRUE(m_level->SetStage("demo_test"));
    ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
    m_level->RequestRestart();
    m_level->Tick(0.1f);
    EXPECT_NE(ModeName(), wvh::WVHEndLevelMode::kName);
    EXPECT_TRUE(m_started.empty());
    ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
    FinishMode();
    EXPECT_EQ(m_started.size(), 1u);
}

}  // namespace
