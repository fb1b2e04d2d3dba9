#pragma once
// What the cutscene tests share: the stand-in level with the actors "hero", "x" and "y" and
// the test actions of the action tests, a cutscene manager installed on the level, the
// process's UI and popup managers with a story panel ("ui/story.ui": "btn_skip" and
// "btn_continue"), the frame clock on a source the test moves, all in a temporary working
// folder where the tests write "infos/cutscenes.lua" and "infos/cutscene_triggers.lua".
//
// Lines use "t_hold[name]": the action stays current until EndLine finishes it, after which
// the actor's cue reaches the cutscene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/events/wvh_event_manager.h"

namespace cutscenetest {

class StandInEvents : public wvh::WVHEventManager {
public:
    StandInEvents() : WVHEventManager(nullptr) {}
    bool IsComplete() const override { return complete; }
    bool complete = false;
};

// The process-wide pieces a playing cutscene reaches: the UI and popup managers (emptied), the
// frame clock on the test's time and the click debounce. Begin installs the cutscene manager on
// the level; End takes it off and ends a playing cutscene before the popups go, since the
// cutscene closes its story popup as it ends.
class CutsceneStage {
public:
    void Begin(testsupport::StandInLevel& level);
    void End(testsupport::StandInLevel& level);
    // Moves the frame clock only.
    void AdvanceClock(float seconds);
    wvh::WVHCutsceneManager& Manager() { return *m_manager; }

private:
    std::unique_ptr<wvh::WVHCutsceneManager> m_manager = std::make_unique<wvh::WVHCutsceneManager>();
    double m_now = 100.0;
};

class CutsceneTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the Cutscenes table's file and loads the table again.
    void WriteSections(const std::string& entries);
    // Writes the trigger file; the manager reads it at LoadTriggers.
    void WriteTriggers(const std::string& entries);
    // Plays the section through the manager.
    bool Play(const std::string& section);

    wvh::WVHActor& Actor(const std::string& name) { return m_actors.Actor(name); }
    // Finishes the actor's current "t_hold" action; its cue runs in the same tick.
    void EndLine(const std::string& actor);
    // The parameter text of the actor's current action, "" without one.
    std::string Current(const std::string& actor);
    // The keyword of every action queued on the actor, head first.
    std::vector<std::string> QueuedKeywords(const std::string& actor);
    // Frame clock, popups and UI, the manager, the level's objects.
    void Frame(float dt);
    void AdvanceClock(float seconds) { m_Stage.AdvanceClock(seconds); }
    wvh::WVHCutscene* Cutscene() const { return m_manager.GetCutscene(); }
    const std::string& SectionName() const;

    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }

    actiontest::ActorFixture m_actors;
    testsupport::StandInLevel& m_Level = m_actors.level;
    CutsceneStage m_Stage;
    wvh::WVHCutsceneManager& m_manager = m_Stage.Manager();
    StandInEvents m_events;
};

}  // namespace cutscenetest
