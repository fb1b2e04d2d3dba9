/*
 * Keeps points joined by a smooth curve, measures that curve and maps a nearby position to a
 * distance along it. A segment's length is cached in the record of its starting point, beside one
 * total, and a negative value marks either as stale. Edits mark lengths stale and the measuring
 * methods refill them on demand. Projection picks a segment by its straight chord, refines the
 * match on that segment's samples and then adds the lengths before it.
 */
#include "engine/core/math/spline_2d.h"

#include <algorithm>
#include <cmath>

namespace math {

// Catmull-Rom weights: they sum to 1, and the curve passes through p1 at t = 0 and p2 at t = 1. At
// t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
Vec2 InterpolateSegment(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float w0 = -0.5f * t3 + t2 - 0.5f * t;
    const float w1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
    const float w2 = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
    const float w3 = 0.5f * t3 - 0.5f * t2;
    return {p0.x * w0 + p1.x * w1 + p2.x * w2 + p3.x * w3,
            p0.y * w0 + p1.y * w1 + p2.y * w2 + p3.y * w3};
}

Spline2D::Spline2D(int32_t maxPoints) : m_maxPoints(maxPoints) {}

bool Spline2D::AddPoint(const Vec2& point) {
    if (GetPointCount() >= m_maxPoints) return false;
    // The former last point had no segment of its own; from now on it starts one.
    if (!m_points.empty()) m_points.back()->length = -1.0f;
    auto record = std::make_shared<SplinePoint>();
    record->x = point.x;
    record->y = point.y;
    m_points.push_back(std::move(record));
    m_totalLength = -1.0f;
    return true;
}

void Spline2D::RemovePoint(int32_t index) {
    if (index < 0 || index >= GetPointCount()) return;
    // The segment before the removed point will lead to a different one. For the first point this
    // passes -1, which InvalidateLength ignores.
    InvalidateLength(index - 1);
    m_points.erase(m_points.begin() + index);
    m_totalLength = -1.0f;
}

void Spline2D::SetPoint(int32_t index, const Vec2& point) {
    if (index < 0 || index >= GetPointCount()) return;
    SplinePoint& record = *m_points[index];
    record.x = point.x;
    record.y = point.y;
    record.length = -1.0f;
    InvalidateLength(index - 1);
    m_totalLength = -1.0f;
}

void Spline2D::Clear() {
    m_points.clear();
    m_totalLength = -1.0f;
}

void Spline2D::SetYScale(float yScale) {
    // The scale divides y distances in MeasureSegment, so zero, negative and NaN values are
    // refused.
    if (!(yScale > 0.0f)) return;
    m_yScale = yScale;
    for (auto& record : m_points) record->length = -1.0f;
    m_totalLength = -1.0f;
}

const SplinePoint* Spline2D::GetPoint(int32_t index) const {
    if (index < 0 || index >= GetPointCount()) return nullptr;
    return m_points[index].get();
}

// Does no range check: the index must name an existing point.
Vec2 Spline2D::PointAt(int32_t index) const {
    const SplinePoint& record = *m_points[index];
    return {record.x, record.y};
}

void Spline2D::InvalidateLength(int32_t index) {
    if (index >= 0 && index < GetPointCount()) m_points[index]->length = -1.0f;
}

float Spline2D::GetTotalLength() {
    // A total of 0 is a valid cached result, as for a list with fewer than two points.
    if (m_totalLength >= 0.0f) return m_totalLength;
    m_totalLength = 0.0f;
    for (int32_t i = 0; i + 1 < GetPointCount(); ++i) m_totalLength += SegmentLength(i);
    return m_totalLength;
}

Vec2 Spline2D::EvaluateSegment(int32_t index, float t) const {
    const int32_t count = GetPointCount();
    if (count < 2) return {};
    if (index < 0) return PointAt(0);
    if (index >= count - 1) return PointAt(count - 1);
    if (t < 0.0f) return PointAt(index);
    if (t > 1.0f) return PointAt(index + 1);
    // At either end of the list the missing neighbour is replaced by the end point itself. With
    // just two points the path is then straight but unevenly paced: t = 0.25 lies about 0.203 of
    // the way along.
    const Vec2 p0 = PointAt(index > 0 ? index - 1 : 0);
    const Vec2 p1 = PointAt(index);
    const Vec2 p2 = PointAt(index + 1);
    const Vec2 p3 = index + 2 < count ? PointAt(index + 2) : p2;
    return InterpolateSegment(p0, p1, p2, p3, t);
}

float Spline2D::MeasureSegment(int32_t index) const {
    float length = 0.0f;
    Vec2 previous = PointAt(index);
    // Sums the straight pieces between evenly spaced values of t, so more samples bring the result
    // closer to the true curve length.
    for (int32_t k = 1; k <= m_measureSamples; ++k) {
        const Vec2 q = EvaluateSegment(index, static_cast<float>(k) / m_measureSamples);
        const float dx = q.x - previous.x;
        const float dy = (q.y - previous.y) / m_yScale;
        length += std::sqrt(dx * dx + dy * dy);
        previous = q;
    }
    return length;
}

float Spline2D::SegmentLength(int32_t index) {
    SplinePoint& record = *m_points[index];
    if (record.length < 0.0f) record.length = MeasureSegment(index);
    return record.length;
}

bool Spline2D::PickSegment(const Vec2& position, float radius, int32_t& index) const {
    if (GetPointCount() < 2) return false;
    if (radius <= 0.0f) radius = m_segmentPickRadius;
    for (int32_t i = 0; i + 1 < GetPointCount(); ++i) {
        const Vec2 a = PointAt(i);
        const Vec2 chord = PointAt(i + 1) - a;
        const float lengthSquared = Vec2::Dot(chord, chord);
        if (lengthSquared == 0.0f) continue;
        const float u = Vec2::Dot(position - a, chord) / lengthSquared;
        // The foot of the perpendicular must fall strictly between the chord's ends. The first
        // segment within the radius wins, even if a later one is nearer, and index is written only
        // on success.
        if (u > 0.0f && u < 1.0f && (position - (a + chord * u)).Length() < radius) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Spline2D::ProjectPoint(const Vec2& position, float radius, float& distance) {
    const float r = radius > 0.0f ? radius : m_segmentPickRadius;
    // Caps the widening search at a tenth of the whole length. With r = 5, a total of 300 and at
    // least 6 samples, the radii tried are 5, 10, 15, 20 and 25; if the cap is not above r,
    // nothing is tried.
    const float maxRadius = std::min(r * m_measureSamples, GetTotalLength() * 0.1f);
    int32_t segment = -1;
    for (int32_t k = 1; k * r < maxRadius; ++k) {
        // The curve can bulge away from its chord, so a position close to the curve may need a
        // wider radius here; the test against r further down still decides.
        if (PickSegment(position, k * r, segment)) break;
        segment = -1;
    }
    if (segment < 0) return false;

    // Project onto the chords between the segment's samples; the first nearest wins.
    bool found = false;
    float nearest = 0.0f;
    float localT = 0.0f;
    const float n = static_cast<float>(m_measureSamples);
    Vec2 a = EvaluateSegment(segment, 0.0f);
    for (int32_t m = 0; m < m_measureSamples; ++m) {
        const Vec2 b = EvaluateSegment(segment, (m + 1) / n);
        const Vec2 chord = b - a;
        const float lengthSquared = Vec2::Dot(chord, chord);
        if (lengthSquared > 0.0f) {
            const float u = Vec2::Dot(position - a, chord) / lengthSquared;
            if (u >= 0.0f && u <= 1.0f) {
                const float d = (position - (a + chord * u)).Length();
                if (!found || d < nearest) {
                    found = true;
                    nearest = d;
                    // Sample number plus the fraction along its chord: m = 3 and u = 0.5 with 10
                    // samples give 0.35.
                    localT = (m + u) / n;
                }
            }
        }
        a = b;
    }
    if (!found || nearest > r) return false;

    float before = 0.0f;
    for (int32_t i = 0; i < segment; ++i) before += SegmentLength(i);
    // Treats length as growing evenly with t inside the segment: with 10 before it, a segment
    // length of 20 and localT 0.35, the distance is 17.
    distance = before + SegmentLength(segment) * localT;
    return true;
}

}  // namespace math
