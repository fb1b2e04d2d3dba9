// A video scene of 200 sprite objects, each moving between two keys over ten seconds, as a
// busy title scene holds them.
//
// - BM_Tick: one frame's tick (1/60 s) of the looping scene: the throttle, every object's
//   keys evaluated into its pose, the visuals advanced. ns_per_object is the CPU time per
//   object and frame.
// - BM_Render: one frame's drawing of the 200 pictures on a renderer that only counts (the
//   engine's share up to the driver). ns_per_object as above; draws is the number of draw
//   calls per frame (one per picture). The run fails when a picture is not drawn.
//
// The goal for a tick and a render together is under 2 µs per object and frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/engine/anim/counting_graphics.h"
#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"

namespace {

constexpr int32_t kObjects = 200;
constexpr float kFrame = 1.0f / 60.0f;

using animbench::CountingGraphics;
using animbench::ThreadCpuNs;

double PerObject(double ns, const benchmark::State& state) {
    return ns / (static_cast<double>(state.iterations()) * kObjects);
}

std::unique_ptr<cutscene::VidKeyframe> Key(int32_t frame, float x, float y) {
    auto key = std::make_unique<cutscene::VidKeyframe>();
    key->frame = frame;
    key->position = math::Vec2(x, y);
    return key;
}

struct Setup {
    CountingGraphics* graphics = nullptr;
    std::unique_ptr<cutscene::Video> video;
};

Setup& GetSetup() {
    static Setup setup = [] {
        Setup s;
        s.graphics = animbench::InstallCountingGraphics();
        s.video = std::make_unique<cutscene::Video>();
        s.video->SetLooping(true);
        for (int32_t i = 0; i < kObjects; ++i) {
            auto object = std::make_unique<cutscene::VidObjBase>(s.video.get(), "sprite");
            object->GetVisual()->SetSource("pics/box.png");
            const float y = static_cast<float>(i) / kObjects;
            object->GetKeyframes().AddKey(Key(0, 0.1f, y));
            object->GetKeyframes().AddKey(Key(300, 0.9f, 1.0f - y));
            s.video->AddObject(std::move(object));
        }
        s.video->Tick(0.0f, false);
        return s;
    }();
    return setup;
}

void BM_Tick(benchmark::State& state) {
    Setup& setup = GetSetup();
    const double start = ThreadCpuNs();
    for (auto _ : state) setup.video->Tick(kFrame, false);
    const double spent = ThreadCpuNs() - start;
    state.counters["ns_per_object"] = PerObject(spent, state);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

void BM_Render(benchmark::State& state) {
    Setup& setup = GetSetup();
    setup.graphics->draws = 0;
    const double start = ThreadCpuNs();
    for (auto _ : state) setup.video->Render({0.0f, 0.0f}, 1.0f);
    const double spent = ThreadCpuNs() - start;
    const double draws = static_cast<double>(setup.graphics->draws) / static_cast<double>(state.iterations());
    if (draws != kObjects) state.SkipWithError("a picture was not drawn");
    state.counters["draws"] = draws;
    state.counters["ns_per_object"] = PerObject(spent, state);
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

}  // namespace
