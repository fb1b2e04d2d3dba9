/*
 * Turns each shape into line segments and triangles in screen units and hands them to the batch.
 * Curved shapes first compute their rim points into a local array, which then serves both the
 * optional fill and the outline. A fill draws the pending lines before adding its own vertices,
 * and the outline is added afterwards so that it lies over the fill. Rendering leaves the shape
 * itself unchanged.
 */
#include "engine/graphics/debugdraw/dd_primitives.h"

#include <array>
#include <cmath>

#include "engine/core/math/spline_cache_2d.h"
#include "engine/graphics/debugdraw/line_batch.h"

namespace dd {

namespace {

constexpr int kDebugCircleSegments = 16;
// A hair under pi / 8: the step the shapes have always been drawn with, so the last rim
// point falls just short of the first.
constexpr float kCircleStep = 0.39269876f;
constexpr int kFanSteps = 20;
// Slightly below pi / 180: a fan of 360 degrees reaches 6.282 radians and stops about 0.07 degrees
// short of closing.
constexpr float kDegreesToRadians = 0.01745f;
// Half the size of a spline's control-point square at zoom 1, in screen units: 5 pixels of
// an 800 x 600 screen.
constexpr float kPointHalfWidth = 5.0f / 800.0f;
constexpr float kPointHalfHeight = 5.0f / 600.0f;

// cos and sin of the circle's rim angles, computed once.
struct CircleRim {
    // One entry more than there are segments, because the last segment, k = 15, also reads entry
    // 16.
    std::array<float, kDebugCircleSegments + 1> cosines;
    std::array<float, kDebugCircleSegments + 1> sines;
};

const CircleRim& GetCircleRim() {
    // Built when the first circle is rendered; later circles only read it.
    static const CircleRim rim = [] {
        CircleRim table{};
        for (int k = 0; k <= kDebugCircleSegments; ++k) {
            const float angle = static_cast<float>(k) * kCircleStep;
            table.cosines[static_cast<size_t>(k)] = std::cos(angle);
            table.sines[static_cast<size_t>(k)] = std::sin(angle);
        }
        return table;
    }();
    return rim;
}

// The triangles (centre, rim k, rim k + 1) as one triangle list, after the pending lines.
void DrawFilledRim(LineBatch& batch, const math::Vec2& centre, const math::Vec2* rim, int segments,
                   uint32_t colour) {
    // Pending lines must go out first, or their vertices would be taken into the triangle list.
    batch.DrawLines();
    // Reads rim[segments], so the array must hold segments + 1 points. A circle's 16 segments give
    // 48 vertices.
    for (int k = 0; k < segments; ++k) {
        batch.AddVertex(centre, colour);
        batch.AddVertex(rim[k], colour);
        batch.AddVertex(rim[k + 1], colour);
    }
    batch.DrawTriangles();
}

void AddRimLines(LineBatch& batch, const math::Vec2* rim, int segments, uint32_t colour) {
    for (int k = 0; k < segments; ++k) batch.AddLine(rim[k], rim[k + 1], colour);
}

// The outline of the rectangle [left, right] x [top, bottom].
void AddRectangle(LineBatch& batch, float left, float top, float right, float bottom, uint32_t colour) {
    const math::Vec2 topLeft(left, top);
    const math::Vec2 topRight(right, top);
    const math::Vec2 bottomRight(right, bottom);
    const math::Vec2 bottomLeft(left, bottom);
    batch.AddLine(topLeft, topRight, colour);
    batch.AddLine(topRight, bottomRight, colour);
    batch.AddLine(bottomRight, bottomLeft, colour);
    batch.AddLine(bottomLeft, topLeft, colour);
}

math::Vec2 DebugPointOf(const math::SplineCache2D& spline, int32_t index) {
    // The result is used without a null check, so the index must be from 0 to the point count less
    // one; both loops in Spline2::Render keep to that.
    const math::SplinePoint* point = spline.GetPoint(index);
    return math::Vec2(point->x, point->y);
}

}  // namespace

void Line2D::Set(const math::Vec2& from, const math::Vec2& to, uint32_t lineColour, bool withArrow) {
    colour = lineColour;
    start = from;
    end = to;
    arrow = withArrow;
    // The tips may still hold values from an earlier use of this entry; Render reads them only
    // when arrow is set.
    if (!withArrow) return;
    const math::Vec2 d = to - from;
    const math::Vec2 n(d.y, -d.x);
    // From (0, 0) to (1, 0), d is (1, 0) and n is (0, -1), so the tips are (0.8, -0.1) and (0.8,
    // 0.1). A line of zero length puts both tips on its end.
    tipA = to - 0.2f * d + 0.1f * n;
    tipB = to - 0.2f * d - 0.1f * n;
}

void Line2D::Render(LineBatch& batch) const {
    batch.AddLine(start, end, colour);
    if (!arrow) return;
    batch.AddLine(end, tipA, colour);
    batch.AddLine(end, tipB, colour);
}

void Box2D::Render(LineBatch& batch) const {
    // Corners (0.6, 0.2) and (0.1, 0.5) give left 0.1, top 0.2, right 0.6 and bottom 0.5.
    const float left = std::fmin(cornerA.x, cornerB.x);
    const float top = std::fmin(cornerA.y, cornerB.y);
    const float right = std::fmax(cornerA.x, cornerB.x);
    const float bottom = std::fmax(cornerA.y, cornerB.y);
    if (filled) {
        const math::Vec2 topLeft(left, top);
        const math::Vec2 topRight(right, top);
        const math::Vec2 bottomRight(right, bottom);
        const math::Vec2 bottomLeft(left, bottom);
        batch.DrawLines();
        // Two triangles that share the diagonal from top left to bottom right and have the same
        // winding.
        for (const math::Vec2& corner : {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft}) {
            batch.AddVertex(corner, fillColour);
        }
        batch.DrawTriangles();
    }
    AddRectangle(batch, left, top, right, bottom, colour);
}

// The rim starts at the right and runs clockwise on the screen (y grows downwards).
void Circle2D::Render(LineBatch& batch) const {
    // On an 800 x 600 screen, radius 0.1 at scale 1 gives 0.075 across and 0.1 down, which is 60
    // pixels either way.
    const float across = radius * (batch.GetScreenHeight() / batch.GetScreenWidth()) * scale.x;
    const float down = radius * scale.y;
    const CircleRim& table = GetCircleRim();
    math::Vec2 rim[kDebugCircleSegments + 1];
    for (size_t k = 0; k <= kDebugCircleSegments; ++k) {
        rim[k] = math::Vec2(centre.x + table.cosines[k] * across, centre.y + table.sines[k] * down);
    }
    if (filled) DrawFilledRim(batch, centre, rim, kDebugCircleSegments, kFillColour);
    AddRimLines(batch, rim, kDebugCircleSegments, colour);
}

void Fan2D::Render(LineBatch& batch) const {
    const float across = radius * (batch.GetScreenHeight() / batch.GetScreenWidth());
    // A sweep from 0 to 90 degrees steps by 4.5. Equal angles give a step of 0: the rim shrinks to
    // one point and both radii coincide.
    const float step = (endAngle - startAngle) / static_cast<float>(kFanSteps);
    math::Vec2 rim[kFanSteps + 1];
    for (int k = 0; k <= kFanSteps; ++k) {
        const float angle = (startAngle + step * static_cast<float>(k)) * kDegreesToRadians;
        // Sine goes across and cosine is subtracted: 0 degrees gives (centre.x, centre.y -
        // radius), above the centre, and 90 degrees lies to its right.
        rim[k] = math::Vec2(centre.x + std::sin(angle) * across, centre.y - std::cos(angle) * radius);
    }
    if (filled) DrawFilledRim(batch, centre, rim, kFanSteps, fillColour);
    AddRimLines(batch, rim, kFanSteps, colour);
    batch.AddLine(centre, rim[0], colour);
    batch.AddLine(centre, rim[kFanSteps], colour);
}

void Spline2::Render(LineBatch& batch) const {
    // A single point has no segment, and this return also skips its square, even when showPoints
    // is set.
    if (!spline || spline->GetPointCount() < 2) return;
    const int32_t points = spline->GetPointCount();
    // Held as a float so that k / samples is a fraction: 4 samples give 0.25, 0.5, 0.75 and 1.
    // With 0 samples the inner loop never runs, so nothing is divided by zero.
    const float samples = static_cast<float>(spline->GetDrawSamples());
    for (int32_t segment = 0; segment + 1 < points; ++segment) {
        // Each segment starts again from its own control point. With origin (0.2, 0.2) and zoom 2,
        // the point (0.5, 0.3) lands on (0.6, 0.2).
        math::Vec2 previous = (DebugPointOf(*spline, segment) - origin) * zoom;
        for (int32_t k = 1; k <= spline->GetDrawSamples(); ++k) {
            const math::Vec2 q = (spline->EvaluateSegment(segment, static_cast<float>(k) / samples) - origin) * zoom;
            batch.AddLine(previous, q, colour);
            previous = q;
        }
    }
    if (!showPoints) return;
    // The squares grow with the zoom: at zoom 2 on an 800 x 600 screen they are 20 pixels wide and
    // high.
    const float halfWidth = kPointHalfWidth * zoom;
    const float halfHeight = kPointHalfHeight * zoom;
    for (int32_t i = 0; i < points; ++i) {
        const math::Vec2 at = (DebugPointOf(*spline, i) - origin) * zoom;
        AddRectangle(batch, at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight, colour);
    }
}

}  // namespace dd
