#pragma once
// wvh::WVHRandomSource: where a controller draws its chances from (the items of an order and
// its size, the stage's frequency rules, the balancer's veto, the table among equals). Each
// draw is a non-negative value that the caller reduces by modulo.
//
// The library source draws from the C library's generator, which std::srand seeds for the
// whole process: every other user of std::rand shares its sequence. A seeded source owns a
// generator of its own, so two controllers seeded alike draw alike whatever else draws in
// between.

#include <cstdint>
#include <cstdlib>

#include "engine/core/math/random.h"

namespace wvh {

class WVHRandomSource {
public:
    virtual ~WVHRandomSource() = default;
    // 0 or more; at least 0..32767 are reachable.
    virtual int32_t Next() = 0;
};

class WVHLibraryRandom final : public WVHRandomSource {
public:
    int32_t Next() override { return std::rand(); }
};

class WVHSeededRandom final : public WVHRandomSource {
public:
    explicit WVHSeededRandom(uint32_t seed) : m_Random(seed) {}
    // Starts the sequence of that seed again.
    void Seed(uint32_t seed) { m_Random.Seed(seed); }
    // The generator's top 31 bits.
    int32_t Next() override { return static_cast<int32_t>(m_Random.Next() >> 1); }

private:
    math::Random m_Random;
};

}  // namespace wvh
