#pragma once
// The shapes the debug-draw manager queues for one frame: plain records in screen units
// (0 to 1 across and down) with ARGB colours, each able to put itself into the line batch.
// Outlines are appended to the batch as lines; filled parts draw the pending lines first,
// then go through the batch as one triangle list of their own.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace math {
class SplineCache2D;
}

namespace dd {

class LineBatch;

class PrimitiveBase2D {
public:
    virtual ~PrimitiveBase2D() = default;
    virtual void Render(LineBatch& batch) const = 0;
};

// A line, optionally with an arrow head at its end.
class Line2D final : public PrimitiveBase2D {
public:
    // Stores the line; with the arrow flag, also the two tips of its head.
    void Set(const math::Vec2& from, const math::Vec2& to, uint32_t lineColour, bool withArrow);
    void Render(LineBatch& batch) const override;

    uint32_t colour = 0;
    math::Vec2 start;
    math::Vec2 end;
    bool arrow = false;
    // The head's tips: end - 0.2 d +/- 0.1 n with d = end - start and n = (d.y, -d.x), so
    // the head grows with the line.
    math::Vec2 tipA;
    math::Vec2 tipB;
};

// The rectangle spanned by two corners given in any order.
class Box2D final : public PrimitiveBase2D {
public:
    void Render(LineBatch& batch) const override;

    uint32_t colour = 0;  // outline
    math::Vec2 cornerA;
    math::Vec2 cornerB;
    bool filled = false;
    uint32_t fillColour = 0;
};

// A circle or, with unequal scales, an ellipse: 16 segments. The radius is in screen heights;
// across it is corrected by the screen's aspect, so scale (1, 1) looks round. The fill is
// always translucent red (kFillColour), whatever the outline's colour.
class Circle2D final : public PrimitiveBase2D {
public:
    static constexpr uint32_t kFillColour = 0x3AFF3A3A;

    void Render(LineBatch& batch) const override;

    uint32_t colour = 0;
    math::Vec2 centre;
    float radius = 0.0f;
    math::Vec2 scale;  // per axis
    bool filled = false;
};

// A circular sector in 20 steps from the start to the end angle, in degrees: 0 points up
// and angles run clockwise. The outline is the rim and the two radii.
class Fan2D final : public PrimitiveBase2D {
public:
    void Render(LineBatch& batch) const override;

    uint32_t colour = 0;  // outline
    math::Vec2 centre;
    float radius = 0.0f;
    float startAngle = 0.0f;  // start <= end
    float endAngle = 0.0f;
    bool filled = false;
    uint32_t fillColour = 0;
};

// A spline drawn with its draw samples per segment, every point as (point - origin) x zoom.
// The spline is not copied: it must live until the flush.
class Spline2 final : public PrimitiveBase2D {
public:
    void Render(LineBatch& batch) const override;

    uint32_t colour = 0;
    math::Vec2 origin;
    const math::SplineCache2D* spline = nullptr;
    float zoom = 1.0f;
    // Each control point also gets a small square outline.
    bool showPoints = false;
};

}  // namespace dd
