#pragma once
// The actions that change how and where the owner, or another object of the level, is seen.
// Each finishes in the frame in which it starts:
//   "force_flip_animation"          the next animation is drawn mirrored
//   "set_state[state]"              the owner's actor state (empty: none)
//   "copy_state[actor]"             the owner takes over another live actor's state
//   "glow[seconds]"                 the owner glows (0.5 s below 0.01 s, an empty text included)
//   "hide_actor[name]" / "show_actor[name]"  an actor's visible flag; "me" is the owner
//   "set_walk_speed[percent]"       the owner's walk-speed factor (percent / 100)
//   "spawn_wp[number]"              onto a cutscene waypoint (empty: a random one)
//   "spawn_exit"                    onto a random exit waypoint (only without a parameter)
//   "spawn_pos[x, y]"               onto a tile
//   "remove_actor"                  the owner asks the level to remove it
//   "set_deco_image[deco, image]"   every decoration of that kind shows the image
//   "set_prop_shader[shader]"       the issuing prop owns a new copy of the shader package
// Only "set_walk_speed" without a parameter, "spawn_wp" without a matching waypoint and
// "spawn_pos" with another count than two answer false, which drops the rest of their set.
//
// "create" and "delete" (wvh_level_object_actions.h) belong to this family;
// RegisterPlacementActions registers them all.

#include <string>

#include "engine/core/containers/meta_factory.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHFlipAnimation : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHSetActorState : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHCopyActorState : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // A missing actor logs "Failed to copy actor state, invalid actor!" at BADDATA.
    bool OnStart() override;
};

class WVHGlow : public WVHAction {
public:
    static constexpr float kDefaultSeconds = 0.5f;

    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHSetVisibleActor : public WVHAction {
public:
    // visible: false for "hide_actor", true for "show_actor".
    WVHSetVisibleActor(WVHActor* owner, bool visible) : WVHAction(owner), m_Visible(visible) {}
    void DescribeParams() override;
    bool OnStart() override;
    bool GetVisibleValue() const { return m_Visible; }

private:
    bool m_Visible;
};

class WVHSetWalkSpeed : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;
};

class WVHSetPositionWP : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHSetPositionExit : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHSetPosition : public WVHAction {
public:
    using WVHAction::WVHAction;
    // A tile outside the grid leaves the owner where it is.
    bool OnStart() override;
};

class WVHRemoveActor : public WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

class WVHActionSetDecoImg : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    // Another count than two logs "set_deco_image[deco, image] requires 2 parameters".
    bool OnStart() override;
};

class WVHActionSetPropShader : public WVHAction {
public:
    using WVHAction::WVHAction;
    // Without an issuing prop or a renderer nothing changes; an unknown package leaves the
    // prop without a shader (the renderer answers none).
    bool OnStart() override;
};

// Registers "spawn_wp", "spawn_exit", "remove_actor", "hide_actor", "show_actor", "glow",
// "set_state", "copy_state", "set_walk_speed", "spawn_pos", "delete", "create",
// "force_flip_animation", "set_deco_image" and "set_prop_shader" (keep semantics).
void RegisterPlacementActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
