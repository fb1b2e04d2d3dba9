// GameFlowManager: one frame of game logic, the focus pause rule and the render step.
#include "engine/audio/audio.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/threads/system_error.h"
#include "engine/core/time/clock.h"
#include "engine/core/time/profiler.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/graphics/video/video_sound.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"

namespace gameflow {

namespace {

// The video decoders play their sound on worker threads, which must not read the window
// handler or the save store: what they need is published here once a frame.
void PublishVideoSound() {
    const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    const bool audible = handler && !handler->GetState().pacing && handler->GetState().hasFocus;
    const save::GameRMS* store = save::GameRMS::Instance();
    // The stored volume is scaled by a hundredth: 50 gives 0.5. Without a store the factor is 1.
    const float volume = store ? store->GetHeader().soundVolume * 0.01f : 1.0f;
    graphics::PublishVideoSoundState(audible, volume);
}

}  // namespace

bool GameFlowManager::IsPaused(float now) const {
    if (!m_pauseEnabled) return false;
    // m_focusTime starts at 0, so the clock's first 0.3 seconds count as paused too. With a focus
    // time of 10.0, a time of 10.2 is paused and 10.5 goes on to the idle check.
    if (now - m_focusTime <= kFocusPauseSeconds) return true;
    // Without an application only the time counts.
    const graphics::WindowHandler* handler = FlowAppHooks::Get().HasApplication() ? graphics::WindowHandler::Instance() : nullptr;
    return handler && handler->IsIdle();
}

void GameFlowManager::Tick() {
    util::Clock& clock = GetClock();
    const float dt = clock.GetDt();
    // The step and the pause rule are read once, up front: a state change later in the frame ticks
    // the clock, and the audio and video updates must still get this frame's values.
    const bool paused = IsPaused(clock.GetTime());
    FlowHooks& hooks = FlowHooks::Get();
    bool inputUpdated = false;
    bool commandRan = false;

    if (m_current) {
        util::SystemErrorManager::Instance().Update();
        FlowAppHooks& app = FlowAppHooks::Get();
        app.CloseFinishedAppDialog();
        hooks.TickPopups(dt);
        inputUpdated = TickStateOrTransition(dt, paused);
        if (app.HasApplication()) {
            util::ProfileScope scope("Render");
            Render();
        }
        commandRan = RunDelayedCommands(dt);
    }

    if (!commandRan && m_pending) {
        // The countdown uses the real step even while paused, but stands still in a frame that ran
        // a command. A delay of 0 with a step of 0.016 falls below 0, so the state is entered in
        // this frame; a step of 0 leaves it waiting.
        m_pendingDelay -= dt;
        if (m_pendingDelay < 0.0f) JumpToState(m_pending);
    }

    audio::Audio::Instance().Update(dt);
    PublishVideoSound();
    hooks.TickVideo(paused ? 0.0f : dt);
    // During a transition, or with no current state, the full input updates did not run, so the
    // devices get AdvanceIdle instead.
    if (!inputUpdated) {
        input::Keyboard::GetInstance().AdvanceIdle(dt);
        input::Mouse::GetInstance().AdvanceIdle(dt);
    }
}

bool GameFlowManager::TickStateOrTransition(float dt, bool paused) {
    util::ProfileScope scope("GameLoop");
    FlowHooks& hooks = FlowHooks::Get();
    GameState* state = m_current;
    if (IsTransitionRunning()) {
        if (!paused) {
            m_transitions->Tick(dt);
            // The runner moves on with the real step, but the state gets 0 unless the runner lets
            // it tick.
            state->TickTransition(m_transitions->LetsStateTick() ? dt : 0.0f);
        } else if (m_tickWhilePaused) {
            m_transitions->Tick(0.0f);
            state->TickTransition(0.0f);
        }
        hooks.TickUI(dt);
        if (m_frameCallback) m_frameCallback(dt);
        return false;
    }
    if (!paused) {
        state->Tick(dt);
    } else if (m_tickWhilePaused) {
        state->Tick(0.0f);
    }
    if (m_frameCallback) m_frameCallback(dt);
    input::Keyboard::GetInstance().Update(dt);
    input::Mouse::GetInstance().Update(dt);
    return true;
}

bool GameFlowManager::RunDelayedCommands(float dt) {
    for (size_t i = 0; i < m_delayedCommands.size(); ++i) {
        m_delayedCommands[i].countdown -= dt;
        // With a step of 0.1 and countdowns of 0.5, 0.05 and 0.3, the first drops to 0.4, the
        // second runs and the third stays at 0.3.
        if (m_delayedCommands[i].countdown >= 0.0f) continue;
        // The later commands move up without losing time this frame.
        const std::string command = std::move(m_delayedCommands[i].command);
        m_delayedCommands.erase(m_delayedCommands.begin() + static_cast<std::ptrdiff_t>(i));
        FlowHooks::Get().ExecuteCommand(command);
        return true;
    }
    return false;
}

bool GameFlowManager::Render() {
    // Nothing to draw is not a failure, so it answers true and no fallback runs.
    if (!m_current || !m_current->IsActive()) return true;
    FlowAppHooks& app = FlowAppHooks::Get();
    if (app.IsRenderSuspended()) return false;
    if (m_current->Render()) return true;
    app.RenderFallback();
    return false;
}

}  // namespace gameflow
