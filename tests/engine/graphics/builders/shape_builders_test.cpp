/*
 * Checks the vertices and indices that the line, circle, arc and pie builders write against
 * positions worked out in pixels. Each test first sets a 1000 by 500 screen: fractions of the
 * screen go in and pixels come out, and the unequal sides show whether a length was scaled by the
 * width or by the height. Screen y grows downwards, which decides the signs in the direction
 * checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/builders/quad_builders.h"
#include "tests/support/gl/screen_state_guard.h"

namespace {

using math::Vec2;
using testsupport::ScreenStateGuard;

// Cut short: 90 degrees become 1.5705 instead of 1.5708 radians, which shifts a rim point at 100
// pixels by about 0.03 pixels, inside the 0.05 tolerance of the pie checks.
constexpr float kDegToRad = 0.01745f;

float DistanceTo(const graphics::Vertex2D& v, float x, float y) { return std::hypot(v.x - x, v.y - y); }

TEST(BuildLine, SpreadsTheThicknessAcrossTheLineInWidthPixels) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // (0.1, 0.5) is pixel (100, 250) and 0.01 of the width is 10 pixels. That offset goes to both
    // sides, so the band runs from y 240 to 260.
    ASSERT_EQ(BuildLine({0.1f, 0.5f}, {0.5f, 0.5f}, 0.01f, 1u, 2u, out), 6u);
    // A - o, B + o, A + o, A - o, B - o, B + o with o = 10 pixels down the normal.
    const struct {
        float x, y, u, v;
        uint32_t colour;
    } expected[6] = {
        {100, 240, 0, 0.5f, 2}, {500, 260, 1, 0.5f, 2}, {100, 260, 1, 0.5f, 1},
        {100, 240, 0, 0.5f, 2}, {500, 240, 0, 0.5f, 1}, {500, 260, 1, 0.5f, 1},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(out[i].y, expected[i].y, 1e-3) << i;
        EXPECT_FLOAT_EQ(out[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(out[i].v, expected[i].v) << i;
        EXPECT_EQ(out[i].colour, expected[i].colour) << i;
    }

    // A vertical line is as thick: the thickness is a share of the width on both axes.
    BuildLine({0.5f, 0.1f}, {0.5f, 0.5f}, 0.01f, 1u, 1u, out);
    // out[0] and out[2] are the two sides at the start point. Scaling by the height would put them
    // 10 pixels apart, not 20.
    EXPECT_NEAR(DistanceTo(out[0], out[2].x, out[2].y), 20.0f, 1e-3);
    EXPECT_NEAR(out[0].x, 510.0f, 1e-3);
}

TEST(BuildLine, ZeroLengthLineCollapsesToItsPointWithoutNaN) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // With no length there is no direction to normalise, and 0 / 0 would give NaN. The comparisons
    // below fail on NaN too, since it equals nothing.
    BuildLine({0.3f, 0.3f}, {0.3f, 0.3f}, 0.01f, 1u, 1u, {0, 0}, {1, 1}, out);
    for (const graphics::Vertex2D& v : out) {
        EXPECT_FLOAT_EQ(v.x, 300.0f);
        EXPECT_FLOAT_EQ(v.y, 150.0f);
    }
}

TEST(BuildCircle, SixteenTrianglesRoundInPixelsRunningClockwiseFromTheRight) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[kCircleVertexCount];
    ASSERT_EQ(BuildCircle({0.5f, 0.5f}, 0.1f, 0xFF0000FFu, 0x00FF0000u, {0, 0}, {1, 1}, out),
              48u);
    for (int k = 0; k < 16; ++k) {
        const graphics::Vertex2D& centre = out[3 * k];
        EXPECT_FLOAT_EQ(centre.x, 500.0f);
        EXPECT_FLOAT_EQ(centre.y, 250.0f);
        EXPECT_EQ(centre.colour, 0xFF0000FFu);
        EXPECT_FLOAT_EQ(centre.u, 0.5f);
        EXPECT_FLOAT_EQ(centre.v, 0.5f);
        for (int rim = 1; rim <= 2; ++rim) {
            EXPECT_NEAR(DistanceTo(out[3 * k + rim], 500, 250), 100.0f, 1e-3) << k;
            EXPECT_EQ(out[3 * k + rim].colour, 0x00FF0000u);
        }
        if (k > 0) {  // neighbours share their rim point
            // Compared exactly, without a tolerance, because even a tiny difference could open a
            // gap between neighbouring triangles. For k = 1 this is out[4] against out[2].
            EXPECT_EQ(out[3 * k + 1].x, out[3 * k - 1].x);
            EXPECT_EQ(out[3 * k + 1].y, out[3 * k - 1].y);
        }
    }
    EXPECT_NEAR(out[1].x, 600.0f, 1e-3);
    EXPECT_NEAR(out[1].y, 250.0f, 1e-3);
    EXPECT_FLOAT_EQ(out[1].u, 1.0f);
    EXPECT_FLOAT_EQ(out[1].v, 0.5f);
    EXPECT_GT(out[2].y, 250.0f);  // the second rim point lies below: clockwise on the screen
    // The last rim point comes back to the first, so the circle is closed.
    EXPECT_NEAR(out[47].x, 600.0f, 1e-3);
    EXPECT_NEAR(out[47].y, 250.0f, 1e-3);
}

TEST(BuildArc, TwentyTrianglesClockwiseFromUpWithUAlongTheArc) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[kArcVertexCount];
    const Vec2 uvScale(2.0f, 0.5f);
    ASSERT_EQ(BuildArc({0.5f, 0.5f}, 0.2f, 0.0f, 90.0f, 0x12345678u, uvScale, out), 60u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(out[3 * i].x, 500.0f);
        EXPECT_FLOAT_EQ(out[3 * i].u, 0.0f);
        EXPECT_FLOAT_EQ(out[3 * i].v, 0.5f);
        // The radius is a share of the height, round in pixels.
        EXPECT_NEAR(DistanceTo(out[3 * i + 1], 500, 250), 100.0f, 0.01f) << i;
        // u grows evenly from 0 to uvScale.x: for i = 5 the two rim points have 2 * 5 / 20 = 0.5
        // and 0.6.
        EXPECT_FLOAT_EQ(out[3 * i + 1].u, 2.0f * i / 20.0f);
        EXPECT_FLOAT_EQ(out[3 * i + 2].u, 2.0f * (i + 1) / 20.0f);
        EXPECT_EQ(out[3 * i + 1].v, 0.0f);
        EXPECT_EQ(out[3 * i + 2].colour, 0x12345678u);
    }
    EXPECT_NEAR(out[1].x, 500.0f, 0.01f);  // up
    EXPECT_NEAR(out[1].y, 150.0f, 0.01f);
    // Right, up to the truncated degree constant (90 degrees is 1.5705 radians).
    EXPECT_NEAR(out[59].x, 600.0f, 0.05f);
    EXPECT_NEAR(out[59].y, 250.0f, 0.05f);
    // The first rim point of triangle 10, at 10 * 4.5 = 45 degrees, where both offsets are about
    // 70.7 pixels.
    EXPECT_GT(out[31].x, 500.0f + 70.0f);  // 45 degrees, up and to the right
    EXPECT_LT(out[31].y, 250.0f - 70.0f);
}

// The rim position of a sector of 100-pixel radius around (500, 250) at the angle.
Vec2 RimAt(float degrees) {
    // 0 degrees is up and angles grow clockwise, so the sine is added to x and the cosine taken
    // from y: 90 degrees gives about (600, 250).
    const float r = degrees * kDegToRad;
    return {500.0f + 100.0f * std::sin(r), 250.0f - 100.0f * std::cos(r)};
}

TEST(BuildPie, SweepsInTenDegreeStepsAsAnIndexedFan) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D vertices[64];
    uint16_t indices[192];
    uint32_t vertexCount = 99, indexCount = 99;  // restarted at 0
    const Vec2 size(0.2f, 0.4f);                 // 100 pixels across each radius
    BuildPie({0.5f, 0.5f}, size, 0.0f, 0.0f, 90.0f, 7u, {1, 1}, vertices, indices, vertexCount,
             indexCount);
    // Ten rim points from 0 to 90 degrees plus the centre; the nine triangles between them take 27
    // indices.
    ASSERT_EQ(vertexCount, 11u);
    ASSERT_EQ(indexCount, 27u);
    EXPECT_FLOAT_EQ(vertices[0].x, 500.0f);
    EXPECT_FLOAT_EQ(vertices[0].u, 0.5f);
    for (int k = 0; k <= 9; ++k) {
        const Vec2 rim = RimAt(10.0f * k);
        EXPECT_NEAR(vertices[k + 1].x, rim.x, 0.05f) << k;
        EXPECT_NEAR(vertices[k + 1].y, rim.y, 0.05f) << k;
        EXPECT_EQ(vertices[k + 1].colour, 7u);
    }
    for (uint32_t t = 0; t < 9; ++t) {
        EXPECT_EQ(indices[3 * t], 0);
        EXPECT_EQ(indices[3 * t + 1], t + 1);
        EXPECT_EQ(indices[3 * t + 2], t + 2);
    }
}

TEST(BuildPie, ASweepPastFullTurnTakesTheShortWayAndEndsOnTheEndAngle) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D vertices[16];
    uint16_t indices[48];
    uint32_t vertexCount = 0, indexCount = 0;
    BuildPie({0.5f, 0.5f}, {0.2f, 0.4f}, 0.0f, 350.0f, 10.0f, 1u, {1, 1}, vertices, indices,
             vertexCount, indexCount);
    // The end lies below the start, so the sweep runs on to 370: rim points at 350, 360 and 370
    // degrees, plus the centre.
    ASSERT_EQ(vertexCount, 4u);
    EXPECT_EQ(indexCount, 6u);
    const Vec2 last = RimAt(10.0f);
    EXPECT_NEAR(vertices[3].x, last.x, 0.05f);
    EXPECT_NEAR(vertices[3].y, last.y, 0.05f);
    EXPECT_NEAR(vertices[2].y, 150.0f, 0.05f);  // 360: straight up
}

TEST(BuildPie, AngleOffsetTurnsThePositionsButNotTheTexture) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D vertices[16];
    uint16_t indices[48];
    uint32_t vertexCount = 0, indexCount = 0;
    const Vec2 uvScale(2.0f, 4.0f);
    BuildPie({0.5f, 0.5f}, {0.2f, 0.4f}, 90.0f, 0.0f, 30.0f, 1u, uvScale, vertices, indices,
             vertexCount, indexCount);
    ASSERT_EQ(vertexCount, 5u);
    EXPECT_NEAR(vertices[1].x, 400.0f, 0.05f);  // start angle 0 turned to the left
    EXPECT_NEAR(vertices[1].y, 250.0f, 0.05f);
    EXPECT_NEAR(vertices[1].u, 1.0f, 1e-4);  // still the top middle of the texture
    EXPECT_NEAR(vertices[1].v, 0.0f, 1e-4);
    // The centre takes half the scale on each axis: 0.5 * 2 = 1 and 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(vertices[0].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 2.0f);
}

TEST(BuildPie, ExtremeSweepsStayWithinTheScratchArrays) {
    ScreenStateGuard screen(1000, 500);
    // At ten degrees a step, a million degrees would need 100000 rim points, and a NaN or infinite
    // end gives no usable step count.
    const float sweeps[][2] = {{0.0f, 1.0e6f}, {0.0f, NAN}, {0.0f, INFINITY}, {0.0f, 0.0f}};
    for (const auto& sweep : sweeps) {
        uint32_t vertexCount = 0, indexCount = 0;
        BuildPie({0.5f, 0.5f}, {0.2f, 0.2f}, 0.0f, sweep[0], sweep[1], 1u, {1, 1},
                 graphics::GetScratchVertices(), graphics::GetScratchIndices(), vertexCount, indexCount);
        EXPECT_LE(vertexCount, graphics::kScratchVertexCount) << sweep[1];
        EXPECT_LE(indexCount, graphics::kScratchIndexCount) << sweep[1];
        // One triangle for each vertex after the centre and the first rim point. The subtraction
        // is unsigned, so fewer than two vertices would wrap to a huge number and fail: even the
        // empty sweep must write both.
        EXPECT_EQ(indexCount, 3 * (vertexCount - 2)) << sweep[1];
    }
}

}  // namespace
