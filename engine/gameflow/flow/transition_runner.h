#pragma once
// gameflow::TransitionRunner: what the game-flow manager needs of the screen transitions
// that cover a change of state. An out half plays over the old state until the screen is
// covered; the runner then makes the target state pending (TransitionToState with no
// delay) and an in half plays over the new state until the screen is uncovered.
//
// The manager owns one runner (SetTransitionRunner). Without one, a transition changes
// state at the next frame with no animation.

#include <cstdint>
#include <string>

namespace ui {
class UIWidget;
}

namespace gameflow {

// Called once the out half has covered the screen; the same form as a widget's event
// handler, so that a widget's click binding can pass its own on.
struct TransitionHandler {
    using Callback = bool (*)(void* userData, int32_t eventId, ui::UIWidget* widget);
    Callback callback = nullptr;
    void* userData = nullptr;
};

class TransitionRunner {
public:
    virtual ~TransitionRunner() = default;

    // Replaces the running halves with those of the named kind (empty: a random kind).
    // `eventCommand` is a console line run when the out half ends (empty: none).
    virtual void StartTransition(const std::string& transition, const std::string& targetState,
                                 const std::string& eventCommand, const TransitionHandler& handler) = 0;
    // An out or an in half exists.
    virtual bool IsActive() const = 0;
    // The out half exists (the screen is being covered).
    virtual bool IsOutHalfRunning() const = 0;
    // The running half lets the state under it tick with the real step, or has finished.
    // While this answers false the state's TickTransition gets a step of 0.
    virtual bool LetsStateTick() const = 0;
    virtual void Tick(float dt) = 0;
    // Drawn by the state over its frame.
    virtual void Render() = 0;
};

}  // namespace gameflow
