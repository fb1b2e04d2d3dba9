#pragma once
// Angles in degrees: 0 points up the screen, 90 left, 180 down, 270 right (the screen's y
// axis grows downwards). Conversions go through the truncated constants of scalar.h.

#include "engine/core/math/vector.h"

namespace math {

// Brings the angle into [0, 360) in place by whole turns.
void WrapAngle(float& degrees);

// b - a taken the short way round, except that a difference above 180 gives 360 - d (a
// positive result, on which the circular-sector builder relies).
float AngleDiff(float a, float b);

// The heading of a direction: atan2(x, y) x 57.2957 + 180. (0, 1) (down) gives 180.
float Heading(const Vec2& v);
// The heading from p towards q.
float AngleBetween(const Vec2& p, const Vec2& q);
// The heading from p towards q measured in pixels of the current screen.
float HeadingInPixels(const Vec2& p, const Vec2& q);
// The signed turn from a to b in degrees, counter-clockwise in the maths sense; not wrapped.
float AngleBetweenVectors(const Vec2& a, const Vec2& b);

// The unit direction of a heading: (-sin r, -cos r).
Vec2 DirectionFromAngle(float degrees);
// The same with y multiplied by screen width/height (round on a non-square screen when
// used in screen units).
Vec2 DirectionFromAngleAspectY(float degrees);
// The same with x multiplied by screen height/width.
Vec2 DirectionFromAngleScaled(float degrees);

}  // namespace math
