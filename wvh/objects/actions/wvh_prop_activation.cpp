/*
 * Lets an actor activate a prop over some time, and holds the short commands for prop states,
 * scripted routines and pausing logics. An activation remembers in Init which state it expects,
 * compares it in OnStart, and then leaves the work to the prop's logic or plays the animation,
 * tells the other props and starts a countdown. Tick ends it when the countdown runs out, and
 * OnEnd reports to the prop whether it was completed or cut. The short commands do their work in
 * OnStart and are done at once.
 */
#include "wvh/objects/actions/wvh_prop_activation.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/logics/wvh_actor_logic_script.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

// ---- activate_obj --------------------------------------------------------------------------

WVHActivateObj::~WVHActivateObj() {
    // An actor deleted mid-activation must not leave the looping sound behind.
    if (m_Channel != 0) {
        audio::Audio& audio = audio::Audio::Instance();
        if (audio.IsChannelActive(m_Channel)) audio.StopChannel(m_Channel);
    }
}

// The expected state is the bracket text if there is one, else the prop's state at this moment,
// before the action gets its turn. With neither it stays empty, which OnStart takes as "any state
// will do".
bool WVHActivateObj::Init(const std::string& params, WVHProp* prop) {
    if (!params.empty()) {
        m_ExpectedState = params;
    } else if (prop) {
        m_ExpectedState = prop->GetStateName();
    } else {
        m_ExpectedState = names::HashedName();
    }
    return WVHAction::Init(params, prop);
}

bool WVHActivateObj::OnStart() {
    WVHProp* prop = GetProp();
    if (!prop || !prop->GetPropInfo()) {
        SetDone(true);
        LOG_ERROR << "Unable to trigger action";
        return true;
    }
    const names::HashedName& current = prop->GetStateName();
    // A prop queued while "open" and "closed" by the time the action starts is left alone. m_Began
    // is still false then, so OnEnd tells the prop nothing.
    if (!m_ExpectedState.IsEmpty() && m_ExpectedState.hash != current.hash) {
        LOG_COMMENT << "Prop state " << current.name
                    << " is different from the state it was when activation was queued. Activation aborted. "
                       "Check script if funky things are happening. ("
                    << m_ExpectedState.name << ")";
        // The countdown is still zero, so the first Tick ends the action.
        return false;
    }
    // Set before the logic is asked, because OnEnd must report to the prop even when the logic
    // takes the activation over. In that case the animation, countdown and sound of
    // BeginActivation are skipped.
    m_Began = true;
    WVHPropLogic* logic = prop->GetLogic();
    if (logic && logic->OnActivationStart(GetOwner())) return true;
    BeginActivation(*prop);
    return true;
}

void WVHActivateObj::BeginActivation(WVHProp& prop) {
    // A copy: the OnActivate set may change the prop's state, and the timing and sound are
    // those the activation started with.
    const WVHPropStateInfo state = prop.GetStateRecord();
    bool mirrored = false;
    const std::string facing = GetOwner()->GetFacingForProp(&prop, mirrored);
    m_AnimName = facing + "_" + state.activationAnim;
    m_AnimMirrored = mirrored;
    PlayActivationAnimation();
    SetInterruptible(state.canInterrupt);
    // Comes before ActivateProp, so the other props' logics hear of the activation before the
    // owner activates this one.
    TellOtherProps(prop);
    GetOwner()->ActivateProp(&prop);
    // A time in the state record wins over the animation's length: with 2.5 s and an animation of
    // 1 s, the animation is repeated until the countdown ends. With 0 the animation plays once and
    // its length is the duration.
    if (state.activationTime > 0.0f) {
        m_Countdown.Start(state.activationTime);
        m_DurationFromAnim = false;
    } else {
        // Reads the figure's duration, so PlayActivationAnimation has to come first; before it the
        // figure would still hold the previous animation.
        m_Countdown.Start(GetOwner()->GetFigure().GetDuration());
        m_DurationFromAnim = true;
    }
    StartSound(state.activationSFX);
}

void WVHActivateObj::PlayActivationAnimation() {
    GetOwner()->PlayAnimation(m_AnimName, false, true);
    // PlayAnimation already mirrors a "leftface" name; clearing the figure's mirroring when
    // the flag is not set would turn the actor away from a prop on its left.
    if (m_AnimMirrored) GetOwner()->GetFigure().SetXFacing(true);
}

void WVHActivateObj::TellOtherProps(WVHProp& prop) {
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (!level) return;
    for (WVHObj* object : level->GetObjects()) {
        // The IsProp test must stay ahead of the static_cast below, which does no check of its
        // own.
        if (!object || object == &prop || !object->IsProp()) continue;
        if (WVHPropLogic* logic = static_cast<WVHProp*>(object)->GetLogic()) logic->OnOtherPropActivated(&prop);
    }
}

// The name is kept for Tick, which plays it again. An empty name starts nothing and leaves the
// channel as it was.
void WVHActivateObj::StartSound(const std::string& sound) {
    m_Sound = sound;
    if (sound.empty()) return;
    m_Channel = audio::Audio::Instance().PlaySound(sound, 1.0f, 0.0f);
}

void WVHActivateObj::Tick(float dt) {
    m_Countdown.Advance(dt);
    // Checked before the sound, so that no new sound begins in the frame that ends the action.
    if (m_Countdown.IsDone()) {
        SetDone(true);
        return;
    }
    if (m_Channel == 0 || audio::Audio::Instance().IsChannelActive(m_Channel)) return;
    // The sound is polled rather than looped, so it repeats for the whole activation.
    StartSound(m_Sound);
}

bool WVHActivateObj::OnAnimationFinished() {
    // False lets the animation end: its own length was the duration, the action is over, or no
    // name was set because BeginActivation never ran. Otherwise a 1 s animation under a 2.5 s
    // countdown is started again after 1 s and 2 s.
    if (m_DurationFromAnim || IsDone() || m_AnimName.empty()) return false;
    PlayActivationAnimation();
    return true;
}

void WVHActivateObj::OnEnd() {
    WVHProp* prop = GetProp();
    // Only an activation that passed the state check is reported: run to its end it triggers the
    // prop's completion set, interrupted it goes to the logic as a cut.
    if (prop && m_Began) {
        if (!IsInterrupted()) {
            prop->RunOnActivateComplete();
        } else if (WVHPropLogic* logic = prop->GetLogic()) {
            logic->OnActivationCut();
        }
    }
    if (m_Channel != 0) {
        audio::Audio& audio = audio::Audio::Instance();
        if (audio.IsChannelActive(m_Channel)) audio.StopChannel(m_Channel);
        // Cleared so that the destructor does not stop the same channel again.
        m_Channel = 0;
    }
}

// The base Pause is not called, and Tick goes on counting down and repeating the sound.
void WVHActivateObj::Pause() { LOG_ERROR << "Action type activate_obj can not be paused!"; }

// ---- set_prop_state, interrupt_prop ----------------------------------------------------------

bool WVHSetPropState::OnStart() {
    if (WVHProp* prop = GetProp()) prop->SetState(GetParamText(), false);
    SetDone(true);
    return true;
}

bool WVHInterruptProp::OnStart() {
    // Done whatever happens below. The answer is false without a prop, without a running action or
    // when that action refuses the interruption.
    SetDone(true);
    WVHProp* prop = GetProp();
    WVHPropAction* running = prop ? prop->GetCurrentAction() : nullptr;
    return running ? running->Interrupt() : false;
}

// ---- do, do_random -----------------------------------------------------------------------------

bool WVHActionDo::OnStart() {
    if (!GetParamText().empty()) RunRoutine(GetParamText());
    SetDone(true);
    return true;
}

// Each logic named "scripted_actor" gets the routine, not just the first. An actor without one
// ignores the command.
void WVHActionDo::RunRoutine(const std::string& routine) {
    static const names::HashedName kScripted("scripted_actor");
    for (const auto& logic : GetOwner()->GetLogics()) {
        if (logic->GetNameKey() != kScripted) continue;
        if (auto* script = dynamic_cast<WVHActorLogicScript*>(logic.get())) script->DoAction(routine);
    }
}

bool WVHActionDoRandom::OnStart() {
    names::HashedNameList names;
    if (!GetParamText().empty()) names.Parse(GetParamText());
    // A text of separators alone yields no names: there is nothing to draw from.
    if (!names.empty()) {
        // The remainder is a valid index: with three names it is 0, 1 or 2.
        const size_t pick = static_cast<size_t>(std::rand()) % names.size();
        RunRoutine(names[pick].name);
    }
    SetDone(true);
    return true;
}

// ---- pause_logic, resume_logic -----------------------------------------------------------------

bool WVHPauseResumeLogic::OnStart() {
    if (m_Pause) {
        GetOwner()->PauseLogics();
    } else {
        GetOwner()->ResumeLogics();
    }
    SetDone(true);
    return true;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// The factory passes only the owner, so the flag that tells the two keywords apart is fixed in
// these functions: true pauses, false resumes.
std::unique_ptr<WVHAction> MakePause(WVHActor* owner) { return std::make_unique<WVHPauseResumeLogic>(owner, true); }
std::unique_ptr<WVHAction> MakeResume(WVHActor* owner) { return std::make_unique<WVHPauseResumeLogic>(owner, false); }

}  // namespace

void RegisterPropActivationActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("activate_obj", &MakeAction<WVHActivateObj>);
    factory.Register("set_prop_state", &MakeAction<WVHSetPropState>);
    factory.Register("interrupt_prop", &MakeAction<WVHInterruptProp>);
    factory.Register("do", &MakeAction<WVHActionDo>);
    factory.Register("do_random", &MakeAction<WVHActionDoRandom>);
    factory.Register("pause_logic", &MakePause);
    factory.Register("resume_logic", &MakeResume);
}

}  // namespace wvh
