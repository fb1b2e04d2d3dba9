/*
 * Builds rotations with a translation and multiplies matrices for row vectors, so the left factor
 * of a product acts on a point first.
 */
#include "engine/core/math/matrix3.h"

#include <cmath>

#include "engine/core/math/scalar.h"

namespace math {

void Matrix3::FromRotation(Matrix3& out, const Vec2& translation, float radians) {
    const float s = std::sin(radians);
    const float c = Cosine(radians);
    out = {c, s, 0.0f, -s, c, 0.0f, translation.x, translation.y, 1.0f};
}

void Matrix3::Multiply(const Matrix3& a, const Matrix3& m, Matrix3& out) {
    // Built in a local because out may be one of the operands; writing straight into it would
    // change elements that later sums still read.
    const Matrix3 r = {
        a.m00 * m.m00 + a.m01 * m.m10 + a.m02 * m.m20,
        a.m00 * m.m01 + a.m01 * m.m11 + a.m02 * m.m21,
        a.m00 * m.m02 + a.m01 * m.m12 + a.m02 * m.m22,
        a.m10 * m.m00 + a.m11 * m.m10 + a.m12 * m.m20,
        a.m10 * m.m01 + a.m11 * m.m11 + a.m12 * m.m21,
        a.m10 * m.m02 + a.m11 * m.m12 + a.m12 * m.m22,
        a.m20 * m.m00 + a.m21 * m.m10 + a.m22 * m.m20,
        a.m20 * m.m01 + a.m21 * m.m11 + a.m22 * m.m21,
        a.m20 * m.m02 + a.m21 * m.m12 + a.m22 * m.m22,
    };
    out = r;
}

}  // namespace math
