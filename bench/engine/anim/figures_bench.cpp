// 100 demo figures (12 parts each, the walk loop of demos/wv1/data/vanim/mega.p2k) on a
// 1366 x 768 logical screen, with the demo's data folder as the working folder. Each figure
// starts at its own time, so the figures are spread over the loop's frames.
//
// - BM_FigureUpdate: Update of every figure (time, sort values, drawing order);
//   ns_per_figure is the cost of one figure's Update.
// - BM_FigureRenderEngine: Render of every figure on a renderer that only counts what reaches
//   it (the engine's own cost: image checks, vertex transform into the scratch arrays, state
//   changes and draw calls). ns_per_object is per drawn part; the goal is below 1 us per
//   object plus 20 ns per vertex (4 vertices a part here).
// - BM_FigureFrameGL: a whole frame of the 100 figures on the device renderer on an offscreen
//   window (Mesa), from the scene's begin to the end of a Finish after Present.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/anim/counting_graphics.h"
#include "bench/engine/bench_frames.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int kFigures = 100;
constexpr float kStep = 1.0f / 60.0f;

// Figures run from the demo's data folder, where the pack and the pictures are.
bool EnterDataFolder() {
    static const bool entered = chdir(WV_DEMO_DATA_DIR) == 0;
    return entered;
}

using animbench::CountingGraphics;

struct Crowd {
    std::vector<std::unique_ptr<bones::VAnimInstance>> figures;
};

// 100 walking figures in a 10 x 10 grid, each at its own point of the loop; null when the
// demo figure is missing (build the wv1_figures target).
std::unique_ptr<Crowd> MakeCrowd() {
    if (!EnterDataFolder()) return nullptr;
    auto crowd = std::make_unique<Crowd>();
    for (int i = 0; i < kFigures; ++i) {
        auto figure = std::make_unique<bones::VAnimInstance>();
        if (!figure->SetAnimation("walk")) return nullptr;
        figure->SetPosition({0.05f + 0.095f * static_cast<float>(i % 10), 0.12f + 0.095f * static_cast<float>(i / 10)});
        figure->SetXFacing(i % 2 == 0);
        figure->SetInterpolating(i % 3 == 0);
        figure->Update(0.0137f * static_cast<float>(i));
        crowd->figures.push_back(std::move(figure));
    }
    return crowd;
}

using bench::SetNanosecondsPer;

void BM_FigureUpdate(benchmark::State& state) {
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) {
        state.SkipWithError("no demo figure");
        return;
    }
    for (auto _ : state) {
        for (auto& figure : crowd->figures) benchmark::DoNotOptimize(figure->Update(kStep));
    }
    SetNanosecondsPer(state, "ns_per_figure", kFigures);
}
BENCHMARK(BM_FigureUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FigureRenderEngine(benchmark::State& state) {
    graphics::Graphics::Destroy();
    CountingGraphics* graphics = animbench::InstallCountingGraphics();
    graphics->SetResolution(kWidth, kHeight);
    {
        std::unique_ptr<Crowd> crowd = MakeCrowd();
        if (!crowd) {
            state.SkipWithError("no demo figure");
            return;
        }
        for (auto& figure : crowd->figures) figure->Render({0.0f, 0.0f}, 1.0f);  // loads the pictures
        graphics->draws = graphics->vertices = 0;
        for (auto _ : state) {
            for (auto& figure : crowd->figures) {
                figure->Update(kStep);
                figure->Render({0.0f, 0.0f}, 1.0f);
            }
        }
        const double frames = static_cast<double>(state.iterations());
        const double objects = static_cast<double>(graphics->draws) / frames;
        SetNanosecondsPer(state, "ns_per_object", objects);
        state.counters["objects"] = objects;
        state.counters["vertices"] = static_cast<double>(graphics->vertices) / frames;
    }
    graphics::Graphics::Destroy();
}
BENCHMARK(BM_FigureRenderEngine)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FigureFrameGL(benchmark::State& state) {
    graphics::Dx9Graphics* graphics = bench::StartFrameRenderer(state, kWidth, kHeight);
    if (!graphics) return;
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) {
        state.SkipWithError("no demo figure");
        return;
    }
    bench::RunFrames(state, *graphics, [&] {
        for (auto& figure : crowd->figures) {
            figure->Update(kStep);
            figure->Render({0.0f, 0.0f}, 1.0f);
        }
    });
}
BENCHMARK(BM_FigureFrameGL)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
