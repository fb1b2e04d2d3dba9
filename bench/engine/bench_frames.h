#pragma once
// What the frame benchmarks share: a counter "nanoseconds per item" and whole frames on the
// device renderer over an offscreen window (bench_window.h, bench_renderer.h).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/window/window_handler.h"
#include "platform/gpu/gpu_device.h"

namespace bench {

// Reports the time of one of `count` items per iteration, in nanoseconds, as `name`.
inline void SetNanosecondsPer(benchmark::State& state, const char* name, double count) {
    state.counters[name] =
        benchmark::Counter(count * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The device renderer on the process's offscreen window of that size (opened on the first
// call), or null after marking the run skipped.
inline graphics::Dx9Graphics* StartFrameRenderer(benchmark::State& state, uint32_t width, uint32_t height) {
    static std::unique_ptr<platform::Window> window;
    static graphics::WindowHandler handler;
    graphics::Graphics::Destroy();
    if (!window && !OpenBenchWindow(width, height, window, handler)) {
        state.SkipWithError("no offscreen window");
        return nullptr;
    }
    graphics::Dx9Graphics* graphics = StartBenchRenderer(width, height);
    if (!graphics) state.SkipWithError("no offscreen OpenGL 3.3 renderer");
    return graphics;
}

// Runs the state's iterations as whole frames: scene begun and cleared, draw(), scene ended,
// presented and finished on the device; reports ms_per_frame.
template <typename Draw>
void RunFrames(benchmark::State& state, graphics::Dx9Graphics& graphics, Draw draw) {
    for (auto _ : state) {
        graphics.BeginScene();
        graphics.ResetRenderStates();
        graphics.Clear(0xFF305030, 1.0f, 0, true, false, false);
        draw();
        graphics.EndScene();
        graphics.Present();
        graphics.GetDevice()->Finish();
    }
    state.counters["ms_per_frame"] =
        benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench
