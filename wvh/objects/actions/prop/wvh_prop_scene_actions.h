#pragma once
// Prop actions that change how the prop looks and sounds: its state, its colour, glow,
// bounce, effects, sounds and the alert bubble over it. All of them finish inside OnStart.
//   "set_state[state]"      the owner enters the state (its enter set runs)
//   "set_alpha[a]"          every object of the animation gets alpha a (0 to 1; 1 without)
//   "glow[seconds]"         glows for the seconds (0.5 when below 0.01 or missing)
//   "bounce_animate"        one squash-and-stretch bounce
//   "play_fx[name]"         the effect at the prop's item spot
//   "stop_fx[name]"         the prop's effects of that name stop
//   "play_sound[name]"      one sound, while the prop is visible
//   "loop_sound[name]"      a looping sound, while the prop is visible
//   "stop_sound[name]"      the looping sound stops
//   "alert" / "stop_alert"  a prompt bubble over the prop, or none

#include <memory>
#include <string>

#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"

namespace wvh {


class WVHPropSetPropState : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropSetAlpha : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
    // ARGB white with the alpha of the text (clamped to 0..1; empty text is opaque).
    static uint32_t ColourFor(const std::string& params);
};

class WVHPropGlow : public WVHPropAction {
public:
    static constexpr float kDefaultSeconds = 0.5f;
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
    static float SecondsFor(const std::string& params);
};

class WVHPropBounce : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

// Plays (play) or stops (stop) the named effect on the owner.
class WVHPropPlayFX : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropStopFX : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropPlaySound : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropLoopSound : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

class WVHPropStopSound : public WVHPropAction {
public:
    using WVHPropAction::WVHPropAction;
    bool OnStart() override;
};

// "alert" shows a prompt emote without time-out at scale 0.7 over the owner; "stop_alert"
// removes the owner's bubble. The bubble itself comes from MakeBubble, which the level's side
// provides by registering a subclass for "alert" through the RegisterPropActions hook; the
// framework's answer is none, and then "alert" changes nothing.
class WVHPropAlert : public WVHPropAction {
public:
    static constexpr const char* kEmote = "emote_prompt";
    static constexpr float kScale = 0.7f;

    WVHPropAlert(WVHProp* owner, bool show) : WVHPropAction(owner), m_Show(show) {}
    bool OnStart() override;

protected:
    virtual std::unique_ptr<WVHBubbleBase> MakeBubble() { return nullptr; }

private:
    bool m_Show;
};

}  // namespace wvh
