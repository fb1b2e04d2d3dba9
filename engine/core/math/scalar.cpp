/*
 * Computes a cosine through a shifted sine and compares floats within a fixed tolerance.
 */
#include "engine/core/math/scalar.h"

#include <cmath>

namespace math {

float Cosine(float radians) { return std::sin(radians + kCosineShift); }

bool FloatEquals(float a, float b) {
    const double tolerance = kFloatTolerance;
    return a >= b - tolerance && a <= b + tolerance;
}

}  // namespace math
