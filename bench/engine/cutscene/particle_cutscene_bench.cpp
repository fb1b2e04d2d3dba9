// A particle cutscene with 5,000 live particles in one additive group, loaded from its file
// through the "PartCutscene" entry, as a bright effect of a cutscene shows them.
//
// - BM_ParticleCutsceneUpdate: one frame of the entry's Tick with force (the timeline's step,
//   the emission walk over the ring, ageing, gravity, motion and growth of every particle).
//   ns_per_particle is the CPU time per live particle and frame; the goal is at most 100 ns
//   for update and drawing together.
// - BM_ParticleCutsceneRender: one frame's drawing on a renderer that only counts (ramp
//   colours, rotated quads, batching, the draw calls) up to the driver. The run fails when a
//   live particle is not drawn.
//
// Particles live 30 to 40 s and the group is warmed up for a little over a second, so it
// starts with every slot alive; a long run sees particles die and wait up to a second for
// the walk to bring them back, so live_particles is the mean over the run's frames and the
// time is divided by it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/engine/anim/counting_graphics.h"
#include "engine/core/math/random.h"
#include "engine/cutscene/particles/particle_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using animbench::CountingGraphics;
using animbench::ThreadCpuNs;

constexpr const char* kCutscene = R"(ParticleCutscene = {
  Settings = { Looping = 1, NativeWidth = 1366, NativeHeight = 768 },
  Particles = { { Name = "sparks", MaxC = 5000, Lifespan = { 30, 40 }, IsAdditive = 1, Timeline = {
    { Name = "Texture", Type = 6, Values = { { Frame = 0, Value = "effects/spark.png" } } },
    { Name = "PartSize", Type = 1, Values = { { Frame = 0, Value = { 0.4, 1.2 } } } },
    { Name = "Gravity", Type = 1, Values = { { Frame = 0, Value = { 0, 0.01 } } } },
    { Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 1, 0.9, 0.5, 1 } } } },
    { Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 1, 0.2, 0, 0 } } } },
    { Name = "Direction", Type = 0, Values = { { Frame = 0, Value = 0 }, { Frame = 300, Value = 90 } } } } } } })";

struct Setup {
    CountingGraphics* graphics = nullptr;
    std::unique_ptr<cutscene::ParticleSystem> entry;
};

Setup& GetSetup() {
    static Setup setup = [] {
        Setup s;
        s.graphics = animbench::InstallCountingGraphics();
        math::Random::Instance().Seed(2026u);
        const std::string path = "/tmp/wv_particle_cutscene_bench.lua";
        if (FILE* file = std::fopen(path.c_str(), "w")) {
            std::fputs(kCutscene, file);
            std::fclose(file);
        }
        s.entry = std::make_unique<cutscene::ParticleSystem>();
        s.entry->Load(path);
        std::remove(path.c_str());
        s.entry->SetTime(0.0f);
        for (int i = 0; i < 66; ++i) s.entry->Tick(kFrame, true);
        return s;
    }();
    return setup;
}

int32_t Live(const cutscene::ParticleSystem& entry) {
    return entry.GetGroupCount() > 0 ? entry.GetGroup(0)->GetLiveCount() : 0;
}

void BM_ParticleCutsceneUpdate(benchmark::State& state) {
    Setup& setup = GetSetup();
    double liveFrames = 0.0;
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        setup.entry->Tick(kFrame, true);
        liveFrames += Live(*setup.entry);
    }
    const double spent = ThreadCpuNs() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["live_particles"] = liveFrames / frames;
    state.counters["ns_per_particle"] = spent / liveFrames;
}
BENCHMARK(BM_ParticleCutsceneUpdate)->Unit(benchmark::kMicrosecond);

// The slots alive now: the last update counted those that died during it as well.
int32_t Alive(const cutscene::ParticleSystem& entry) {
    int32_t alive = 0;
    for (const auto& particle : entry.GetGroup(0)->GetParticles()) alive += particle.IsAlive() ? 1 : 0;
    return alive;
}

void BM_ParticleCutsceneRender(benchmark::State& state) {
    Setup& setup = GetSetup();
    const int32_t live = Alive(*setup.entry);
    setup.graphics->draws = setup.graphics->vertices = 0;
    const double start = ThreadCpuNs();
    for (auto _ : state) setup.entry->Render({0.0f, 0.0f}, 1.0f);
    const double spent = ThreadCpuNs() - start;
    const double frames = static_cast<double>(state.iterations());
    if (static_cast<double>(setup.graphics->vertices) / frames != 6.0 * live) {
        state.SkipWithError("a live particle was not drawn");
    }
    state.counters["draws"] = static_cast<double>(setup.graphics->draws) / frames;
    state.counters["live_particles"] = live;
    state.counters["ns_per_particle"] = spent / (frames * live);
}
BENCHMARK(BM_ParticleCutsceneRender)->Unit(benchmark::kMicrosecond);

}  // namespace
