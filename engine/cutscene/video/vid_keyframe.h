#pragma once
// cutscene::VidKeyframe: one keyframe of a video object: where the object is, how it looks
// and what fires when the key becomes current. Keys count frames of 1/30 s.
//
// Scene file: one table of the object's "Timeline" array:
//   { Frame = 30, Pos = { x, y }, Scale = 2 or { x, y }, Rotation = 0, Color = { r, g, b, a },
//     IsVisible = 1, IsAdditive = 0, IsFlipped = 0, TriggerEvent = "", TriggerSound = "",
//     Image = "", Sort = 0, Easing1 = "quad[inout]", Easing1_Param1 = 0, Easing1_Param2 = 0 }
// Easing1 to Easing4 shape the position, rotation, scale and colour segments that start at
// the key; an absent easing is linear, and a linear one is not written.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"

namespace script {
class WriteLua;
}

namespace cutscene {

// An easing code (math/easing.h: kind in bits 0-11, mode in bits 12-15; 0 is linear) with
// its two parameters.
struct KeyEasing {
    int32_t code = 0;
    float param1 = 0.0f;
    float param2 = 0.0f;
};

struct VidKeyframe {
    enum EasingSlot { kPositionEasing = 0, kRotationEasing, kScaleEasing, kColorEasing, kEasingCount };

    int32_t frame = 0;
    math::Vec2 position{0.0f, 0.0f};  // scene units
    float rotation = 0.0f;
    math::Vec2 scale{1.0f, 1.0f};
    math::Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool isVisible = true;
    bool isFlipped = false;
    bool isAdditive = false;
    // Handed to the scene's trigger callback when the key becomes current.
    std::string triggerEvent;
    // Played when the key becomes current.
    std::string triggerSound;
    // The visual's source from this key on; applied whenever the key becomes current, so an
    // empty image empties the visual.
    std::string image;
    // Kept and written back; the scene does not interpret it.
    int32_t sort = 0;
    std::array<KeyEasing, kEasingCount> easings{};

    // Reads one "Timeline" element; a missing key keeps the default above. The position is
    // taken as the file gives it: the caller converts it to the scene.
    void Load(const script::LuaRef& table);
    // Writes the element as an unnamed table.
    void Save(script::WriteLua& writer) const;
};

}  // namespace cutscene
