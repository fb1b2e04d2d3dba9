/*
 * Drives the process-wide game-flow manager by hand and writes down what it does to its states.
 * JournalState puts an entry in the shared journal before passing the call on, so entries appear
 * in the order in which the manager made the calls. FlowTest resets the manager around each test,
 * and Frame is the one place where time moves.
 */
#include "tests/engine/gameflow/flow/flow_test_support.h"

#include <cstdio>

namespace flowtest {

namespace {

// %g drops trailing zeros, so a step of 0.05 reads "0.05" and a step of zero reads "0".
std::string Step(float dt) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", dt);
    return text;
}

}  // namespace

JournalState::~JournalState() {
    if (m_deleted) *m_deleted = true;
}

bool JournalState::OnEnter() {
    m_journal.push_back("enter:" + GetName());
    return GameState::OnEnter();
}

bool JournalState::OnExit() {
    m_journal.push_back("exit:" + GetName());
    return GameState::OnExit();
}

bool JournalState::Tick(float dt) {
    steps.push_back(dt);
    m_journal.push_back("tick:" + GetName() + ":" + Step(dt));
    return GameState::Tick(dt);
}

bool JournalState::TickTransition(float dt) {
    steps.push_back(dt);
    m_journal.push_back("transition:" + GetName() + ":" + Step(dt));
    return true;
}

bool JournalState::Render() {
    ++renders;
    return rendersOk;
}

void JournalState::OnUIEvent(int32_t horizontal, int32_t step, int32_t button) {
    m_journal.push_back("ui:" + GetName());
}

void FlowTest::SetUp() {
    Manager().Reset();
    Manager().SetClock(&m_clock);
    Manager().SetTransitionRunner(nullptr);
    // No focus change lately: nothing is paused unless a test says so.
    Manager().SetFocusTime(-1000.0f);
    m_hooks = std::make_unique<RecordingHooks>();
    // A few frames settle the clock's smoothed step on the frame length.
    for (int i = 0; i < 12; ++i) Frame();
    // A fresh recorder replaces the one that took the settling frames, so a test starts with empty
    // lists. It registers itself in its constructor.
    m_hooks = std::make_unique<RecordingHooks>();
}

void FlowTest::TearDown() {
    Manager().Reset();
    Manager().SetTransitionRunner(nullptr);
    Manager().SetClock(nullptr);
    m_hooks.reset();
}

JournalState* FlowTest::Add(const std::string& name, bool* deleted) {
    auto state = std::make_unique<JournalState>(m_journal, deleted);
    // The cast is sound because the state was created as a JournalState just above; for a refused
    // name the null result stays null.
    return static_cast<JournalState*>(Manager().AddTransitionState(name, std::move(state)));
}

float FlowTest::Frame(double seconds) {
    // The order matters: the clock reads m_time when it ticks, and the manager then takes its step
    // from the clock.
    m_time += seconds;
    m_clock.Tick();
    Manager().Tick();
    return m_clock.GetDt();
}

}  // namespace flowtest
