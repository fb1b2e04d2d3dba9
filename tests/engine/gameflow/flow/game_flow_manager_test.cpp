// The game-flow manager on its own: registering states, changing between them, the pause
// rule after a focus change, delayed commands and transitions, with a clock the test moves.

#include "engine/gameflow/flow/game_flow_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/graphics/video/video_sound.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/engine/gameflow/flow/flow_test_support.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using flowtest::FlowTest;
using flowtest::Journal;
using flowtest::JournalState;

// True when the entries hold the parts in this order (others may lie between).
::testing::AssertionResult InOrder(const std::vector<std::string>& entries, const std::vector<std::string>& parts) {
    // Matches by substring, so a part need not be the whole entry. Each search resumes where the
    // last one ended: for entries a, b, c the parts a, c succeed and c, a fail.
    auto at = entries.begin();
    for (const std::string& part : parts) {
        at = std::find_if(at, entries.end(), [&](const std::string& entry) { return entry.find(part) != std::string::npos; });
        if (at == entries.end()) return ::testing::AssertionFailure() << "\"" << part << "\" is missing or out of order";
        // Steps past the match so that one entry cannot satisfy two parts; asking for the same
        // text twice needs two entries.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Texts(const testsupport::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.Entries()) texts.push_back(entry.text);
    return texts;
}

TEST_F(FlowTest, RegistersStatesByNameAndRefusesADuplicateInAnotherCase) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    JournalState* menu = Add("Menu", &firstDeleted);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetName(), "Menu") << "the state takes the name it is registered under";

    testsupport::LogCapture log;
    // Add hands the new state over to the manager, so when the name is refused the test has no
    // pointer to inspect. The flag set by the destructor is the only evidence of what became of
    // it.
    EXPECT_EQ(Add("MENU", &secondDeleted), nullptr);
    EXPECT_TRUE(log.Contains("Duplicating the same game name into the game flow manager: MENU"));
    EXPECT_TRUE(secondDeleted) << "the refused state is deleted";
    EXPECT_FALSE(firstDeleted);
    // A lookup in a third spelling still finds the first state, so the refused one neither
    // replaced it nor took its name.
    EXPECT_EQ(Manager().FindState("menu"), menu);
    EXPECT_EQ(Manager().GetStateCount(), 1u);
}

TEST_F(FlowTest, JumpsExitTheOldStateBeforeTheNewOneIsInitialisedAndEntered) {
    JournalState* menu = Add("menu");
    JournalState* map = Add("map");
    testsupport::LogCapture log;

    Manager().JumpToState("menu");
    // Both states were registered before the first jump, yet init:map comes only after exit:menu:
    // a state is initialised when it is entered, not when it is added. The upper-case name also
    // shows that jumps ignore case.
    Manager().JumpToState("MAP");

    EXPECT_EQ(m_journal, (Journal{"init:menu", "enter:menu", "exit:menu", "init:map", "enter:map"}));
    EXPECT_TRUE(InOrder(Texts(log), {"Entering game state menu", "Exiting game state menu", "Entering game state map"}));
    EXPECT_EQ(Manager().GetCurrent(), map);
    EXPECT_EQ(Manager().GetPrevious(), menu);
    EXPECT_TRUE(map->IsActive());
    EXPECT_FALSE(menu->IsActive());
    // No frame has run since the jump, so the clock still shows the time at which the state was
    // entered.
    EXPECT_FLOAT_EQ(map->GetEnteredTime(), Now());
}

TEST_F(FlowTest, UnknownStatesAreLoggedAndChangeNothing) {
    JournalState* menu = Add("menu");
    Manager().JumpToState(menu);
    // Drops the entries of the jump itself, so that an empty journal at the end proves the failed
    // requests neither left nor entered a state.
    m_journal.clear();
    // The requests fit in one table because lambdas without captures convert to plain function
    // pointers. The cast in the null row selects the overload that takes a state and not a name.
    struct Case {
        const char* what;
        void (*call)(gameflow::GameFlowManager&);
        const char* logged;
    } cases[] = {
        {"jump by name", [](gameflow::GameFlowManager& m) { m.JumpToState("nowhere"); },
         "Trying to jump to an invalid state"},
        {"jump to null", [](gameflow::GameFlowManager& m) { m.JumpToState(static_cast<gameflow::GameState*>(nullptr)); },
         "Trying to enter an invalid state into game flow manager"},
        {"pending by name", [](gameflow::GameFlowManager& m) { m.TransitionToState("nowhere", 0.0f); },
         "Unable to go to state nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        testsupport::LogCapture log;
        c.call(Manager());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Manager().GetCurrent(), menu);
        EXPECT_EQ(Manager().GetPending(), nullptr);
    }
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(FlowTest, APendingStateIsEnteredOnceItsDelayHasPassed) {
    JournalState* menu = Add("menu");
    JournalState* map = Add("map");
    Manager().JumpToState(menu);
    for (int i = 0; i < 4; ++i) Frame();  // settle the step again after the jump

    menu->GoToState("map", 2.0f);
    ASSERT_EQ(Manager().GetPending(), map);
    float elapsed = 0.0f;
    int frames = 0;
    // The cap of 100 frames ends the loop if the change never comes, and the checks below then
    // report it.
    while (Manager().GetCurrent() == menu && frames < 100) {
        // Adds up the steps the manager really receives, since the countdown runs on those and not
        // on the nominal frame length. The tolerance of 1e-4 covers the rounding of about forty
        // float additions.
        elapsed += Frame();
        ++frames;
        if (Manager().GetCurrent() == menu) {
            EXPECT_LE(elapsed, 2.0f + 1e-4f) << "changed late";
        }
    }
    EXPECT_EQ(Manager().GetCurrent(), map);
    EXPECT_GT(elapsed, 2.0f - 1e-4f) << "changed early";
    // 2 s divided by 0.05 s is 40; the margin of one frame allows for the rounded sum falling just
    // short of or just past 2.
    EXPECT_NEAR(frames, 40, 1) << "two seconds of 50 ms frames";
    EXPECT_EQ(Manager().GetPending(), nullptr);
}

TEST_F(FlowTest, ADelayedCommandRunsAloneInItsFrameAndPostponesAPendingChange) {
    JournalState* menu = Add("menu");
    JournalState* map = Add("map");
    Manager().JumpToState(menu);
    // Two commands and a state change are all due at once. The frames below take them one at a
    // time: first(), then second(), then the change to map, which waits until the queue is empty
    // although its own delay was 0.
    Manager().AddDelayedCommand(0.0f, "first()");
    Manager().AddDelayedCommand(0.0f, "second()");
    Manager().TransitionToState("map", 0.0f);

    Frame();
    EXPECT_EQ(m_hooks->commands, (std::vector<std::string>{"first()"}));
    EXPECT_EQ(Manager().GetCurrent(), menu) << "the frame that ran a command makes no change";
    Frame();
    EXPECT_EQ(m_hooks->commands, (std::vector<std::string>{"first()", "second()"}));
    EXPECT_EQ(Manager().GetCurrent(), menu);
    Frame();
    EXPECT_EQ(Manager().GetCurrent(), map);
    EXPECT_EQ(Manager().GetDelayedCommandCount(), 0u);
    for (int i = 0; i < 8; ++i) Frame();  // the jump shortened the step; let it settle

    // A countdown runs in frame steps; an empty command is not queued.
    Manager().AddDelayedCommand(0.12f, "later()");
    Manager().AddDelayedCommand(0.0f, "");
    EXPECT_EQ(Manager().GetDelayedCommandCount(), 1u);
    // After two frames about 0.10 s of the 0.12 s has passed, so the count is still the two
    // commands from before. The third frame brings it to 0.15 s and the command runs.
    Frame();
    Frame();
    EXPECT_EQ(m_hooks->commands.size(), 2u);
    Frame();
    EXPECT_EQ(m_hooks->commands.back(), "later()");
}

TEST_F(FlowTest, AfterAFocusGainTheStateIsPausedWhilePopupsAndAudioKeepTheRealStep) {
    struct Case {
        bool tickWhilePaused;
        // The three rows cover the possible outcomes for the state within the pause: it is ticked
        // with a step of 0, it is not ticked at all, or it gets the real step because pausing is
        // switched off.
        bool pauseEnabled;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tick while paused ") + (c.tickWhilePaused ? "on" : "off") + ", pause " +
                     (c.pauseEnabled ? "on" : "off"));
        // Every row registers "level" again, and a state left over from the row before would make
        // the manager refuse it as a duplicate.
        Manager().Reset();
        Manager().SetClock(&m_clock);
        Manager().SetFocusTime(-1000.0f);
        JournalState* level = Add("level");
        Manager().JumpToState(level);
        for (int i = 0; i < 4; ++i) Frame();
        Manager().SetTickWhilePaused(c.tickWhilePaused);
        Manager().SetPauseEnabled(c.pauseEnabled);
        // Forgets the settling frames, so the recorded steps line up one to one with the ten
        // frames measured below.
        level->steps.clear();
        m_hooks->popupSteps.clear();
        m_hooks->videoSteps.clear();

        // Half a frame before now, so that no frame lands on the 0.3 s edge.
        Manager().SetFocusTime(Now() - 0.025f);
        std::vector<float> real;
        std::vector<bool> paused;
        for (int frame = 1; frame <= 10; ++frame) {
            // Works out the expected pause from the frame number alone, without asking the
            // manager. Frame 5 lies 0.275 s after the focus gain and is paused; frame 6 lies at
            // 0.325 s and is not.
            paused.push_back(0.025 + kFrameSeconds * frame <= 0.3);
            real.push_back(Frame());
        }
        // Exact comparison is right here, because the step is handed on unchanged and not
        // calculated again.
        EXPECT_EQ(m_hooks->popupSteps, real) << "popups always get the real step";
        ASSERT_EQ(m_hooks->videoSteps.size(), real.size());
        std::vector<float> expectedState;
        for (size_t i = 0; i < real.size(); ++i) {
            const bool pausedNow = c.pauseEnabled && paused[i];
            EXPECT_EQ(m_hooks->videoSteps[i], pausedNow ? 0.0f : real[i]) << "frame " << i;
            // With ticking off, a paused frame leaves no entry at all, not a zero. That row
            // therefore expects 5 steps from 10 frames, and the other two rows expect 10.
            if (pausedNow && !c.tickWhilePaused) continue;
            expectedState.push_back(pausedNow ? 0.0f : real[i]);
        }
        EXPECT_EQ(level->steps, expectedState);
        EXPECT_EQ(std::count(paused.begin(), paused.end(), true), 5) << "0.3 s of 50 ms frames";
    }
}

TEST_F(FlowTest, PauseRuleHoldsForThreeTenthsOfASecondAfterTheFocusGain) {
    // IsPaused takes the time as an argument, so the rule can be checked here without running
    // frames. The rows avoid 10.3 itself, where float rounding would decide the answer.
    Manager().SetFocusTime(10.0f);
    struct Case {
        float now;
        bool paused;
    } cases[] = {{10.0f, true}, {10.25f, true}, {10.29f, true}, {10.32f, false}, {50.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(Manager().IsPaused(c.now), c.paused) << c.now;
    // The disabled setting wins even at the very moment of the focus gain.
    Manager().SetPauseEnabled(false);
    EXPECT_FALSE(Manager().IsPaused(10.0f));
}

// A transition whose halves the test switches by hand.
class ManualTransitions : public gameflow::TransitionRunner {
public:
    // Held apart from the runner because the manager takes ownership of the runner, while the test
    // still needs to flip the halves and read the records.
    struct Shared {
        std::vector<std::string> started;
        bool outHalf = false;
        bool inHalf = false;
        bool letsStateTick = true;
        std::vector<float> steps;
    };
    explicit ManualTransitions(Shared& shared) : m_shared(shared) {}

    void StartTransition(const std::string& transition, const std::string& target, const std::string& event,
                         const gameflow::TransitionHandler&) override {
        // Starting sets just the out half. Nothing here ends it or begins the in half, and the
        // handler is ignored, so the manager stays at whichever stage the test chooses.
        m_shared.started.push_back(transition + ">" + target + ">" + event);
        m_shared.outHalf = true;
    }
    bool IsActive() const override { return m_shared.outHalf || m_shared.inHalf; }
    bool IsOutHalfRunning() const override { return m_shared.outHalf; }
    bool LetsStateTick() const override { return m_shared.letsStateTick; }
    void Tick(float dt) override { m_shared.steps.push_back(dt); }
    void Render() override {}

private:
    Shared& m_shared;
};

TEST_F(FlowTest, StartTransitionWithNoStateEntersTheTargetAtOnce) {
    ManualTransitions::Shared shared;
    Manager().SetTransitionRunner(std::make_unique<ManualTransitions>(shared));
    JournalState* menu = Add("menu");
    // A runner is installed, yet it must not be used: with no current state there is nothing to
    // fade out, so the target is entered within the call.
    Manager().StartTransition("fade", "menu", "");
    EXPECT_EQ(Manager().GetCurrent(), menu);
    EXPECT_TRUE(shared.started.empty());
}

TEST_F(FlowTest, StartTransitionWithoutARunnerChangesAtTheNextFrame) {
    JournalState* menu = Add("menu");
    JournalState* map = Add("map");
    Manager().JumpToState(menu);
    // SetUp left the manager without a runner. The request then becomes a pending change, which is
    // why IsChanging is true while menu is still current, and the next frame carries it out.
    Manager().StartTransition("fade", "map", "");
    EXPECT_TRUE(Manager().IsChanging());
    EXPECT_EQ(Manager().GetCurrent(), menu);
    Frame();
    EXPECT_EQ(Manager().GetCurrent(), map);
    EXPECT_FALSE(Manager().IsChanging());
}

TEST_F(FlowTest, WhileATransitionRunsTheStateGetsTransitionFramesAndNoUIEvents) {
    ManualTransitions::Shared shared;
    Manager().SetTransitionRunner(std::make_unique<ManualTransitions>(shared));
    JournalState* menu = Add("menu");
    // Registered as the target but never entered in this test, since the runner ignores the
    // handler it is given. Menu therefore stays current to the end.
    Add("map");
    Manager().JumpToState(menu);
    Manager().StartTransition("fade", "map", "LOG('covered')");
    EXPECT_EQ(shared.started, (std::vector<std::string>{"fade>map>LOG('covered')"}));
    EXPECT_TRUE(Manager().IsChanging()) << "the out half runs";

    m_journal.clear();
    // The first frame's real step is kept for comparison. Before the second frame the runner stops
    // letting the state tick, so menu should record this value and then 0.
    const float first = Frame();
    shared.letsStateTick = false;
    Frame();
    Manager().OnUIEvent(0, 1, 0);
    // Two entries for two frames: had the UI event reached the state, there would be a third.
    EXPECT_EQ(m_journal.size(), 2u);
    EXPECT_EQ(menu->steps, (std::vector<float>{first, 0.0f})) << "a half that stops the state gives it 0";
    // The runner itself is ticked in both frames, also in the one that gives the state no time;
    // otherwise a transition that stops the state could not finish.
    EXPECT_EQ(shared.steps.size(), 2u);
    EXPECT_EQ(m_hooks->uiSteps.size(), 2u) << "the UI ticks during a transition";

    shared.outHalf = false;  // covered: only the in half is left
    shared.inHalf = true;
    // IsChanging follows the out half alone, so it is already false while the in half is still
    // running.
    EXPECT_FALSE(Manager().IsChanging());
    shared.inHalf = false;
    m_journal.clear();
    Frame();
    Manager().OnUIEvent(0, 1, 0);
    ASSERT_EQ(m_journal.size(), 2u);
    // Tests for the prefix only, because the entry goes on with the frame's step. "tick" in place
    // of "transition" shows that ordinary frames are back.
    EXPECT_EQ(m_journal[0].rfind("tick:menu", 0), 0u);
    EXPECT_EQ(m_journal[1], "ui:menu");
}

TEST_F(FlowTest, ShutdownExitsTheCurrentStateAndResetDeletesWithoutExiting) {
    // Both ways of clearing the manager run the same steps and differ in the last journal entry:
    // Shutdown exits menu first, while Reset leaves enter:menu as the last thing that happened.
    // The second pass can use the same names because the first one emptied the registry.
    for (bool shutdown : {true, false}) {
        SCOPED_TRACE(shutdown ? "shutdown" : "reset");
        m_journal.clear();
        bool menuDeleted = false;
        bool mapDeleted = false;
        JournalState* menu = Add("menu", &menuDeleted);
        Add("map", &mapDeleted);
        Manager().JumpToState(menu);
        // The delay is far from over when the manager is cleared, so map is still pending then.
        // This gives the check on GetPending something that could have been left dangling.
        Manager().TransitionToState("map", 5.0f);
        if (shutdown) {
            Manager().Shutdown();
            EXPECT_EQ(m_journal.back(), "exit:menu");
        } else {
            Manager().Reset();
            EXPECT_EQ(m_journal.back(), "enter:menu");
        }
        // From here on the state pointers are dead; the flags live in the test, so they can still
        // be read.
        EXPECT_TRUE(menuDeleted);
        EXPECT_TRUE(mapDeleted);
        EXPECT_EQ(Manager().GetCurrent(), nullptr);
        EXPECT_EQ(Manager().GetPending(), nullptr) << "nothing points at a deleted state";
        EXPECT_EQ(Manager().GetStateCount(), 0u);
        Frame();  // a frame with nothing registered is harmless
    }
}

TEST_F(FlowTest, LanguageChangeReachesEveryRegisteredStateAndTheUI) {
    Add("menu");
    Add("map");
    Manager().OnLanguageChanged();
    // Sorted because the order in which the states are told is not what this test is about.
    // Neither state was ever entered, so the message does not depend on being current.
    std::sort(m_journal.begin(), m_journal.end());
    EXPECT_EQ(m_journal, (Journal{"language:map", "language:menu"}));
    EXPECT_EQ(m_hooks->languageChanges, 1);
}

TEST_F(FlowTest, RenderDrawsOnlyAnActiveStateAndReportsAFailedFrame) {
    EXPECT_TRUE(Manager().Render()) << "nothing to draw";
    JournalState* menu = Add("menu");
    Manager().JumpToState(menu);
    EXPECT_TRUE(Manager().Render());
    menu->rendersOk = false;
    EXPECT_FALSE(Manager().Render());
    EXPECT_EQ(menu->renders, 2);
    // Called on the state directly, not through a jump, so it becomes inactive without another
    // state taking its place. The render count stays at 2, which shows that it is skipped, and a
    // skipped frame still counts as a success.
    menu->OnExit();
    EXPECT_TRUE(Manager().Render()) << "an inactive state is not drawn";
    EXPECT_EQ(menu->renders, 2);
}

// The video decoders' threads read only what the frame publishes: whether sound may be heard
// (a window handler with focus, outside its pacing sleep) and the save's sound volume.
TEST_F(FlowTest, EachFramePublishesWhetherVideoSoundIsHeardAndAtWhichVolume) {
    JournalState* level = Add("level");
    Manager().JumpToState(level);
    // The window handler is shared by the whole process, so the earlier one is remembered and put
    // back at the end.
    graphics::WindowHandler* previous = graphics::WindowHandler::Instance();
    graphics::WindowHandler::SetInstance(nullptr);
    // Publishes the opposite of what the frame should produce, audible at volume 0, so the values
    // read below can only come from the frame.
    graphics::PublishVideoSoundState(true, 0.0f);
    Frame();
    EXPECT_FALSE(graphics::IsVideoSoundAudible()) << "no window";
    EXPECT_FLOAT_EQ(graphics::GetVideoSoundVolume(), 1.0f) << "no save store";

    graphics::WindowHandler handler;
    graphics::WindowHandler::SetInstance(&handler);
    testsupport::TempDir folder;
    savetest::TestHost host(folder.Path());
    save::GameRMS store(host);
    save::GameRMS::SetInstance(&store);
    // The save keeps the volume as a percentage, so 40 is published as 0.4.
    store.GetHeader().soundVolume = 40.0f;
    // Sound is heard only with focus and outside the pacing sleep. The volume is published in each
    // row alike, even when nothing is audible.
    const struct {
        bool focus, pacing, audible;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        handler.GetState().hasFocus = c.focus;
        handler.GetState().pacing = c.pacing;
        Frame();
        EXPECT_EQ(graphics::IsVideoSoundAudible(), c.audible) << c.focus << c.pacing;
        EXPECT_FLOAT_EQ(graphics::GetVideoSoundVolume(), 0.4f);
    }
    // The store and the handler are locals of this test, so the global pointers to them must be
    // cleared before they go out of scope. The published sound state outlives them too and is set
    // back last.
    save::GameRMS::SetInstance(nullptr);
    graphics::WindowHandler::SetInstance(previous);
    graphics::PublishVideoSoundState(false, 1.0f);
}

}  // namespace
