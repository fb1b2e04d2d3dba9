#pragma once
// Object edges: points along the outline of a shape on screen, found by sampling the
// shape's own hit test (alpha masks included), not only its rectangle. Particle effects
// emit along them.
//
// math::ObjectEdgeBase is the shape as the sampler sees it; ObjEdgeRect is a plain
// rectangle. math::ObjectEdge holds the points (relative to the shape's top-left corner,
// in outline order) and builds them in one of five modes:
//   0  row and column scans; the step is the sampling distance; the offset moves inward
//   1  contour trace over a grid of hit samples; the step is the cell size; offset outward
//   2, 3  one ray per angle from the centre; the step is the angle step in whole degrees
//      and the ray's sampling distance; offset outward along the ray
//   4  the rectangle grown by the offset; the step is the distance between points
// Steps and offsets are pixels, converted with the logical screen size; points are screen
// units.

#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"

namespace math {

class ObjectEdgeBase {
public:
    virtual ~ObjectEdgeBase() = default;
    virtual bool HitTest(const Vec2& point) const = 0;
    // Top-left corner and size of the shape's rectangle, screen units.
    virtual Vec2 GetPos() const = 0;
    virtual Vec2 GetSize() const = 0;
    // Left of, above, right of or below the rectangle.
    virtual bool IsOutside(const Vec2& point) const;
};

class ObjectEdge {
public:
    ObjectEdge() = default;
    virtual ~ObjectEdge() = default;

    // Replaces the points with the outline of the source. A mode outside 1 to 4 builds mode 0.
    virtual void Build(const ObjectEdgeBase& source, float step, float offset, bool midpoint, int32_t mode);
    // The outline of a plain rectangle, always mode 4.
    virtual void BuildRect(const Vec2& position, const Vec2& size, float step, float offset, bool midpoint);

    const std::vector<Vec2>& GetPoints() const { return m_points; }
    const Vec2& GetBoundsMin() const { return m_boundsMin; }
    const Vec2& GetBoundsMax() const { return m_boundsMax; }

    // Appends a point and widens the bounds.
    void AddPoint(const Vec2& point);
    // The point moved away from the centre to |point - centre| + distance; unchanged for a
    // zero distance or a point at the centre.
    static Vec2 PushAway(const Vec2& point, const Vec2& centre, float distance);

private:
    void ScanOutline(const ObjectEdgeBase& source, float step, float offset, bool midpoint);
    void TraceContour(const ObjectEdgeBase& source, float step, float offset);
    void RadialOutline(const ObjectEdgeBase& source, float step, float offset, bool midpoint);
    void RectOutline(const ObjectEdgeBase& source, float step, float offset);
    Vec2 CastRay(const ObjectEdgeBase& source, const Vec2& centre, const Vec2& direction, float step,
                 float offset, bool midpoint) const;

    std::vector<Vec2> m_points;
    Vec2 m_boundsMin;
    Vec2 m_boundsMax;
};

}  // namespace math

namespace ui {

// A rectangle: hit inside, borders included.
class ObjEdgeRect : public math::ObjectEdgeBase {
public:
    ObjEdgeRect(const math::Vec2& position, const math::Vec2& size) : m_pos(position), m_size(size) {}
    bool HitTest(const math::Vec2& point) const override;
    math::Vec2 GetPos() const override { return m_pos; }
    math::Vec2 GetSize() const override { return m_size; }

private:
    math::Vec2 m_pos;
    math::Vec2 m_size;
};

}  // namespace ui
