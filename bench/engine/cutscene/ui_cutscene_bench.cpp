// A UI cutscene of 30 elements on a 1366 x 768 offscreen window, with the demo's data folder
// as the working folder (its shaders and the main menu's button pictures): a panel of 30
// picture widgets in a 6 x 5 grid, each animated by one element whose "Pos", "Size",
// "Rotation" and "Color" tracks all change over two seconds, as a busy menu intro would.
//
// Per element and frame:
// - BM_UICutsceneTick: one frame's tick (1/60 s) of the entry with force: the atlas's clean
//   update, every element's frame step and its four tracks read into position, size,
//   rotation and colour. cpu_ns_per_element is the main thread's CPU time.
// - BM_UICutsceneRender: one frame's drawing of the 30 turned, tinted quads from the atlas
//   page. cpu_ns_per_element is the main thread's CPU time spent in the entry's Render: the
//   engine's share and the OpenGL driver's work on that thread up to its command queue (the
//   software rasteriser's threads draw later, outside it). Scenes are begun, ended and
//   finished every 60 frames, outside the measurement.
// The goal for a tick and a render together is under 2 µs per element and frame.
//
// - BM_UICutsceneRepack: the atlas marked dirty and updated (the pictures packed again and
//   each widget drawn again into its cell), then a Finish so the rasteriser's work counts;
//   cpu_us is the main thread's CPU time per re-pack, the real time includes the
//   rasteriser's threads. A re-pack happens when an entry is handed out again, or when a
//   widget's picture changes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/ui/manager/ui_manager.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

#ifndef WV_DEMO_DATA_DIR
#error "the UI cutscene bench needs WV_DEMO_DATA_DIR"
#endif

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int32_t kColumns = 6;
constexpr int32_t kRows = 5;
constexpr int32_t kElements = kColumns * kRows;
constexpr float kFrame = 1.0f / 60.0f;
// The tracks' last key: two seconds at 30 frames a second.
constexpr int32_t kLastFrame = 60;

double ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

std::string Format(const char* format, double a, double b) {
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// The grid's widget of that index: a button picture, 160 x 60 pixels.
std::string WidgetTable(int32_t index) {
    const double x = (60.0 + 210.0 * (index % kColumns)) / kWidth;
    const double y = (60.0 + 140.0 * (index / kColumns)) / kHeight;
    return "{ Name = \"w" + std::to_string(index) + "\", " + Format("Pos = { %.5f, %.5f }, ", x, y) +
           Format("Size = { %.5f, %.5f }, ", 160.0 / kWidth, 60.0 / kHeight) +
           "MouseOff = \"ui/main_menu/button_off.png\" }";
}

// Its element: moved from the screen's centre to the widget's place, grown, turned half a
// turn and faded in over kLastFrame frames.
std::string ElementTable(int32_t index) {
    const double x = (140.0 + 210.0 * (index % kColumns)) / kWidth;
    const double y = (90.0 + 140.0 * (index / kColumns)) / kHeight;
    const std::string last = std::to_string(kLastFrame);
    return "{ Name = \"e" + std::to_string(index) + "\", Widget = \"w" + std::to_string(index) + "\", Timeline = {\n" +
           "  { Name = \"Pos\", Type = 1, Values = { { Frame = 0, Value = { 0.5, 0.5 }, Easing = \"quad[out]\" }, { Frame = " +
           last + Format(", Value = { %.5f, %.5f } } } },\n", x, y) +
           "  { Name = \"Size\", Type = 1, Values = { { Frame = 0, Value = { 0.02, 0.02 } }, { Frame = " + last +
           Format(", Value = { %.5f, %.5f }, Easing = \"back[out]\" } } },\n", 160.0 / kWidth, 60.0 / kHeight) +
           "  { Name = \"Rotation\", Type = 0, Values = { { Frame = 0, Value = 180 }, { Frame = " + last +
           ", Value = 0 } } },\n"
           "  { Name = \"Color\", Type = 3, Values = { { Frame = 0, Value = { 1, 1, 1, 0 } }, { Frame = " +
           last + ", Value = { 1, 1, 1, 1 } } } } } }";
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

struct Scene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;
    std::unique_ptr<cutscene::UICutscene> entry;
    std::string error;
};

Scene& GetScene() {
    static std::unique_ptr<Scene> scene = [] {
        auto made = std::make_unique<Scene>();
        Scene& s = *made;
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (chdir(WV_DEMO_DATA_DIR) != 0 || !bench::OpenBenchWindow(kWidth, kHeight, s.window, s.handler)) {
            s.error = "no offscreen window in the demo's data folder";
            return made;
        }
        s.graphics = bench::StartBenchRenderer(kWidth, kHeight);
        if (!s.graphics) {
            s.error = "no offscreen OpenGL 3.3 renderer";
            return made;
        }
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        const std::string stem = "wv_ui_cutscene_bench_" + std::to_string(getpid());
        const std::filesystem::path panelFile = folder / (stem + ".ui");
        const std::filesystem::path cutsceneFile = folder / (stem + ".lua");
        std::string panel = "Panel = { Type = \"panel\", Name = \"Grid\", Size = { 1, 1 }, Children = {\n";
        std::string elements;
        for (int32_t i = 0; i < kElements; ++i) {
            panel += WidgetTable(i) + ",\n";
            elements += ElementTable(i) + ",\n";
        }
        panel += "} }\n";
        const std::string cutscene = "UICutscene = { Settings = { UIFile = \"" + panelFile.string() +
                                     "\", NativeWidth = 1366, NativeHeight = 768 }, Elements = {\n" + elements + "} }\n";
        if (WriteText(panelFile, panel) && WriteText(cutsceneFile, cutscene)) {
            s.entry = std::make_unique<cutscene::UICutscene>();
            if (!s.entry->Load(cutsceneFile.string())) s.entry.reset();
        }
        std::error_code ignored;
        std::filesystem::remove(panelFile, ignored);
        std::filesystem::remove(cutsceneFile, ignored);
        if (!s.entry) {
            s.error = "the cutscene did not load";
            return made;
        }
        // The first tick packs and draws the pictures.
        s.entry->SetTime(0.0f);
        s.entry->Tick(kFrame, true);
        for (const auto& element : s.entry->GetElements()) {
            if (!element->GetImage()) s.error = "an element has no picture: " + element->GetName();
        }
        return made;
    }();
    return *scene;
}

// Back to the start before the tracks' last key, so every frame reads moving tracks.
void Rewind(cutscene::UICutscene& entry) {
    if (entry.GetTime() >= (kLastFrame - 1) * cutscene::VFXEntry::kFrameTime) entry.SetTime(0.0f);
}

void BM_UICutsceneTick(benchmark::State& state) {
    Scene& scene = GetScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        scene.entry->Tick(kFrame, true);
        Rewind(*scene.entry);
    }
    const double spent = ThreadCpuNs() - start;
    state.counters["cpu_ns_per_element"] = spent / (static_cast<double>(state.iterations()) * kElements);
}
BENCHMARK(BM_UICutsceneTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UICutsceneRender(benchmark::State& state) {
    Scene& scene = GetScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    graphics::Dx9Graphics& graphics = *scene.graphics;
    double spent = 0.0;
    int64_t frames = 0;
    graphics.BeginScene();
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        scene.entry->Render({0.0f, 0.0f}, 1.0f);
        spent += ThreadCpuNs() - start;
        if (++frames % 60 == 0) {
            graphics.EndScene();
            graphics.GetDevice()->Finish();
            scene.entry->Tick(kFrame, true);
            Rewind(*scene.entry);
            graphics.BeginScene();
        }
    }
    graphics.EndScene();
    graphics.GetDevice()->Finish();
    state.counters["cpu_ns_per_element"] = spent / (static_cast<double>(frames) * kElements);
}
BENCHMARK(BM_UICutsceneRender)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UICutsceneRepack(benchmark::State& state) {
    Scene& scene = GetScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    const double start = ThreadCpuNs();
    for (auto _ : state) {
        atlas.SetDirty();
        atlas.Update();
        scene.graphics->GetDevice()->Finish();
    }
    state.counters["cpu_us"] =
        benchmark::Counter((ThreadCpuNs() - start) * 1e-3, benchmark::Counter::kAvgIterations);
    state.counters["pages"] = static_cast<double>(atlas.GetPages().size());
}
BENCHMARK(BM_UICutsceneRepack)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
