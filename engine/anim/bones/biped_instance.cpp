// Choosing an animation, binding and sorting bones, time and poses.
#include "engine/anim/bones/biped_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/core/files/file_system.h"
#include "engine/core/math/angles.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/strings/string_util.h"
#include "engine/graphics/window/screen_values.h"

namespace bones {

namespace {

// The whole frames of a time; times below 0 count as frame 0.
int64_t WholeFrames(float t) { return t > 0.0f ? static_cast<int64_t>(t) : 0; }

// The frame a bone shows at frame index k: past its end, wrapped while looping, else its
// last frame. The bone has frames.
const BipedFrame& FrameAt(const BipedBone& bone, int64_t k, bool loop) {
    const int64_t count = bone.GetFrameCount();
    // One past the last frame becomes frame 0 while looping, so Pose blends the end into the
    // start; otherwise it stays on the last frame. With 10 frames, index 10 gives 0 or 9.
    if (k >= count) k = loop ? k % count : count - 1;
    return bone.frames[static_cast<size_t>(k)];
}

// A frame's point in the pose's units and its direction.
void FramePose(const BipedFrame& frame, math::Vec2& point, math::Vec2& direction) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const graphics::ContentScale& content = graphics::GetContentScale();
    // CalcBounds multiplies x by widthOverHeight, which cancels the last factor here and leaves a
    // share of the screen width.
    point = {frame.x * content.x / screen.width * screen.heightOverWidth, frame.y * content.y / screen.height};
    direction = math::DirectionFromAngle(frame.rotation);
}

float SortKey(const BipedInstance::BoneData& slot, bool flipped) { return flipped ? slot.sortR : slot.sortL; }

// Ascending by the difference of the keys truncated to an integer: keys less than 1 apart
// count as equal. That is no strict ordering (1.2 and 1.7 equal, 1.7 and 2.5 equal, 1.2
// below 2.5), so a plain insertion sort, which never leaves the range, does the work.
void SortSlots(std::vector<std::unique_ptr<BipedInstance::BoneData>>& slots, size_t count, bool flipped) {
    // Slots below count must not be null. Keys 5, 3.5, 3 become 3.5, 5, 3 and then 3.5, 3, 5: the
    // last difference is -0.5, truncated to 0, so the 3 stops there.
    for (size_t i = 1; i < count; ++i) {
        for (size_t j = i; j > 0; --j) {
            const int32_t difference =
                static_cast<int32_t>(SortKey(*slots[j], flipped) - SortKey(*slots[j - 1], flipped));
            // Stopping on equality keeps equal slots in their earlier order.
            if (difference >= 0) break;
            std::swap(slots[j], slots[j - 1]);
        }
    }
}

}  // namespace

// The comparison takes the whole name but the search only its base name, so the same file name
// under another folder still restarts the animation. The name is stored even when the search
// fails: asking again for a missing animation then returns early unless forced.
bool BipedInstance::SetAnimation(const std::string& name, bool force) {
    if (!force && util::ToLower(name) == util::ToLower(m_animationName)) return false;
    m_animation = BipedAnimationSet::Instance().FindAnimation(util::GetFileBaseName(name));
    m_animationName = name;
    m_time = 0.0f;
    m_frame = 0;
    if (!m_animation) return false;
    RebindBones();
    return true;
}

// Needs a current animation. Slots keep pointers into its bones vector, so that vector must not be
// reallocated while they are bound. Slots whose bone the new animation lacks stay unbound, and
// posing skips them.
void BipedInstance::RebindBones() {
    for (auto& slot : m_slots) {
        if (slot) slot->bone = nullptr;
    }
    // With the flag cleared, an unforced SetHitMasks(true, false) builds masks again for the new
    // pictures.
    m_hitMasksBuilt = false;
    if (m_slots.size() < m_animation->bones.size()) m_slots.resize(m_animation->bones.size());
    for (const BipedBone& bone : m_animation->bones) {
        if (bone.frames.empty()) continue;  // cannot be posed
        // Bones with the same hash share one slot, and the last of them stays bound.
        auto match = std::find_if(m_slots.begin(), m_slots.end(),
                                  [&](const auto& slot) { return slot && slot->nameHash == bone.nameHash; });
        if (match == m_slots.end()) {
            match = std::find_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return !slot; });
            // Slots of bones the earlier animations had keep their places: a new bone gets
            // a slot of its own rather than being left out.
            if (match == m_slots.end()) match = m_slots.insert(m_slots.end(), nullptr);
            *match = std::make_unique<BoneData>();
        }
        BoneData& slot = **match;
        if (!bone.name.empty()) slot.name = bone.name;
        slot.nameHash = bone.nameHash;
        slot.bone = &bone;
        // Set for reused slots too, since the new bone can carry other sort values; LoadSprites
        // copies those before it sorts.
        m_needsSort = true;
    }
}

bool BipedInstance::LoadSprites() {
    if (ui::UISprite::s_DeferImageLoad) return false;
    // This pass also reaches the sprites of unbound slots, which the loading loop skips.
    for (auto& slot : m_slots) {
        if (slot) slot->sprite.Release();
    }
    int32_t bound = 0;
    int32_t textured = 0;
    std::string image;
    for (auto& slot : m_slots) {
        if (!slot || !slot->bone) continue;
        ++bound;
        if (!slot->bone->defaultImage.empty()) {
            image = m_imagePrefix + slot->bone->defaultImage +
                    (slot->imageSuffix.empty() ? m_imageSuffix : slot->imageSuffix);
            slot->sprite.SetImageUV(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            if (slot->sprite.GetImage()) ++textured;
        }
        slot->sortL = slot->bone->sortL;
        slot->sortR = slot->bone->sortR;
    }
    m_time = 0.0f;
    if (m_needsSort) SortBones();
    // With 10 bound bones, 3 pictures are enough; with 3 bound, 2 are not. No bound bones gives 0
    // == 0, which is true.
    return textured > 2 || textured == bound;
}

// Only the owning pointers move, so a BoneData pointer stays valid across a sort while a slot
// index may not. SortSlots dereferences what it is given, hence the nulls go to the back first.
void BipedInstance::SortBones() {
    // Non-empty slots to the front, in their order.
    std::stable_partition(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot != nullptr; });
    const size_t used = static_cast<size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot != nullptr; }));
    SortSlots(m_slots, used, m_flipped);
    m_needsSort = false;
}

void BipedInstance::SetFlipped(bool flipped) {
    if (flipped == m_flipped) return;
    m_flipped = flipped;
    SortBones();
}

// With 20 frames, rate 30 and dt 0.05, the time 19.5 becomes 21 and the index goes from 19 to 1,
// so the answer is false. The index wraps without looping too, so false also marks the end of a
// single run. A step from 5 to 30 lands on index 10 and still answers true.
bool BipedInstance::Update(float dt) {
    if (!m_animation) return true;
    const int64_t count = m_animation->frameCount;
    const float old = m_time;
    m_time += m_rate * dt;
    m_frame = static_cast<int32_t>(WholeFrames(m_time) % count);
    const int32_t oldFrame = static_cast<int32_t>(WholeFrames(old) % count);
    for (auto& slot : m_slots) {
        if (slot) slot->sprite.Tick(dt);
    }
    return m_frame >= oldFrame;
}

// Needs a bound slot. At t = 2.25 the point lies a quarter of the way from frame 2 to frame 3.
// Past the end without looping, both frames are the last one and the pose holds still.
void BipedInstance::Pose(const BoneData& slot, float t, math::Vec2& point, math::Vec2& direction) const {
    const int64_t i = WholeFrames(t);
    const float f = t > 0.0f ? t - static_cast<float>(i) : 0.0f;
    math::Vec2 p0, d0, p1, d1;
    FramePose(FrameAt(*slot.bone, i, m_loop), p0, d0);
    FramePose(FrameAt(*slot.bone, i + 1, m_loop), p1, d1);
    point = p0 + (p1 - p0) * f;
    // Blending vectors instead of angles turns the short way across the point where angles wrap.
    // The blend is shorter than 1 between differing directions, so it is normalized before callers
    // multiply it by a length.
    direction = d0 + (d1 - d0) * f;
    direction.Normalize();
    point *= m_scale * graphics::GetContentScale().y;
    if (m_flipped) {
        point.x = -point.x;
        direction.x = -direction.x;
    }
}

// Visibility is not blended: at t = 2.9 frame 2 still decides. RebindBones binds no bone without
// frames, so the divisor is not zero.
bool BipedInstance::IsVisibleAt(const BoneData& slot, float t) const {
    const int64_t count = slot.bone->GetFrameCount();
    return slot.bone->frames[static_cast<size_t>(WholeFrames(t) % count)].IsVisible();
}

bool BipedInstance::CalcBounds(math::Vec2& min, math::Vec2& max) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float length = m_scale * graphics::GetContentScale().y;
    // Start values beyond the expected range, so that the first counted bone replaces them. Bones
    // hidden by their flag or their frame are counted as well.
    min = {1000.0f, 1000.0f};
    max = {-1000.0f, -1000.0f};
    bool counted = false;
    for (const auto& slot : m_slots) {
        if (!slot || !slot->bone || !slot->sprite.GetImage()) continue;
        math::Vec2 pose, direction;
        Pose(*slot, m_time, pose, direction);
        // The pose keeps x in units of the screen height; the box is in screen units.
        const math::Vec2 base(pose.x * screen.widthOverHeight, pose.y);
        const math::Vec2& size = slot->sprite.GetDrawSize();
        // The tip lies one picture height from the base along the direction; heightOverWidth turns
        // the x part into a share of the screen width.
        const math::Vec2 tip = base + math::Vec2(direction.x * screen.heightOverWidth, direction.y) * (size.y * length);
        const float r = (size.x + size.y) * 0.25f;
        min = {std::min({min.x, base.x, tip.x - r}), std::min({min.y, base.y, tip.y - r})};
        max = {std::max({max.x, base.x, tip.x + r}), std::max({max.y, base.y, tip.y + r})};
        counted = true;
    }
    if (counted) return true;
    GetAnimationBounds(min, max);
    return false;
}

void BipedInstance::GetAnimationBounds(math::Vec2& min, math::Vec2& max) const {
    if (!m_animation) {
        min = max = {0.0f, 0.0f};
        return;
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const graphics::ContentScale& content = graphics::GetContentScale();
    min = {m_animation->boundsMin.x * content.x / screen.width, m_animation->boundsMin.y * content.y / screen.height};
    max = {m_animation->boundsMax.x * content.x / screen.width, m_animation->boundsMax.y * content.y / screen.height};
}

BipedInstance::BoneData* BipedInstance::FindBone(const std::string& name) {
    // The cast gives the hash the signed type of the stored one. Unbound slots are searched too,
    // so the bone of the result can be null.
    const int32_t hash = static_cast<int32_t>(names::NameHash(name, true));
    for (auto& slot : m_slots) {
        if (slot && slot->nameHash == hash) return slot.get();
    }
    return nullptr;
}

int32_t BipedInstance::GetFrameCount() const { return m_animation ? m_animation->frameCount : 0; }

void BipedInstance::Rewind() {
    m_time = 0.0f;
    m_frame = 0;
}

void BipedInstance::SetTime(float frames) {
    m_time = frames;
    const int64_t count = m_animation ? m_animation->frameCount : 0;
    // Without frames the index stays 0, which avoids dividing by zero. With 20 frames, time 45.5
    // gives frame 5 while m_time keeps 45.5.
    m_frame = count > 0 ? static_cast<int32_t>(WholeFrames(frames) % count) : 0;
}

void BipedInstance::SetHitMasks(bool enable, bool force) {
    if (enable == m_hitMasksBuilt && !force) return;
    for (auto& slot : m_slots) {
        if (!slot || !slot->sprite.GetImage()) continue;
        if (enable)
            slot->sprite.BuildHitMask();
        else
            slot->sprite.FreeHitMask();
    }
    // The flag records the request, not what each sprite holds: pictures loaded while it is set
    // get masks only through a forced call.
    m_hitMasksBuilt = enable;
}

void BipedInstance::UnloadSprites() {
    for (auto& slot : m_slots) {
        if (slot) slot->sprite.UnloadImage();
    }
}

// BoneData pointers handed out earlier dangle after this. Emptying the name lets SetAnimation
// accept the same animation again without force.
void BipedInstance::Clear() {
    m_animation = nullptr;
    m_animationName.clear();
    m_slots.clear();
    m_needsSort = true;
}

}  // namespace bones
