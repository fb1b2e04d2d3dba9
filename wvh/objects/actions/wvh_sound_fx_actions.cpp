/*
 * Plays and stops sounds and visual effects as actions that mark themselves done inside OnStart,
 * so nothing here runs over several frames. The sound actions hand their whole bracket text to the
 * audio manager as one name. The effect actions split theirs into items: the effect, an optional
 * leader flag and, when playing, an optional figure object. The constructor's flag picks the
 * issuing prop as target; without it, or without a prop, the flag item decides between the owner
 * and the leader that FindGroupLeader reaches through the prop.
 */
#include "wvh/objects/actions/wvh_sound_fx_actions.h"

#include <memory>
#include <string>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// (0, 0) stands for the object's own position in the effect calls.
const math::Vec2 kOwnPosition{0.0f, 0.0f};

// The second item is "1": the effect concerns the group leader (or the owner's position).
bool AtActorFlag(const names::HashedNameList& items) {
    static const names::HashedName kOne("1");
    // The size check comes first because a text with only an effect name has no items[1] to read.
    return items.size() >= 2 && items[1].hash == kOne.hash;
}

// Where the named object of the leader's figure was drawn last, in level units; false when
// the figure has no such object.
bool RigObjectPoint(WVHActor& leader, const names::HashedName& object, math::Vec2& point) {
    const bones::VAnimInstance::ObjectData* data = leader.GetFigure().FindObject(object.hash);
    if (!data) return false;
    if (!data->IsDrawn()) {
        point = kOwnPosition;  // not drawn yet: the leader's own position
        return true;
    }
    const math::Vec2 centre = (data->GetRenderedMin() + data->GetRenderedMax()) * 0.5f;
    WVHLevelBase* level = leader.GetLevel();
    // A missing level or a zoom of 0 or below counts as zoom 1, so the division below is always
    // defined.
    const float zoom = level && level->GetZoom() > 0.0f ? level->GetZoom() : 1.0f;
    const math::Vec2 origin = level ? level->GetViewOffset() : kOwnPosition;
    // Undoes the view: a box from (100, 40) to (140, 80) has its centre at (120, 60); with zoom 2
    // and view offset (300, 0) the point is (360, 30).
    point = math::Vec2{centre.x / zoom + origin.x, centre.y / zoom + origin.y};
    return true;
}

}  // namespace

WVHActor* FindGroupLeader(const WVHAction& action) {
    WVHProp* prop = action.GetProp();
    WVHControllerBase* controller = prop ? GetOwnerController(action) : nullptr;
    WVHCustomerGroupBase* group = controller ? controller->FindGroupUsingProp(prop) : nullptr;
    if (!group || group->GetMembers().empty()) return nullptr;
    // The member's actor may itself be null, so callers test the result even when the group has
    // members.
    return group->GetMembers().front().actor;
}

// ---- sounds ------------------------------------------------------------------------------------

void WVHActionSFX::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("SFX to play", "string", false));
}

bool WVHActionSFX::OnStart() {
    if (!GetParamText().empty()) audio::AudioManager::Instance().PlaySound(GetParamText(), true);
    SetDone(true);
    return true;
}

bool WVHLoopSound::OnStart() {
    if (!GetParamText().empty()) audio::AudioManager::Instance().PlayLoop(GetParamText());
    SetDone(true);
    return true;
}

bool WVHStopSound::OnStart() {
    // The loop is found by its text alone, as the action that started it was done at once and
    // keeps no handle.
    if (!GetParamText().empty()) audio::AudioManager::Instance().StopLoop(GetParamText(), false);
    SetDone(true);
    return true;
}

// ---- effects -----------------------------------------------------------------------------------

void WVHActionVFX::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("VFX to play", "string", false));
    m_Params.push_back(MakeActionParam("Play at actor?", "bool", true));
}

bool WVHActionVFX::OnStart() {
    // Set before any parsing, so each early return below still finishes the action.
    SetDone(true);
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.empty()) return true;
    const std::string& effect = items[0].name;
    const bool atActor = AtActorFlag(items);
    // The prop case is tested first; "play_prop_fx" without a prop falls through to the owner and
    // leader cases.
    if (m_OnProp && GetProp()) {
        GetProp()->PlayEffect(effect, atActor ? GetOwner()->GetPosition() : kOwnPosition);
        return true;
    }
    if (!atActor) {
        GetOwner()->AttachEffect(effect, kOwnPosition);
        return true;
    }
    WVHActor* leader = FindGroupLeader(*this);
    // A flagged effect without a leader is dropped; it does not fall back to the owner.
    if (!leader) return true;
    math::Vec2 point = kOwnPosition;
    // Only a third item triggers the lookup: "spark, 1" keeps (0, 0), while "spark, 1, hand" on a
    // figure without "hand" plays nothing.
    if (items.size() >= 3 && !RigObjectPoint(*leader, items[2], point)) return true;
    leader->AttachEffect(effect, point);
    return true;
}

void WVHActionStopVFX::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("VFX to stop", "string", false));
}

bool WVHActionStopVFX::OnStart() {
    SetDone(true);
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.empty()) return true;
    const std::string& effect = items[0].name;
    if (m_OnProp && GetProp()) {
        GetProp()->StopEffectsByName(effect);
    } else if (AtActorFlag(items)) {
        if (WVHActor* leader = FindGroupLeader(*this)) leader->StopEffect(effect);
    }
    // Reached after either branch, so the owner's copy stops even when the prop or the leader was
    // the main target.
    GetOwner()->StopEffect(effect);
    return true;
}

// ---- registration ------------------------------------------------------------------------------

namespace {

// The flag is a template argument so that each keyword gets a plain creator function taking just
// the owner, as the factory expects.
template <typename T, bool OnProp>
std::unique_ptr<WVHAction> MakeEffectAction(WVHActor* owner) {
    return std::make_unique<T>(owner, OnProp);
}

}  // namespace

void RegisterSoundEffectActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("play_sound", &MakeAction<WVHActionSFX>);
    factory.Register("loop_sound", &MakeAction<WVHLoopSound>);
    factory.Register("stop_sound", &MakeAction<WVHStopSound>);
    factory.Register("play_fx", &MakeEffectAction<WVHActionVFX, false>);
    factory.Register("play_prop_fx", &MakeEffectAction<WVHActionVFX, true>);
    factory.Register("stop_fx", &MakeEffectAction<WVHActionStopVFX, false>);
    factory.Register("stop_prop_fx", &MakeEffectAction<WVHActionStopVFX, true>);
}

}  // namespace wvh
