#pragma once
// Sounds of the game's sound map and named visual effects, on the owner, on the leader of the
// customer group that uses the issuing prop, or on the issuing prop itself. Each finishes in
// the frame in which it starts; an empty parameter, a missing prop, group or figure object
// makes it do nothing (more), silently.
//   "play_sound[sound]"   plays the sound once
//   "loop_sound[sound]"   one more want of the looping sound
//   "stop_sound[sound]"   one want less of it
//   "play_fx[effect]"                 on the owner, at its own position
//   "play_fx[effect, 1, object]"      on the group leader, at that object of its figure (at
//                                     the leader's own position without an object name)
//   "play_prop_fx[effect]"            on the issuing prop; with ", 1" at the owner's position;
//                                     without an issuing prop as "play_fx"
//   "stop_fx[effect]" / "stop_fx[effect, 1]"   stops it on the owner (and the group leader)
//   "stop_prop_fx[effect]"            stops it on the issuing prop and on the owner

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHActionSFX : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHLoopSound : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHStopSound : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHActionVFX : public WVHAction {
public:
    // onProp: "play_prop_fx".
    WVHActionVFX(WVHActor* owner, bool onProp) : WVHAction(owner), m_OnProp(onProp) {}
    void DescribeParams() override;
    bool OnStart() override;
    bool IsOnProp() const { return m_OnProp; }

private:
    bool m_OnProp;
};

class WVHActionStopVFX : public WVHAction {
public:
    // onProp: "stop_prop_fx".
    WVHActionStopVFX(WVHActor* owner, bool onProp) : WVHAction(owner), m_OnProp(onProp) {}
    void DescribeParams() override;
    bool OnStart() override;
    bool IsOnProp() const { return m_OnProp; }

private:
    bool m_OnProp;
};

// The first member of the customer group that uses the prop; null without a prop, controller,
// group or member.
WVHActor* FindGroupLeader(const WVHAction& action);

// Registers "play_sound", "loop_sound", "stop_sound", "play_fx", "play_prop_fx", "stop_fx"
// and "stop_prop_fx" (keep semantics: existing entries stay).
void RegisterSoundEffectActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
