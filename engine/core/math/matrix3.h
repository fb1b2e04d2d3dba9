#pragma once
// math::Matrix3: a 3x3 matrix used with row vectors. A point (x, y) is the row (x, y, 1)
// and the bottom row holds the translation.

#include "engine/core/math/vector.h"

namespace math {

struct Matrix3 {
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

    // Rows (cos, sin, 0), (-sin, cos, 0), (tx, ty, 1).
    static void FromRotation(Matrix3& out, const Vec2& translation, float radians);
    // out = a x m. out may be a or m.
    static void Multiply(const Matrix3& a, const Matrix3& m, Matrix3& out);
};

}  // namespace math
