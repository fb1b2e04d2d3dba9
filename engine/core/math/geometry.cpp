/*
 * Answers nearest-point and containment questions for segments, polygons and turned rectangles.
 * The distance is taken to the closest point, and the rectangle test builds four corners and
 * leaves the decision to the polygon test.
 */
#include "engine/core/math/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"

namespace math {

Vec2 ClosestPointOnSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float lengthSquared = Vec2::Dot(ab, ab);
    // Coinciding ends would otherwise divide zero by zero below.
    if (lengthSquared == 0.0f) return a;
    const float t = std::clamp(Vec2::Dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (p - ClosestPointOnSegment(p, a, b)).Length();
}

bool PointInPolygon(const Vec2& p, const Vec2* points, int n) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& pi = points[i];
        const Vec2& pj = points[j];
        // Only edges with ends on different sides of p.y go on, which keeps horizontal edges out
        // of the division.
        if ((pi.y > p.y) != (pj.y > p.y) &&
            p.x < (pj.x - pi.x) * (p.y - pi.y) / (pj.y - pi.y) + pi.x)
            inside = !inside;
    }
    return inside;
}

bool PointInRotatedRect(const Vec2& size, const Vec2& centre, const Vec2& p, float degrees) {
    const float r = degrees * kDegToRad;
    const float s = std::sin(r);
    const float c = Cosine(r);
    const Vec2 right(c, -s * GetScreenMetrics().widthOverHeight);
    const Vec2 up(-s, -c);
    const Vec2 halfRight = right * (size.x * 0.5f);
    const Vec2 halfUp = up * (size.y * 0.5f);
    // The corners must follow the outline in ring order; a crossed order would describe a bow tie.
    const Vec2 corners[4] = {
        centre + halfRight - halfUp,
        centre + halfRight + halfUp,
        centre - halfRight + halfUp,
        centre - halfRight - halfUp,
    };
    return PointInPolygon(p, corners, 4);
}

}  // namespace math
