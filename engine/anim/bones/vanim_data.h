#pragma once
// The decoded form of a vertex animation: a set of textured 2D triangle meshes (objects)
// whose vertex positions and texture coordinates are keyed per frame. The cache owns every
// VAnimData; players only point at it.
//
// Units of a stored vertex: x and y in tenths of a logical-screen pixel, u and v in 1/4096.
// Bounds are in screen units (one screen across is 1), with the content scale applied, as
// they were when the bounds were last computed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"

namespace bones {

struct VAnimVertex {
    int16_t x = 0;  // tenths of a pixel
    int16_t y = 0;
    int16_t u = 0;  // 1/4096
    int16_t v = 0;
};
static_assert(sizeof(VAnimVertex) == 8, "a stored vertex is four int16");

// Conversions between the stored fixed-point values and screen units / texture units.
inline constexpr float kVAnimPositionUnit = 0.1f;              // pixels per stored step
inline constexpr float kVAnimUVUnit = 0.000244140625f;         // 1 / 4096
// The frame time an animation built from source keeps: the float nearest 1/30.
inline constexpr float kVAnimDefaultFrameTime = 0.033333335f;

// One key of one object.
struct VAnimFrame {
    bool visible = true;
    std::string texture;  // image name drawn while this frame shows
    float sort = 0.0f;    // drawing order of the object while this frame shows
    std::vector<VAnimVertex> vertices;  // the object's vertex count of them
};

// One mesh of an animation.
struct VAnimObject {
    names::HashedName name;   // players look objects up by name.hash
    names::HashedName type;
    names::HashedNameList properties;  // carried for the players' owners; the player ignores it
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    std::vector<uint16_t> indices;  // 0-based, three per triangle, shared by all frames
    std::vector<VAnimFrame> frames;
    math::Vec2 boundsMin{1e11f, 1e11f};
    math::Vec2 boundsMax{-1e11f, -1e11f};

    int32_t GetFrameCount() const { return static_cast<int32_t>(frames.size()); }
    // Minimum and maximum of every vertex of every frame, in screen units under the current
    // screen metrics and content scale.
    void ComputeBounds();
};

// The screen-unit position of a stored vertex under the current screen metrics and content
// scale.
math::Vec2 VAnimVertexPosition(const VAnimVertex& vertex);

// One decoded animation.
struct VAnimData {
    names::HashedName name;
    int32_t frameCount = 0;  // the largest object frame count once finished
    float frameTime = kVAnimDefaultFrameTime;  // seconds; 0 for a pack that stored 0 fps
    std::vector<VAnimObject> objects;
    int16_t useCount = 0;  // players holding it; nothing frees it at 0

    int32_t GetObjectCount() const { return static_cast<int32_t>(objects.size()); }
    float GetDuration() const { return static_cast<float>(frameCount) * frameTime; }
    // Frame count := the largest object frame count; every object's bounds recomputed.
    void Finish();
};

}  // namespace bones
