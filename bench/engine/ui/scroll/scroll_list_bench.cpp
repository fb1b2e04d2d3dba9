// The scroll list on the device renderer: a view of 10 rows of one column over 100 and
// over 10,000 items, on a 1366 x 768 offscreen window with the demo's data folder as the
// working folder (the main menu's pictures, DejaVu Sans from the system font folder). The
// list is virtualised, so a frame's cost must not grow with the item count.
//
// Each case reports the median of five runs:
// - BM_ScrollListFrame/items:N: one frame as the application draws it while the list
//   scrolls smoothly through its items (a new request whenever the last one arrived): the
//   manager's tick, then the scene with the manager's render and the font cache until
//   EndScene. engine_cpu_us is the main thread's CPU time over that part (the software
//   rasteriser's own threads are not counted).
// - BM_ScrollListSort: the tick that sorts 10,000 items added in shuffled order (the adding
//   is outside the measurement).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_ui_scene.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Scene : bench::UiScene {
    ui::UIScrollList* list = nullptr;
};

// A list of ten 0.06-high rows in one column, its sample a button picture with a label.
constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Lists", Size = { 1, 1 }, Children = {
  { Type = "scrolllist", Name = "List", Pos = { 0.3, 0.1 }, Size = { 0.4, 0.6 }, CanScrollVert = 1,
    SmoothScroll = 1, ColC = 1, VisColC = 1, VisRowC = 10, ScrollSpeed = 2, Sample = "Cell" },
  { Name = "Cell", Pos = { 0, 0 }, Size = { 0.4, 0.06 }, MouseOff = "ui/main_menu/button_off.png",
    Localize = 0, Font = "text", Text = "Item" },
} }
)";

// Fills a cell: its label names the item.
bool FillCell(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t) {
    if (widget) widget->SetText("Item " + std::to_string(key));
    return true;
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        auto s = std::make_unique<Scene>();
        if (!bench::OpenUiScene(*s, kWidth, kHeight)) return nullptr;
        ui::UIWidget* panel = bench::LoadPanelText(*s->manager, kPanel);
        s->list = panel ? dynamic_cast<ui::UIScrollList*>(panel->FindChild("List")) : nullptr;
        if (!s->list) return nullptr;
        s->list->SetItemCallback(ui::UIScrollList::kItemFill, &FillCell, 0);
        s->manager->Tick(0.0f);
        return s;
    }();
    return scene.get();
}

// Replaces the list's items by keys 1..count in the given order.
void FillList(ui::UIScrollList& list, const std::vector<uintptr_t>& keys) {
    list.ClearItems();
    for (uintptr_t key : keys) list.AddItem(key, -1, nullptr);
}

std::vector<uintptr_t> Keys(size_t count, bool shuffled) {
    std::vector<uintptr_t> keys(count);
    std::iota(keys.begin(), keys.end(), uintptr_t{1});
    if (shuffled) std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

void BM_ScrollListFrame(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window, no font or no list");
        return;
    }
    const size_t count = static_cast<size_t>(state.range(0));
    FillList(*scene->list, Keys(count, false));
    scene->manager->Tick(0.0f);
    double cpu = 0.0;
    int32_t towards = 0;
    for (auto _ : state) {
        // Always on the move: the next request as soon as the last one arrived.
        if (scene->list->GetPendingRequestCount() == 0) {
            towards = towards == 0 ? static_cast<int32_t>(count) - 1 : 0;
            scene->list->ScrollToItem(towards);
        }
        const bench::Stopwatch watch;
        scene->manager->Tick(kFrameTime);
        bench::DrawUiScene(*scene);
        cpu += watch.ThreadCpuSeconds();
        state.SetIterationTime(watch.WallSeconds());
        scene->graphics->Present();
        scene->graphics->GetDevice()->Finish();
    }
    state.counters["engine_cpu_us"] = cpu * 1e6 / static_cast<double>(state.iterations());
}

void BM_ScrollListSort(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window, no font or no list");
        return;
    }
    const std::vector<uintptr_t> keys = Keys(10000, true);
    // Descending keys.
    scene->list->SetSortFunction([](uintptr_t a, uintptr_t b, uintptr_t) { return a <= b; }, 0);
    for (auto _ : state) {
        FillList(*scene->list, keys);
        const bench::Stopwatch watch;
        scene->manager->Tick(0.0f);
        state.SetIterationTime(watch.WallSeconds());
    }
    scene->list->SetSortFunction(nullptr, 0);
}

void Runs(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ScrollListFrame)->ArgName("items")->Arg(100)->Arg(10000)->Apply(Runs);
BENCHMARK(BM_ScrollListSort)->Iterations(5)->Apply(Runs);

}  // namespace
