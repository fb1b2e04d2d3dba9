#pragma once
// gameflow::GameFlowManager: the state machine of the game's screens and the driver of one
// frame of game logic. It keeps the registered game states by name (owning them; names
// compare without regard to case), one current, one previous and one pending state, and a
// screen-transition runner. Its frame applies the focus pause rule, runs the popups, the
// current state or the running transition, the UI and the input updates, draws, runs due
// delayed console commands, makes a pending change, and updates the audio device and the
// video streams.
//
// JumpToState is the only place where the current state changes. Times are the frame
// clock's seconds; tests give the manager a clock of their own (SetClock).
//
// One per process, made on first use and never destroyed; its states are deleted by the
// process teardown (engine/core/threads/process_teardown.h). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/gameflow/flow/transition_runner.h"

namespace camera {
class AbstractCamera;
}
namespace util {
class Clock;
}

namespace gameflow {

class GameState;

class GameFlowManager {
public:
    // For this long after the window regains the focus (seconds), the current state is
    // paused: it gets a step of 0 while popups and the audio device keep the real step.
    static constexpr float kFocusPauseSeconds = 0.3f;

    using FrameCallback = std::function<void(float dt)>;

    static GameFlowManager& Instance();

    GameFlowManager();
    virtual ~GameFlowManager();
    GameFlowManager(const GameFlowManager&) = delete;
    GameFlowManager& operator=(const GameFlowManager&) = delete;

    // ---- States --------------------------------------------------------------------------

    // Registers the state under the name, which becomes its name, and returns it. A name
    // already registered (in any letter case) is refused: logged (ERROR), the state
    // deleted, null returned.
    GameState* AddTransitionState(const std::string& name, std::unique_ptr<GameState> state);
    // The registered state of that name (any letter case), or null.
    GameState* FindState(const std::string& name) const;
    size_t GetStateCount() const { return m_states.Count(); }

    // Changes at once: the current state's OnExit, then the new one's Init and OnEnter.
    // The frame clock is advanced twice so the time spent does not become the next step.
    // A null state is refused with a warning.
    void JumpToState(GameState* state);
    void JumpToState(const std::string& name);
    // The state becomes pending and is entered once `delay` seconds of frames have passed.
    // An unknown name is logged (FATAL) and changes nothing.
    void TransitionToState(const std::string& name, float delay);
    // With a current or pending state, the runner covers the change (without a runner the
    // target becomes pending with no delay); with neither, the target is entered at once.
    void StartTransition(const std::string& transition, const std::string& targetState,
                         const std::string& eventCommand, const TransitionHandler& handler = {});
    // A state is pending or a transition's out half runs.
    bool IsChanging() const;

    // ---- Frame ---------------------------------------------------------------------------

    // One frame with the frame clock's step.
    void Tick();
    // Draws the current state when it is active. False when rendering is suspended or the
    // state could not draw (the application's render fallback then ran).
    bool Render();
    // The focus pause rule at `now` (frame-clock seconds): the pause is enabled and the
    // focus came back at most kFocusPauseSeconds ago, or, with an application, the window
    // idles.
    bool IsPaused(float now) const;

    // Forwarded to the current state unless a transition runs.
    virtual void OnUIEvent(int32_t horizontal, int32_t step, int32_t button);
    // The UI's language follows the save store's, every registered state is told, and the
    // audio device reloads its localized samples.
    void OnLanguageChanged();

    // The current state's OnExit, then every registered state is deleted.
    void Shutdown();
    // Before a reload: every registered state deleted and the manager back to its start.
    void Reset();

    // A console line run once `seconds` of frames have passed. At most one command runs
    // per frame, and a frame that runs one makes no pending change.
    void AddDelayedCommand(float seconds, const std::string& command);
    size_t GetDelayedCommandCount() const { return m_delayedCommands.size(); }

    // ---- Settings and parts ----------------------------------------------------------------

    // The frame clock's time of the last focus gain (the window handler tells it).
    void SetFocusTime(float time) { m_focusTime = time; }
    float GetFocusTime() const { return m_focusTime; }
    void SetPauseEnabled(bool on) { m_pauseEnabled = on; }
    bool IsPauseEnabled() const { return m_pauseEnabled; }
    // A paused state still gets a frame with step 0 (else it gets none).
    void SetTickWhilePaused(bool on) { m_tickWhilePaused = on; }
    bool GetTickWhilePaused() const { return m_tickWhilePaused; }
    // Called once per frame after the state's tick.
    void SetFrameCallback(FrameCallback callback) { m_frameCallback = std::move(callback); }
    // The game's default camera; not owned.
    void SetCamera(camera::AbstractCamera* camera) { m_camera = camera; }
    camera::AbstractCamera* GetCamera() const { return m_camera; }
    // Null goes back to the process's frame clock. Not owned.
    void SetClock(util::Clock* clock) { m_clock = clock; }
    util::Clock& GetClock() const;
    void SetTransitionRunner(std::unique_ptr<TransitionRunner> runner) { m_transitions = std::move(runner); }
    TransitionRunner* GetTransitionRunner() const { return m_transitions.get(); }

    GameState* GetCurrent() const { return m_current; }
    GameState* GetPrevious() const { return m_previous; }
    GameState* GetPending() const { return m_pending; }
    float GetPendingDelay() const { return m_pendingDelay; }

private:
    struct DelayedCommand {
        float countdown;  // seconds
        std::string command;
    };

    bool IsTransitionRunning() const { return m_transitions && m_transitions->IsActive(); }
    // The current state or the running transition; true when the input updates ran.
    bool TickStateOrTransition(float dt, bool paused);
    // True when a command ran this frame.
    bool RunDelayedCommands(float dt);
    void DeleteStates();

    num::NamedSet<GameState> m_states;
    camera::AbstractCamera* m_camera = nullptr;
    bool m_pauseEnabled = true;
    bool m_tickWhilePaused = true;
    GameState* m_current = nullptr;
    GameState* m_previous = nullptr;
    GameState* m_pending = nullptr;
    float m_pendingDelay = 0.0f;  // seconds
    std::unique_ptr<TransitionRunner> m_transitions;
    float m_focusTime = 0.0f;
    FrameCallback m_frameCallback;
    std::vector<DelayedCommand> m_delayedCommands;
    util::Clock* m_clock = nullptr;
};

}  // namespace gameflow
