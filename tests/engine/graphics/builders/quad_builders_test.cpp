/*
 * Checks the functions that turn rectangles, corners and shapes given in screen fractions into
 * pixel-space vertices. Each test sets a screen size, and where needed snapping or pixel offsets,
 * before it builds, because the builders read these as shared state. Results are compared by
 * vertex index where the order matters and by position where only the picture's place does. The
 * rotated builders are also held to a separate reference calculation, byte for byte.
 */
#include "engine/graphics/builders/quad_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/support/gl/screen_state_guard.h"

namespace {

using math::Vec2;
using testsupport::ScreenStateGuard;

// The four components all differ, so a swapped axis or a mirrored coordinate cannot go unnoticed.
const Vec2 kUv0(0.1f, 0.2f);
const Vec2 kUv1(0.9f, 0.8f);

// The vertex at the pixel position; fails the test when none is there.
const graphics::Vertex2D* VertexAt(const graphics::Vertex2D* vertices, int count, float x, float y) {
    // Two triangles share two corners of a quad, so a position can match twice; the first match is
    // returned. The 0.01 pixel tolerance is far below the half-pixel shift, so a missing shift is
    // not hidden.
    for (int i = 0; i < count; ++i) {
        if (std::fabs(vertices[i].x - x) < 0.01f && std::fabs(vertices[i].y - y) < 0.01f) {
            return &vertices[i];
        }
    }
    ADD_FAILURE() << "no vertex at " << x << ", " << y;
    // ADD_FAILURE records the failure but lets the test run on, so a caller can receive null here.
    return nullptr;
}

// Looks the vertex up by position among the six of a quad, so the check does not depend on the
// order in which a builder writes its corners.
void ExpectUvAt(const graphics::Vertex2D* vertices, float x, float y, const Vec2& uv) {
    const graphics::Vertex2D* v = VertexAt(vertices, 6, x, y);
    if (!v) return;
    EXPECT_FLOAT_EQ(v->u, uv.x) << "at " << x << ", " << y;
    EXPECT_FLOAT_EQ(v->v, uv.y) << "at " << x << ", " << y;
}

// Length in pixels, since vertex positions are already scaled to the screen.
float Distance(const graphics::Vertex2D& a, const graphics::Vertex2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// In the second case the left edge is 0.1 x 1366 = 136.6 pixels, snapped to 137 and shifted to
// 136.5. The right edge is 0.3 x 1366 = 409.8, which becomes 410 and then 409.5. Without snapping
// only the half pixel is taken off, giving 136.1 and 409.3.
TEST(BuildQuad, SnappingRoundsEdgesToWholePixelsBeforeTheHalfPixelShift) {
    const struct {
        float screenW, screenH;
        bool snap;
        Vec2 position, size;
        float left, top, right, bottom;
    } cases[] = {
        {1024, 768, true, {0.0f, 0.0f}, {0.5f, 0.5f}, -0.5f, -0.5f, 511.5f, 383.5f},
        {1366, 768, true, {0.1f, 0.0f}, {0.2f, 0.1f}, 136.5f, -0.5f, 409.5f, 76.5f},
        {1366, 768, false, {0.1f, 0.0f}, {0.2f, 0.1f}, 136.1f, -0.5f, 409.3f, 76.3f},
        // An edge on a half pixel rounds up.
        {1000, 500, true, {0.0625f, 0.125f}, {0.25f, 0.25f}, 62.5f, 62.5f, 312.5f, 187.5f},
    };
    for (const auto& c : cases) {
        ScreenStateGuard screen(c.screenW, c.screenH);
        SetPixelSnapping(c.snap);
        graphics::Vertex2D out[6];
        ASSERT_EQ(BuildQuad(c.position, c.size, kUv0, kUv1, 0xFF112233u, out), 6u);
        // Vertices 1 and 2 are the left-top and right-bottom corners, so together they give all
        // four edges.
        EXPECT_NEAR(out[1].x, c.left, 1e-3) << c.screenW << " snap " << c.snap;
        EXPECT_NEAR(out[1].y, c.top, 1e-3) << c.screenW << " snap " << c.snap;
        EXPECT_NEAR(out[2].x, c.right, 1e-3) << c.screenW << " snap " << c.snap;
        EXPECT_NEAR(out[2].y, c.bottom, 1e-3) << c.screenW << " snap " << c.snap;
    }
}

TEST(BuildQuad, WritesTwoTrianglesInTheFixedCornerOrder) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // The rectangle covers pixels 100 to 300 on both axes: 0.2 + 0.4 = 0.6 of the height 500 is
    // 300. Every edge then moves by -0.5.
    BuildQuad({0.1f, 0.2f}, {0.2f, 0.4f}, kUv0, kUv1, 0x80FF0000u, out);
    // left-bottom, left-top, right-bottom, right-top, right-bottom, left-top
    const float expected[6][4] = {
        {99.5f, 299.5f, kUv0.x, kUv1.y}, {99.5f, 99.5f, kUv0.x, kUv0.y},
        {299.5f, 299.5f, kUv1.x, kUv1.y}, {299.5f, 99.5f, kUv1.x, kUv0.y},
        {299.5f, 299.5f, kUv1.x, kUv1.y}, {99.5f, 99.5f, kUv0.x, kUv0.y},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(out[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(out[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(out[i].v, expected[i][3]) << i;
        EXPECT_EQ(out[i].z, 0.0f);
        EXPECT_EQ(out[i].rhw, 1.0f);
        EXPECT_EQ(out[i].colour, 0x80FF0000u);
    }
}

TEST(BuildQuadGradient, PutsEachColourOnItsCorner) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // The colours are passed clockwise from the top left. The values only need to be distinct, so
    // that each can be recognised at its corner.
    const uint32_t topLeft = 1, topRight = 2, bottomRight = 3, bottomLeft = 4;
    BuildQuadGradient({0.1f, 0.2f}, {0.2f, 0.4f}, kUv0, kUv1, topLeft, topRight, bottomRight,
                      bottomLeft, out);
    EXPECT_EQ(VertexAt(out, 6, 99.5f, 99.5f)->colour, topLeft);
    EXPECT_EQ(VertexAt(out, 6, 299.5f, 99.5f)->colour, topRight);
    EXPECT_EQ(VertexAt(out, 6, 299.5f, 299.5f)->colour, bottomRight);
    EXPECT_EQ(VertexAt(out, 6, 99.5f, 299.5f)->colour, bottomLeft);
    // Looking up by position says nothing about the order, so these two lines tie the gradient to
    // the same first corners as BuildQuad: left-bottom, then left-top.
    EXPECT_EQ(out[0].colour, bottomLeft);
    EXPECT_EQ(out[1].colour, topLeft);
}

TEST(BuildQuadRotated, UnturnedQuadSitsAroundItsCentreWithoutHalfPixelShift) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // The position is the centre here, not the top-left corner: 500 ± 100 pixels across and 250 ±
    // 25 down. The edges stay on whole pixels because this builder takes off no half pixel.
    BuildQuadRotated({0.5f, 0.5f}, {0.2f, 0.1f}, 0.0f, kUv0, kUv1, 0xFFFFFFFFu, out);
    // top-left, top-right, bottom-right, top-left, bottom-right, bottom-left
    const float expected[6][4] = {
        {400, 225, kUv0.x, kUv0.y}, {600, 225, kUv1.x, kUv0.y}, {600, 275, kUv1.x, kUv1.y},
        {400, 225, kUv0.x, kUv0.y}, {600, 275, kUv1.x, kUv1.y}, {400, 275, kUv0.x, kUv1.y},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[i].x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(out[i].y, expected[i][1], 1e-3) << i;
        EXPECT_FLOAT_EQ(out[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(out[i].v, expected[i][3]) << i;
    }
}

TEST(BuildQuadRotated, TurnsCounterClockwiseAndKeepsItsPixelSizeOnAWideScreen) {
    ScreenStateGuard screen(1000, 500);
    graphics::Vertex2D out[6];
    // The top-left corner lies (-100, -25) pixels from the centre (500, 250). With y pointing
    // down, a counter-clockwise quarter turn maps (x, y) to (y, -x), giving (-25, 100) and so the
    // vertex (475, 350).
    BuildQuadRotated({0.5f, 0.5f}, {0.2f, 0.1f}, 90.0f, kUv0, kUv1, 0xFFFFFFFFu, out);
    // The top edge, which pointed right, now points up the screen.
    EXPECT_NEAR(out[0].x, 475.0f, 0.1f);  // top-left
    EXPECT_NEAR(out[0].y, 350.0f, 0.1f);
    EXPECT_NEAR(out[1].x, 475.0f, 0.1f);  // top-right
    EXPECT_NEAR(out[1].y, 150.0f, 0.1f);
    EXPECT_NEAR(out[5].x, 525.0f, 0.1f);  // bottom-left
    EXPECT_NEAR(out[5].y, 350.0f, 0.1f);

    // Vertices 0, 1 and 5 are the top-left, top-right and bottom-left corners, so they span the
    // two sides that meet at the top left. The sides must stay 200 and 50 pixels long at angles
    // that are not quarter turns.
    for (float degrees : {30.0f, 137.0f, -60.0f}) {
        BuildQuadRotated({0.5f, 0.5f}, {0.2f, 0.1f}, degrees, kUv0, kUv1, 0xFFFFFFFFu, out);
        EXPECT_NEAR(Distance(out[0], out[1]), 200.0f, 0.1f) << degrees;
        EXPECT_NEAR(Distance(out[0], out[5]), 50.0f, 0.1f) << degrees;
        const float dot = (out[1].x - out[0].x) * (out[5].x - out[0].x) +
                          (out[1].y - out[0].y) * (out[5].y - out[0].y);
        // The sides multiply to 200 x 50 = 10000, so a tolerance of 5 allows a cosine of at most
        // 0.0005 between them.
        EXPECT_NEAR(dot, 0.0f, 5.0f) << degrees;  // still a rectangle in pixels
    }
}

// The rotated quad worked out corner by corner, one vertex at a time: the vertices the
// builders have always written, bit for bit.
void ReferenceRotatedQuad(const Vec2& centre, const Vec2& size, float degrees, uint32_t colour,
                          graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float r = degrees * math::kDegToRad;
    const float s = std::sin(r);
    // The sine comes from std::sin but the cosine from math::Cosine. The comparison is bit for
    // bit, so a cosine that rounds differently would break it.
    const float c = math::Cosine(r);
    // Half edges in screen fractions. The aspect factors carry a length from one axis to the
    // other: at 1000 x 500 and 90 degrees, a width of 0.2 gives right.y = -0.1 x 2 = -0.2, which
    // is 100 pixels up. The minus sign makes positive angles turn counter-clockwise, as y grows
    // downwards. Regrouping these products could change the last bit of the result.
    const Vec2 right(c * size.x * 0.5f, -s * size.x * 0.5f * screen.widthOverHeight);
    const Vec2 down(s * size.y * 0.5f * screen.heightOverWidth, c * size.y * 0.5f);
    const Vec2 corners[4] = {centre - right - down, centre + right - down, centre + right + down,
                             centre - right + down};
    const Vec2 uvs[4] = {{kUv0.x, kUv0.y}, {kUv1.x, kUv0.y}, {kUv1.x, kUv1.y}, {kUv0.x, kUv1.y}};
    // Two triangles that share the diagonal from the top-left to the bottom-right corner.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        // SetVertex2D adds the current pixel offsets, so the reference moves with them just as the
        // builders do.
        graphics::SetVertex2D(out[i], corners[k].x * screen.width, corners[k].y * screen.height, colour, uvs[k].x,
                              uvs[k].y);
    }
}

bool SameBits(const graphics::Vertex2D* a, const graphics::Vertex2D* b) {
    // Comparing bytes also tells -0.0 from 0.0, which == treats as equal, and it covers depth, rhw
    // and colour as well as position and coordinates.
    return std::memcmp(a, b, 6 * sizeof(graphics::Vertex2D)) == 0;
}

// Unturned, signed-zero, quarter and odd angles on a letterboxed screen: the rotated builder
// and the one given the sine and cosine write exactly the reference vertices.
TEST(BuildQuadTurned, WritesTheVerticesOfTheRotatedQuadBitForBit) {
    ScreenStateGuard screen(1366, 768);
    graphics::SetPixelOffsets(3, -2);
    // Centre and size fall between whole pixels, so a different order of rounding is likely to
    // show in the low bits.
    const Vec2 centre(0.4137f, 0.5821f);
    const Vec2 size(0.0731f, 0.1179f);
    for (const float degrees : {0.0f, -0.0f, 30.0f, 90.0f, 137.5f, -60.0f, 720.3f}) {
        graphics::Vertex2D expected[6];
        graphics::Vertex2D rotated[6];
        graphics::Vertex2D turned[6];
        ReferenceRotatedQuad(centre, size, degrees, 0x80FF4020u, expected);
        ASSERT_EQ(BuildQuadRotated(centre, size, degrees, kUv0, kUv1, 0x80FF4020u, rotated), 6u);
        const float r = degrees * math::kDegToRad;
        // The caller supplies the sine and cosine, so they must be computed exactly as in the
        // reference, with the angle in radians and not reduced to one turn.
        ASSERT_EQ(BuildQuadTurned(centre, size, std::sin(r), math::Cosine(r), kUv0, kUv1, 0x80FF4020u, turned), 6u);
        EXPECT_TRUE(SameBits(rotated, expected)) << degrees;
        EXPECT_TRUE(SameBits(turned, expected)) << degrees;
    }
}

// The sides have to be exchanged in pixels: 200 x 50 becomes 50 x 200, or 0.05 x 0.4 of the
// screen. Exchanging the fractions 0.2 and 0.1 would give 100 x 100 pixels. The top-left corner
// stays where it was.
TEST(BuildQuadOriented, QuarterTurnsExchangeThePixelSizeAndTurnThePicture) {
    ScreenStateGuard screen(1000, 500);
    const Vec2 position(0.1f, 0.2f);
    const Vec2 size(0.2f, 0.1f);  // 200 x 50 pixels
    // Corners of the turned quad: 50 x 200 pixels from (100, 100), shifted by -0.5.
    const float l = 99.5f, t = 99.5f, r = 149.5f, b = 299.5f;
    graphics::Vertex2D out[6];

    ASSERT_EQ(BuildQuadOriented(3, position, size, kUv0, kUv1, 0xFFFFFFFFu, out), 6u);
    // Counter-clockwise: the picture's top-left lands bottom-left, its top edge on the left.
    ExpectUvAt(out, l, b, {kUv0.x, kUv0.y});
    ExpectUvAt(out, l, t, {kUv1.x, kUv0.y});
    ExpectUvAt(out, r, t, {kUv1.x, kUv1.y});
    ExpectUvAt(out, r, b, {kUv0.x, kUv1.y});

    // This fills the same rectangle as orientation 3, with each picture corner at the diagonally
    // opposite place.
    ASSERT_EQ(BuildQuadOriented(1, position, size, kUv0, kUv1, 0xFFFFFFFFu, out), 6u);
    // Clockwise: the picture's top-left lands top-right, its top edge on the right.
    ExpectUvAt(out, r, t, {kUv0.x, kUv0.y});
    ExpectUvAt(out, r, b, {kUv1.x, kUv0.y});
    ExpectUvAt(out, l, b, {kUv1.x, kUv1.y});
    ExpectUvAt(out, l, t, {kUv0.x, kUv1.y});
}

TEST(BuildQuadOriented, HalfTurnSwapsTheCoordinatesAndUnknownValuesDrawUnturned) {
    ScreenStateGuard screen(1000, 500);
    const Vec2 position(0.1f, 0.2f);
    const Vec2 size(0.2f, 0.1f);
    graphics::Vertex2D plain[6];
    BuildQuad(position, size, kUv0, kUv1, 0xFFFFFFFFu, plain);

    graphics::Vertex2D out[6];
    // A half turn keeps the 200 x 50 rectangle and only exchanges the two texture corners, so the
    // top left shows kUv1 and the bottom right kUv0.
    BuildQuadOriented(2, position, size, kUv0, kUv1, 0xFFFFFFFFu, out);
    ExpectUvAt(out, 99.5f, 99.5f, kUv1);
    ExpectUvAt(out, 299.5f, 149.5f, kUv0);

    // Values outside 1 to 3 are not wrapped: 99 modulo 4 is 3, yet it must draw the plain quad and
    // not a quarter turn. The comparison is exact, because the result has to equal that of
    // BuildQuad.
    for (int32_t orientation : {0, 4, -1, 99}) {
        BuildQuadOriented(orientation, position, size, kUv0, kUv1, 0xFFFFFFFFu, out);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i].x, plain[i].x) << orientation;
            EXPECT_EQ(out[i].y, plain[i].y) << orientation;
            EXPECT_EQ(out[i].u, plain[i].u) << orientation;
            EXPECT_EQ(out[i].v, plain[i].v) << orientation;
        }
    }
}

TEST(BuildQuadCorners, ShiftsByHalfAPixelAndDefaultsToUnitUvsAndWhite) {
    ScreenStateGuard screen(1000, 500);
    // Corners go down the left side and then down the right: left-top, left-bottom, right-top,
    // right-bottom. This differs from the clockwise order of the gradient's colours.
    const Vec2 corners[4] = {{0.1f, 0.1f}, {0.1f, 0.5f}, {0.3f, 0.1f}, {0.3f, 0.5f}};
    graphics::Vertex2D out[6];
    ASSERT_EQ(BuildQuadCorners(corners, nullptr, nullptr, out), 6u);
    // corners 1, 0, 3, 2, 3, 0
    const float expected[6][4] = {
        {99.5f, 249.5f, 0, 1}, {99.5f, 49.5f, 0, 0},   {299.5f, 249.5f, 1, 1},
        {299.5f, 49.5f, 1, 0}, {299.5f, 249.5f, 1, 1}, {99.5f, 49.5f, 0, 0},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(out[i].y, expected[i][1]) << i;
        EXPECT_EQ(out[i].u, expected[i][2]) << i;
        EXPECT_EQ(out[i].v, expected[i][3]) << i;
        EXPECT_EQ(out[i].colour, 0xFFFFFFFFu) << i;
    }

    const Vec2 uvs[4] = {{0.5f, 0.5f}, {0.6f, 0.6f}, {0.7f, 0.7f}, {0.8f, 0.8f}};
    const uint32_t colours[4] = {10, 11, 12, 13};
    // The given values follow the same corner order as the positions: vertex 0 takes corner 1
    // (colour 11, u 0.6), vertex 2 takes corner 3 and vertex 3 takes corner 2.
    BuildQuadCorners(corners, uvs, colours, out);
    EXPECT_EQ(out[0].colour, 11u);
    EXPECT_FLOAT_EQ(out[0].u, 0.6f);
    EXPECT_EQ(out[2].colour, 13u);
    EXPECT_EQ(out[3].colour, 12u);
    EXPECT_FLOAT_EQ(out[3].v, 0.7f);
}

TEST(QuadBuilders, EveryScreenUnitBuilderAddsThePixelOffsets) {
    ScreenStateGuard screen(1000, 500);
    const Vec2 corners[4] = {{0.1f, 0.1f}, {0.1f, 0.5f}, {0.3f, 0.1f}, {0.3f, 0.5f}};
    // Wraps each builder in one signature that returns its vertex count, so a single loop can
    // check them all. A new builder that works in screen fractions belongs in this table.
    const struct {
        const char* name;
        std::function<uint32_t(graphics::Vertex2D*)> build;
    } builders[] = {
        {"quad", [](graphics::Vertex2D* o) { return BuildQuad({0.1f, 0.1f}, {0.2f, 0.2f}, kUv0, kUv1, 1, o); }},
        {"gradient", [](graphics::Vertex2D* o) {
             return BuildQuadGradient({0.1f, 0.1f}, {0.2f, 0.2f}, kUv0, kUv1, 1, 2, 3, 4, o);
         }},
        {"rotated", [](graphics::Vertex2D* o) {
             return BuildQuadRotated({0.5f, 0.5f}, {0.2f, 0.1f}, 20.0f, kUv0, kUv1, 1, o);
         }},
        {"oriented", [](graphics::Vertex2D* o) {
             return BuildQuadOriented(3, {0.1f, 0.1f}, {0.2f, 0.2f}, kUv0, kUv1, 1, o);
         }},
        {"corners", [&](graphics::Vertex2D* o) { return BuildQuadCorners(corners, nullptr, nullptr, o); }},
        {"line", [](graphics::Vertex2D* o) { return BuildLine({0.1f, 0.1f}, {0.5f, 0.4f}, 0.01f, 1, 1, o); }},
        {"circle", [](graphics::Vertex2D* o) {
             return BuildCircle({0.5f, 0.5f}, 0.1f, 1, 2, {0, 0}, {1, 1}, o);
         }},
        {"arc", [](graphics::Vertex2D* o) {
             return BuildArc({0.5f, 0.5f}, 0.1f, 0.0f, 120.0f, 1, {1, 1}, o);
         }},
        {"pie", [](graphics::Vertex2D* o) {
             uint16_t indices[64];
             uint32_t vertexCount = 0, indexCount = 0;
             BuildPie({0.5f, 0.5f}, {0.2f, 0.2f}, 0.0f, 0.0f, 90.0f, 1, {1, 1}, o, indices,
                      vertexCount, indexCount);
             // The pie reports its counts through references, and its indices are not checked, so
             // only the vertex count is passed on.
             return vertexCount;
         }},
    };
    for (const auto& builder : builders) {
        // The previous round left the offsets at (7, -3), so they must be cleared before the plain
        // vertices are built.
        graphics::SetPixelOffsets(0, 0);
        // 64 vertices have to be enough for the longest shape in the table, because the builders
        // receive no buffer size.
        std::vector<graphics::Vertex2D> plain(64), shifted(64);
        const uint32_t count = builder.build(plain.data());
        graphics::SetPixelOffsets(7, -3);
        // Offsets may move vertices but not change how many there are. The loop below relies on
        // equal counts, hence the assertion.
        ASSERT_EQ(builder.build(shifted.data()), count) << builder.name;
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_FLOAT_EQ(shifted[i].x, plain[i].x + 7.0f) << builder.name << " " << i;
            EXPECT_FLOAT_EQ(shifted[i].y, plain[i].y - 3.0f) << builder.name << " " << i;
        }
    }
}

TEST(BuildWindowQuad, CoversTheWindowInLogicalPixelsWhateverThePixelOffsets) {
    ScreenStateGuard screen(1366, 768);
    graphics::SetWindowClientSize(1920, 1080);
    // 1080 / 1.40625 = 768 logical pixels high, but 1920 / 1.40625 = 1365.33 wide, slightly less
    // than the 1366 of the screen. The quad must follow the window.
    graphics::SetWindowScale(1.40625f);
    graphics::SetPixelOffsets(40, 0);
    graphics::Vertex2D out[6];
    ASSERT_EQ(BuildWindowQuad(0xFF000000u, kUv0, kUv1, out), 6u);
    // An added offset of 40 would put this edge at 39.5.
    EXPECT_FLOAT_EQ(out[1].x, -0.5f);
    EXPECT_FLOAT_EQ(out[1].y, -0.5f);
    EXPECT_FLOAT_EQ(out[2].x, 1920.0f / 1.40625f - 0.5f);
    EXPECT_FLOAT_EQ(out[2].y, 767.5f);
    EXPECT_FLOAT_EQ(out[1].u, kUv0.x);
    EXPECT_FLOAT_EQ(out[2].v, kUv1.y);

    graphics::Vertex2D forwarded[6];
    // The full-screen variant takes the colour after the texture corners, while BuildWindowQuad
    // takes it first; the vertices must agree.
    ASSERT_EQ(BuildQuadFullScreen(kUv0, kUv1, 0xFF000000u, forwarded), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(forwarded[i].x, out[i].x);
        EXPECT_EQ(forwarded[i].v, out[i].v);
        EXPECT_EQ(forwarded[i].colour, 0xFF000000u);
    }
}

TEST(SetVertex2D, AddsThePixelOffsetsAndFixesDepthAndRhw) {
    ScreenStateGuard screen(1000, 500);
    graphics::SetPixelOffsets(5, 6);
    graphics::Vertex2D vertex;
    // Stale depth and rhw are put in first, to show that SetVertex2D overwrites them with 0 and 1
    // and does not rely on a fresh vertex.
    vertex.z = 3.0f;
    vertex.rhw = 0.25f;
    graphics::SetVertex2D(vertex, 10.0f, 20.0f, 0xAABBCCDDu, 0.25f, 0.75f);
    EXPECT_EQ(vertex.x, 15.0f);
    EXPECT_EQ(vertex.y, 26.0f);
    EXPECT_EQ(vertex.z, 0.0f);
    EXPECT_EQ(vertex.rhw, 1.0f);
    EXPECT_EQ(vertex.colour, 0xAABBCCDDu);
    EXPECT_EQ(vertex.u, 0.25f);
    EXPECT_EQ(vertex.v, 0.75f);
}

}  // namespace
