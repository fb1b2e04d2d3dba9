#pragma once
// gameflow::GameTransition: one half of a screen transition. The out half plays over the
// old state until the screen is covered; the in half (marked reversed) plays over the new
// state until it is uncovered. Each kind draws its covering shapes in Render.
//
// Timing: a main counter (0.8 x the transition time by default) then a hold counter of
// 0.1 s, both advanced by dt x speed. When the hold ends, the event command runs through
// the console and the completion handler is called. A half is done when both counters
// have run out; a half whose counters were finished before its first tick ends without
// its command or its handler.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/gameflow/flow/transition_runner.h"

namespace gameflow {

class TransitionManager;

// Opaque colour of the covering shapes.
struct TransitionColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

class GameTransition {
public:
    // The process-wide transition time in seconds; kinds last a multiple of it.
    static constexpr float kTransitionTime = 1.0f;
    static constexpr float kHoldSeconds = 0.1f;

    explicit GameTransition(const std::string& name, float durationFactor = 0.8f);
    virtual ~GameTransition() = default;
    GameTransition(const GameTransition&) = delete;
    GameTransition& operator=(const GameTransition&) = delete;

    // ---- Virtual operations ----

    virtual void Render() {}
    virtual void Tick(float dt);
    // The main counter's progress for the out half, one minus it for the in half.
    virtual float GetProgress() const;
    // False while the state under this half must stand still (it then gets a step of 0).
    virtual bool KeepsStateTicking() const { return true; }
    // True when the half draws over the live state; false when it shows a picture of its own.
    virtual bool DrawsOverLiveState() const { return true; }

    // ---- State ----

    bool IsDone() const { return m_main.IsDone() && m_hold.IsDone(); }
    // The main counter's progress from 0 to 1, whatever the direction.
    float GetMainProgress() const { return m_main.GetProgress(); }
    // Makes the half end at its next tick without its command or its handler.
    void FinishAtOnce();

    const std::string& GetName() const { return m_name; }
    const TransitionColour& GetColour() const { return m_colour; }
    void SetColour(const TransitionColour& colour) { m_colour = colour; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsReversed() const { return m_reversed; }
    void SetReversed(bool reversed) { m_reversed = reversed; }
    TransitionManager* GetManager() const { return m_manager; }
    void SetManager(TransitionManager* manager) { m_manager = manager; }
    const std::string& GetEventCommand() const { return m_eventCommand; }
    void SetEventCommand(const std::string& command) { m_eventCommand = command; }
    void SetCompletionHandler(const TransitionHandler& handler) { m_handler = handler; }
    const math::Counter& GetMainCounter() const { return m_main; }
    const math::Counter& GetHoldCounter() const { return m_hold; }

protected:
    // The colour with this alpha as ARGB.
    uint32_t Argb(uint8_t alpha = 255) const;

    TransitionColour m_colour{255, 255, 255};
    math::Counter m_main;
    math::Counter m_hold;
    TransitionHandler m_handler;
    std::string m_eventCommand;
    std::string m_name;
    float m_speed = 1.0f;
    bool m_reversed = false;
    TransitionManager* m_manager = nullptr;
};

}  // namespace gameflow
