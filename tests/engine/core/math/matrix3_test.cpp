/*
 * Compares rotation and product matrices element by element with hand-worked rows, in the
 * row-vector convention where the translation sits in the third row.
 */
#include "engine/core/math/matrix3.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const math::Matrix3& m, const math::Matrix3& expected) {
    // Walks all nine elements from m00, which relies on the members lying in row order without
    // gaps.
    const float* a = &m.m00;
    const float* b = &expected.m00;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << "element " << i;
}

TEST(Matrix3, FromRotationHoldsRotationAndTranslationRows) {
    math::Matrix3 m;
    math::Matrix3::FromRotation(m, {3.0f, 4.0f}, 1.5707964f);
    ExpectNear(m, {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 3.0f, 4.0f, 1.0f});
}

TEST(Matrix3, MultiplyComposesRowVectorTransforms) {
    math::Matrix3 scale;
    scale.m00 = 2.0f;
    scale.m11 = 3.0f;
    math::Matrix3 rotation;
    math::Matrix3::FromRotation(rotation, {5.0f, 6.0f}, 1.5707964f);
    math::Matrix3 m;
    // The reverse order would also scale the translation, giving (10, 18) instead of (5, 6).
    math::Matrix3::Multiply(scale, rotation, m);
    // Scale first, then turn and move.
    ExpectNear(m, {0.0f, 2.0f, 0.0f, -3.0f, 0.0f, 0.0f, 5.0f, 6.0f, 1.0f});

    // The output may be one of the inputs.
    math::Matrix3::Multiply(scale, rotation, scale);
    ExpectNear(scale, m);
}

}  // namespace
