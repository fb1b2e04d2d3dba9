// Cost of the draws that particles and effects make by the thousand per frame.
#include <benchmark/benchmark.h>

#include "engine/core/math/random.h"

// Times single draws from a local generator, seeded with the same constant before each timed loop
// so that seeding is not measured; DoNotOptimize keeps the compiler from dropping the unused
// results.
static void BM_RandomRangeInt(benchmark::State& state) {
    math::Random random(4357);
    for (auto _ : state) benchmark::DoNotOptimize(random.RangeInt(-100, 100));
}
BENCHMARK(BM_RandomRangeInt);

static void BM_RandomRangeFloat(benchmark::State& state) {
    math::Random random(4357);
    for (auto _ : state) benchmark::DoNotOptimize(random.RangeFloat(0.25f, 4.0f));
}
BENCHMARK(BM_RandomRangeFloat);

static void BM_RandomRangeVec2(benchmark::State& state) {
    math::Random random(4357);
    // The corners are built before the loop, so their construction stays out of the time per draw.
    const math::Vec2 a(-1.0f, 0.0f);
    const math::Vec2 b(1.0f, 0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(random.RangeVec2(a, b));
}
BENCHMARK(BM_RandomRangeVec2);
