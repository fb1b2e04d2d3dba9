// The list widget on the device renderer: a table of four columns under a header, 1,000
// rows, on a 1366 x 768 offscreen window with the demo's data folder as the working folder
// (DejaVu Sans from the system font folder). The list draws its rows itself, only those
// that fit, so a frame's cost follows the visible rows, not the row count.
//
// BM_ListTableFrame: one frame while the table scrolls a row per frame through its rows:
// the manager's tick, its render and the font cache's texts, without the driver's work at
// the end of the scene. engine_cpu_us is the main thread's CPU time over that part;
// us_per_visible_row divides it by the rows drawn (goal: under 10); user_us_per_visible_row
// counts the thread's user-mode time only, without the kernel's share of handing work to the
// software rasteriser's threads (getrusage counts in steps of the scheduler's tick: read it
// over many frames). frame_cpu_us_per_visible_row is the main thread's CPU time of the whole
// frame, from the start of the scene through the present and the wait until the frame is
// drawn, per visible row: the driver's share included, the figure to hold against another
// engine drawing the same table (peer_list/ beside this file); frame_wall_us is that frame's
// wall time.
//
// BM_ListTableFrameCellByCell: the same frames with a cell hook that draws nothing set, as a
// list owner's hook would be: the cells' texts then go to the renderer one draw a cell
// instead of one draw for the rows shown (the figures side by side on the same machine).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "bench/engine/bench_ui_scene.h"
#include "engine/ui/list/ui_list_widget.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int32_t kRows = 1000;

struct Scene : bench::UiScene {
    ui::UIListWidget* list = nullptr;
};

constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Table", Size = { 1, 1 }, Children = {
  { Type = "list", Name = "List", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.8 }, ListType = "table",
    ColumnHeaders = true, ColumnC = 4, AutoColumnWidth = false, ColumnSpacing = 0.005,
    ColumnWidth1 = 0.15, ColumnWidth2 = 0.12, ColumnWidth3 = 0.12, ColumnWidth4 = 0.18,
    ColumnTitle1 = "Item", ColumnTitle2 = "Stock", ColumnTitle3 = "Price", ColumnTitle4 = "Colour",
    Font = "text", DataFont = "text", ColumnFont = "text", Localize = 0 },
} }
)";

// The calling thread's time in user mode, in seconds: the engine's own work, without the
// kernel's share (the software rasteriser's threads are woken and waited for there).
double ThreadUserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        auto s = std::make_unique<Scene>();
        if (!bench::OpenUiScene(*s, kWidth, kHeight)) return nullptr;
        ui::UIWidget* panel = bench::LoadPanelText(*s->manager, kPanel);
        s->list = panel ? dynamic_cast<ui::UIListWidget*>(panel->FindChild("List")) : nullptr;
        if (!s->list) return nullptr;
        for (int32_t row = 1; row <= kRows; ++row)
            s->list->AddRow({"Thimble " + std::to_string(row), std::to_string(row % 97), std::to_string(row % 13) + ".50",
                             row % 2 ? "gold" : "silver"});
        s->list->UpdateLayout(true);
        s->manager->Tick(0.0f);
        return s;
    }();
    return scene.get();
}

void NoCellHook(ui::UIListWidget::Cell*, const math::Vec2&, const math::Vec2&, ui::UIListWidget*, uint32_t) {}

void RunListFrames(benchmark::State& state, ui::UIListWidget::CellCallback cellHook) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window, no font or no list");
        return;
    }
    scene->list->SetAfterCellCallback(cellHook, 0);
    double cpu = 0.0;
    double user = 0.0;
    double frameCpu = 0.0;
    double frameWall = 0.0;
    int32_t first = 0;
    const int32_t visible = scene->list->VisibleRowCount(0);
    for (auto _ : state) {
        first = (first + 1) % (kRows - visible);
        scene->list->SetFirstRow(first);
        graphics::Dx9Graphics& graphics = *scene->graphics;
        const bench::Stopwatch frameWatch;
        graphics.BeginScene();
        graphics.ResetRenderStates();
        graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
        // The engine's share: the tick, the list's drawing calls and the queued texts, not
        // the driver's work at the end of the scene.
        const bench::Stopwatch watch;
        const double userBefore = ThreadUserSeconds();
        scene->manager->Tick(kFrameTime);
        scene->manager->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        fonts::FontManager::Instance().RenderCache();
        cpu += watch.ThreadCpuSeconds();
        user += ThreadUserSeconds() - userBefore;
        state.SetIterationTime(watch.WallSeconds());
        graphics.EndScene();
        scene->graphics->Present();
        scene->graphics->GetDevice()->Finish();
        frameCpu += frameWatch.ThreadCpuSeconds();
        frameWall += frameWatch.WallSeconds();
    }
    const double perFrame = cpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["engine_cpu_us"] = perFrame;
    state.counters["visible_rows"] = visible;
    state.counters["us_per_visible_row"] = visible > 0 ? perFrame / visible : 0.0;
    const double userPerFrame = user * 1e6 / static_cast<double>(state.iterations());
    state.counters["user_us_per_visible_row"] = visible > 0 ? userPerFrame / visible : 0.0;
    const double framePerFrame = frameCpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["frame_cpu_us_per_visible_row"] = visible > 0 ? framePerFrame / visible : 0.0;
    state.counters["frame_wall_us"] = frameWall * 1e6 / static_cast<double>(state.iterations());
    scene->list->SetAfterCellCallback(nullptr, 0);
}

void BM_ListTableFrame(benchmark::State& state) { RunListFrames(state, nullptr); }
void BM_ListTableFrameCellByCell(benchmark::State& state) { RunListFrames(state, &NoCellHook); }

BENCHMARK(BM_ListTableFrame)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListTableFrameCellByCell)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
