#pragma once
// math::SplineCache2D: the spline that background scenes, the world map, the level and
// the HUD hold, with evaluation by distance or by fraction of the length and the picking
// operations of the spline editor.

#include <cstdint>

#include "engine/core/math/spline_2d.h"

namespace math {

// How Evaluate reads its t.
enum SplineEvaluateMode : int32_t {
    kSplineByDistance = 0,  // a distance along the curve (also any unknown mode)
    kSplineByFraction = 2,  // a fraction of the total length
};

class SplineCache2D : public Spline2D {
public:
    // The background scene passes a sample step of 0.001; the world map route allows 500
    // points.
    explicit SplineCache2D(float sampleStep = 0.0f, int32_t maxPoints = kDefaultMaxPoints);

    using Spline2D::EvaluateSegment;
    using Spline2D::GetPoint;

    // The curve point at t: (0, 0) below two points, point 0 for t <= 0, the last point at
    // or beyond the total length.
    Vec2 Evaluate(float t, int32_t mode = kSplineByDistance);

    // The first control point (in list order) within the radius (y difference divided by
    // the y scale). radius <= 0 means the point pick radius.
    bool PickPoint(const Vec2& position, float radius, int32_t& index) const;

    // The curve point nearest to the position, found as ProjectPoint does.
    bool FindNearest(const Vec2& position, float radius, Vec2& point);

    float GetSampleStep() const { return m_sampleStep; }

private:
    float m_sampleStep;
};

}  // namespace math
