// Reading a Lua biped animation (".sbp": the global table "AnimationData", an array of bone
// tables, each with its array of frame tables).
#include <algorithm>
#include <memory>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/scripthelper.h"

namespace bones {

namespace {

namespace SH = script::ScriptHelper;

// The bounds grow from this inverted box by every frame position.
constexpr float kBoundsStart = 10000.0f;

// Missing keys give a visible, unrotated frame at the origin.
BipedFrame ReadFrame(const script::LuaRef& table) {
    BipedFrame frame;
    const math::Vec2 position = SH::GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f));
    frame.x = position.x;
    frame.y = position.y;
    frame.rotation = SH::GetTableFloat(table, "Rot", 0.0f);
    if (frame.rotation < 0.0f) frame.rotation += 360.0f;  // once: -400 stays -40
    frame.flags = SH::GetTableBool(table, "Visible", true) ? 1u : 0u;
    return frame;
}

// Fills one bone and widens the animation's bounds, duration and frame count to take it in, so
// those totals are final once the last bone has been read.
void ReadBone(const script::LuaRef& table, BipedAnimation& animation, BipedBone& bone) {
    bone.name = SH::GetTableString(table, "Name", "");
    bone.nameHash = static_cast<int32_t>(names::NameHash(bone.name, true));
    bone.height = SH::GetTableFloat(table, "Height", 0.0f);
    bone.defaultImage = SH::GetTableString(table, "DefaultImg", "");
    bone.sortL = static_cast<int16_t>(SH::GetTableInt(table, "DefaultsortL", 0));
    // Without a value of its own the flipped order equals the unflipped one, so such a bone keeps
    // its sort value when the player turns.
    bone.sortR = static_cast<int16_t>(SH::GetTableInt(table, "DefaultsortR", bone.sortL));

    const script::LuaRef frames = SH::GetSubTable(table, "Frames");
    const int32_t count = frames.IsTable() ? SH::GetLength(frames) : 0;
    // The bone stays in the list with its name and sort values but without frames, and adds
    // nothing to the bounds or the duration.
    if (count <= 0) {
        LOG_WARNING << "Bone " << bone.name << " in animation " << animation.name << " has no animations!";
        return;
    }
    bone.frames.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        BipedFrame& frame = bone.frames[i];
        // Lua arrays start at 1, the vector at 0.
        frame = ReadFrame(SH::GetTableElement(frames, i + 1));
        animation.boundsMin = {std::min(animation.boundsMin.x, frame.x), std::min(animation.boundsMin.y, frame.y)};
        animation.boundsMax = {std::max(animation.boundsMax.x, frame.x), std::max(animation.boundsMax.y, frame.y)};
    }
    // The longest bone decides: bones of 30 and 45 frames give a frame count of 45 and a duration
    // of about 1.5 seconds.
    animation.duration = std::max(animation.duration, static_cast<float>(count) * kBipedFrameTime);
    animation.frameCount = std::max(animation.frameCount, count);
}

}  // namespace

bool BipedAnimationSet::AddAnimationLua(const std::string& path) {
    const std::string key = util::GetFileBaseName(path);
    // Checked before the script runs, so a name already taken costs no Lua work.
    if (FindStored(key)) return true;
    // A state made for this file alone: a script that sets no AnimationData cannot pick up the
    // table of the one before it.
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), path)) {
        LOG_ERROR << "Unable to load biped data " << path << "!";
        return false;
    }
    const script::LuaRef data = SH::GetGlobalTable(state.get(), "AnimationData");
    if (data.IsTable()) {
        auto animation = std::make_unique<BipedAnimation>();
        animation->name = key;
        animation->path = path;
        // If no bone has a frame the box stays inverted, but frameCount is then 0 and
        // FindAnimation does not hand the animation out.
        animation->boundsMin = {kBoundsStart, kBoundsStart};
        animation->boundsMax = {-kBoundsStart, -kBoundsStart};
        const int32_t count = SH::GetLength(data);
        animation->bones.resize(static_cast<size_t>(std::max(count, 0)));
        for (int32_t i = 0; i < count; ++i) ReadBone(SH::GetTableElement(data, i + 1), *animation, animation->bones[i]);
        // Ownership passes to the set only when Add succeeds; otherwise the unique_ptr still holds
        // the animation and frees it.
        if (m_animations.Add(key, animation.get())) animation.release();
    }
    ReportProgress();
    return true;
}

}  // namespace bones
