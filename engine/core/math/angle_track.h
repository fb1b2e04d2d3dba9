#pragma once
// math::AngleTrack: an angle that turns towards a target at a fixed rate, the short way
// round. How the active flag is used lies with the owner (the dial widget sets it).

#include "engine/core/math/vector.h"

namespace math {

struct AngleTrack {
    // current = target = degrees, the rate set, active.
    void Init(float rate, float degrees);
    // Turns current one step of rate x dt towards target and snaps onto it when less than
    // two steps remain on either side of the wrap. Each angle is brought into [0, 360) by
    // one turn at most, before the step only: current may leave the range until the next
    // update.
    void Update(float dt);

    Vec2 GetDirection() const;        // DirectionFromAngle of current
    Vec2 GetDirectionAspect() const;  // DirectionFromAngleAspectY of current

    float m_current = 0.0f;  // degrees
    float m_target = 0.0f;   // degrees
    float m_rate = 0.0f;     // degrees per second
    int m_active = 0;        // 1 after Init
};

// The same turn step under the name the UI code uses.
inline void TurnAngleTowards(AngleTrack& track, float dt) { track.Update(dt); }

}  // namespace math
