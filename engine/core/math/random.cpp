/*
 * Produces 32-bit pseudo-random words from a stored state and shapes them into ranges. Seeding
 * leaves no words to hand out, so the first draw twists the whole state; later draws temper one
 * stored word each until they run out. The range functions draw through Next, directly or by way
 * of Unit, so they all advance the same sequence.
 */
#include "engine/core/math/random.h"

#include <ctime>

namespace math {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kSeedMultiplier = 69069u;
// 2^-32: maps a 32-bit output onto [0, 1].
constexpr double kUnitScale = 2.3283064365386963e-10;

uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace

Random& Random::Instance() {
    // Allocated and not deleted, so it remains usable while other static objects are destroyed at
    // exit.
    static Random& random = *new Random(static_cast<uint32_t>(std::time(nullptr)));
    return random;
}

Random::Random(uint32_t seed) { Seed(seed); }

void Random::Seed(uint32_t seed) {
    m_left = 0;
    m_next = 0;
    // Setting the low bit rules out an all-zero state, from which the twist could produce only
    // zeros.
    uint32_t x = seed | 1u;
    m_state[0] = x;
    for (int i = 1; i < kStateWords; ++i) {
        x *= kSeedMultiplier;
        m_state[i] = x;
    }
}

uint32_t Random::Regenerate() {
    // In index order, so the words from 227 on already mix in regenerated words.
    for (int k = 0; k < kStateWords; ++k) {
        const uint32_t following = m_state[(k + 1) % kStateWords];
        const uint32_t y = (m_state[k] & kUpperMask) | (following & kLowerMask);
        m_state[k] = m_state[(k + kShift) % kStateWords] ^ (y >> 1) ^ ((following & 1u) ? kMatrix : 0u);
    }
    // Word 0 is returned here, so 623 words remain and the next one is at index 1.
    m_left = kStateWords - 1;
    m_next = 1;
    return Temper(m_state[0]);
}

uint32_t Random::Next() {
    if (--m_left < 0) return Regenerate();
    return Temper(m_state[m_next++]);
}

int32_t Random::RangeInt(int32_t a, int32_t b) {
    if (a == b) return a;
    const int32_t lo = a < b ? a : b;
    const int32_t hi = a < b ? b : a;
    // Unsigned arithmetic avoids signed overflow on wide ranges. For -2 and 3 the span is 6, and
    // offsets 0 to 5 give -2 to 3.
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    // A span of all 2^32 values wraps to 0: every output is then in range as it is.
    const uint32_t offset = span == 0 ? Next() : Next() % span;
    return static_cast<int32_t>(static_cast<uint32_t>(lo) + offset);
}

float Random::Unit() { return static_cast<float>(static_cast<double>(Next()) * kUnitScale); }

float Random::RangeFloat(float a, float b) {
    if (a == b) return a;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const float span = hi - lo;
    const float v = lo + Unit() * span;
    // Rounding in the sum can step just past a bound, so the result is held inside.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

Vec2 Random::RangeVec2(const Vec2& a, const Vec2& b) {
    // Separate statements fix the drawing order, which C++ leaves open for function arguments.
    const float x = RangeFloat(a.x, b.x);
    const float y = RangeFloat(a.y, b.y);
    return Vec2(x, y);
}

}  // namespace math
