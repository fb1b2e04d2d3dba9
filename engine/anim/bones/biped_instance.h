#pragma once
// bones::BipedInstance: plays one biped animation of the process-wide set. It keeps one
// BoneData (with the bone's sprite) per bone, advances a time counted in frames, poses every
// bone by interpolating its frames and draws each bone as one rotated sprite quad from the
// bone's base point along its direction, in the order of the bones' sort values, mirrored
// about its position while flipped. It also reports bounds and finds the bone under a point.
//
// Units: position and bounds in screen units (one screen across is 1), time in frames, the
// rate in frames per second, colours ARGB. The owner calls SetAnimation, then LoadSprites,
// then Update and Render every frame. Main thread only.
//
// Bones are matched across animations by the case-insensitive hash of their names: a slot
// keeps its sprite when the next animation has a bone of the same name. Bones without
// frames are never bound (they cannot be posed).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace bones {

class BipedInstance {
public:
    // One bone slot. The sprite's draw-size field holds the frame size measured at the last
    // draw.
    struct BoneData {
        int32_t nameHash = 0;
        std::string name;         // empty when the bone's animation gave none
        std::string imageSuffix;  // overrides the instance's suffix when not empty
        ui::UISprite sprite;
        float sortL = 0.0f;  // drawing order while not flipped
        float sortR = 0.0f;  // drawing order while flipped
        bool visible = true;
        const BipedBone* bone = nullptr;  // of the current animation; null while unbound
    };

    static constexpr float kDefaultRate = 30.0f;

    BipedInstance() = default;
    ~BipedInstance() = default;
    BipedInstance(const BipedInstance&) = delete;
    BipedInstance& operator=(const BipedInstance&) = delete;

    // Selects the animation of the base name of `name` (text between the last "/" or "\"
    // and the last "."). Unless forced, the name asked for last (any case) changes nothing
    // and answers false. Otherwise time and frame go back to 0 and the bones are rebound;
    // true when the animation was found (without one nothing is drawn).
    bool SetAnimation(const std::string& name, bool force);
    // Loads every bound bone's image: prefix + default image + (the slot's suffix, else the
    // instance's). Sorts the bones when they changed. False while deferred image loading is
    // on, and when two or fewer bones got a picture and not all did.
    bool LoadSprites();
    // Advances the time by rate x dt (never wrapped) and ticks the sprites by dt. False on
    // the step where the frame index wraps to a lower value; true without an animation.
    bool Update(float dt);
    // Draws the bones at position - viewOffset.
    void Render(const math::Vec2& viewOffset);
    // Mirrors the figure; re-sorts by the other facing's sort values when it changes.
    void SetFlipped(bool flipped);
    bool IsFlipped() const { return m_flipped; }

    // The box around every posed bone with a picture, relative to the position; without any
    // it is GetAnimationBounds and the answer false.
    bool CalcBounds(math::Vec2& min, math::Vec2& max) const;
    // The animation's stored bounds in screen units (no position or scale); zero without
    // an animation.
    void GetAnimationBounds(math::Vec2& min, math::Vec2& max) const;
    // The first bone in drawing order (back to front) whose drawn quad holds the point; with
    // hit masks built, only where its picture is opaque (within the threshold). Null when
    // none.
    BoneData* PickBone(const math::Vec2& point, float threshold);
    // The slot of that bone name (case ignored); null when none.
    BoneData* FindBone(const std::string& name);

    // The animation's frame count; 0 without one.
    int32_t GetFrameCount() const;
    // Frame and time back to 0.
    void Rewind();
    // Jumps to a time in frames (for a clock kept by the owner); the frame follows it. The
    // sprites are not ticked.
    void SetTime(float frames);
    // Builds (enable) or frees the bone pictures' hit masks when the value changes or when
    // forced.
    void SetHitMasks(bool enable, bool force);
    // Lets the bone pictures' texture memory go (their names are kept for reloading).
    void UnloadSprites();
    // Forgets the animation and its name and deletes every bone slot.
    void Clear();

    const BipedAnimation* GetAnimation() const { return m_animation; }
    const std::string& GetAnimationName() const { return m_animationName; }
    // Slots in drawing order (after a sort); empty slots are null.
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_slots.size()); }
    BoneData* GetSlot(int32_t i) { return i >= 0 && i < GetSlotCount() ? m_slots[i].get() : nullptr; }
    float GetTime() const { return m_time; }
    int32_t GetFrame() const { return m_frame; }

    const math::Vec2& GetPosition() const { return m_position; }
    void SetPosition(const math::Vec2& position) { m_position = position; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetRate() const { return m_rate; }
    void SetRate(float rate) { m_rate = rate; }
    bool IsLooping() const { return m_loop; }
    void SetLooping(bool on) { m_loop = on; }
    uint32_t GetColor() const { return m_colour; }
    void SetColor(uint32_t colour) { m_colour = colour; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    const std::string& GetImagePrefix() const { return m_imagePrefix; }
    void SetImagePrefix(const std::string& prefix) { m_imagePrefix = prefix; }
    const std::string& GetImageSuffix() const { return m_imageSuffix; }
    void SetImageSuffix(const std::string& suffix) { m_imageSuffix = suffix; }
    bool IsTrackingBounds() const { return m_trackBounds; }
    void SetTrackingBounds(bool on) { m_trackBounds = on; }
    // What the last Render drew while tracking bounds (screen units).
    const math::Vec2& GetRenderMin() const { return m_renderMin; }
    const math::Vec2& GetRenderMax() const { return m_renderMax; }

private:
    // The bone's base point (content and instance scale applied, x in units of the screen
    // height) and unit direction at time t (frames), mirrored while flipped.
    void Pose(const BoneData& slot, float t, math::Vec2& point, math::Vec2& direction) const;
    // The frame shown at time t by its own frame count (ignores the loop flag).
    bool IsVisibleAt(const BoneData& slot, float t) const;
    void RebindBones();
    void SortBones();
    void RenderBone(BoneData& slot, const math::Vec2& viewOffset);

    std::vector<std::unique_ptr<BoneData>> m_slots;
    const BipedAnimation* m_animation = nullptr;
    std::string m_animationName;
    float m_time = 0.0f;
    int32_t m_frame = 0;
    float m_rate = kDefaultRate;
    math::Vec2 m_position{0.5f, 0.9f};
    float m_scale = 1.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
    std::string m_imagePrefix;
    std::string m_imageSuffix;
    math::Vec2 m_renderMin{0.0f, 0.0f};
    math::Vec2 m_renderMax{0.0f, 0.0f};
    bool m_flipped = false;
    bool m_loop = true;
    bool m_hitMasksBuilt = false;
    bool m_needsSort = false;
    bool m_additive = false;
    bool m_trackBounds = false;
};

}  // namespace bones
