// 32 x 32 alpha-blended sprites through the renderer on a 1366 x 768 offscreen window, the
// way game code draws them: per sprite, bind its texture, build its quad with the quad
// builders and draw the six vertices. Sprites sit at random positions drawn from a fixed
// seed, so every run draws the same picture. Textures rotate among 1 or 8, either every
// sprite (the worst case: no two neighbours share a texture) or in runs of 64 sprites
// (sprites grouped by picture, as layers and particle systems are).
//
// Figures per case, each the median of five runs:
// - BM_EmptyFrame: a frame that only clears, with present and a Finish: the fixed cost of
//   a frame. cpu_ms is the main thread's CPU time per frame.
// - BM_SpritesEndToEnd: the whole frame with present and a Finish, so rasterising counts;
//   items_per_second are sprites per second, cpu_ns_per_sprite the main thread's CPU time
//   per sprite (the rasteriser's own threads not included).
// - BM_SpritesCpu: the time from the start of the frame until EndScene returns; Present
//   and a Finish follow outside the measurement, since the software rasteriser finishes the
//   frame when Present copies the back buffer. ns_per_sprite is the engine's cost per sprite
//   (building vertices, filling the ring, state changes, draw calls) plus what the
//   rasteriser does on the calling thread during the draw calls (its vertex work and the
//   scene flushes a texture change costs it).
// - BM_SpritesEngine: the same frames on a device that only counts what reaches it: the
//   engine's own cost per sprite.
//
// Every texture change costs the software rasteriser a copy of its fragment-stage record
// into the scene, on the calling thread: about 3.5 microseconds, nearly all of a sprite's
// CPU time in the eight-textures-every-sprite cases. With 20,000 such sprites the driver's
// heap grows for several seconds (to about 450 MB) before it serves each frame from memory
// it already has; five repetitions of half a second catch that growth, so the steady figure
// of that case wants --benchmark_min_time=3. The same frame in a general-purpose engine,
// run alternately with this bench: peer_sprites/compare.sh.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_window.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "platform/window/window.h"
#include "tests/engine/graphics/dx9/counting_device.h"

namespace {

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr int32_t kSprite = 32;
constexpr int kTextures = 8;
constexpr uint32_t kSeed = 20231;
constexpr size_t kPositions = 4096;

// Top-left corners in screen units, inside the window; the same every run.
const std::vector<math::Vec2>& SpritePositions() {
    static const std::vector<math::Vec2> positions = [] {
        std::mt19937 random(kSeed);
        std::vector<math::Vec2> out(kPositions);
        for (math::Vec2& position : out) {
            const uint32_t x = random() % (kWidth - kSprite + 1);
            const uint32_t y = random() % (kHeight - kSprite + 1);
            position = math::Vec2(static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight);
        }
        return out;
    }();
    return positions;
}

// The calling thread's CPU time in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Scene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    std::unique_ptr<graphics::Dx9Graphics> graphics;
    std::array<std::unique_ptr<gpu::Texture>, kTextures> textures;
};

// The renderer on a counting device, with texture shells.
struct CountingScene {
    Scene scene;
    dx9test::CountingDevice* device = nullptr;
};

std::unique_ptr<gpu::Texture> MakeSpriteTexture(gpu::Device& device, int index) {
    gpu::TextureDesc desc;
    desc.width = desc.height = kSprite;
    std::unique_ptr<gpu::Texture> texture = device.CreateTexture(desc);
    gpu::LockedRect locked;
    if (!texture || texture->Lock(0, gpu::kLockDiscard, locked) != gpu::kOk) return nullptr;
    for (int32_t y = 0; y < kSprite; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch);
        for (int32_t x = 0; x < kSprite; ++x) {
            const uint32_t alpha = static_cast<uint32_t>(0x40 + (x + y) * 2);
            row[x] = alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(index * 30) << 8 |
                     static_cast<uint32_t>(y * 8);
        }
    }
    texture->Unlock(0);
    return texture;
}

Scene* GetScene() {
    static std::unique_ptr<Scene> scene = [] {
        auto s = std::make_unique<Scene>();
        if (!bench::OpenBenchWindow(kWidth, kHeight, s->window, s->handler)) return std::unique_ptr<Scene>();
        s->graphics = std::make_unique<graphics::Dx9Graphics>();
        if (!s->graphics->Init() || !s->graphics->InitWindow(kWidth, kHeight, false, false)) {
            return std::unique_ptr<Scene>();
        }
        for (int i = 0; i < kTextures; ++i) {
            s->textures[static_cast<size_t>(i)] = MakeSpriteTexture(*s->graphics->GetDevice(), i);
        }
        return s;
    }();
    return scene.get();
}

CountingScene* GetCountingScene() {
    static std::unique_ptr<CountingScene> counting = [] {
        auto c = std::make_unique<CountingScene>();
        graphics::WindowState& state = c->scene.handler.GetState();
        state.logicalWidth = state.backBufferWidth = kWidth;
        state.logicalHeight = state.backBufferHeight = kHeight;
        c->scene.graphics = std::make_unique<graphics::Dx9Graphics>();
        auto device = std::make_unique<dx9test::CountingDevice>();
        device->keepVertices = false;
        c->device = device.get();
        c->scene.graphics->UseDevice(std::move(device));
        for (auto& texture : c->scene.textures) texture = dx9test::CountingDevice::MakeTexture(kSprite, kSprite);
        return c;
    }();
    return counting.get();
}

// One scene of `count` sprites; the texture changes every `run` sprites among `textures`.
void DrawScene(Scene& scene, int64_t count, int64_t textures, int64_t run) {
    graphics::Dx9Graphics& graphics = *scene.graphics;
    graphics.BeginScene();
    graphics.ResetRenderStates();
    graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
    const std::vector<math::Vec2>& positions = SpritePositions();
    const math::Vec2 size(static_cast<float>(kSprite) / kWidth, static_cast<float>(kSprite) / kHeight);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    for (int64_t i = 0; i < count; ++i) {
        gpu::Texture* texture = scene.textures[static_cast<size_t>((i / run) % textures)].get();
        graphics.BindTexture(0, texture);
        const math::Vec2& position = positions[static_cast<size_t>(i) % positions.size()];
        const uint32_t written =
            BuildQuad(position, size, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0xFFFFFFFF, vertices);
        graphics.DrawVertex2D(vertices, written, graphics::kPrimitiveTriangleList);
    }
    graphics.EndScene();
}

// The measured time per iteration divided by the sprites of a frame, in nanoseconds.
void SetNanosecondsPerSprite(benchmark::State& state, int64_t count) {
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        DrawScene(*scene, 0, 1, 1);
        scene->graphics->Present();
        scene->graphics->GetDevice()->Finish();
    }
    state.counters["cpu_ms"] =
        benchmark::Counter((ThreadCpuSeconds() - cpuStart) * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_SpritesEndToEnd(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    const int64_t count = state.range(0);
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        DrawScene(*scene, count, state.range(1), state.range(2));
        scene->graphics->Present();
        scene->graphics->GetDevice()->Finish();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cpu_ns_per_sprite"] = benchmark::Counter(
        (ThreadCpuSeconds() - cpuStart) * 1e9 / static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

void BM_SpritesCpu(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 window");
        return;
    }
    const int64_t count = state.range(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawScene(*scene, count, state.range(1), state.range(2));
        const auto end = std::chrono::steady_clock::now();
        scene->graphics->Present();
        scene->graphics->GetDevice()->Finish();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    SetNanosecondsPerSprite(state, count);
}

void BM_SpritesEngine(benchmark::State& state) {
    CountingScene* counting = GetCountingScene();
    graphics::WindowHandler* previous = graphics::WindowHandler::Instance();
    graphics::WindowHandler::SetInstance(&counting->scene.handler);
    const int64_t count = state.range(0);
    for (auto _ : state) {
        DrawScene(counting->scene, count, state.range(1), state.range(2));
        counting->scene.graphics->Present();
        counting->device->draws.clear();
    }
    graphics::WindowHandler::SetInstance(previous);
    SetNanosecondsPerSprite(state, count);
}

void SpriteCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "textures", "run"});
    for (int64_t count : {1000, 5000, 20000}) {
        for (int64_t textures : {1, 8}) {
            b->Args({count, textures, 1});
            if (textures > 1) b->Args({count, textures, 64});
        }
    }
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_EmptyFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesEndToEnd)->Apply(SpriteCases)->UseRealTime();
BENCHMARK(BM_SpritesCpu)->Apply(SpriteCases)->UseManualTime();
BENCHMARK(BM_SpritesEngine)->Apply(SpriteCases)->UseRealTime();

}  // namespace
