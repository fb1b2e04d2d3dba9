// One score line drawn in the demo's bitmap font and in a FreeType font of about the same
// height (DejaVu Sans, 23 pixels), on the device renderer on a 1366 x 768 offscreen window
// with the demo's data folder as the working folder.
//
// - BM_LineMeasure: the line laid out and measured (glyph look-up, line breaking,
//   placement); ns_per_glyph is the time per character.
// - BM_LineDraw: the line drawn 40 times a frame at different heights. The time runs from
//   the start of the frame until EndScene returns (present and a Finish follow outside it);
//   ns_per_glyph is the engine's cost per character drawn plus what the rasteriser does on
//   the calling thread during the draw calls.
// The argument chooses the font: 0 the bitmap font, 1 the FreeType font.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/bitmap_font.h"
#include "engine/text/linebreak/rules.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int32_t kLinesPerFrame = 40;
const std::u16string kLine = u"SCORE 12,345 BONUS +1,500 TIME 3:45";

struct Scene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;  // owned by Graphics
    std::unique_ptr<fonts::Font> bitmap;
    std::unique_ptr<fonts::Font> freetype;
};

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (chdir(WV_DEMO_DATA_DIR) != 0) return nullptr;
        lang::Rules::Instance().SetLanguage("english");
        auto s = std::make_unique<Scene>();
        if (!bench::OpenBenchWindow(kWidth, kHeight, s->window, s->handler)) return nullptr;
        s->graphics = bench::StartBenchRenderer(kWidth, kHeight);
        if (!s->graphics) return nullptr;
        s->bitmap = fonts::BitmapFont::Create("score");
        if (!s->bitmap->Init("fonts/score.lua", 0, 0, false, 900)) return nullptr;
        s->freetype.reset(s->graphics->CreateFont("plain").release());
        if (!s->freetype) return nullptr;
        s->freetype->Init("DejaVuSans", 0, 23, false, 500);
        s->freetype->Configure("DejaVuSans", 0, 23, 500, 0, false);
        return s;
    }();
    return scene.get();
}

const math::Vec2 kBox(1200.0f / kWidth, 700.0f / kHeight);

void SetNanosecondsPerGlyph(benchmark::State& state, double glyphs) {
    state.counters["ns_per_glyph"] = benchmark::Counter(
        glyphs * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LineMeasure(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window or no font");
        return;
    }
    fonts::Font& font = state.range(0) ? *scene->freetype : *scene->bitmap;
    for (auto _ : state) {
        math::Vec2 position(40.0f / kWidth, 30.0f / kHeight);
        math::Vec2 size;
        font.MeasureW(kLine, kBox, position, size, 0, nullptr);
        benchmark::DoNotOptimize(size);
    }
    SetNanosecondsPerGlyph(state, static_cast<double>(kLine.size()));
}

void BM_LineDraw(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window or no font");
        return;
    }
    fonts::Font& font = state.range(0) ? *scene->freetype : *scene->bitmap;
    graphics::Dx9Graphics& graphics = *scene->graphics;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        graphics.BeginScene();
        graphics.ResetRenderStates();
        graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
        for (int32_t i = 0; i < kLinesPerFrame; ++i) {
            const math::Vec2 position(40.0f / kWidth, (10.0f + 18.0f * static_cast<float>(i)) / kHeight);
            font.DrawW(kLine, position, kBox, 0, 0xFFFFFFFF);
        }
        graphics.EndScene();
        const auto end = std::chrono::steady_clock::now();
        graphics.Present();
        graphics.GetDevice()->Finish();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    SetNanosecondsPerGlyph(state, static_cast<double>(kLine.size()) * kLinesPerFrame);
}

BENCHMARK(BM_LineMeasure)
    ->ArgName("freetype")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LineDraw)
    ->ArgName("freetype")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
