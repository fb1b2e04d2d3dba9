// One panel of 200 widgets through the UI manager on the device renderer, on a 1366 x 768
// offscreen window with the demo's data folder as the working folder (its shaders and the
// main menu's pictures, DejaVu Sans from the system font folder). The widgets fill a grid
// of 20 x 10 cells and take turns: a picture, a one-line text, and a button with three
// state pictures, a label and a release script (67, 67 and 66 of them).
//
// Each case reports the median of five runs, and per widget and frame:
// - wall_ns_per_widget: elapsed time of the measured part;
// - cpu_ns_per_widget: the process's CPU time (std::clock) over the same part, which also
//   counts the software rasteriser's threads while they work during it.
//
// - BM_PanelTick: the manager's tick (panels, widgets, sprites, texts).
// - BM_PanelFrame: a whole frame as the application draws it: the tick, then the scene with
//   the manager's render and the font cache, until EndScene returns. Present and a Finish
//   follow outside the measurement, since the software rasteriser finishes the frame when
//   the back buffer is copied.
// - BM_PanelFrameEndToEnd: the same frame with Present and the Finish measured too.
// - BM_PanelPointerMove: the pointer crossing the grid, one move per iteration, through the
//   manager's three move passes (mouse-over states of every widget it leaves or enters).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/engine/bench_ui_scene.h"
#include "engine/ui/widget/widget.h"
#include "platform/gpu/gpu_device.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 10;
constexpr int32_t kWidgets = kColumns * kRows;
constexpr float kFrameTime = 1.0f / 60.0f;

using Scene = bench::UiScene;

// One grid cell's widget table: index % 3 picks a picture, a text or a button.
std::string CellTable(int32_t index) {
    const float cellW = 1.0f / kColumns;
    const float cellH = 1.0f / kRows;
    const float x = static_cast<float>(index % kColumns) * cellW;
    const float y = static_cast<float>(index / kColumns) * cellH;
    char place[160];
    std::snprintf(place, sizeof(place), "Name = \"Cell%d\", Pos = { %.5f, %.5f }, Size = { %.5f, %.5f }, ", index,
                  x + cellW * 0.05f, y + cellH * 0.1f, cellW * 0.9f, cellH * 0.8f);
    const std::string label = "Localize = 0, Font = \"text\", Text = \"Item " + std::to_string(index) + "\"";
    switch (index % 3) {
        case 0:
            return std::string("{ ") + place + "MouseOff = \"ui/main_menu/slider_knob.png\" }";
        case 1:
            return std::string("{ ") + place + label + " }";
        default:
            return std::string("{ ") + place + label +
                   ", MouseOff = \"ui/main_menu/button_off.png\", MouseOver = \"ui/main_menu/button_over.png\","
                   " MouseClick = \"ui/main_menu/button_press.png\", lmb_release = \"LOG('cell')\" }";
    }
}

ui::UIWidget* LoadGridPanel(ui::UIManager& manager) {
    std::string text = "Panel = { Type = \"panel\", Name = \"Grid\", Size = { 1, 1 }, Children = {\n";
    for (int32_t i = 0; i < kWidgets; ++i) text += "  " + CellTable(i) + ",\n";
    text += "} }\n";
    return bench::LoadPanelText(manager, text);
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        auto s = std::make_unique<Scene>();
        if (!bench::OpenUiScene(*s, kWidth, kHeight)) return nullptr;
        ui::UIWidget* panel = LoadGridPanel(*s->manager);
        if (!panel || panel->GetChildCount() != static_cast<size_t>(kWidgets)) return nullptr;
        s->manager->Tick(0.0f);
        return s;
    }();
    return scene.get();
}

// Totals of the measured parts, reported per widget and iteration.
struct Totals {
    double wall = 0.0;
    double cpu = 0.0;

    void Add(const bench::Stopwatch& watch, benchmark::State& state) {
        const double wallSeconds = watch.WallSeconds();
        cpu += watch.ProcessCpuSeconds();
        wall += wallSeconds;
        state.SetIterationTime(wallSeconds);
    }
    void Report(benchmark::State& state) const {
        const double perWidget = 1e9 / kWidgets / static_cast<double>(state.iterations());
        state.counters["wall_ns_per_widget"] = wall * perWidget;
        state.counters["cpu_ns_per_widget"] = cpu * perWidget;
    }
};

void DrawScene(Scene& scene) { bench::DrawUiScene(scene); }

void FinishFrame(Scene& scene) {
    scene.graphics->Present();
    scene.graphics->GetDevice()->Finish();
}

// Runs `measured` once per iteration under the stopwatch, then `after` outside it.
template <typename Measured, typename After>
void Measure(benchmark::State& state, Measured measured, After after) {
    if (!GetScene()) {
        state.SkipWithError("no offscreen OpenGL 3.3 window, no font or no panel");
        return;
    }
    Totals totals;
    for (auto _ : state) {
        const bench::Stopwatch watch;
        measured();
        totals.Add(watch, state);
        after();
    }
    totals.Report(state);
}

void Nothing() {}

void BM_PanelTick(benchmark::State& state) {
    Measure(
        state, [] { GetScene()->manager->Tick(kFrameTime); }, Nothing);
}

void BM_PanelFrame(benchmark::State& state) {
    Measure(
        state,
        [] {
            GetScene()->manager->Tick(kFrameTime);
            DrawScene(*GetScene());
        },
        [] { FinishFrame(*GetScene()); });
    if (GetScene()) state.counters["drawn_widgets"] = GetScene()->manager->GetDrawnWidgets();
}

void BM_PanelFrameEndToEnd(benchmark::State& state) {
    Measure(
        state,
        [] {
            GetScene()->manager->Tick(kFrameTime);
            DrawScene(*GetScene());
            FinishFrame(*GetScene());
        },
        Nothing);
}

void BM_PanelPointerMove(benchmark::State& state) {
    math::Vec2 previous(0.0f, 0.0f);
    int32_t step = 0;
    Measure(
        state,
        [&] {
            // Along a diagonal that crosses many cells, a twentieth of a cell per move.
            const float t = static_cast<float>(step++ % 400) / 400.0f;
            const math::Vec2 point(t, 0.05f + 0.9f * t);
            GetScene()->manager->MouseMove(previous, point);
            previous = point;
        },
        Nothing);
}

void Runs(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PanelTick)->Apply(Runs);
BENCHMARK(BM_PanelFrame)->Apply(Runs);
BENCHMARK(BM_PanelFrameEndToEnd)->Apply(Runs);
BENCHMARK(BM_PanelPointerMove)->Apply(Runs);

}  // namespace
