// The debug-draw manager's flush on the device renderer over a device that only counts what
// reaches it (no rasteriser, no driver): a frame full of debug lines and box outlines at
// random positions from a fixed seed on a 1366 x 768 screen, each frame adding every shape
// and flushing them inside a scene.
//
// Figures per case, each the median of five runs:
// - ns_per_shape: adding plus flushing, per shape added;
// - ns_per_line: the same per line drawn (a box outline is four lines);
// - draw_calls: the manager's DrawVertex2D calls per frame (one per full line batch);
// - device_draws: the draws that reach the device after the renderer gathers them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "tests/engine/graphics/dx9/counting_device.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kSeed = 4711;

// The device renderer, counting the 2D draw calls it is given.
class CountingCallsGraphics : public graphics::Dx9Graphics {
public:
    void DrawVertex2D(const graphics::Vertex2D* vertices, uint32_t count, graphics::PrimitiveKind kind) override {
        ++drawCalls;
        graphics::Dx9Graphics::DrawVertex2D(vertices, count, kind);
    }
    int64_t drawCalls = 0;
};

struct Bench {
    graphics::WindowHandler handler;
    CountingCallsGraphics* graphics = nullptr;
    dx9test::CountingDevice* device = nullptr;
    std::vector<math::Vec2> points;  // pairs of ends or corners, in screen units
};

// Makes the counting renderer the process's renderer, once.
Bench* GetBench() {
    static std::unique_ptr<Bench> bench = [] {
        auto b = std::make_unique<Bench>();
        graphics::WindowState& state = b->handler.GetState();
        state.logicalWidth = state.backBufferWidth = kWidth;
        state.logicalHeight = state.backBufferHeight = kHeight;
        graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<CountingCallsGraphics>(); });
        graphics::Graphics::Create();
        b->graphics = dynamic_cast<CountingCallsGraphics*>(graphics::Graphics::Instance());
        if (!b->graphics) return std::unique_ptr<Bench>();
        auto device = std::make_unique<dx9test::CountingDevice>();
        device->keepVertices = false;
        b->device = device.get();
        b->graphics->UseDevice(std::move(device));
        b->graphics->SetResolution(kWidth, kHeight);
        std::mt19937 random(kSeed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        b->points.resize(2 * dd::Manager::kMaxLines);
        for (math::Vec2& p : b->points) p = math::Vec2(unit(random), unit(random));
        return b;
    }();
    return bench.get();
}

void BM_DebugDrawFlush(benchmark::State& state) {
    Bench* bench = GetBench();
    if (!bench) {
        state.SkipWithError("no device renderer");
        return;
    }
    const int64_t lines = state.range(0);
    const int64_t boxes = state.range(1);
    dd::Manager& manager = dd::Manager::Instance();
    const std::vector<math::Vec2>& p = bench->points;
    graphics::WindowHandler* previousHandler = graphics::WindowHandler::Instance();
    graphics::WindowHandler::SetInstance(&bench->handler);
    bench->graphics->drawCalls = 0;
    size_t deviceDraws = 0;
    for (auto _ : state) {
        bench->graphics->BeginScene();
        for (int64_t i = 0; i < lines; ++i) {
            manager.AddLine2D(p[static_cast<size_t>(2 * i)], p[static_cast<size_t>(2 * i + 1)], 0xFF40FF40, false);
        }
        for (int64_t i = 0; i < boxes; ++i) {
            manager.AddBox2D(p[static_cast<size_t>(2 * i + 1)], p[static_cast<size_t>(2 * i)], 0xFFFF4040);
        }
        manager.Flush();
        bench->graphics->EndScene();
        bench->graphics->Present();
        deviceDraws += bench->device->draws.size();
        bench->device->draws.clear();
    }
    graphics::WindowHandler::SetInstance(previousHandler);
    const double iterations = static_cast<double>(state.iterations());
    using benchmark::Counter;
    state.counters["ns_per_shape"] =
        Counter(static_cast<double>(lines + boxes) * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["ns_per_line"] =
        Counter(static_cast<double>(lines + 4 * boxes) * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["draw_calls"] = static_cast<double>(bench->graphics->drawCalls) / iterations;
    state.counters["device_draws"] = static_cast<double>(deviceDraws) / iterations;
}

BENCHMARK(BM_DebugDrawFlush)
    ->ArgNames({"lines", "boxes"})
    ->Args({dd::Manager::kMaxLines, 0})
    ->Args({0, dd::Manager::kMaxBoxes})
    ->Args({dd::Manager::kMaxLines, dd::Manager::kMaxBoxes})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
