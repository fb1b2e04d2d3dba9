#pragma once
// What the game-flow tests share: states that write what happens to them into one journal,
// hooks that record the steps the manager hands to popups, the UI, the video streams and
// the console, and a fixture that runs the process's manager on a clock the test moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"

namespace flowtest {

// Entries such as "init:menu", "enter:menu", "tick:menu:0.05", "transition:menu:0", "exit:menu".
using Journal = std::vector<std::string>;

class JournalState : public gameflow::GameState {
public:
    explicit JournalState(Journal& journal, bool* deleted = nullptr) : m_journal(journal), m_deleted(deleted) {}
    ~JournalState() override;

    bool OnEnter() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    bool TickTransition(float dt) override;
    bool Render() override;
    void Init() override { m_journal.push_back("init:" + GetName()); }
    void OnLanguageChanged() override { m_journal.push_back("language:" + GetName()); }
    void OnUIEvent(int32_t horizontal, int32_t step, int32_t button) override;

    bool rendersOk = true;
    int renders = 0;
    std::vector<float> steps;  // the dt of every Tick and TickTransition

private:
    Journal& m_journal;
    bool* m_deleted;
};

class RecordingHooks : public gameflow::FlowHooks {
public:
    RecordingHooks() { SetInstance(this); }

    void TickPopups(float dt) override { popupSteps.push_back(dt); }
    void TickUI(float dt) override { uiSteps.push_back(dt); }
    void TickVideo(float dt) override { videoSteps.push_back(dt); }
    void OnLanguageChanged() override { ++languageChanges; }
    bool ExecuteCommand(const std::string& line) override {
        commands.push_back(line);
        return true;
    }

    std::vector<float> popupSteps;
    std::vector<float> uiSteps;
    std::vector<float> videoSteps;
    std::vector<std::string> commands;
    int languageChanges = 0;
};

class FlowTest : public ::testing::Test {
protected:
    // Frames are 50 ms apart; the clock's step settles on that after a few frames.
    static constexpr double kFrameSeconds = 0.05;

    void SetUp() override;
    void TearDown() override;

    gameflow::GameFlowManager& Manager() { return gameflow::GameFlowManager::Instance(); }
    // Registers a journal state under the name.
    JournalState* Add(const std::string& name, bool* deleted = nullptr);
    // Moves the clock on by one frame, ticks it and runs the manager's frame; answers the
    // clock's step of that frame.
    float Frame(double seconds = kFrameSeconds);
    // The clock's time now.
    float Now() { return m_clock.GetTime(); }

    double m_time = 100.0;
    util::Clock m_clock{[this] { return m_time; }};
    Journal m_journal;
    std::unique_ptr<RecordingHooks> m_hooks;
};

}  // namespace flowtest
