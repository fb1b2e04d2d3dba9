// 2D particles: one group of 10,000 live particles, as a busy effect layer holds them.
//
// - BM_Update: one frame's simulation (two forces, a linear pull and an attractor, then
//   ageing and motion) of the 10,000 particles. ns_per_particle is the time per particle and
//   frame; the goal is at most 20 ns.
// - BM_Render: one frame's drawing of the 10,000 particles on a renderer that only counts:
//   building the thick-line quads from the colour table, batching and the draw calls.
//   ns_per_particle is the CPU time per particle; draws is the number of draw calls per frame
//   and vertices_per_draw their mean size. The run fails when a frame needs more than one
//   draw call per full batch (19,998 vertices: a batch is drawn before a quad would bring it
//   to 20,000) plus the last, partial one.
//
// Particles live for ever (no deaths, no spawning in the loop) so that every frame sees the
// same population; positions come from a fixed seed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/engine/anim/counting_graphics.h"
#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/random.h"

namespace {

constexpr int32_t kParticles = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kBatchVertices = 19998;

using animbench::CountingGraphics;
using animbench::ThreadCpuNs;


double PerParticle(double ns, const benchmark::State& state) {
    return ns / (static_cast<double>(state.iterations()) * kParticles);
}

struct Setup {
    CountingGraphics* graphics = nullptr;
    std::unique_ptr<part2d::Part2D> system;
};

Setup& GetSetup() {
    static Setup setup = [] {
        Setup s;
        s.graphics = animbench::InstallCountingGraphics();
        math::Random::Instance().Seed(2024u);
        s.system = std::make_unique<part2d::Part2D>();
        s.system->SetOrigin({0.5f, 0.5f});
        part2d::Part2DGroup* group = s.system->CreateGroup();
        group->Setup(kParticles, "effects/dot.png");
        group->m_colorKeys = {{1, 1, 1, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 0}};
        group->BuildColorRamp();
        group->m_fuzzyBirth = {0.4f, 0.4f};
        group->m_maxSpeed = {0.1f, 0.1f};
        group->m_minSpeed = {-0.1f, -0.1f};
        group->m_sizeFromMin = group->m_sizeFromMax = {0.005f, 0.005f};
        group->m_lifespan = {1e9f, 1e9f};
        static_cast<part2d::P2DForceLinear*>(group->AddForce("linear"))->m_force = {0.0f, 0.1f};
        group->AddForce("attractor");
        for (int32_t i = 0; i < kParticles; ++i) group->Spawn({0.5f, 0.5f});
        return s;
    }();
    return setup;
}

void BM_Update(benchmark::State& state) {
    Setup& setup = GetSetup();
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        setup.system->Update(kFrame);
        benchmark::ClobberMemory();
    }
    const double spent = ThreadCpuNs() - start;
    if (setup.system->GetLiveCount() != kParticles) state.SkipWithError("particles died");
    state.counters["ns_per_particle"] = PerParticle(spent, state);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Render(benchmark::State& state) {
    Setup& setup = GetSetup();
    setup.graphics->draws = setup.graphics->vertices = 0;
    const double start = ThreadCpuNs();
    for (auto _ : state) setup.system->Render({0.0f, 0.0f}, 1.0f);
    const double spent = ThreadCpuNs() - start;
    const double frames = static_cast<double>(state.iterations());
    const double draws = static_cast<double>(setup.graphics->draws) / frames;
    const double vertices = static_cast<double>(setup.graphics->vertices) / frames;
    const double allowed = static_cast<double>((static_cast<uint32_t>(vertices) + kBatchVertices - 1) / kBatchVertices);
    if (vertices != 6.0 * kParticles) state.SkipWithError("a particle was not drawn");
    if (draws > allowed) state.SkipWithError("more draw calls than full batches");
    state.counters["draws"] = draws;
    state.counters["vertices_per_draw"] = vertices / draws;
    state.counters["ns_per_particle"] = PerParticle(spent, state);
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

}  // namespace
