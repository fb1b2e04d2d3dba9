// The game's level plays a day as a queue of modes: on the first stage the prop-menu tutorial
// (until the profile has seen it) and a "checktut" marker, on the others "checkstory" markers
// between the steps and, on the highest stage, the epilogue's cutscene last. Once the last mode
// finishes the game asks once for the fade to the world map, or to the credits after the
// highest stage. A new day (the same stage set again, as the end popup's restart does) builds
// the queue anew, dropping the old one with its current mode, and may leave again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/level/wv1_check_modes.h"
#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"
#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_game_factory_test.h"
#include "tests/support/gameflow/recording_transitions.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/modes/wvh_prop_menu_mode.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"

namespace level_modes_test {

using Transition = flowtest::StartedTransition;

// The screen the level runs on, as far as the game-flow manager is concerned.
class StandInState : public gameflow::GameState {
public:
    bool Render() override { return true; }
    void Init() override {}
};

// A mode that notes its destruction.
class WatchedMode : public wvh::WVHLevelMode {
public:
    WatchedMode(wvh::WVHLevel* level, bool& destroyed) : WVHLevelMode(level, "watched"), m_destroyed(destroyed) {}
    ~WatchedMode() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// The game's level with its queue in view.
class QueueLevel : public wv1::WV1Level {
public:
    // Each queued mode's name; a cutscene mode by its trigger ("+fade" with its fade in), the
    // prop-menu tutorial as "propmenu:tutorial".
    std::vector<std::string> QueueNames() const {
        std::vector<std::string> names;
        for (const std::unique_ptr<wvh::WVHLevelMode>& queued : m_ModeQueue) {
            const wvh::WVHLevelMode* mode = queued.get();
            if (const auto* cutscene = dynamic_cast<const wvh::WVHCutsceneExclusiveMode*>(mode))
                names.push_back("cutscene:" + cutscene->GetTriggerName() + (cutscene->HasFadeIn() ? "+fade" : ""));
            else if (dynamic_cast<const wv1::WV1PropMenuModeTutorial*>(mode))
                names.push_back(mode->GetName() + ":tutorial");
            else
                names.push_back(mode->GetName());
        }
        return names;
    }
    // A watched mode stands at the queue's end and is current.
    void PutCurrent(wvh::WVHLevelMode* mode) {
        m_ModeQueue.emplace_back(mode);
        m_CurrentMode = mode;
    }
};

const std::vector<std::string> kFirstStageQueue{
    "cutscene:LevelStart", "upgrade",   "cutscene:EndUpgradeMode", "propmenu:tutorial", "cutscene:EndPropMenuMode+fade",
    "checktut",            "play",      "cutscene:LevelEnd",       "endui"};
const std::vector<std::string> kStageQueue{"cutscene:LevelStart",
                                           "checkstory",
                                           "upgrade",
                                           "cutscene:EndUpgradeMode",
                                           "checkstory",
                                           "propmenu",
                                           "cutscene:EndPropMenuMode+fade",
                                           "checkstory",
                                           "play",
                                           "cutscene:LevelEnd",
                                           "checkstory",
                                           "endui"};

class LevelModes : public demotest::DemoGameFactoryTest {
protected:
    void SetUp() override {
        DemoGameFactoryTest::SetUp();
        if (HasFatalFailure()) return;
        gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
        flow.JumpToState(flow.AddTransitionState("level_stand_in", std::make_unique<StandInState>()));
        flow.SetTransitionRunner(std::make_unique<flowtest::RecordingTransitions>(m_started));
    }
    void TearDown() override {
        m_Level.reset();
        m_store.Close();
        gameflow::GameFlowManager::Instance().SetTransitionRunner(nullptr);
        gameflow::GameFlowManager::Instance().Reset();
        DemoGameFactoryTest::TearDown();
    }

    std::string ModeName() const { return m_Level->GetCurrentMode() ? m_Level->GetCurrentMode()->GetName() : ""; }
    // The current mode says it is done; the level moves on in its next step.
    void FinishMode() {
        m_Level->GetCurrentMode()->SetFinished(true);
        m_Level->Tick(0.1f);
    }
    // Finishes the modes before the named one; false when the queue never gets there.
    bool FinishModesUntil(const std::string& name) {
        for (int mode = 0; mode < 16 && ModeName() != name; ++mode) FinishMode();
        return ModeName() == name;
    }
    // Steps the level until the named mode is current; the steps taken, or -1.
    int StepsUntil(const std::string& name) {
        for (int step = 0; step < 8; ++step) {
            if (ModeName() == name) return step;
            m_Level->Tick(0.1f);
        }
        return -1;
    }

    std::unique_ptr<QueueLevel> m_Level = std::make_unique<QueueLevel>();
    std::vector<Transition> m_started;
    testsupport::TempDir m_saves;
    wvhtest::AnnsStore m_store;
};

// STAGE_1 is the stage of Index 1, demo_test and demo_01 others, demo_03 the highest.
TEST_F(LevelModes, EachStageGetsItsQueueInOrder) {
    std::vector<std::string> last = kStageQueue;
    last.push_back("cutscene:Epilogue");
    const std::pair<const char*, const std::vector<std::string>*> stages[] = {
        {"STAGE_1", &kFirstStageQueue}, {"demo_test", &kStageQueue}, {"demo_01", &kStageQueue}, {"demo_03", &last}};
    for (const auto& [stage, queue] : stages) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(m_Level->SetStage(stage));
        EXPECT_EQ(m_Level->QueueNames(), *queue);
    }
}

TEST_F(LevelModes, TheFirstStageTeachesThePropMenuUntilTheProfileHasSeenIt) {
    std::filesystem::create_directories(m_saves.File("ann"));
    ASSERT_TRUE(m_store.Open(m_saves.File("ann")));
    ASSERT_TRUE(m_Level->SetStage("STAGE_1"));
    EXPECT_EQ(m_Level->QueueNames()[3], "propmenu:tutorial");

    // The tutorial's way out records the flag in the profile; the next day is plain.
    ASSERT_TRUE(FinishModesUntil(wvh::WVHPropMenuMode::kName));
    FinishMode();
    EXPECT_EQ(wvh::GetProfileValue("STAGE_1", wv1::WV1PropMenuModeTutorial::kSeenFlag), 1);
    ASSERT_TRUE(m_Level->SetStage("STAGE_1"));
    std::vector<std::string> plain = kFirstStageQueue;
    plain[3] = "propmenu";
    EXPECT_EQ(m_Level->QueueNames(), plain);

    // Another player starts with the tutorial again.
    m_store.Close();
    std::filesystem::create_directories(m_saves.File("other"));
    ASSERT_TRUE(m_store.Open(m_saves.File("other")));
    ASSERT_TRUE(m_Level->SetStage("STAGE_1"));
    EXPECT_EQ(m_Level->QueueNames()[3], "propmenu:tutorial");
}

// Cutscene modes whose trigger names no cutscene of the stage and the markers pass in a frame
// each: a stage without story runs the upgrade shop, the prop menu, play and the end back to
// back.
TEST_F(LevelModes, WithoutStoryDataTheMarkersAndCutscenesPassAFrameEach) {
    // SetStage's own first step passes the opening cutscene; the marker takes the next.
    ASSERT_TRUE(m_Level->SetStage("demo_02"));
    EXPECT_EQ(StepsUntil(wvh::WVHUpgradeMode::kName), 1);
    // The step that leaves a finished mode enters the cutscene, which passes at the next step,
    // and its marker at the one after.
    for (const std::string next : {wvh::WVHPropMenuMode::kName, "play", wvh::WVHEndLevelMode::kName}) {
        SCOPED_TRACE(next);
        FinishMode();
        EXPECT_EQ(StepsUntil(next), 2);
    }

    wv1::WV1CheckStory marker(m_Level.get());
    wv1::WV1CheckTutorial tutorialMarker(m_Level.get());
    marker.OnEnter();
    tutorialMarker.OnEnter();
    EXPECT_TRUE(marker.IsFinished());
    EXPECT_TRUE(tutorialMarker.IsFinished());
}

TEST_F(LevelModes, ARebuildDropsTheOldQueueWithItsCurrentMode) {
    ASSERT_TRUE(m_Level->SetStage("demo_01"));
    bool destroyed = false;
    m_Level->PutCurrent(new WatchedMode(m_Level.get(), destroyed));
    ASSERT_EQ(ModeName(), "watched");
    m_Level->BuildModeQueue();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(m_Level->QueueNames(), kStageQueue);
    EXPECT_EQ(ModeName(), "cutscene_exclusive");
}

TEST_F(LevelModes, TheEndOfTheQueueFadesToTheMapOrAfterTheHighestStageToTheCredits) {
    const std::pair<const char*, const char*> stages[] = {
        {"STAGE_1", "map"}, {"demo_test", "map"}, {"demo_02", "map"}, {"demo_03", wv1::WV1Level::kCreditsState}};
    for (const auto& [stage, next] : stages) {
        SCOPED_TRACE(stage);
        m_started.clear();
        ASSERT_TRUE(m_Level->SetStage(stage));
        const std::string last = m_Level->QueueNames().back();
        for (int mode = 0; mode < 16 && m_started.empty(); ++mode) FinishMode();
        ASSERT_EQ(m_started.size(), 1u);
        EXPECT_EQ(m_started.back(), (Transition{wv1::kScreenTransition, next, ""}));
    }
}

TEST_F(LevelModes, ADayGoesThroughEveryModeThenOneTransitionToTheWorldMap) {
    const Transition toMap{wv1::kScreenTransition, wvh::WVHConfig::GetMapStateName(), ""};
    for (size_t day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(m_Level->SetStage("demo_test"));
        ASSERT_TRUE(FinishModesUntil("play"));
        EXPECT_TRUE(m_Level->IsInPlayMode());
        m_Level->Tick(0.1f);
        EXPECT_EQ(ModeName(), "play") << "the day goes on";

        ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
        EXPECT_EQ(m_started.size(), day - 1);

        FinishMode();
        ASSERT_EQ(m_started.size(), day);
        EXPECT_EQ(m_started.back(), toMap);
        // The finished last mode stays current; the level asks no more.
        for (int frame = 0; frame < 3; ++frame) m_Level->Tick(0.1f);
        EXPECT_EQ(m_started.size(), day);
    }
}

// The end popup's restart asks the level to start again: at its next step the day begins anew
// at the head of the queue, nothing leaves for the map, and that day may leave once in its
// turn.
TEST_F(LevelModes, ARestartFromTheEndOfTheLevelPlaysTheDayAgain) {
    ASSERT_TRUE(m_Level->SetStage("demo_test"));
    ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
    m_Level->RequestRestart();
    m_Level->Tick(0.1f);
    EXPECT_NE(ModeName(), wvh::WVHEndLevelMode::kName);
    EXPECT_TRUE(m_started.empty());
    ASSERT_TRUE(FinishModesUntil(wvh::WVHEndLevelMode::kName));
    FinishMode();
    EXPECT_EQ(m_started.size(), 1u);
}

// The attention arrow stands 0.01 higher over exactly "bonusmouse_env1-1_tut"; over any other
// name (another case included) where the framework puts it.
TEST_F(LevelModes, TheArrowStandsHigherOverTheTutorialMouseOnly) {
    ASSERT_TRUE(m_Level->SetStage("demo_01"));
    const std::pair<const char*, float> names[] = {
        {"bonusmouse_env1-1_tut", wv1::WV1Level::kRaisedArrowOffset}, {"BonusMouse_env1-1_tut", 0.0f}};
    for (const auto& [name, raised] : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("base", m_Level.get(), name);
        wvh::WVHObj* mouse = made.get();
        ASSERT_NE(mouse, nullptr);
        ASSERT_TRUE(mouse->SetTilePosition(10, 10));
        m_Level->AddObject(std::move(made));
        m_Level->wvh::WVHLevel::SetAttention(name);
        ASSERT_TRUE(m_Level->IsAttentionShown());
        const math::Vec2 framework = m_Level->GetAttentionArrow().GetPosition();
        m_Level->SetAttention(name);
        EXPECT_FLOAT_EQ(m_Level->GetAttentionArrow().GetPosition().x, framework.x);
        EXPECT_FLOAT_EQ(m_Level->GetAttentionArrow().GetPosition().y, framework.y - raised);
    }
}

}  // namespace level_modes_test
