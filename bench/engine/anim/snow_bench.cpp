// Snow: 2,000 flakes over three layers at different depths, blown by a gusting wind, as a
// snowy cutscene shows them.
//
// - BM_SnowUpdate: one frame of the whole snow (the wind's tick, each layer's ageing, motion,
//   window tests and respawns, and the emission walk). ns_per_flake is the time per flake
//   and frame; the goal is at most 20 ns.
// - BM_SnowRender: one frame's drawing on a renderer that only counts: the tinted rotated
//   quads, batching and the draw calls. ns_per_flake is the CPU time per flake; draws is the
//   number of draw calls per frame (one per layer while a layer fits one batch). The run
//   fails when a flake is missing or a layer needs more than one draw.
//
// Flakes come from a fixed seed; the snow is pre-filled, so every frame sees a full window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/engine/anim/counting_graphics.h"
#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/core/math/random.h"

namespace {

constexpr int32_t kFlakes = 2000;
constexpr int32_t kLayerFlakes[3] = {900, 650, 450};  // far layers hold more, smaller flakes
constexpr float kFrame = 1.0f / 60.0f;

using animbench::CountingGraphics;
using animbench::ThreadCpuNs;


double PerFlake(double ns, const benchmark::State& state) {
    return ns / (static_cast<double>(state.iterations()) * kFlakes);
}

struct Setup {
    CountingGraphics* graphics = nullptr;
    std::unique_ptr<vfx::VFXSnow> snow;
};

Setup& GetSetup() {
    static Setup setup = [] {
        Setup s;
        s.graphics = animbench::InstallCountingGraphics();
        math::Random::Instance().Seed(2026u);
        s.snow = std::make_unique<vfx::VFXSnow>();
        s.snow->GetWind().SetDirection({0.15f, 0.02f});
        s.snow->SetSpeed(0.3f);
        s.snow->AddLayer("vfx/snow_soft.png", kLayerFlakes[0], {0.3f, 0.5f});
        s.snow->AddLayer("vfx/snow_flake.png", kLayerFlakes[1], {0.5f, 0.8f});
        s.snow->AddLayer("vfx/snow_crystal.png", kLayerFlakes[2], {0.8f, 1.0f});
        s.snow->Update(kFrame);
        return s;
    }();
    return setup;
}

int32_t LiveFlakes(const vfx::VFXSnow& snow) {
    int32_t live = 0;
    for (int32_t i = 0; i < snow.GetLayerCount(); ++i) live += snow.GetLayer(i)->GetLiveCount();
    return live;
}

// Every slot alive, counting those the last update brought back (it does not count them).
int32_t AliveFlakes(const vfx::VFXSnow& snow) {
    int32_t alive = 0;
    for (int32_t i = 0; i < snow.GetLayerCount(); ++i)
        for (const auto& flake : snow.GetLayer(i)->GetParticles()) alive += flake.IsAlive() ? 1 : 0;
    return alive;
}

void BM_SnowUpdate(benchmark::State& state) {
    Setup& setup = GetSetup();
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        setup.snow->Update(kFrame);
        benchmark::ClobberMemory();
    }
    const double spent = ThreadCpuNs() - start;
    state.counters["live_flakes"] = LiveFlakes(*setup.snow);
    state.counters["ns_per_flake"] = PerFlake(spent, state);
}
BENCHMARK(BM_SnowUpdate)->Unit(benchmark::kMicrosecond);

void BM_SnowRender(benchmark::State& state) {
    Setup& setup = GetSetup();
    setup.snow->Update(kFrame);
    const int32_t live = AliveFlakes(*setup.snow);
    setup.graphics->draws = setup.graphics->vertices = 0;
    const double start = ThreadCpuNs();
    for (auto _ : state) setup.snow->Render({0.0f, 0.0f}, 1.0f);
    const double spent = ThreadCpuNs() - start;
    const double frames = static_cast<double>(state.iterations());
    const double draws = static_cast<double>(setup.graphics->draws) / frames;
    const double vertices = static_cast<double>(setup.graphics->vertices) / frames;
    if (vertices != 6.0 * live) state.SkipWithError("a live flake was not drawn");
    if (draws > setup.snow->GetLayerCount()) state.SkipWithError("a layer took more than one draw");
    state.counters["draws"] = draws;
    state.counters["live_flakes"] = live;
    state.counters["ns_per_flake"] = PerFlake(spent, state);
}
BENCHMARK(BM_SnowRender)->Unit(benchmark::kMicrosecond);

}  // namespace
