#pragma once
// The actions that tie an actor to the prop it works at and to the logics that drive it:
// "activate_obj" (the actor stands at the issuing prop, plays the state's activation
// animation and sound for the state's activation time, then the prop completes or is cut
// short), "set_prop_state", "interrupt_prop" (asks the prop's running prop action to give
// way; the actor's queue runs it at once instead of queueing it), "do" and "do_random"
// (routines of the actor's scripted logic), "pause_logic" and "resume_logic".

#include <cstdint>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHActivateObj : public WVHAction {
public:
    using WVHAction::WVHAction;
    ~WVHActivateObj() override;

    bool WaitsInPlace() override { return true; }
    // The expected state: the bracket text, else the issuing prop's current state, else
    // none. "set" re-runs Init with the prop it chose, so the expectation follows that prop.
    bool Init(const std::string& params, WVHProp* prop) override;
    // Checks the prop and its state, lets its logic take over, else plays the facing
    // activation animation, tells the other props, runs the prop's OnActivate set through
    // the owner and starts the countdown and the sound. False (the rest of the set dropped)
    // only when the prop left the expected state.
    bool OnStart() override;
    // Done once the countdown falls below 0; a stopped sound starts again meanwhile.
    void Tick(float dt) override;
    // Not interrupted: the prop completes the activation; interrupted: its logic hears the
    // activation was cut. The sound stops. An activation that never began completes nothing.
    void OnEnd() override;
    // With a duration from ActivationTime the animation plays again until the time is over.
    bool OnAnimationFinished() override;
    // Refuses (logged): the activation keeps running while the level is paused.
    void Pause() override;

    const names::HashedName& GetExpectedState() const { return m_ExpectedState; }
    const math::Counter& GetCountdown() const { return m_Countdown; }
    bool IsDurationFromAnimation() const { return m_DurationFromAnim; }
    const std::string& GetActivationAnimation() const { return m_AnimName; }
    bool IsAnimationMirrored() const { return m_AnimMirrored; }
    uint32_t GetSoundChannel() const { return m_Channel; }

private:
    // Steps 4 to 9 of the start: the activation proper.
    void BeginActivation(WVHProp& prop);
    void PlayActivationAnimation();
    void TellOtherProps(WVHProp& prop);
    void StartSound(const std::string& sound);

    names::HashedName m_ExpectedState;
    math::Counter m_Countdown;
    bool m_DurationFromAnim = false;
    std::string m_AnimName;
    bool m_AnimMirrored = false;
    std::string m_Sound;  // the state's ActivationSFX, played again whenever it stops
    uint32_t m_Channel = 0;
    // The prop was activated (or its logic took the activation): only then does the end
    // complete or cut it.
    bool m_Began = false;
};

class WVHSetPropState : public WVHAction {
public:
    using WVHAction::WVHAction;
    // The issuing prop enters the state named by the bracket text (not silently).
    bool OnStart() override;
};

class WVHInterruptProp : public WVHAction {
public:
    using WVHAction::WVHAction;
    // Done; answers the interrupt of the issuing prop's running prop action, false without
    // one (which ends the parsing of the rest of the string).
    bool OnStart() override;
};

class WVHActionDo : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool IsBehaviour() override { return false; }
    // Runs the routine named by the bracket text; done; true.
    bool OnStart() override;

protected:
    // Every "scripted_actor" logic of the owner runs the routine.
    virtual void RunRoutine(const std::string& routine);
};

class WVHActionDoRandom : public WVHActionDo {
public:
    using WVHActionDo::WVHActionDo;
    // One name of the bracket text's list, drawn with rand(), run as "do" runs it. A text
    // that yields no names runs nothing.
    bool OnStart() override;
};

class WVHPauseResumeLogic : public WVHAction {
public:
    WVHPauseResumeLogic(WVHActor* owner, bool pause) : WVHAction(owner), m_Pause(pause) {}
    // The owner's PauseLogics or ResumeLogics; done; true.
    bool OnStart() override;
    bool IsPause() const { return m_Pause; }

private:
    bool m_Pause = true;
};

// Registers "activate_obj", "set_prop_state", "interrupt_prop", "do", "do_random",
// "pause_logic" and "resume_logic" (keep semantics: existing entries stay).
void RegisterPropActivationActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
