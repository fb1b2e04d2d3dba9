/*
 * Runs a remaining time down to just below zero and derives progress and elapsed time from what is
 * left of the duration.
 */
#include "engine/core/math/counter.h"

#include <algorithm>

#include "engine/core/math/scalar.h"

namespace math {

void Counter::Advance(float dt) { m_remaining -= dt; }

void Counter::Tick(float dt) {
    Advance(dt);
    if (m_remaining < -kFloatTolerance) m_remaining = -kFloatTolerance;
}

float Counter::GetProgress() const {
    // Written as a negated test so that a NaN duration also counts as complete.
    if (!(m_duration > kFloatTolerance)) return 1.0f;
    return std::clamp(1.0f - m_remaining / m_duration, 0.0f, 1.0f);
}

float Counter::GetElapsed() const {
    return m_remaining < 0.0f ? m_duration : m_duration - m_remaining;
}

}  // namespace math
