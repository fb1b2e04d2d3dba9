/*
 * Finds curve points by walking the segments from the start and subtracting their lengths, and
 * answers nearest-point queries by projecting a position to a curve distance and evaluating that
 * distance the same way.
 */
#include "engine/core/math/spline_cache_2d.h"

#include <cmath>

namespace math {

SplineCache2D::SplineCache2D(float sampleStep, int32_t maxPoints)
    : Spline2D(maxPoints), m_sampleStep(sampleStep) {}

Vec2 SplineCache2D::Evaluate(float t, int32_t mode) {
    const int32_t count = GetPointCount();
    if (count < 2) return {};
    if (t <= 0.0f) return PointAt(0);
    const float total = GetTotalLength();
    float d = mode == kSplineByFraction ? total * t : t;
    if (total > d) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            const float length = SegmentLength(i);
            // With lengths 3 and 5, t = 4 passes the first segment and lands on the second at 1 /
            // 5. d does not go below 0 here, so a segment of length 0 fails this test and is never
            // divided by.
            if (d < length) return EvaluateSegment(i, d / length);
            d -= length;
        }
    }
    return PointAt(count - 1);
}

bool SplineCache2D::PickPoint(const Vec2& position, float radius, int32_t& index) const {
    if (radius <= 0.0f) radius = GetPointPickRadius();
    for (int32_t i = 0; i < GetPointCount(); ++i) {
        const Vec2 p = PointAt(i);
        const float dx = position.x - p.x;
        const float dy = (position.y - p.y) / GetYScale();
        if (std::sqrt(dx * dx + dy * dy) < radius) {
            index = i;
            return true;
        }
    }
    return false;
}

bool SplineCache2D::FindNearest(const Vec2& position, float radius, Vec2& point) {
    float distance = 0.0f;
    if (!ProjectPoint(position, radius, distance)) return false;
    point = Evaluate(distance, kSplineByDistance);
    return true;
}

}  // namespace math
