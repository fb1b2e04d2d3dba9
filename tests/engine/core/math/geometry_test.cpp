/*
 * Checks distances to a segment and whether points lie inside polygons and turned rectangles. The
 * segment and polygon tests work in plain coordinates. The rectangle test uses screen units, where
 * equal numbers across and down are different lengths in pixels, so it sets a screen size first.
 */
#include "engine/core/math/geometry.h"

#include <gtest/gtest.h>

#include "tests/engine/core/math/screen_guard.h"

namespace {

TEST(ClosestPointOnSegment, ClampsToTheEnds) {
    const math::Vec2 a(0.0f, 0.0f);
    const math::Vec2 b(2.0f, 0.0f);
    const struct {
        math::Vec2 p, expected;
    } cases[] = {
        {{1.0f, 1.0f}, {1.0f, 0.0f}},
        {{-3.0f, 1.0f}, {0.0f, 0.0f}},
        {{5.0f, -1.0f}, {2.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const math::Vec2 q = math::ClosestPointOnSegment(c.p, a, b);
        EXPECT_FLOAT_EQ(q.x, c.expected.x);
        EXPECT_FLOAT_EQ(q.y, c.expected.y);
    }
    // Here the point comes last, whereas ClosestPointOnSegment takes it first. The arguments share
    // one type, so the compiler does not notice a swap.
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, {1.0f, 1.0f}), 1.0f);
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, {5.0f, 4.0f}), 5.0f);
}

TEST(ClosestPointOnSegment, ZeroLengthSegmentGivesItsPoint) {
    const math::Vec2 a(1.0f, 1.0f);
    // With both ends equal the projection would divide 0 by 0, so this case has to return the end
    // point itself.
    const math::Vec2 q = math::ClosestPointOnSegment({4.0f, 5.0f}, a, a);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 1.0f);
    EXPECT_FLOAT_EQ(math::DistanceToSegment(a, a, {4.0f, 5.0f}), 5.0f);
}

TEST(PointInPolygon, UsesTheEvenOddRule) {
    const math::Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // An L: the notch at the top right is outside.
    const math::Vec2 ell[] = {{0, 0}, {1, 0}, {1, 2}, {2, 2}, {2, 3}, {0, 3}};
    const struct {
        const math::Vec2* points;
        // The array is passed as a pointer, so this count must match it; with 0 points nothing is
        // inside.
        int n;
        math::Vec2 p;
        bool inside;
    } cases[] = {
        {square, 4, {0.5f, 0.5f}, true},
        {square, 4, {1.5f, 0.5f}, false},
        {square, 4, {-0.5f, 0.5f}, false},
        {square, 4, {0.5f, 1.5f}, false},
        {ell, 6, {0.5f, 1.0f}, true},
        {ell, 6, {1.5f, 1.0f}, false},
        {ell, 6, {1.5f, 2.5f}, true},
        {square, 0, {0.5f, 0.5f}, false},
    };
    // A point is inside when a ray from it crosses an odd number of edges. From the notch at (1.5,
    // 1) a ray to the left crosses two and one to the right none, both even.
    for (const auto& c : cases)
        EXPECT_EQ(math::PointInPolygon(c.p, c.points, c.n), c.inside) << c.p.x << " " << c.p.y;
}

TEST(PointInRotatedRect, TurnsAndCorrectsForTheScreenAspect) {
    testsupport::ScreenGuard screen(1000.0f, 500.0f);
    const math::Vec2 size(0.2f, 0.1f);
    const math::Vec2 centre(0.5f, 0.5f);
    // Unturned: 0.4-0.6 across, 0.45-0.55 down.
    EXPECT_TRUE(math::PointInRotatedRect(size, centre, {0.55f, 0.5f}, 0.0f));
    EXPECT_TRUE(math::PointInRotatedRect(size, centre, {0.59f, 0.54f}, 0.0f));
    // 0.08 below the centre is beyond the half height of 0.05.
    EXPECT_FALSE(math::PointInRotatedRect(size, centre, {0.5f, 0.58f}, 0.0f));
    EXPECT_FALSE(math::PointInRotatedRect(size, centre, {0.65f, 0.5f}, 0.0f));
    // A quarter turn: the width now runs down the screen, doubled by width/height, so the
    // rectangle spans 0.45-0.55 across and 0.3-0.7 down.
    EXPECT_TRUE(math::PointInRotatedRect(size, centre, {0.5f, 0.65f}, 90.0f));
    // This point would be inside the unturned rectangle, just as (0.5, 0.65) would be outside it,
    // so the pair shows that the turn is applied.
    EXPECT_FALSE(math::PointInRotatedRect(size, centre, {0.58f, 0.5f}, 90.0f));
    EXPECT_FALSE(math::PointInRotatedRect(size, centre, {0.5f, 0.75f}, 90.0f));
}

}  // namespace
