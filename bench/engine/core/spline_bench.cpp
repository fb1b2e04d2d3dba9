// Costs of walking a spline: evaluation by distance (the walking paths) and by fraction of
// the length (movers over a timer's progress), with the lengths already measured, and the
// cost of measuring them again after a point moves.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/math/spline_cache_2d.h"

namespace {

// A winding path of n points across the screen.
math::SplineCache2D MakePath(int n) {
    math::SplineCache2D spline(0.001f, n);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / (n - 1);
        spline.AddPoint({x, 0.5f + 0.3f * std::sin(x * 12.0f)});
    }
    return spline;
}

void BM_SplineEvaluateByDistance(benchmark::State& state) {
    math::SplineCache2D spline = MakePath(static_cast<int>(state.range(0)));
    const float total = spline.GetTotalLength();
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.Evaluate(d, math::kSplineByDistance));
        d += total * 0.0137f;
        if (d > total) d -= total;
    }
}
BENCHMARK(BM_SplineEvaluateByDistance)->Arg(10)->Arg(50)->Arg(500);

void BM_SplineEvaluateByFraction(benchmark::State& state) {
    math::SplineCache2D spline = MakePath(static_cast<int>(state.range(0)));
    spline.GetTotalLength();
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.Evaluate(t, math::kSplineByFraction));
        t += 0.0137f;
        if (t > 1.0f) t -= 1.0f;
    }
}
BENCHMARK(BM_SplineEvaluateByFraction)->Arg(10)->Arg(50)->Arg(500);

void BM_SplineRemeasureAfterMove(benchmark::State& state) {
    math::SplineCache2D spline = MakePath(50);
    spline.GetTotalLength();
    const math::Vec2 moved(0.5f, 0.4f);
    for (auto _ : state) {
        spline.SetPoint(25, moved);
        benchmark::DoNotOptimize(spline.GetTotalLength());
    }
}
BENCHMARK(BM_SplineRemeasureAfterMove);

}  // namespace
