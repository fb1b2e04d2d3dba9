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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <time.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/text/linebreak/rules.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr float kFrameTime = 1.0f / 60.0f;

struct Scene {
    std::unique_ptr<platform::Window> window;
    WindowHandler handler;
    Dx9Graphics* graphics = nullptr;  // owned by Graphics
    std::unique_ptr<ui::UIManager> manager;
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

ui::UIWidget* LoadPanel(ui::UIManager& manager) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wv_scroll_bench_" + std::to_string(getpid()) + ".ui");
    {
        std::ofstream out(file, std::ios::binary);
        out << kPanel;
        if (!out) return nullptr;
    }
    ui::UIWidget* panel = manager.AddPanel(file.string());
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return panel;
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = []() -> std::unique_ptr<Scene> {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (chdir(WV_DEMO_DATA_DIR) != 0) return nullptr;
        lang::Rules::Instance().SetLanguage("english");
        FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
        auto s = std::make_unique<Scene>();
        if (!bench::OpenBenchWindow(kWidth, kHeight, s->window, s->handler)) return nullptr;
        s->graphics = bench::StartBenchRenderer(kWidth, kHeight);
        if (!s->graphics) return nullptr;
        if (!FontManager::Instance().AddFont("text", "dejavu/DejaVuSans", 0, 16, false, 500, 0, 0)) return nullptr;
        s->manager = std::make_unique<ui::UIManager>();
        ui::UIWidget* panel = LoadPanel(*s->manager);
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

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall time and the calling thread's CPU time of one measured part.
class Stopwatch {
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(ThreadCpuSeconds()) {}
    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
    }
    double CpuSeconds() const { return ThreadCpuSeconds() - m_cpu; }

private:
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

void DrawScene(Scene& scene) {
    Dx9Graphics& graphics = *scene.graphics;
    graphics.BeginScene();
    graphics.ResetRenderStates();
    graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
    scene.manager->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    FontManager::Instance().RenderCache();
    graphics.EndScene();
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
        const Stopwatch watch;
        scene->manager->Tick(kFrameTime);
        DrawScene(*scene);
        cpu += watch.CpuSeconds();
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
        const Stopwatch watch;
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
