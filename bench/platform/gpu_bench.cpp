// Textured 32 x 32 quads through the graphics-device layer the way the renderer sends
// them: each quad is its own draw from the next buffer of a ring of dynamic vertex
// buffers, filled with a discard lock. 1366 x 768 back buffer, alpha blending and
// bilinear filtering on, one Finish per frame so the figure includes the rasterising.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"

namespace {

// Seven four-byte fields, 28 bytes in all. DrawFrame writes these straight into locked buffer
// memory and the device reads them under the Transformed layout, so field order and size must stay
// in step with that layout.
struct Vertex2D {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;
constexpr int32_t kRingSize = 30;  // the renderer's ring for small batches

// Members are destroyed in reverse order: buffers and texture first, then the device, the driver
// and the window. Keep each one declared after what it was created from.
struct Scene {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<gpu::Driver> driver;
    std::unique_ptr<gpu::Device> device;
    std::unique_ptr<gpu::Texture> texture;
    std::array<std::unique_ptr<gpu::VertexBuffer>, kRingSize> ring;
};

// Builds the scene on the first call and keeps it for the whole process. A failure is kept too:
// the null pointer is stored, so later cases skip without trying again.
Scene* GetScene() {
    static std::unique_ptr<Scene> scene = [] {
        // Must run before the window is created. The last argument, 0, leaves a video driver
        // already set in the environment in force.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto s = std::make_unique<Scene>();
        platform::WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.hidden = true;
        std::string reason;
        s->window = platform::Window::Create(desc, &reason);
        if (s->window) {
            s->driver = gpu::Driver::Open(*s->window, &reason);
        }
        // Covers both failures, since without a window the driver is never opened and stays null.
        if (!s->driver) {
            return std::unique_ptr<Scene>();
        }
        gpu::PresentParams params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        s->device = s->driver->CreateDevice(params);
        if (!s->device) {
            return std::unique_ptr<Scene>();
        }
        gpu::TextureDesc textureDesc{32, 32, 1, gpu::Format::A8R8G8B8, gpu::TextureUsage::Static, false};
        s->texture = s->device->CreateTexture(textureDesc);
        gpu::LockedRect locked;
        s->texture->Lock(0, gpu::kLockDiscard, locked);
        for (int32_t y = 0; y < 32; ++y) {
            // The pitch is a step in bytes, so it is applied before the cast to 32-bit texels.
            auto* row = reinterpret_cast<uint32_t*>(locked.bits + y * locked.pitch);
            for (int32_t x = 0; x < 32; ++x) {
                // Half-transparent, with red rising along x and blue along y: x = 2, y = 1 gives
                // 0x80100008. The largest value, 31 * 8 = 248, still fits its byte.
                row[x] = 0x80000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8);
            }
        }
        s->texture->Unlock(0);
        for (auto& buffer : s->ring) {
            buffer = s->device->CreateVertexBuffer(32 * sizeof(Vertex2D));
        }
        return s;
    }();
    return scene.get();
}

// Called once before the timed loop; DrawFrame sets none of these itself and relies on them
// persisting from frame to frame.
void SetUpStates(gpu::Device& device) {
    gpu::RenderStates states;
    states.blendEnabled = true;
    states.sourceBlend = gpu::BlendFactor::SourceAlpha;
    states.destBlend = gpu::BlendFactor::InvSourceAlpha;
    states.cull = gpu::CullMode::None;
    states.depthEnabled = false;
    states.depthWriteEnabled = false;
    device.SetRenderStates(states);
    gpu::SamplerSetup sampler;
    sampler.minFilter = sampler.magFilter = gpu::Filter::Linear;
    device.SetSampler(0, sampler);
    device.SetVertexLayout(gpu::VertexLayout::Transformed);
}

void DrawFrame(Scene& scene, int64_t quads) {
    gpu::Device& device = *scene.device;
    device.BeginScene();
    device.Clear(gpu::kClearTarget, 0xFF203040, 1.0f, 0);
    device.SetTexture(0, scene.texture.get());
    // 42 whole columns, and 24 rows below, make 1008 cells. Quad 50 lands in column 8, row 1, at
    // (255.5, 31.5); quad 1008 starts again at the top left, so 5000 quads blend almost five
    // layers deep.
    const int32_t columns = kWidth / 32;
    for (int64_t i = 0; i < quads; ++i) {
        const float x = static_cast<float>((i % columns) * 32) - 0.5f;
        const float y = static_cast<float>((i / columns) % (kHeight / 32) * 32) - 0.5f;
        // Quad 30 comes back to buffer 0 within the same frame. The discard lock gives up the old
        // contents, so all six vertices are written anew each time.
        gpu::VertexBuffer& buffer = *scene.ring[static_cast<size_t>(i % kRingSize)];
        void* data = nullptr;
        buffer.Lock(0, 6 * sizeof(Vertex2D), gpu::kLockDiscard, &data);
        auto* v = static_cast<Vertex2D*>(data);
        v[0] = {x, y, 0, 1, 0xFFFFFFFF, 0, 0};
        v[1] = {x + 32, y, 0, 1, 0xFFFFFFFF, 1, 0};
        v[2] = {x, y + 32, 0, 1, 0xFFFFFFFF, 0, 1};
        // The second triangle reuses the top right and bottom left corners, so the two halves meet
        // along that diagonal.
        v[3] = v[1];
        v[4] = {x + 32, y + 32, 0, 1, 0xFFFFFFFF, 1, 1};
        v[5] = v[2];
        buffer.Unlock();
        device.SetVertexBuffer(&buffer);
        device.Draw(gpu::Primitive::TriangleList, 0, 2);
    }
    device.EndScene();
}

// Arguments: quads per frame; 1 to show each frame in the window as well.
void BM_TexturedQuads(benchmark::State& state) {
    Scene* scene = GetScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL 3.3 device");
        return;
    }
    SetUpStates(*scene->device);
    const int64_t quads = state.range(0);
    const bool present = state.range(1) != 0;
    for (auto _ : state) {
        DrawFrame(*scene, quads);
        // Shown before the Finish, so the cost of presenting falls inside the measured frame.
        if (present) {
            scene->device->Present();
        }
        scene->device->Finish();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
// Rates come from elapsed time, because the calling thread's CPU time would miss work done
// elsewhere while Finish waits.
BENCHMARK(BM_TexturedQuads)
    ->ArgNames({"quads", "present"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
