#pragma once
// math::HitPolygon: a convex polygon of at most 32 points for hit tests, kept together with
// its scaled and rotated copy. The position is stored for the owner but not applied.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace math {

class HitPolygon {
public:
    static constexpr int kMaxPoints = 32;

    // Appends a point and marks the transformed copy stale; false when the polygon is full.
    bool AddPoint(const Vec2& point);

    // The points scaled by m_scale and turned by m_angle, recomputed when not valid.
    const Vec2* GetTransformed();

    // Whether p lies inside the transformed polygon or on its edge; false with no points.
    // The points run counter-clockwise as seen on the screen (y down), as in top-left,
    // bottom-left, bottom-right, top-right; the other order contains nothing.
    bool Contains(const Vec2& p);

    int32_t m_id = -1;
    Vec2 m_position;
    Vec2 m_scale{1.0f, 1.0f};
    float m_angle = 0.0f;  // degrees
    bool m_valid = false;  // cleared by whoever adds or changes points
    int32_t m_count = 0;
    Vec2 m_points[kMaxPoints];
    Vec2 m_transformed[kMaxPoints];
};

}  // namespace math
