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

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/window/window_handler.h"
#include "platform/gpu/gpu_device.h"
#include "tests/support/recording_graphics.h"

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

// A picture without surface, for the counting renderer.
class ShellImage : public Image {
public:
    explicit ShellImage(const std::string& name) {
        m_name = name;
        m_width = m_height = 32;
    }
};

// Counts the draws and answers every picture with a shell; records nothing.
class CountingGraphics : public testsupport::RecordingGraphics {
public:
    void SetRenderState(RenderStateKind, uint32_t) override {}
    void SetTexture(uint32_t, Image*) override {}
    void SetTextureWrap(uint32_t, bool, bool) override {}
    void DrawIndexVertex2D(const Vertex2D*, uint32_t vertexCount, const uint16_t*, uint32_t, PrimitiveKind) override {
        ++draws;
        vertices += vertexCount;
    }
    Image* LoadImageFromFile(const std::string& name) override { return new ShellImage(name); }

    int64_t draws = 0;
    int64_t vertices = 0;
};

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

void SetNanosecondsPer(benchmark::State& state, const char* name, double count) {
    state.counters[name] = benchmark::Counter(count * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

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
    Graphics::Destroy();
    Graphics::SetFactory([]() -> std::unique_ptr<Graphics> { return std::make_unique<CountingGraphics>(); });
    Graphics::Create();
    auto* graphics = static_cast<CountingGraphics*>(Graphics::Instance());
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
    Graphics::Destroy();
}
BENCHMARK(BM_FigureRenderEngine)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FigureFrameGL(benchmark::State& state) {
    static std::unique_ptr<platform::Window> window;
    static WindowHandler handler;
    Graphics::Destroy();
    if (!window && !bench::OpenBenchWindow(kWidth, kHeight, window, handler)) {
        state.SkipWithError("no offscreen window");
        return;
    }
    Dx9Graphics* graphics = bench::StartBenchRenderer(kWidth, kHeight);
    if (!graphics) {
        state.SkipWithError("no offscreen OpenGL 3.3 renderer");
        return;
    }
    std::unique_ptr<Crowd> crowd = MakeCrowd();
    if (!crowd) {
        state.SkipWithError("no demo figure");
        return;
    }
    for (auto _ : state) {
        graphics->BeginScene();
        graphics->ResetRenderStates();
        graphics->Clear(0xFF305030, 1.0f, 0, true, false, false);
        for (auto& figure : crowd->figures) {
            figure->Update(kStep);
            figure->Render({0.0f, 0.0f}, 1.0f);
        }
        graphics->EndScene();
        graphics->Present();
        graphics->GetDevice()->Finish();
    }
    state.counters["ms_per_frame"] =
        benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FigureFrameGL)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
