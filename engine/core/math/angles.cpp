/*
 * Converts between vectors and headings in degrees, and wraps or subtracts angles; the pixel and
 * aspect variants read the screen metrics on each call.
 */
#include "engine/core/math/angles.h"

#include <cmath>

#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"

namespace math {

namespace {
// Beyond this many turns, stepping by 360 would take too long (or never end where a float
// no longer changes by 360): whole turns are removed at once first.
constexpr float kSteppedRange = 360.0f * 4096.0f;
}  // namespace

void WrapAngle(float& degrees) {
    // Without this test fmod would turn an infinity into NaN; both are left unchanged.
    if (!std::isfinite(degrees)) return;
    if (std::fabs(degrees) > kSteppedRange) degrees = std::fmod(degrees, 360.0f);
    while (degrees < 0.0f) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
}

// Corrects by one turn at most, so both angles should already be within [0, 360). From 10 to 350
// and from 350 to 10 both give 20.
float AngleDiff(float a, float b) {
    const float d = b - a;
    if (d > 180.0f) return 360.0f - d;
    if (d < -180.0f) return d + 360.0f;
    return d;
}

// Adding 180 moves the range of atan2 to about 0 to 360; (0, -1), straight up, gives about 360,
// not 0.
float Heading(const Vec2& v) { return std::atan2(v.x, v.y) * kRadToDeg + 180.0f; }

float AngleBetween(const Vec2& p, const Vec2& q) { return Heading(q - p); }

float HeadingInPixels(const Vec2& p, const Vec2& q) {
    const ScreenMetrics& screen = GetScreenMetrics();
    return Heading({(q.x - p.x) * screen.width, (q.y - p.y) * screen.height});
}

float AngleBetweenVectors(const Vec2& a, const Vec2& b) {
    return (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg;
}

Vec2 DirectionFromAngle(float degrees) {
    const float r = degrees * kDegToRad;
    return {-std::sin(r), -Cosine(r)};
}

Vec2 DirectionFromAngleAspectY(float degrees) {
    Vec2 direction = DirectionFromAngle(degrees);
    direction.y *= GetScreenMetrics().widthOverHeight;
    return direction;
}

Vec2 DirectionFromAngleScaled(float degrees) {
    Vec2 direction = DirectionFromAngle(degrees);
    direction.x *= GetScreenMetrics().heightOverWidth;
    return direction;
}

}  // namespace math
