/*
 * Checks the vector types with small numbers that can be followed by hand: normalizing, rotating
 * in degrees and componentwise arithmetic. Normalize, Rotate and the compound operators change the
 * object itself, so these tests act first and then read the fields.
 */
#include "engine/core/math/vector.h"

#include <gtest/gtest.h>

namespace {

TEST(Vec2, NormalizeGivesUnitLengthAndLeavesZeroAlone) {
    math::Vec2 v(3.0f, 4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    // A zero vector has no direction; dividing by its length would give NaN, so it must stay as it
    // is.
    math::Vec2 zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST(Vec3, NormalizeGivesUnitLengthAndLeavesZeroAlone) {
    math::Vec3 v(2.0f, 3.0f, 6.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(v.y, 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(v.z, 6.0f / 7.0f);

    math::Vec3 zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

// With y pointing down, a positive angle takes (1, 0) to (0, 1).
TEST(Vec2, RotateTurnsClockwiseOnTheScreen) {
    math::Vec2 right(1.0f, 0.0f);
    right.Rotate(90.0f);
    EXPECT_NEAR(right.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right.y, 1.0f, 1e-6f);  // down the screen

    math::Vec2 up(0.0f, -1.0f);
    up.Rotate(90.0f);
    EXPECT_NEAR(up.x, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);

    math::Vec2 same(0.25f, -0.5f);
    same.Rotate(0.0f);
    EXPECT_FLOAT_EQ(same.x, 0.25f);
    EXPECT_FLOAT_EQ(same.y, -0.5f);
}

TEST(Vec2, OperatorsWorkComponentwise) {
    const math::Vec2 a(1.0f, 2.0f);
    const math::Vec2 b(3.0f, -4.0f);
    const math::Vec2 sum = a + b;
    EXPECT_EQ(sum.x, 4.0f);
    EXPECT_EQ(sum.y, -2.0f);
    // a - b is (-2, 6); doubled and divided by 4 it becomes (-1, 3).
    const math::Vec2 scaled = 2.0f * (a - b) / 4.0f;
    EXPECT_EQ(scaled.x, -1.0f);
    EXPECT_EQ(scaled.y, 3.0f);
    EXPECT_EQ(math::Vec2::Dot(a, b), -5.0f);
    EXPECT_EQ(b.Negate().y, 4.0f);
    EXPECT_FLOAT_EQ(math::Vec2(3.0f, 4.0f).Length(), 5.0f);

    // Steps: (4, -2), (3, -4), (6, -8), then (1.5, -2).
    math::Vec2 c = a;
    c += b;
    c -= a;
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c.x, 1.5f);
    EXPECT_EQ(c.y, -2.0f);
    EXPECT_EQ(c.Zero().x, 0.0f);
}

TEST(Vec4, SubtractScaleAndAddWorkComponentwise) {
    math::Vec4 out;
    // Gives (0.5, 0.75, 1, 0); adding 0.5 and doubling leads to (2, 2.5, 3, 1).
    out.Subtract({1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.0f, 1.0f});
    out += {0.5f, 0.5f, 0.5f, 0.5f};
    math::Vec4 scaled;
    scaled.Scale(out, 2.0f);
    EXPECT_EQ(scaled.x, 2.0f);
    EXPECT_EQ(scaled.y, 2.5f);
    EXPECT_EQ(scaled.z, 3.0f);
    EXPECT_EQ(scaled.w, 1.0f);
}

}  // namespace
