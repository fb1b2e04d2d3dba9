// Decoding speed of the video kit on one worker thread: whole clips of 640 x 360 and
// 960 x 540 at 30 fps, moving colour waves over the whole picture (detail everywhere, so the
// decoder works as hard as on filmed footage), with a stereo tone. The main thread takes
// each frame as soon as it is decoded; "frames/s" is decoded and converted frames per
// second of wall time (the goal: at least 60, twice real time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/video/video.h"
#include "tools/clipgen/clip_recipe.h"

namespace {

std::string MakeClip(int32_t width, int32_t height) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("wv-video-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".ogv"))
                           .string();
    clipgen::Recipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.fps = 30;
    recipe.seconds = 4.0;
    recipe.pattern = clipgen::Pattern::Plasma;
    recipe.toneHz = 440.0;
    std::string error;
    if (!clipgen::WriteClip(path, recipe, error)) {
        std::fprintf(stderr, "video bench: %s\n", error.c_str());
        return {};
    }
    return path;
}

void DecodeOnOneWorker(benchmark::State& state) {
    const int32_t width = static_cast<int32_t>(state.range(0));
    const int32_t height = static_cast<int32_t>(state.range(1));
    const std::string path = MakeClip(width, height);
    video::Manager manager(1);
    video::Clip* clip = manager.CreateClip(path, video::PixelMode::BGRX, 0, true);
    if (clip == nullptr) {
        state.SkipWithError("the clip does not open");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        clip->Restart();
        while (clip->SeekToNextFrame()) {
            const video::Frame* frame = clip->GetNextFrame();
            benchmark::DoNotOptimize(frame);
            clip->PopFrame();
            ++frames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    manager.DestroyClip(clip);
    std::filesystem::remove(path);
}

BENCHMARK(DecodeOnOneWorker)->Args({640, 360})->Args({960, 540})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
