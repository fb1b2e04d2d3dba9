#pragma once
// vfx::VFXSnowWind: the gusting wind every layer of a snow shares. The wind blows along a
// direction with a base force of half its length; gusts come one after another, each lasting
// half to twice the gust period, with a force of the length plus or minus a fifth and a
// direction turned at random by up to `randomness` x 180 degrees. A gust rises over its first
// tenth and falls over its last, between the base force and the gust force.
//
// Units: forces and the current wind in screen units per second, times in seconds.

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace vfx {

class VFXSnowWind {
public:
    VFXSnowWind();
    virtual ~VFXSnowWind() = default;

    // Moves the gust timer on, starts a new gust when the last one is over, and updates the
    // current wind.
    virtual void Tick(float dt);

    // The direction and length of the wind: base force half the length, gusts of the length
    // plus or minus a fifth. The next Tick starts a new gust.
    void SetDirection(const math::Vec2& wind);
    // How far gusts turn from the direction, as a fraction of a half turn; used clamped to
    // [0, 1].
    void SetRandomness(float randomness) { m_randomness = randomness; }
    float GetRandomness() const { return m_randomness; }
    // The next Tick starts a new gust.
    void RestartGust() { m_gustTimer.m_remaining = -1.0f; }

    const math::Vec2& GetWind() const { return m_current; }
    const math::Vec2& GetDirection() const { return m_direction; }
    float GetLength() const { return m_length; }
    float GetBaseForce() const { return m_baseForce; }
    float GetGustForce() const { return m_gustForce; }
    const math::Vec2& GetGustDirection() const { return m_gustDirection; }
    const math::Counter& GetGustTimer() const { return m_gustTimer; }

private:
    // Draws the next gust's duration, force and direction.
    void StartGust();

    math::Counter m_gustTimer;
    math::Vec2 m_direction{0.0f, 0.0f};  // unit length, or zero
    float m_randomness = 0.2f;
    float m_gustPeriod = 8.0f;  // seconds
    float m_baseForce = 0.0f;
    float m_length = 0.5f;
    float m_gustRange = 0.1f;  // a fifth of the length
    math::Vec2 m_gustDirection{0.0f, 0.0f};
    float m_gustForce = 0.0f;
    math::Vec2 m_current{0.0f, 0.0f};
};

}  // namespace vfx
