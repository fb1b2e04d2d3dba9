// Text and shader packages on the device renderer, on a 1366 x 768 offscreen window with
// the demo's data folder as the working folder (its shader files and packages, DejaVu Sans
// from the system font folder).
//
// - BM_ParagraphLayout: a 2,000-character paragraph laid out and measured in a box of
//   1,200 x 700 pixels (glyph look-up in the warm cache, line breaking, placement);
//   ns_per_glyph is the time per character.
// - BM_ParagraphDraw: the same paragraph drawn once per frame through the font's shader
//   passes (fill, and with border = 1 the outline pass too). The time runs from the start
//   of the frame until EndScene returns; present and a Finish follow outside it, since the
//   software rasteriser finishes the frame when the back buffer is copied. ns_per_glyph is
//   the engine's cost per character plus what the rasteriser does on the calling thread
//   during the draw calls.
// - BM_ParagraphAnimated: the plain paragraph drawn per frame without (animation = 0) and
//   with a repeating "bounce" over all its glyphs, the animation ticked by a 60th of a second
//   each frame as its owner does: animation = 1 staggers the glyphs as by default (most of
//   them wait their turn), animation = 2 ("delay[0]") moves all of them every frame. Present and Finish stay out of the
//   figures; cpu_time is the calling thread's, and ns_per_glyph divides it by the
//   characters, so the two rows compare the CPU a frame costs with and without it.
// - BM_ShaderReload: every "shaders/*.hlsl" file compiled (HLSL to GLSL, linked on the
//   device) and the package file loaded, as at start-up; ms_per_package divides by the
//   packages made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/shaders/shader_library.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/anim/font_animation.h"
#include "engine/text/fonts/font.h"
#include "engine/text/linebreak/rules.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr size_t kParagraphLength = 2000;

struct Scene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;  // owned by Graphics
    std::unique_ptr<fonts::Font> plain;
    std::unique_ptr<fonts::Font> bordered;
};

std::unique_ptr<fonts::Font> MakeFont(graphics::Dx9Graphics& graphics, const std::string& name, bool border) {
    std::unique_ptr<fonts::Font> font(graphics.CreateFont(name).release());
    if (!font) return nullptr;
    font->SetBorder(border);
    font->Init("DejaVuSans", 0, 16, false, 500);
    font->Configure("DejaVuSans", 0, 16, 500, 0, false);
    return font;
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (chdir(WV_DEMO_DATA_DIR) != 0) return nullptr;
        lang::Rules::Instance().SetLanguage("english");
        auto s = std::make_unique<Scene>();
        if (!bench::OpenBenchWindow(kWidth, kHeight, s->window, s->handler)) return nullptr;
        s->graphics = bench::StartBenchRenderer(kWidth, kHeight);
        if (!s->graphics) return nullptr;
        s->plain = MakeFont(*s->graphics, "plain", false);
        s->bordered = MakeFont(*s->graphics, "bordered", true);
        if (!s->plain || !s->bordered) return nullptr;
        return s;
    }();
    return scene.get();
}

// Sentences of ordinary words repeated to the length, with a colour code and a highlight.
const std::u16string& Paragraph() {
    static const std::u16string text = [] {
        const std::u16string sentences[] = {
            u"The shop opens at nine and the first customers are already waiting at the door. ",
            u"Fresh bread, \u00A3warm rolls\u00A3 and a pot of coffee keep them happy for a while. ",
            u"Remember to restock the shelves before the lunch rush: \u00A5001flour\u00A5, sugar and eggs. ",
            u"Every served customer adds 25 coins to the till; an unhappy one leaves without paying. ",
        };
        std::u16string out;
        for (size_t i = 0; out.size() < kParagraphLength; ++i) out += sentences[i % 4];
        out.resize(kParagraphLength);
        return out;
    }();
    return text;
}

const math::Vec2 kPosition(40.0f / kWidth, 30.0f / kHeight);
const math::Vec2 kBox(1200.0f / kWidth, 700.0f / kHeight);

void SetNanosecondsPerGlyph(benchmark::State& state) {
    state.counters["ns_per_glyph"] =
        benchmark::Counter(static_cast<double>(kParagraphLength) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParagraphLayout(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window or no font");
        return;
    }
    fonts::Font& font = *scene->plain;
    const std::u16string& text = Paragraph();
    int32_t lines = 0;
    for (auto _ : state) {
        math::Vec2 position = kPosition;
        math::Vec2 size;
        font.MeasureW(text, kBox, position, size, 0, &lines);
        benchmark::DoNotOptimize(size);
    }
    state.counters["lines"] = lines;
    SetNanosecondsPerGlyph(state);
}

// One frame's scene with the paragraph in it, drawn with the animation attached (null for
// none); Present follows outside.
void DrawParagraphFrame(graphics::Dx9Graphics& graphics, fonts::Font& font, fonts::FontAnimation* animation) {
    graphics.BeginScene();
    graphics.ResetRenderStates();
    graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
    font.SetAnimation(animation);
    font.DrawW(Paragraph(), kPosition, kBox, 0, 0xFFFFFFFF);
    font.SetAnimation(nullptr);
    graphics.EndScene();
}

void BM_ParagraphDraw(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window or no font");
        return;
    }
    fonts::Font& font = state.range(0) ? *scene->bordered : *scene->plain;
    graphics::Dx9Graphics& graphics = *scene->graphics;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawParagraphFrame(graphics, font, nullptr);
        const auto end = std::chrono::steady_clock::now();
        graphics.Present();
        graphics.GetDevice()->Finish();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["shader_passes"] = graphics.HasFontShaders() ? (state.range(0) ? 2 : 1) : 0;
    SetNanosecondsPerGlyph(state);
}

void BM_ParagraphAnimated(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window or no font");
        return;
    }
    fonts::Font& font = *scene->plain;
    graphics::Dx9Graphics& graphics = *scene->graphics;
    const std::u16string& text = Paragraph();
    std::unique_ptr<fonts::FontAnimation> animation;
    if (state.range(0)) {
        animation = fonts::FontAnimationFactory::Instance().Create("bounce", state.range(0) == 2 ? "delay[0]" : "");
        animation->SetText(text);
        animation->Init();
    }
    for (auto _ : state) {
        if (animation) {
            animation->SetText(text);
            animation->Tick(1.0f / 60.0f);
        }
        DrawParagraphFrame(graphics, font, animation.get());
        state.PauseTiming();
        graphics.Present();
        graphics.GetDevice()->Finish();
        state.ResumeTiming();
    }
    SetNanosecondsPerGlyph(state);
}

void BM_ShaderReload(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    graphics::Dx9Graphics& graphics = *scene->graphics;
    graphics.ReloadShaders();  // the compiler's one-off set-up stays out of the figure
    for (auto _ : state) graphics.ReloadShaders();
    const graphics::ShaderLibrary& library = graphics.GetShaderLibrary();
    const double packages = static_cast<double>(library.GetPackageCount());
    if (packages < 1.0 || !graphics.HasFontShaders()) {
        state.SkipWithError("the demo's font packages did not build");
        return;
    }
    state.counters["packages"] = packages;
    state.counters["shaders"] = static_cast<double>(library.GetCompiledShaderCount());
    state.counters["ms_per_package"] = benchmark::Counter(
        packages * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ParagraphLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParagraphDraw)
    ->ArgName("border")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ParagraphAnimated)
    ->ArgName("animation")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ShaderReload)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
