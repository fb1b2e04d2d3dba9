#pragma once
// math::Spline2D: an ordered list of control points in screen units through which a
// uniform Catmull-Rom curve passes. Segment lengths are measured on demand and kept until
// a point of the segment is added, moved or removed.
//
// Copies share their point records with the spline they were copied from (owners copy
// splines together with the objects that hold them): moving a point of one moves it in the
// other. A record lives as long as some spline still holds it, so clearing or removing
// points in one copy leaves the other intact.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector.h"

namespace math {

struct SplinePoint {
    float x = 0.0f;
    float y = 0.0f;
    // Arc length of the segment that starts here; -1 until measured (always -1 on the last
    // point, which starts no segment).
    float length = -1.0f;
};

// The uniform Catmull-Rom point for t in [0, 1]; p1 at t = 0 and p2 at t = 1.
Vec2 InterpolateSegment(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

class Spline2D {
public:
    static constexpr int32_t kDefaultMaxPoints = 50;

    explicit Spline2D(int32_t maxPoints = kDefaultMaxPoints);
    virtual ~Spline2D() = default;
    Spline2D(const Spline2D&) = default;
    Spline2D& operator=(const Spline2D&) = default;

    // Appends a point; false (nothing changes) when maxPoints points are present.
    bool AddPoint(const Vec2& point);
    // Out-of-range indices are ignored.
    void RemovePoint(int32_t index);
    void SetPoint(int32_t index, const Vec2& point);
    void Clear();

    // The sum of the segment lengths, measuring those not yet measured; 0 below two points.
    float GetTotalLength();

    // The first segment whose straight chord passes within the radius of the position,
    // with the foot of the perpendicular strictly inside the chord. radius <= 0 means the
    // segment pick radius.
    bool PickSegment(const Vec2& position, float radius, int32_t& index) const;
    // The distance along the curve of the curve point nearest to the position: the segment
    // is found by chord picking with a growing radius, then the position is projected onto
    // the segment's sampled chords; false when nothing lies within the first radius.
    bool ProjectPoint(const Vec2& position, float radius, float& distance);

    int32_t GetPointCount() const { return static_cast<int32_t>(m_points.size()); }
    int32_t GetMaxPoints() const { return m_maxPoints; }
    // Samples per segment when drawn, and when measured or projected.
    int32_t GetDrawSamples() const { return m_drawSamples; }
    int32_t GetMeasureSamples() const { return m_measureSamples; }
    // Distances divide their y difference by this. Values that are not positive are
    // ignored; a change makes every length unmeasured.
    float GetYScale() const { return m_yScale; }
    void SetYScale(float yScale);
    float GetPointPickRadius() const { return m_pointPickRadius; }
    float GetSegmentPickRadius() const { return m_segmentPickRadius; }

protected:
    // The record at the index, or null outside the list.
    const SplinePoint* GetPoint(int32_t index) const;
    Vec2 PointAt(int32_t index) const;
    // The point on segment index at parameter t: (0, 0) below two points, point 0 for a
    // negative index, the last point past the last segment, the segment's ends for t
    // outside [0, 1].
    Vec2 EvaluateSegment(int32_t index, float t) const;
    // The segment's length, measured first when unmeasured.
    float SegmentLength(int32_t index);

private:
    void InvalidateLength(int32_t index);
    float MeasureSegment(int32_t index) const;

    int32_t m_maxPoints;
    int32_t m_drawSamples = 10;
    int32_t m_measureSamples = 20;
    float m_yScale = 1.0f;
    float m_pointPickRadius = 0.02f;
    float m_segmentPickRadius = 0.02f;
    std::vector<std::shared_ptr<SplinePoint>> m_points;
    float m_totalLength = -1.0f;  // -1 when not measured
};

}  // namespace math
