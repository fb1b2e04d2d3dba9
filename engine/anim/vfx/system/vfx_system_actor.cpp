// Effects played at an animated actor: at the actor's position, or at objects of its figure
// named by the row's "BONE[...]" target.

#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"

namespace vfx {

namespace {

// The centre of the object's box in the latest render, pulled towards the actor's position
// by the scale; the actor's position when the object is missing or was not drawn.
math::Vec2 ObjectAnchor(bones::VAnimInstance& actor, const names::HashedName& object, float scale) {
    const math::Vec2& position = actor.GetPosition();
    const bones::VAnimInstance::ObjectData* data = actor.FindObject(object.hash);
    if (!data || !data->IsDrawn()) return position;
    const math::Vec2 centre = (data->GetRenderedMin() + data->GetRenderedMax()) * 0.5f;
    return position + (centre - position) * scale;
}

}  // namespace

SFXType* VFXSystem::PlayOnActor(const std::string& name, float scale, bones::VAnimInstance* actor, float delay,
                                bool flipped) {
    static const names::HashedName kBone("BONE");
    if (!actor) return nullptr;
    const VFXSystemInfo* info = VFXSystemData::Instance().Find(name);
    if (!info) return nullptr;
    if (info->target.name != kBone) return Play(name, scale, actor->GetPosition(), delay, flipped);

    names::HashedNameList objects;
    objects.Parse(info->target.key);
    SFXType* last = nullptr;
    for (const names::HashedName& object : objects)
        last = Play(name, scale, ObjectAnchor(*actor, object, scale), delay, flipped);
    return last;
}

}  // namespace vfx
