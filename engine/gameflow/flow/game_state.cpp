#include "engine/gameflow/flow/game_state.h"

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/res/free_heap.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/flow/game_flow_manager.h"

namespace gameflow {

namespace {

// Whether the application's warnings wait for the first state entered after its start-up;
// decided once per process, at the first OnEnter.
enum class WarningDeferral { Undecided, Deferring, Done };
WarningDeferral g_deferral = WarningDeferral::Undecided;

}  // namespace

bool GameState::OnEnter() {
    FlowAppHooks& app = FlowAppHooks::Get();
    if (g_deferral == WarningDeferral::Undecided) {
        g_deferral = app.DefersAppWarnings() ? WarningDeferral::Deferring : WarningDeferral::Done;
    }
    LOG_COMMENT << "Entering game state " << m_name;
    // The state left has dropped its scene by now.
    res::ReleaseFreeHeap();
    m_enteredTime = GameFlowManager::Instance().GetClock().GetTime();
    m_active = true;
    FlowHooks::Get().ResetCursorRequests();
    // A state entered during the start-up (the loading screen) leaves the warnings to the
    // first one after it.
    if (g_deferral == WarningDeferral::Deferring && app.HasApplication() && !app.IsStarting() && ShowsAppWarnings()) {
        m_warningsPending = true;
        g_deferral = WarningDeferral::Done;
    }
    return true;
}

bool GameState::OnExit() {
    LOG_COMMENT << "Exiting game state " << m_name;
    audio::Audio::Instance().PlaySound("screen_transition", 1.0f, 0.0f);
    FlowHooks::Get().ResetCursorRequests();
    m_active = false;
    return true;
}

bool GameState::Tick(float dt) {
    if (m_warningsPending) {
        FlowAppHooks& app = FlowAppHooks::Get();
        app.ShowAppWarning();
        m_warningsPending = app.HasAppWarnings();
    }
    FlowHooks::Get().UpdateCursorRequests();
    return true;
}

void GameState::GoToState(const std::string& name, float delay) {
    if (!name.empty()) GameFlowManager::Instance().TransitionToState(name, delay);
}

}  // namespace gameflow
