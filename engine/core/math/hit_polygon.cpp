/*
 * Tests points against a convex outline, using a cached transformed copy that is rebuilt only
 * while the valid flag is off. Code that changes the scale or angle must therefore clear the flag
 * itself.
 */
#include "engine/core/math/hit_polygon.h"

#include "engine/core/math/matrix3.h"
#include "engine/core/math/scalar.h"

namespace math {

bool HitPolygon::AddPoint(const Vec2& point) {
    if (m_count >= kMaxPoints) return false;
    m_points[m_count++] = point;
    m_valid = false;
    return true;
}

const Vec2* HitPolygon::GetTransformed() {
    if (m_valid) return m_transformed;
    Matrix3 scale;
    scale.m00 = m_scale.x;
    scale.m11 = m_scale.y;
    Matrix3 rotation;
    Matrix3::FromRotation(rotation, Vec2(), -m_angle * kDegToRad);
    Matrix3 m;
    // With row vectors the left matrix acts first, so the scale works along the polygon's own axes
    // before the turn.
    Matrix3::Multiply(scale, rotation, m);
    for (int i = 0; i < m_count && i < kMaxPoints; ++i) {
        const Vec2& p = m_points[i];
        m_transformed[i].Set(p.x * m.m00 + p.y * m.m10 + m.m20, p.x * m.m01 + p.y * m.m11 + m.m21);
    }
    m_valid = true;
    return m_transformed;
}

bool HitPolygon::Contains(const Vec2& p) {
    if (m_count <= 0) return false;
    const int count = m_count < kMaxPoints ? m_count : kMaxPoints;
    const Vec2* points = GetTransformed();
    for (int i = 0; i < count; ++i) {
        const Vec2& p0 = points[i];
        const Vec2& p1 = points[(i + 1) % count];
        // For an edge from (0, 0) down to (0, 1), p = (1, 0.5) gives 1 and passes.
        if ((p1.y - p0.y) * (p.x - p0.x) + (p0.x - p1.x) * (p.y - p0.y) < 0.0f) return false;
    }
    return true;
}

}  // namespace math

