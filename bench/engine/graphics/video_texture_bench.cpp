// The main thread's cost of one video frame: the stream's Tick that takes a decoded frame,
// converts it and uploads it into the video texture, on the device renderer of an offscreen
// window. Clips: 4 s of moving colour waves at 30 fps (detail everywhere), 640 x 360 plain,
// in the alpha layout (1280 x 360 frames, colour and alpha halves), at half resolution (the
// renderer told texture memory is low), and 960 x 540 plain. Goals: under 2 ms a frame at
// 640 x 360 and under 3 ms at 960 x 540.
//
// Decoding runs on the kit's worker, outside the measurement: each iteration moves the
// clip's clock by one frame and ticks until the frame arrives; only the Tick that uploads it
// is timed (manual time): the Time column is milliseconds per frame, the median of five runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/engine/bench_window.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/images/dx9_theora.h"
#include "engine/graphics/video/theora_stream.h"
#include "platform/window/window.h"
#include "tools/clipgen/clip_recipe.h"

namespace {

constexpr uint32_t kWindow = 256;

struct VideoScene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;
};

std::unique_ptr<graphics::Graphics> MakeDx9() { return std::make_unique<graphics::Dx9Graphics>(); }

VideoScene* GetScene() {
    static std::unique_ptr<VideoScene> scene = [] {
        auto s = std::make_unique<VideoScene>();
        if (!bench::OpenBenchWindow(kWindow, kWindow, s->window, s->handler)) return std::unique_ptr<VideoScene>();
        graphics::Graphics::SetFactory(&MakeDx9);
        graphics::Graphics::Create();
        s->graphics = dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance());
        if (!s->graphics || !s->graphics->Init() || !s->graphics->InitWindow(kWindow, kWindow, false, false)) {
            return std::unique_ptr<VideoScene>();
        }
        s->graphics->SetResolution(kWindow, kWindow);
        return s;
    }();
    return scene.get();
}

// The clip's path in the temporary folder, made once per shape; empty on failure.
std::string MakeClip(int32_t width, int32_t height, bool alpha) {
    const std::string name = "wv-video-texture-bench-" + std::to_string(width) + "x" + std::to_string(height) +
                             (alpha ? ".oga" : ".ogv");
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (std::filesystem::exists(path)) return path;
    clipgen::Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.fps = 30;
    recipe.seconds = 4.0;
    recipe.pattern = clipgen::Pattern::Plasma;
    recipe.alpha = alpha;
    std::string error;
    if (!clipgen::WriteClip(path, recipe, error)) {
        std::fprintf(stderr, "video texture bench: %s\n", error.c_str());
        return {};
    }
    return path;
}

// range(0) x range(1): the picture; range(2): 0 plain, 1 alpha layout, 2 half resolution.
void BM_VideoFrameTickAndUpload(benchmark::State& state) {
    VideoScene* scene = GetScene();
    const int32_t width = static_cast<int32_t>(state.range(0));
    const int32_t height = static_cast<int32_t>(state.range(1));
    const int64_t mode = state.range(2);
    const std::string path = MakeClip(width, height, mode == 1);
    if (!scene || path.empty()) {
        state.SkipWithError("no renderer or no clip");
        return;
    }
    scene->graphics->SetLowTextureMemory(mode == 2);
    graphics::TheoraStream::ResetRegistry();
    auto stream = std::unique_ptr<graphics::TheoraStream>(
        static_cast<graphics::TheoraStream*>(scene->graphics->CreateVideo(path)));
    if (!stream->HasClip()) {
        state.SkipWithError("the clip did not open");
        return;
    }
    stream->SetLoop(true);
    stream->WaitForFirstFrame(25, 10);
    stream->Tick();

    for (auto _ : state) {
        graphics::TheoraStream::TickAll(1.0f / 30.0f);
        const uint32_t before = stream->GetFramesShown();
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            stream->Tick();
            const auto end = std::chrono::steady_clock::now();
            if (stream->GetFramesShown() != before) {
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                break;
            }
            // The worker has not decoded it yet: let it.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    stream.reset();
    scene->graphics->SetLowTextureMemory(false);
    graphics::TheoraStream::ShutdownManager();
}

void VideoCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "mode"});
    b->Args({640, 360, 0});
    b->Args({640, 360, 1});
    b->Args({640, 360, 2});
    b->Args({960, 540, 0});
    b->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseManualTime();
}

}  // namespace

BENCHMARK(BM_VideoFrameTickAndUpload)->Apply(VideoCases);
