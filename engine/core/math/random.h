#pragma once
// math::Random: the process-wide Mersenne Twister (MT19937) behind particles, effects,
// decals and timed waits. It is seeded once, from the calendar time, when first used, so
// its sequences differ from run to run. The seeding is not the reference one (see Seed):
// sequences differ from a standard library's MT19937 with the same seed.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace math {

class Random {
public:
    static Random& Instance();

    // The process uses Instance(); tests build generators with a seed of their own.
    explicit Random(uint32_t seed);
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // The seed is made odd, then each state word is the previous one times 69069, so seeds
    // s and s + 1 (s even) give the same sequence.
    void Seed(uint32_t seed);
    uint32_t Next();

    // Both bounds included, in either order; equal bounds return at once without drawing.
    // Spans that do not divide 2^32 favour the low values slightly.
    int32_t RangeInt(int32_t a, int32_t b);
    // [0, 1]: the top few outputs round to exactly 1.
    float Unit();
    // Both bounds included, in either order; equal bounds return at once without drawing.
    float RangeFloat(float a, float b);
    // x is drawn before y.
    Vec2 RangeVec2(const Vec2& a, const Vec2& b);

private:
    static constexpr int kStateWords = 624;

    // Twists the whole state and returns its new first word, tempered.
    uint32_t Regenerate();

    // One word past the state is kept spare and never read.
    uint32_t m_state[kStateWords + 1] = {};
    int32_t m_next = 0;  // index of the next word to hand out
    int32_t m_left = 0;  // words left before the next twist
};

}  // namespace math
