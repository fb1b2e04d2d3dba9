// GameFlowManager: the registered states and the changes between them.
#include "engine/gameflow/flow/game_flow_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/threads/process_teardown.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/flow/game_state.h"

namespace gameflow {

// The states it owns reach the input, UI and cache registries when they go: they are
// deleted by the process's teardown, while those registries are alive.
GameFlowManager& GameFlowManager::Instance() {
    // The teardown is registered once, with the first call; it empties the manager but leaves the
    // object itself alive for late callers.
    static GameFlowManager& manager = [] () -> GameFlowManager& {
        GameFlowManager* made = new GameFlowManager();
        util::AddProcessTeardown([made] { made->Reset(); });
        return *made;
    }();
    return manager;
}

// Owns the states and ignores the case of names; duplicates are logged here, not by the set.
GameFlowManager::GameFlowManager() : m_states(true, true, false) {}

GameFlowManager::~GameFlowManager() = default;

util::Clock& GameFlowManager::GetClock() const { return m_clock ? *m_clock : util::Clock::Instance(); }

GameState* GameFlowManager::AddTransitionState(const std::string& name, std::unique_ptr<GameState> state) {
    if (!state) return nullptr;
    if (m_states.Find(name)) {
        LOG_ERROR << "Duplicating the same game name into the game flow manager: " << name;
        return nullptr;
    }
    state->SetName(name);
    GameState* added = state.get();
    // The unique_ptr keeps the state until the set has taken it, so a refusal deletes it on
    // return; without the release below, an added state would have two owners.
    if (!m_states.Add(name, added)) return nullptr;
    state.release();
    LOG_INIT << "Game state registered: " << name;
    return added;
}

GameState* GameFlowManager::FindState(const std::string& name) const { return m_states.Find(name); }

void GameFlowManager::JumpToState(GameState* state) {
    if (!state) {
        LOG_WARNING << "Trying to enter an invalid state into game flow manager";
        return;
    }
    // OnExit still sees the old state as current, while Init and OnEnter see the new one. The
    // pending state is cleared in between: a change requested in OnExit is dropped, one requested
    // in Init or OnEnter stays.
    if (m_current) m_current->OnExit();
    m_previous = m_current;
    m_current = state;
    m_pending = nullptr;
    state->Init();
    state->OnEnter();
    util::Clock& clock = GetClock();
    // The first tick takes up the time spent on the change, say 2 seconds; the second measures
    // only the moment since the first.
    clock.Tick();
    clock.Tick();
}

void GameFlowManager::JumpToState(const std::string& name) {
    GameState* state = FindState(name);
    if (!state) {
        LOG_WARNING << "Trying to jump to an invalid state";
        return;
    }
    JumpToState(state);
}

void GameFlowManager::TransitionToState(const std::string& name, float delay) {
    GameState* state = FindState(name);
    if (!state) {
        LOG_FATAL << "Unable to go to state " << name;
        return;
    }
    // A later request replaces the one still waiting, and its delay starts afresh.
    m_pending = state;
    m_pendingDelay = delay;
}

void GameFlowManager::StartTransition(const std::string& transition, const std::string& targetState,
                                      const std::string& eventCommand, const TransitionHandler& handler) {
    if (!m_current && !m_pending) {
        JumpToState(targetState);
        return;
    }
    if (m_transitions) {
        // Only the runner gets the event command and the handler; the two direct paths do not use
        // them.
        m_transitions->StartTransition(transition, targetState, eventCommand, handler);
    } else {
        TransitionToState(targetState, 0.0f);
    }
}

bool GameFlowManager::IsChanging() const {
    // The in half does not count, though IsTransitionRunning may still be true then.
    return m_pending != nullptr || (m_transitions && m_transitions->IsOutHalfRunning());
}

void GameFlowManager::OnUIEvent(int32_t horizontal, int32_t step, int32_t button) {
    if (m_current && !IsTransitionRunning()) m_current->OnUIEvent(horizontal, step, button);
}

void GameFlowManager::OnLanguageChanged() {
    // The UI is told first, so each state's own handler runs after the UI has had the change.
    FlowHooks::Get().OnLanguageChanged();
    for (const auto& item : m_states) {
        if (item.value) item.value->OnLanguageChanged();
    }
    audio::Audio::Instance().ReloadLocalizedSamples();
}

void GameFlowManager::AddDelayedCommand(float seconds, const std::string& command) {
    if (command.empty()) return;
    // Countdowns run only in frames with a current state, so a command added before the first
    // state waits for it.
    m_delayedCommands.push_back({seconds, command});
}

void GameFlowManager::DeleteStates() {
    // Nothing may point into the set once its states are gone.
    m_current = nullptr;
    m_previous = nullptr;
    m_pending = nullptr;
    m_pendingDelay = 0.0f;
    // The set owns the states, so this deletes them.
    m_states.Clear();
}

void GameFlowManager::Shutdown() {
    // OnExit needs the state alive, so it comes before the deletion; Reset deletes without calling
    // it.
    if (m_current) m_current->OnExit();
    DeleteStates();
}

void GameFlowManager::Reset() {
    DeleteStates();
    m_camera = nullptr;
    m_frameCallback = nullptr;
    m_focusTime = 0.0f;
    m_pauseEnabled = true;
    m_tickWhilePaused = true;
}

}  // namespace gameflow
