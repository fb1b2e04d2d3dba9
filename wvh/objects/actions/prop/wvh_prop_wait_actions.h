#pragma once
// Prop actions that take time: plain waits, waits with a timer widget on the HUD, the timer
// the player has to hit, and the rendezvous with other props and actors.
//   "wait[seconds]"              whole seconds; without a usable number a random 0.01 to 1 s
//   "wait_timer[seconds]"        the same with a mini timer over the prop
//   "wait_timer_interactive[time, percentOK, stateOnFail, stateOnSuccess]"
//                                a timer to be clicked while it shows 33 % to 66 %: the click
//                                (through an actor's "interrupt_prop") enters the success
//                                state; past 66 % the fail state is entered, and the action
//                                ends when the time is up
//   "sync[name, count]"          waits until count participants (2 by default) joined name

#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace wvh {


class WVHPropWait : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
    // Done once the remaining time falls below 0 (a wait of 0 ends at its first tick).
    void Tick(float dt) override;
    const math::Counter& GetTimer() const { return m_Timer; }

protected:
    // Whole seconds from the parameter when it is given and not negative, else a random
    // 0.01 to 1 s.
    void StartTimer();
    math::Counter m_Timer;
};

class WVHPropWaitTimer : public WVHPropWait {
public:
    static constexpr const char* kWidgetPrefix = "pa_timer_";
    static constexpr float kWidgetValue = 0.5f;

    using WVHPropWait::WVHPropWait;
    ~WVHPropWaitTimer() override;
    // False when the HUD made no widget.
    bool OnStart() override;
    void Render(const math::Vec2& offset, float scale) override;
    void OnEnd() override;
    WVHMiniTimerBase* GetWidget() const { return m_Widget.get(); }

private:
    std::unique_ptr<WVHMiniTimerBase> m_Widget;
};

// A mini timer of that kind for the owner, following the countdown, placed over the owner
// through its widget anchor; null without a level or HUD, or when the HUD refuses.
std::unique_ptr<WVHMiniTimerBase> MakePropMiniTimer(WVHProp& owner, const std::string& name, math::Counter* countdown,
                                               int32_t kind, float value);

class WVHPropWaitTimerFailable : public WVHPropAction {
public:
    static constexpr const char* kWidgetPrefix = "pa_timer_f_";
    // The progress window in which a click succeeds; past its end the fail state is entered.
    static constexpr float kWindowStart = 0.33f;
    static constexpr float kWindowEnd = 0.66f;

    using WVHPropAction::WVHPropAction;
    ~WVHPropWaitTimerFailable() override;
    // False with a parameter count other than four, or when the HUD made no widget.
    bool OnStart() override;
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;
    // True (and done, in the success state) only inside the window.
    bool Interrupt() override;
    void OnEnd() override;

    const math::Counter& GetTimer() const { return m_Timer; }
    float GetPercentOK() const { return m_PercentOK; }
    // The item spot's alpha at that progress while it blinks: 0 or 1.
    static bool BlinkHidden(float progress);

private:
    void ShowPlacement(float progress);

    math::Counter m_Timer;
    float m_PercentOK = 0.0f;
    std::string m_FailState;
    std::string m_SuccessState;
    std::unique_ptr<WVHMiniTimerBase> m_Widget;
};

class WVHPropSync : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
    void Tick(float dt) override;

private:
    names::HashedName m_Name;
};

}  // namespace wvh
