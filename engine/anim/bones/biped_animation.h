#pragma once
// A biped animation: a list of bones, each drawn as one rotated sprite, keyed at a fixed 30
// frames per second by a position, a rotation and a visible flag per frame. The process-wide
// set (biped_animation_set.h) owns every animation; players only point at them.
//
// Units: frame positions and bounds in logical-screen pixels, rotations in degrees, the
// duration in seconds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace bones {

// The seconds one frame lasts: the float nearest 1/30.
inline constexpr float kBipedFrameTime = 0.033333335f;

// One key of one bone; also its 16-byte layout in the binary form.
struct BipedFrame {
    float rotation = 0.0f;  // degrees
    float x = 0.0f;         // logical-screen pixels
    float y = 0.0f;
    uint8_t flags = 1;  // bit 0: visible
    uint8_t zero[3] = {0, 0, 0};

    bool IsVisible() const { return (flags & 1u) != 0; }
};
static_assert(sizeof(BipedFrame) == 16, "a stored biped frame is 16 bytes");

struct BipedBone {
    int32_t nameHash = 0;  // case-insensitive; the key players match bones by
    std::string name;      // as authored or as stored in the binary form
    std::string defaultImage;
    float height = 0.0f;  // carried, not drawn
    int16_t sortL = 0;    // used while the player is not flipped
    int16_t sortR = 0;    // used while flipped
    std::vector<BipedFrame> frames;

    int32_t GetFrameCount() const { return static_cast<int32_t>(frames.size()); }
};

struct BipedAnimation {
    std::string name;  // the key in the set
    std::string path;  // the file or pack entry it came from
    std::vector<BipedBone> bones;
    float duration = 0.0f;   // seconds
    int32_t frameCount = 0;  // the largest over the bones
    math::Vec2 boundsMin{0.0f, 0.0f};
    math::Vec2 boundsMax{0.0f, 0.0f};

    int32_t GetBoneCount() const { return static_cast<int32_t>(bones.size()); }
};

}  // namespace bones
