#pragma once
// Point-to-segment distances and point-in-shape tests in screen units.

#include "engine/core/math/vector.h"

namespace math {

// The point of segment a-b nearest to p. A segment of zero length gives a.
Vec2 ClosestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b);
// The distance from p to that point.
float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p);

// Even-odd crossing rule over the n points. A point exactly on a crossing (equal x) does
// not toggle.
bool PointInPolygon(const Vec2& p, const Vec2* points, int n);

// Whether p lies in the rectangle of that size centred on centre and turned by the angle,
// its width corrected for the screen's aspect.
bool PointInRotatedRect(const Vec2& size, const Vec2& centre, const Vec2& p, float degrees);

}  // namespace math
