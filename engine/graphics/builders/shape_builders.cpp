// Lines, circles, arcs and circular sectors (declared in quad_builders.h).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/math/angles.h"
#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/quad_builders.h"

namespace {

// Tied to the π/8 step of the table, which is a full turn over 16, and to kCircleVertexCount,
// which is three vertices per segment; change them together.
constexpr int kCircleSegments = 16;
// Three vertices per segment make up kArcVertexCount, so the two have to change together.
constexpr int kArcSegments = 20;
// A sector advances its rim by at most this many degrees per triangle.
constexpr float kPieStepDegrees = 10.0f;

// Sines and cosines of k·π/8 for k = 0 to 16, computed once.
struct UnitCircle {
    // The extra entry closes the circle: segment 15 reads index 16 without wrapping round to 0.
    float cosines[kCircleSegments + 1];
    float sines[kCircleSegments + 1];
};

const UnitCircle& GetUnitCircle() {
    // Filled on the first call and shared by later ones; the returned reference stays valid
    // afterwards.
    static const UnitCircle table = [] {
        constexpr float kStep = static_cast<float>(std::numbers::pi / 8.0);
        UnitCircle t{};
        for (int k = 0; k <= kCircleSegments; ++k) {
            const float angle = static_cast<float>(k) * kStep;
            t.cosines[k] = std::cos(angle);
            t.sines[k] = std::sin(angle);
        }
        return t;
    }();
    return table;
}

// The number of 10-degree steps of a sector, bounded so that its vertices fit the scratch
// array; a sweep that is not a number has no step.
int32_t PieSteps(float startDegrees, float endDegrees) {
    // A sector of n steps has one centre and n + 1 rim vertices, n + 2 in all, hence the 2 taken
    // off.
    constexpr float kMaxSteps = static_cast<float>(graphics::kScratchVertexCount - 2);
    float steps = std::ceil((endDegrees - startDegrees) / kPieStepDegrees);
    // Written as a negation so that NaN takes this branch along with empty and backward sweeps.
    // From 350 to 10 the first count is -34; the angle difference of 20 then gives 2 steps.
    if (!(steps >= 1.0f)) {
        steps = std::ceil(math::AngleDiff(endDegrees, startDegrees) / kPieStepDegrees);
    }
    if (!(steps > 0.0f)) return 0;
    // The cap is applied while the count is still a float, because converting an out-of-range
    // float to an integer is undefined.
    return static_cast<int32_t>(std::min(steps, kMaxSteps));
}

}  // namespace

uint32_t BuildLine(const math::Vec2& start, const math::Vec2& end, float thickness,
                   uint32_t colour1, uint32_t colour2, const math::Vec2& uv0,
                   const math::Vec2& uv1, graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    math::Vec2 normal(start.y - end.y, end.x - start.x);
    normal.Normalize();
    // Both components use the screen width, so the thickness means the same pixel distance in
    // every direction: 0.002 at a width of 1920 is 3.84 pixels on each side, 7.68 in total. For a
    // line running right, the plus side lies below it.
    const math::Vec2 side(screen.width * thickness * normal.x, screen.width * thickness * normal.y);
    const math::Vec2 a(screen.width * start.x, screen.height * start.y);
    const math::Vec2 b(screen.width * end.x, screen.height * end.y);

    const math::Vec2 aMinus = a - side;
    const math::Vec2 aPlus = a + side;
    const math::Vec2 bMinus = b - side;
    const math::Vec2 bPlus = b + side;
    // The two triangles share the diagonal from aMinus to bPlus. u runs across the line from the
    // minus to the plus side, while v runs along it, from uv1.y at the start to uv0.y at the end.
    graphics::SetVertex2D(out[0], aMinus.x, aMinus.y, colour2, uv0.x, uv1.y);
    graphics::SetVertex2D(out[1], bPlus.x, bPlus.y, colour2, uv1.x, uv0.y);
    graphics::SetVertex2D(out[2], aPlus.x, aPlus.y, colour1, uv1.x, uv1.y);
    graphics::SetVertex2D(out[3], aMinus.x, aMinus.y, colour2, uv0.x, uv1.y);
    graphics::SetVertex2D(out[4], bMinus.x, bMinus.y, colour1, uv0.x, uv0.y);
    graphics::SetVertex2D(out[5], bPlus.x, bPlus.y, colour1, uv1.x, uv0.y);
    return 6;
}

uint32_t BuildLine(const math::Vec2& start, const math::Vec2& end, float thickness,
                   uint32_t colour1, uint32_t colour2, graphics::Vertex2D* out) {
    // With v at 0.5 on both ends the texture varies only across the line, which suits a soft-edged
    // profile.
    return BuildLine(start, end, thickness, colour1, colour2, {0.0f, 0.5f}, {1.0f, 0.5f}, out);
}

uint32_t BuildCircle(const math::Vec2& centre, float radius, uint32_t centreColour,
                     uint32_t rimColour, const math::Vec2& uv0, const math::Vec2& uv1,
                     graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const UnitCircle& circle = GetUnitCircle();
    const float cx = screen.width * centre.x;
    const float cy = screen.height * centre.y;
    const float r = screen.width * radius;  // on both axes: the circle is round in pixels
    const math::Vec2 uvSpan = uv1 - uv0;
    const math::Vec2 uvCentre((uv0.x + uv1.x) * 0.5f, (uv0.y + uv1.y) * 0.5f);

    uint32_t n = 0;
    for (int k = 0; k < kCircleSegments; ++k) {
        graphics::SetVertex2D(out[n++], cx, cy, centreColour, uvCentre.x, uvCentre.y);
        // Neighbouring triangles read the same table entry for the rim point they share, so no
        // crack can open between them. Since y grows downward, the rising sine leads from the
        // right to the bottom first.
        for (int rim = k; rim <= k + 1; ++rim) {
            const float cosine = circle.cosines[rim];
            const float sine = circle.sines[rim];
            graphics::SetVertex2D(out[n++], cx + r * cosine, cy + r * sine, rimColour,
                        uv0.x + uvSpan.x * (cosine + 1.0f) * 0.5f,
                        uv0.y + uvSpan.y * (sine + 1.0f) * 0.5f);
        }
    }
    return n;
}

uint32_t BuildArc(const math::Vec2& centre, float radius, float startDegrees, float endDegrees,
                  uint32_t colour, const math::Vec2& uvScale, graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Signed and not wrapped: 0 to 90 advances 4.5 degrees per segment, while an end below the
    // start runs counter-clockwise.
    const float step = (endDegrees - startDegrees) / static_cast<float>(kArcSegments);
    // Scaling the x radius by height over width makes it radius times the screen height in pixels
    // on both axes, so the arc is round. Angle 0 gives sine 0 and cosine 1, the point straight
    // above the centre.
    auto rimPoint = [&](int i, graphics::Vertex2D& vertex) {
        const float r = (startDegrees + step * static_cast<float>(i)) * math::kDegToRad;
        graphics::SetVertex2D(vertex,
                    screen.width * (centre.x + std::sin(r) * radius * screen.heightOverWidth),
                    screen.height * (centre.y - math::Cosine(r) * radius), colour,
                    uvScale.x * static_cast<float>(i) / static_cast<float>(kArcSegments), 0.0f);
    };

    uint32_t n = 0;
    for (int i = 0; i < kArcSegments; ++i) {
        graphics::SetVertex2D(out[n++], screen.width * centre.x, screen.height * centre.y, colour, 0.0f,
                    uvScale.y);
        rimPoint(i, out[n++]);
        rimPoint(i + 1, out[n++]);
    }
    return n;
}

void BuildPie(const math::Vec2& centre, const math::Vec2& size, float angleOffset,
              float startDegrees, float endDegrees, uint32_t colour, const math::Vec2& uvScale,
              graphics::Vertex2D* vertices, uint16_t* indices, uint32_t& vertexCount,
              uint32_t& indexCount) {
    vertexCount = 0;
    indexCount = 0;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const int32_t steps = PieSteps(startDegrees, endDegrees);

    graphics::SetVertex2D(vertices[vertexCount++], screen.width * centre.x, screen.height * centre.y,
                colour, uvScale.x * 0.5f, uvScale.y * 0.5f);
    // Runs to steps inclusive, as the rim has one more point than there are triangles. With 0
    // steps a single rim point is written and no triangle follows.
    for (int32_t k = 0; k <= steps; ++k) {
        float rimAngle = startDegrees + kPieStepDegrees * static_cast<float>(k);
        // Pulls the last point back to the exact end: 0 to 95 takes 10 steps, and the last one
        // moves from 100 to 95. For 350 to 10 it replaces 370 with 10, the same direction.
        if (k == steps && endDegrees < rimAngle) rimAngle = endDegrees;
        const math::Vec2 position = math::DirectionFromAngle(angleOffset - rimAngle) * 0.5f;
        // Leaves out the angle offset, so the texture stays fixed to the sector and turns with it.
        const math::Vec2 texture = math::DirectionFromAngle(-rimAngle) * 0.5f;
        graphics::SetVertex2D(vertices[vertexCount++], screen.width * (centre.x + size.x * position.x),
                    screen.height * (centre.y + size.y * position.y), colour,
                    uvScale.x * (texture.x + 0.5f), uvScale.y * (texture.y + 0.5f));
    }
    // One triangle per step, each joining the centre to two successive rim points. The 95-degree
    // sector has 12 vertices and 30 indices; the index array needs room for three per step.
    for (uint32_t i = 1; i + 1 < vertexCount; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<uint16_t>(i);
        indices[indexCount++] = static_cast<uint16_t>(i + 1);
    }
}
