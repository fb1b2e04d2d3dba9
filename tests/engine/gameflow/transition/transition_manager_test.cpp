// The transition manager driven by the game-flow manager: its registry of kinds, the order
// of the out half, the state switch and the in half, the UI's input switch, the end-of-cover
// command and handler, and widget clicks bound to transitions. No render target exists
// here (no renderer, or the recording one), so the kinds that take a snapshot end at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/transition/game_transition.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "tests/engine/gameflow/flow/flow_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace {

using gameflow::GameTransition;
using gameflow::TransitionHandler;
using gameflow::TransitionManager;

// The full set a new TransitionManager must hold. The registry tests compare its size with the
// manager's count, so a kind added to the manager has to be added here too.
const std::vector<std::string> kAllKinds = {"xwipe", "circle", "grid",  "roll",      "iris",
                                            "fade",  "fadewhite", "swirl", "swirl_all", "xfade"};

// What one frame looked like from outside.
struct FrameView {
    // Name of the current state, copied so the view stays valid after that state is left; empty
    // when no state is current.
    std::string current;
    bool inputOn;
    bool outHalf;
    bool inHalf;
};

// Runs a real TransitionManager as the flow manager's runner, over two journalling states, "menu"
// (current at the start) and "map". The flow manager owns the transition manager; the fixture only
// keeps a plain pointer to it, which dangles as soon as a test installs another runner or none.
class TransitionFlowTest : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        auto transitions = std::make_unique<TransitionManager>();
        // Taken before the move below, which leaves the unique_ptr empty.
        m_transitions = transitions.get();
        Manager().SetTransitionRunner(std::move(transitions));
        // The UI manager is shared by the whole process, so the switch is set here instead of
        // relying on how an earlier test left it.
        ui::UIManager::GetInstance().SetInputEnabled(true);
        m_Menu = Add("menu");
        m_map = Add("map");
        Manager().JumpToState(m_Menu);
        // Drops whatever the set-up recorded, so that the journal's first entry belongs to the
        // test's own transition.
        m_journal.clear();
    }
    void TearDown() override {
        // A test may end while an out half still holds the input off; later tests must not inherit
        // that.
        ui::UIManager::GetInstance().SetInputEnabled(true);
        FlowTest::TearDown();
    }

    FrameView Look() const {
        const gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrent();
        return {current ? current->GetName() : "", ui::UIManager::GetInstance().IsInputEnabled(),
                m_transitions->GetOutHalf() != nullptr, m_transitions->GetInHalf() != nullptr};
    }
    // Frames until no half is left (at most 200), one view after each.
    std::vector<FrameView> RunToEnd() {
        // Each view is taken after its frame, so the first one already includes a tick and the
        // last one shows the flow with both halves gone. If nothing is active on entry the result
        // is empty. At 50 ms a frame, 200 frames are 10 s, well above the longest kind's two
        // seconds, so reaching the limit means a half that is stuck.
        std::vector<FrameView> views;
        for (int i = 0; i < 200 && m_transitions->IsActive(); ++i) {
            Frame();
            views.push_back(Look());
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_FALSE(m_transitions->IsActive()) << "the transition never ended";
        return views;
    }

    TransitionManager* m_transitions = nullptr;
    flowtest::JournalState* m_Menu = nullptr;
    flowtest::JournalState* m_map = nullptr;
};

// A completion handler that notes the state current when it runs.
struct HandlerLog {
    // One entry for each call, so the size tells how often the handler ran and the text whether it
    // ran before or after the state switch.
    std::vector<std::string> calls;
    static bool Record(void* userData, int32_t, ui::UIWidget*) {
        const gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrent();
        static_cast<HandlerLog*>(userData)->calls.push_back(current ? current->GetName() : "");
        return true;
    }
    // The handler carries a plain pointer to this log, so the log must live until the transition
    // has ended or been dropped.
    TransitionHandler Handler() { return {&HandlerLog::Record, this}; }
};

// ---- Registry ----

TEST(TransitionRegistry, StartsWithTheTenKindsAndSixRandomOnes) {
    TransitionManager manager;
    // Ten entries in the manager, together with the ten different names found below, mean that it
    // holds these kinds and no others.
    EXPECT_EQ(manager.GetTransitionCount(), kAllKinds.size());
    for (const std::string& kind : kAllKinds) EXPECT_TRUE(manager.HasTransition(kind)) << kind;
    EXPECT_TRUE(manager.HasTransition("SWIRL_All")) << "keywords ignore letter case";
    // Compared as a vector, so the order counts as well. The kinds "fadewhite", "swirl",
    // "swirl_all" and "xfade" can be had by name only.
    EXPECT_EQ(manager.GetRandomKeywords(),
              (std::vector<std::string>{"xwipe", "circle", "grid", "roll", "iris", "fade"}));
}

TEST(TransitionRegistry, KindsKeepTheirDurationsAndStateRule) {
    struct Case {
        const char* kind;
        float seconds;
        bool keepsStateTicking;
    };
    const Case cases[] = {{"xwipe", 0.8f, true}, {"circle", 0.8f, true},  {"grid", 0.8f, true},
                          {"roll", 0.8f, true},  {"iris", 0.8f, true},    {"fade", 0.8f, true},
                          {"fadewhite", 0.3f, true}, {"swirl", 0.8f, false}, {"swirl_all", 0.8f, false},
                          {"xfade", 2.0f, false}};
    TransitionManager manager;
    // Set before any half is made: the halves are expected to carry the manager's colour, and 10
    // and 30 differ so that swapped channels would show.
    manager.SetColour({10, 20, 30});
    for (const Case& c : cases) {
        // Fresh slots for each kind, so the ASSERT below cannot be met by the pair of the kind
        // before.
        std::unique_ptr<GameTransition> out;
        std::unique_ptr<GameTransition> in;
        manager.GetTransition(c.kind, out, in);
        ASSERT_TRUE(out && in) << c.kind;
        EXPECT_EQ(out->GetName(), c.kind);
        EXPECT_FLOAT_EQ(out->GetMainCounter().m_duration, c.seconds) << c.kind;
        EXPECT_FLOAT_EQ(out->GetHoldCounter().m_duration, 0.1f) << c.kind;
        EXPECT_EQ(out->KeepsStateTicking(), c.keepsStateTicking) << c.kind;
        EXPECT_FALSE(out->IsReversed()) << c.kind;
        EXPECT_TRUE(in->IsReversed()) << c.kind;
        for (const GameTransition* half : {out.get(), in.get()}) {
            EXPECT_EQ(half->GetManager(), &manager) << c.kind;
            EXPECT_EQ(half->GetColour().r, 10);
            EXPECT_EQ(half->GetColour().b, 30);
        }
    }
}

TEST(TransitionRegistry, ProgressRunsForwardForTheOutHalfAndBackForTheInHalf) {
    TransitionManager manager;
    std::unique_ptr<GameTransition> out;
    std::unique_ptr<GameTransition> in;
    manager.GetTransition("fade", out, in);
    // 0.2 s of the fade's 0.8 s is a quarter: the out half reads 0.25 and the in half, counted
    // down from one, reads 0.75.
    out->Tick(0.2f);
    in->Tick(0.2f);
    EXPECT_NEAR(out->GetProgress(), 0.25f, 1e-5f);
    EXPECT_NEAR(in->GetProgress(), 0.75f, 1e-5f);
    // At double speed the next 0.2 s counts as 0.4 s. The in half has then run 0.6 s of 0.8 s,
    // which is 0.75, and reads 1 - 0.75 = 0.25.
    in->SetSpeed(2.0f);
    in->Tick(0.2f);
    EXPECT_NEAR(in->GetProgress(), 0.25f, 1e-5f) << "speed scales the step";
}

TEST(TransitionRegistry, TakenKeywordIsRefusedUnlessReplaced) {
    TransitionManager manager;
    testsupport::LogCapture log;
    // Builds a plain transition of 0.5 s, a length no built-in kind has, so the duration read at
    // the end shows which maker was used.
    const auto makeRoll = [](const std::string& name) -> std::unique_ptr<GameTransition> {
        return std::make_unique<GameTransition>(name, 0.5f);
    };
    // The last two arguments are whether an empty name may pick the kind and whether a taken
    // keyword may be replaced. "FADE" collides with "fade" because letter case is ignored.
    EXPECT_FALSE(manager.RegisterTransition("FADE", makeRoll, true, false));
    EXPECT_TRUE(log.Contains("already created a transition FADE"));
    EXPECT_EQ(manager.GetRandomKeywords().size(), 6u);

    // Replaced by a kind that an empty name may not pick.
    EXPECT_TRUE(manager.RegisterTransition("fade", makeRoll, false, true));
    EXPECT_EQ(manager.GetTransitionCount(), kAllKinds.size());
    // Replacing takes "fade" out of the random list, while the other five keep their order and the
    // total count stays the same.
    EXPECT_EQ(manager.GetRandomKeywords(), (std::vector<std::string>{"xwipe", "circle", "grid", "roll", "iris"}));
    std::unique_ptr<GameTransition> out;
    std::unique_ptr<GameTransition> in;
    manager.GetTransition("fade", out, in);
    ASSERT_TRUE(out);
    EXPECT_FLOAT_EQ(out->GetMainCounter().m_duration, 0.5f);
}

TEST(TransitionRegistry, EmptyNamePicksARandomKindOrAnyKindWithAWarning) {
    TransitionManager manager;
    std::unique_ptr<GameTransition> out;
    std::unique_ptr<GameTransition> in;
    // A copy, which the loop further down depends on: it walks these names while each replacement
    // removes one from the manager's own list.
    const std::vector<std::string> random = manager.GetRandomKeywords();
    // The pick is random, so one draw would prove little; twenty make a kind from outside the list
    // likely to show up.
    for (int i = 0; i < 20; ++i) {
        manager.GetTransition("", out, in);
        ASSERT_TRUE(out && in);
        EXPECT_NE(std::find(random.begin(), random.end(), out->GetName()), random.end()) << out->GetName();
    }

    // Every random kind replaced by one that is not random: the whole set is used.
    const auto makePlain = [](const std::string& name) -> std::unique_ptr<GameTransition> {
        return std::make_unique<GameTransition>(name);
    };
    for (const std::string& kind : random) manager.RegisterTransition(kind, makePlain, false, true);
    ASSERT_TRUE(manager.GetRandomKeywords().empty());
    testsupport::LogCapture log;
    // Emptied so that the check after the next call cannot pass on the pair left from the loop.
    out.reset();
    in.reset();
    manager.GetTransition("", out, in);
    EXPECT_TRUE(log.Contains("No random transitions were registered; getting from the master set..."));
    ASSERT_TRUE(out && in);
    EXPECT_TRUE(manager.HasTransition(out->GetName()));
}

TEST(TransitionRegistry, UnknownNameIsLoggedAndLeavesTheSlots) {
    TransitionManager manager;
    testsupport::LogCapture log;
    std::unique_ptr<GameTransition> out;
    std::unique_ptr<GameTransition> in;
    // The call has no result to test, so a caller learns of an unknown name from the slots that
    // stay empty.
    manager.GetTransition("sparkle", out, in);
    EXPECT_TRUE(log.Contains("Couldn't find transition sparkle"));
    EXPECT_FALSE(out);
    EXPECT_FALSE(in);
}

// ---- Running through the game-flow manager ----

TEST_F(TransitionFlowTest, OutHalfCoversWithInputOffThenTheStateChangesThenTheInHalfUncovers) {
    Manager().StartTransition("fade", "map", "");
    // The out half exists as soon as the start call returns, before any frame has run.
    EXPECT_TRUE(m_transitions->IsOutHalfRunning());
    EXPECT_TRUE(Manager().IsChanging());
    const std::vector<FrameView> views = RunToEnd();

    // Each frame is one of three phases, in this order.
    size_t i = 0;
    for (; i < views.size() && views[i].outHalf; ++i) {
        EXPECT_EQ(views[i].current, "menu") << "frame " << i;
        EXPECT_FALSE(views[i].inputOn) << "frame " << i;
    }
    // 0.8 s of cover and 0.1 s of hold in frames of 50 ms.
    EXPECT_GE(i, 17u);
    EXPECT_LE(i, 21u);
    // Guards the index used next: without a view after the out half, views[i] would be out of
    // range.
    ASSERT_LT(i, views.size());
    EXPECT_EQ(views[i].current, "map") << "the switch comes in the frame the out half ends";
    EXPECT_TRUE(views[i].inHalf);
    ++i;
    size_t inFrames = 0;
    for (; i < views.size() && views[i].inHalf; ++i, ++inFrames) {
        EXPECT_EQ(views[i].current, "map");
        EXPECT_TRUE(views[i].inputOn) << "the in half gives the input back";
    }
    // The in half's 0.8 s makes 16 frames of 50 ms; the switch frame was already stepped over and
    // is not counted.
    EXPECT_GE(inFrames, 16u);
    // Exactly one view remains, the one with no half left. This also rules out a gap between the
    // phases or a second transition after them.
    ASSERT_EQ(i + 1, views.size());
    EXPECT_EQ(views.back().current, "map");
    EXPECT_TRUE(views.back().inputOn);

    // The old state ran under the cover until it exited, and the new one from its entry.
    const auto exitAt = std::find(m_journal.begin(), m_journal.end(), "exit:menu");
    const auto enterAt = std::find(m_journal.begin(), m_journal.end(), "enter:map");
    ASSERT_NE(exitAt, m_journal.end());
    // This would also hold if "enter:map" were missing, since the search then gives the end of the
    // journal; the count at the end of the test settles that it was entered, and once only.
    ASSERT_LT(exitAt, enterAt);
    // rfind from position 0 can match only at the start, so this is a prefix test; the rest of the
    // entry is left open.
    EXPECT_EQ(m_journal.front().rfind("transition:menu:", 0), 0u) << m_journal.front();
    ASSERT_FALSE(m_Menu->steps.empty());
    EXPECT_GT(m_Menu->steps.front(), 0.0f) << "a fade lets the state under it run";
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "enter:map"), 1);
}

TEST_F(TransitionFlowTest, InHalfKeepsTheManagersOwnInputSettingUntilItEnds) {
    // This is the setting of the transition manager, not the switch of the UI manager: the in half
    // applies it in place of plainly turning the input on.
    m_transitions->SetInputEnabled(false);
    Manager().StartTransition("fade", "map", "");
    const std::vector<FrameView> views = RunToEnd();
    ASSERT_GE(views.size(), 3u);
    for (size_t i = 0; i + 1 < views.size(); ++i) EXPECT_FALSE(views[i].inputOn) << "frame " << i;
    EXPECT_TRUE(views.back().inputOn) << "switched on when the in half ends";
}

TEST_F(TransitionFlowTest, CommandAndHandlerRunOnceWhenTheScreenIsCovered) {
    HandlerLog handler;
    Manager().StartTransition("roll", "map", "LOG('covered')", handler.Handler());
    RunToEnd();
    EXPECT_EQ(m_hooks->commands, (std::vector<std::string>{"LOG('covered')"}));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"menu"})) << "called before the switch, once";
    EXPECT_EQ(Manager().GetCurrent(), m_map);
}

TEST_F(TransitionFlowTest, OutHalfWithoutTargetEndsWithoutAStateChange) {
    m_transitions->StartTransition("iris", "", "", {});
    RunToEnd();
    EXPECT_EQ(Manager().GetCurrent(), m_Menu);
    // The current state alone would not reveal a menu that was left and entered again; the journal
    // would.
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "exit:menu"), 0);
    EXPECT_TRUE(ui::UIManager::GetInstance().IsInputEnabled());
}

TEST_F(TransitionFlowTest, UnknownKindIsLoggedAndChangesNothing) {
    testsupport::LogCapture log;
    Manager().StartTransition("sparkle", "map", "LOG('never')");
    EXPECT_TRUE(log.Contains("Couldn't find transition sparkle"));
    EXPECT_FALSE(m_transitions->IsActive());
    // 30 frames are 1.5 s, longer than the 0.9 s an out half needs, so a switch that was merely
    // delayed would have happened by now.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Manager().GetCurrent(), m_Menu);
    EXPECT_TRUE(m_hooks->commands.empty());
}

TEST_F(TransitionFlowTest, KindsWithoutARenderTargetSwitchAtOnceWithoutCommandOrHandler) {
    testsupport::ScopedRecordingGraphics graphics;  // a renderer with no render targets
    for (const char* kind : {"xfade", "swirl", "swirl_all"}) {
        // The pass before left "map" current, so each kind starts again from "menu".
        Manager().JumpToState(m_Menu);
        HandlerLog handler;
        m_hooks->commands.clear();
        Manager().StartTransition(kind, "map", "LOG('covered')", handler.Handler());
        Frame();
        EXPECT_EQ(Manager().GetCurrent(), m_map) << kind;
        // Lets whatever is left of the transition finish before the handler log, local to this
        // pass, goes out of scope.
        RunToEnd();
        EXPECT_TRUE(m_hooks->commands.empty()) << kind;
        EXPECT_TRUE(handler.calls.empty()) << kind;
        EXPECT_TRUE(ui::UIManager::GetInstance().IsInputEnabled()) << kind;
    }
}

// A flow that drops its transitions while one runs (a state machine reset, a test's end)
// leaves the UI usable: the input the out half took comes back.
TEST_F(TransitionFlowTest, DroppingTheManagerWhileATransitionRunsGivesInputBack) {
    Manager().StartTransition("grid", "map", "");
    Frame();
    // Without the input being off at this point, the last check would prove nothing.
    ASSERT_FALSE(ui::UIManager::GetInstance().IsInputEnabled());
    Manager().SetTransitionRunner(nullptr);
    // The runner was destroyed with the call above, so the pointer is cleared to keep it from
    // being used.
    m_transitions = nullptr;
    EXPECT_TRUE(ui::UIManager::GetInstance().IsInputEnabled());
}

TEST_F(TransitionFlowTest, StartingAnotherTransitionReplacesTheRunningOneAndGivesInputBack) {
    Manager().StartTransition("grid", "map", "");
    Frame();
    EXPECT_FALSE(ui::UIManager::GetInstance().IsInputEnabled());
    // Cut short by a kind that does not exist: nothing runs, and the UI is usable again.
    Manager().StartTransition("sparkle", "map", "");
    EXPECT_FALSE(m_transitions->IsActive());
    EXPECT_TRUE(ui::UIManager::GetInstance().IsInputEnabled());

    Manager().StartTransition("grid", "map", "");
    // One frame moves the grid on, so the zero progress read below can only come from a newly made
    // half.
    Frame();
    Manager().StartTransition("circle", "map", "");
    ASSERT_NE(m_transitions->GetOutHalf(), nullptr);
    EXPECT_EQ(m_transitions->GetOutHalf()->GetName(), "circle");
    EXPECT_NEAR(m_transitions->GetOutHalf()->GetMainProgress(), 0.0f, 1e-6f) << "a fresh half";
}

// A handler that starts another transition from inside the end of the out half.
TEST_F(TransitionFlowTest, HandlerMayStartTheNextTransition) {
    // The call arrives while the manager is still finishing the roll's out half, so the running
    // transition is replaced from within its own completion. The fade is started with an empty
    // handler; passing this one on would start yet another fade at the end of each cover.
    struct Chain {
        static bool Start(void* userData, int32_t, ui::UIWidget*) {
            static_cast<TransitionManager*>(userData)->StartTransition("fade", "menu", "", {});
            return true;
        }
    };
    Manager().StartTransition("roll", "map", "", {&Chain::Start, m_transitions});
    RunToEnd();
    EXPECT_EQ(Manager().GetCurrent(), m_Menu) << "the second transition's target wins";
    // "menu" was current from the start, so this count is what shows that "map" was not entered on
    // the way.
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "enter:map"), 0);
}

// ---- Widget bindings ----

struct ClickLog {
    std::vector<int32_t> events;
    static bool Record(void* userData, int32_t eventId, ui::UIWidget*) {
        static_cast<ClickLog*>(userData)->events.push_back(eventId);
        return true;
    }
};

TEST_F(TransitionFlowTest, BoundWidgetClickStartsTheTransitionAfterItsCallback) {
    ui::UIWidget play(nullptr, "Play");
    ClickLog clicks;
    HandlerLog handler;
    // Binding alone starts nothing; the click below does. The log and its function serve the
    // widget's own callback, while the last argument is the transition's completion handler,
    // called later when the screen is covered.
    m_transitions->SetupTransitionDg(&play, "map", "iris", &clicks, &ClickLog::Record, handler.Handler());
    EXPECT_FALSE(m_transitions->IsActive());

    EXPECT_TRUE(play.FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(clicks.events, (std::vector<int32_t>{0}));
    // The out half is there right after the click, with no frame in between.
    ASSERT_NE(m_transitions->GetOutHalf(), nullptr);
    EXPECT_EQ(m_transitions->GetOutHalf()->GetName(), "iris");
    EXPECT_EQ(m_transitions->GetTargetState(), "map");
    RunToEnd();
    EXPECT_EQ(Manager().GetCurrent(), m_map);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"menu"})) << "the binding's completion handler";
    EXPECT_TRUE(m_hooks->commands.empty()) << "a click carries no command";
}

TEST_F(TransitionFlowTest, SecondBindingForAWidgetIsLoggedAndTheFirstKept) {
    ui::UIWidget play(nullptr, "Play");
    // A binding needs no callback of its own: with both pointers null the click at the end still
    // starts the transition.
    m_transitions->SetupTransitionDg(&play, "map", "roll", nullptr, nullptr, {});
    testsupport::LogCapture log;
    m_transitions->SetupTransitionDg(&play, "menu", "fade", nullptr, nullptr, {});
    EXPECT_TRUE(log.Contains("There's already a transition state registered for Play"));
    EXPECT_EQ(m_transitions->GetWidgetTransitionCount(), 1u);
    // A null widget is ignored and adds no binding.
    m_transitions->SetupTransitionDg(nullptr, "map", "roll", nullptr, nullptr, {});
    EXPECT_EQ(m_transitions->GetWidgetTransitionCount(), 1u);

    // Starting the roll to "map" shows that the refused call changed neither the kind nor the
    // target of the first binding.
    play.FireEvent(ui::kEventLmbRelease);
    ASSERT_NE(m_transitions->GetOutHalf(), nullptr);
    EXPECT_EQ(m_transitions->GetOutHalf()->GetName(), "roll");
    EXPECT_EQ(m_transitions->GetTargetState(), "map");
}

TEST_F(TransitionFlowTest, DestroyedWidgetTakesItsBindingAlong) {
    auto play = std::make_unique<ui::UIWidget>(nullptr, "Play");
    auto back = std::make_unique<ui::UIWidget>(nullptr, "Back");
    m_transitions->SetupTransitionDg(play.get(), "map", "roll", nullptr, nullptr, {});
    m_transitions->SetupTransitionDg(back.get(), "menu", "roll", nullptr, nullptr, {});
    // Kept only as a key for the lookup after the widget is destroyed; it must not be dereferenced
    // from then on.
    const ui::UIWidget* gone = play.get();
    play.reset();
    EXPECT_EQ(m_transitions->GetWidgetTransitionCount(), 1u);
    EXPECT_EQ(m_transitions->FindWidgetTransition(gone), nullptr);
    EXPECT_NE(m_transitions->FindWidgetTransition(back.get()), nullptr);
    back.reset();
    EXPECT_EQ(m_transitions->GetWidgetTransitionCount(), 0u);
}

TEST_F(TransitionFlowTest, BoundWidgetOutlivingItsManagerIsLeftWithoutHandler) {
    ui::UIWidget play(nullptr, "Play");
    {
        // A second manager, separate from the flow's runner. It is destroyed at the end of this
        // block while the widget lives on.
        TransitionManager shortLived;
        shortLived.SetupTransitionDg(&play, "map", "roll", nullptr, nullptr, {});
        EXPECT_TRUE(play.HasEventHandler(ui::kEventLmbRelease));
    }
    EXPECT_FALSE(play.HasEventHandler(ui::kEventLmbRelease));
    // The click must find nothing to call, as a handler left behind would reach into the destroyed
    // manager.
    play.FireEvent(ui::kEventLmbRelease);
    EXPECT_FALSE(m_transitions->IsActive());
}

TEST_F(TransitionFlowTest, InstanceIsTheFlowManagersRunner) {
    // Destroys the fixture's manager, so m_transitions must not be used in the rest of this test.
    Manager().SetTransitionRunner(nullptr);
    // With no runner installed, Instance makes a manager and hands it to the flow manager, which
    // is why the runner read back next is the same object.
    TransitionManager* made = TransitionManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Manager().GetTransitionRunner(), made);
    EXPECT_EQ(TransitionManager::Instance(), made) << "made once";
}

}  // namespace
