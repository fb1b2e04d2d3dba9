/*
 * Steps the current angle by rate times dt, reversing the step when the gap exceeds 180 degrees.
 */
#include "engine/core/math/angle_track.h"

#include <cmath>

#include "engine/core/math/angles.h"

namespace math {

namespace {
void WrapOnce(float& degrees) {
    if (degrees >= 360.0f)
        degrees -= 360.0f;
    else if (degrees < 0.0f)
        degrees += 360.0f;
}
}  // namespace

void AngleTrack::Init(float rate, float degrees) {
    m_current = m_target = degrees;
    m_rate = rate;
    m_active = 1;
}

void AngleTrack::Update(float dt) {
    WrapOnce(m_current);
    WrapOnce(m_target);
    const float d = std::fabs(m_target - m_current);
    float step = m_rate * dt;
    // From 350 towards 10 with a step of 9, d is 340, so step becomes -9 and the last branch gives
    // 359. Next time d is 349, above 360 - 18, and current snaps to 10.
    if (d > 180.0f) step = -step;  // the short way crosses the wrap
    const float snap = std::fabs(2.0f * step);
    if (d < snap || 360.0f - snap < d) {
        m_current = m_target;
        return;
    }
    if (m_target > m_current)
        m_current += step;
    else
        m_current -= step;
}

Vec2 AngleTrack::GetDirection() const { return DirectionFromAngle(m_current); }

Vec2 AngleTrack::GetDirectionAspect() const { return DirectionFromAngleAspectY(m_current); }

}  // namespace math
