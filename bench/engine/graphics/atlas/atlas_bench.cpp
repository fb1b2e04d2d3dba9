// An atlas cache of 200 entries packed and rendered again (a dirty Update) on a 1366 x 768
// offscreen window: the pages come from the renderer's pool, and each entry's callback
// draws one solid quad at its place, as a widget's picture would. Entry sizes are drawn from
// a fixed seed between 16 and 96 pixels, so every run packs the same set (one page, about a
// sixth of it used). The page is cleared whole; drawing into it reaches only the screen's
// 1366 x 768 pixels, so entries packed beyond them cost their quad but no rasterising.
//
// Figures, each the median of five runs:
// - BM_AtlasUpdate: one dirty Update, then a Finish so the rasteriser's work counts; cpu_us
//   is the main thread's CPU time per Update (packing, sorting, building and sending the
//   quads), the real time includes the rasteriser's threads.
// - BM_AtlasUpdateClean: Update while nothing changed (the per-frame call).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_window.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "platform/window/window.h"
#include "tests/engine/graphics/atlas/atlas_fill.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int kEntries = 200;
constexpr uint32_t kSeed = 4711;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Scene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;
    std::unique_ptr<graphics::AtlasCache> atlas;
    std::vector<atlastest::FillRecord> fills;
};

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = [] {
        auto s = std::make_unique<Scene>();
        if (!bench::OpenBenchWindow(kWidth, kHeight, s->window, s->handler)) return std::unique_ptr<Scene>();
        graphics::InstallDx9Graphics();
        graphics::Graphics::Create();
        s->graphics = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
        if (!s->graphics || !s->graphics->Init() || !s->graphics->InitWindow(kWidth, kHeight, false, false)) {
            return std::unique_ptr<Scene>();
        }
        s->graphics->SetResolution(kWidth, kHeight);
        s->atlas = std::make_unique<graphics::AtlasCache>();
        std::mt19937 random(kSeed);
        s->fills.resize(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            const auto width = static_cast<float>(16 + random() % 81);
            const auto height = static_cast<float>(16 + random() % 81);
            atlastest::FillRecord& fill = s->fills[static_cast<size_t>(i)];
            fill.colour = 0xFF000000u | (random() & 0xFFFFFFu);
            s->atlas->AddImage(std::make_unique<graphics::AtlasCache::AtlasEntry>("entry" + std::to_string(i),
                                                                        &atlastest::FillEntry, &fill, nullptr, false,
                                                                        atlastest::PixelRect(width, height)));
        }
        s->atlas->Update();
        return s;
    }();
    return scene.get();
}

void BM_AtlasUpdate(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        scene->atlas->SetDirty();
        scene->atlas->Update();
        scene->graphics->GetDevice()->Finish();
    }
    state.counters["cpu_us"] = benchmark::Counter((ThreadCpuSeconds() - cpuStart) * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["pages"] = static_cast<double>(scene->atlas->GetPages().size());
}
BENCHMARK(BM_AtlasUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AtlasUpdateClean(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    for (auto _ : state) scene->atlas->Update();
}
BENCHMARK(BM_AtlasUpdateClean)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
