#pragma once
// The scalar constants and the float comparison that every angle, direction and hit test
// goes through. The truncated constants are deliberate: headings, directions and the
// animations built on them depend on these exact values, not on the true pi.

namespace math {

// Degrees to radians and back. Not pi/180 and 180/pi.
inline constexpr float kDegToRad = 0.01745f;
inline constexpr float kRadToDeg = 57.2957f;
// A cosine is taken as the sine of the angle plus this.
inline constexpr float kCosineShift = 1.57079f;

// The tolerance of FloatEquals and of the counters.
inline constexpr float kFloatTolerance = 0.00001f;

// sin(radians + kCosineShift): the cosine of the angle functions.
float Cosine(float radians);

// True when b - 0.00001 <= a <= b + 0.00001. The bounds are computed in double precision,
// so FloatEquals(1.0f, 1.00001f) is false: that float lies just above 1 + 0.00001.
bool FloatEquals(float a, float b);

}  // namespace math
