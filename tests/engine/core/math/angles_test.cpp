/*
 * Checks the angle helpers against worked values, using degrees where 0 points up, 90 left, 180
 * down and 270 right, with y growing downwards. Wrapping and differences work on plain angles,
 * while headings turn vectors into angles and directions turn them back. The pixel and aspect
 * variants also depend on the screen size, so those tests set it through a ScreenGuard first.
 */
#include "engine/core/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/core/math/screen_guard.h"

namespace {

// The range is half open: 360 becomes 0. Several turns are removed at once, as in 725 - 720 = 5
// and -365 + 720 = 355.
TEST(WrapAngle, BringsAnglesIntoOneTurn) {
    const struct {
        float in;
        float expected;
    } cases[] = {
        {-30.0f, 330.0f}, {720.0f, 0.0f}, {359.5f, 359.5f}, {-720.0f, 0.0f},
        {360.0f, 0.0f},   {0.0f, 0.0f},   {725.0f, 5.0f},   {-365.0f, 355.0f},
    };
    for (const auto& c : cases) {
        float a = c.in;
        math::WrapAngle(a);
        EXPECT_FLOAT_EQ(a, c.expected) << c.in;
    }
}

TEST(WrapAngle, HugeAnglesEndInRangeWithoutHanging) {
    // Near 1e30 neighbouring floats lie much further apart than 360, so subtracting one turn at a
    // time would leave the value unchanged and never finish.
    for (float a : {1e30f, -1e30f, 3e9f, -2.5e7f}) {
        math::WrapAngle(a);
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    float infinite = INFINITY;
    math::WrapAngle(infinite);  // left as it is rather than looping forever
    EXPECT_TRUE(std::isinf(infinite));
}

// The result is b - a while that is at most half a turn either way. Beyond that its sign no longer
// tells the direction: 0 to 350 and 350 to 0 both give 10.
TEST(AngleDiff, TakesTheShortWayWithPositiveResultAboveHalfTurn) {
    const struct {
        float a, b, expected;
    } cases[] = {
        {0.0f, 350.0f, 10.0f},  // 360 - 350, positive
        {350.0f, 0.0f, 10.0f},  // -350 + 360
        {0.0f, 90.0f, 90.0f},
        {90.0f, 0.0f, -90.0f},
        {10.0f, 190.0f, 180.0f},
        {190.0f, 10.0f, -180.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(math::AngleDiff(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Heading, FollowsTheTruncatedConstant) {
    const struct {
        math::Vec2 v;
        float expected;
    } cases[] = {
        {{0.0f, 1.0f}, 180.0f},        // down
        {{0.0f, -1.0f}, 359.99976f},   // up
        {{1.0f, 0.0f}, 269.99988f},    // right
        {{-1.0f, 0.0f}, 90.00012f},    // left
    };
    // Compared exactly, so a more precise constant in Heading would fail here: up has to come out
    // just below 360, not as 0.
    for (const auto& c : cases) EXPECT_EQ(math::Heading(c.v), c.expected) << c.v.x << " " << c.v.y;
    EXPECT_EQ(math::AngleBetween({0.5f, 0.5f}, {0.5f, 0.9f}), 180.0f);
}

TEST(Heading, InPixelsUsesTheScreenSize) {
    testsupport::ScreenGuard screen(1000.0f, 500.0f);
    // (0.5, 1) screen units are (500, 500) pixels: half-way between down and right.
    EXPECT_NEAR(math::HeadingInPixels({0.0f, 0.0f}, {0.5f, 1.0f}), 225.0f, 1e-3f);
    // Without the pixel correction the same vector is twice as tall as it is wide: 180 + atan(0.5)
    // = 206.565.
    EXPECT_NEAR(math::AngleBetween({0.0f, 0.0f}, {0.5f, 1.0f}), 206.565f, 1e-2f);
}

TEST(AngleBetweenVectors, IsSignedAndNotWrapped) {
    EXPECT_NEAR(math::AngleBetweenVectors({1.0f, 0.0f}, {0.0f, 1.0f}), 90.0f, 1e-3f);
    EXPECT_NEAR(math::AngleBetweenVectors({0.0f, 1.0f}, {1.0f, 0.0f}), -90.0f, 1e-3f);
    // The vectors are about 1.15 degrees apart but lie on either side of the jump from 180 to
    // -180, so the plain subtraction gives almost a full turn.
    EXPECT_NEAR(math::AngleBetweenVectors({-1.0f, 0.01f}, {-1.0f, -0.01f}), -358.85f, 1e-2f);
}

TEST(DirectionFromAngle, PointsUpLeftDownRight) {
    const struct {
        float degrees;
        math::Vec2 expected;
    } cases[] = {
        {0.0f, {0.0f, -1.0f}},
        {90.0f, {-1.0f, 0.0f}},
        {180.0f, {0.0f, 1.0f}},
        {270.0f, {1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const math::Vec2 d = math::DirectionFromAngle(c.degrees);
        EXPECT_NEAR(d.x, c.expected.x, 2e-3f) << c.degrees;
        EXPECT_NEAR(d.y, c.expected.y, 2e-3f) << c.degrees;
    }
}

TEST(DirectionFromAngle, AspectVariantsScaleOneAxis) {
    // Width over height is 2, so one variant doubles y and the other halves x.
    testsupport::ScreenGuard screen(1000.0f, 500.0f);
    const math::Vec2 plain = math::DirectionFromAngle(30.0f);
    const math::Vec2 aspect = math::DirectionFromAngleAspectY(30.0f);
    const math::Vec2 scaled = math::DirectionFromAngleScaled(30.0f);
    EXPECT_EQ(aspect.x, plain.x);
    EXPECT_FLOAT_EQ(aspect.y, plain.y * 2.0f);
    EXPECT_FLOAT_EQ(scaled.x, plain.x * 0.5f);
    EXPECT_EQ(scaled.y, plain.y);
}

}  // namespace
