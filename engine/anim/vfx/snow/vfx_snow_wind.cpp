#include "engine/anim/vfx/snow/vfx_snow_wind.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/random.h"

namespace vfx {

namespace {

constexpr float kBaseShare = 0.5f;  // base force per unit of length
constexpr float kGustShare = 0.2f;  // gust force spread per unit of length
constexpr float kRampSpan = 10.0f;  // the gust ramps over a tenth of its time at each end

}  // namespace

VFXSnowWind::VFXSnowWind() { m_gustTimer.m_remaining = -1.0f; }

void VFXSnowWind::SetDirection(const math::Vec2& wind) {
    m_length = wind.Length();
    m_baseForce = kBaseShare * m_length;
    m_direction = wind;
    m_direction.Normalize();
    m_gustRange = kGustShare * m_length;
    m_gustTimer.m_remaining = -1.0f;
}

void VFXSnowWind::StartGust() {
    math::Random& random = math::Random::Instance();
    m_gustTimer.Start(random.RangeFloat(0.5f * m_gustPeriod, 2.0f * m_gustPeriod));
    m_gustForce = m_length + random.RangeFloat(-m_gustRange, m_gustRange);
    const float turn = std::clamp(m_randomness, 0.0f, 1.0f);
    m_gustDirection = m_direction;
    m_gustDirection.Rotate(random.RangeFloat(-turn, turn) * 180.0f);
    m_gustDirection.Normalize();
}

void VFXSnowWind::Tick(float dt) {
    m_gustTimer.Advance(dt);
    if (m_gustTimer.m_remaining < 0.0f) StartGust();
    const float progress = m_gustTimer.GetProgress();
    const float ramp = std::clamp((0.5f - std::fabs(progress - 0.5f)) * kRampSpan, 0.0f, 1.0f);
    m_current = m_gustDirection * ((1.0f - ramp) * m_baseForce + ramp * m_gustForce);
}

}  // namespace vfx
