#include "engine/core/math/vector.h"

#include <cmath>

#include "engine/core/math/scalar.h"

namespace math {

namespace {
// A length of exactly 0 counts as 1, so a zero vector is left as it is.
float InverseLength(float squaredSum) {
    float length = std::sqrt(squaredSum);
    if (length == 0.0f) length = 1.0f;
    return 1.0f / length;
}
}  // namespace

float Vec2::Length() const { return std::sqrt(x * x + y * y); }

Vec2& Vec2::Normalize() { return *this *= InverseLength(x * x + y * y); }

Vec2& Vec2::Rotate(float degrees) {
    const float r = degrees * kDegToRad;
    const float s = std::sin(r);
    const float c = Cosine(r);
    Set(c * x - s * y, c * y + s * x);
    return *this;
}

Vec3& Vec3::Normalize() {
    const float inverse = InverseLength(x * x + y * y + z * z);
    Set(x * inverse, y * inverse, z * inverse);
    return *this;
}

}  // namespace math
