/*
 * Keeps one hidden window, driver and device for the whole executable and lets tests draw, fill
 * textures and read pixels through them. GetShared makes the window and driver on first use, and
 * Dev adds a device whenever its slot is empty, so a test may drop or replace it through Device().
 * SetUp lifts simulated faults and resets the device, and TearDown clears the settings kept by the
 * driver.
 */
#include "tests/support/gpu/gpu_test_support.h"

#include <cstdlib>
#include <cstring>

namespace gputest {

namespace {

// Members are destroyed in reverse order, so the device goes before the driver that made it, and
// the driver before its window. Keep this order.
struct Shared {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<gpu::Driver> driver;
    std::unique_ptr<gpu::Device> device;
};

Shared& GetShared() {
    static Shared shared = [] {
        Shared s;
        platform::WindowDesc desc;
        desc.title = "gpu tests";
        desc.width = kBackBufferSize;
        desc.height = kBackBufferSize;
        desc.hidden = true;
        std::string reason;
        s.window = platform::Window::Create(desc, &reason);
        if (!s.window) {
            ADD_FAILURE() << "no window: " << reason;
            // No test can go on without a window, and returning would leave SharedWindow to
            // dereference null.
            std::abort();
        }
        s.driver = gpu::Driver::Open(*s.window, &reason);
        if (!s.driver) {
            ADD_FAILURE() << "no driver: " << reason;
            std::abort();
        }
        return s;
    }();
    return shared;
}

}  // namespace

platform::Window& SharedWindow() { return *GetShared().window; }
gpu::Driver& SharedDriver() { return *GetShared().driver; }

gpu::PresentParams DefaultParams() {
    gpu::PresentParams params;
    params.backBufferWidth = kBackBufferSize;
    params.backBufferHeight = kBackBufferSize;
    return params;
}

std::unique_ptr<gpu::Device>& GpuTest::Device() {
    // This is the slot itself and may be empty; unlike Dev, it doesn't create a device.
    return GetShared().device;
}

gpu::Device& GpuTest::Dev() {
    Shared& shared = GetShared();
    if (!shared.device) {
        gpu::Result result = gpu::kOk;
        shared.device = shared.driver->CreateDevice(DefaultParams(), &result);
        if (!shared.device) {
            ADD_FAILURE() << "no device: " << gpu::ResultName(result);
            std::abort();
        }
    }
    return *shared.device;
}

void GpuTest::SetUp() {
    gpu::Device& device = Dev();
    // A simulated loss or a pending reset failure left by the last test would make the Reset below
    // fail, so both are lifted first.
    device.SimulateState(gpu::DeviceState::Operational);
    device.SimulateResetFailures(0, gpu::kOk);
    ASSERT_EQ(device.Reset(DefaultParams()), gpu::kOk);
    Set2DStates();
    ASSERT_EQ(device.Clear(gpu::kClearTarget | gpu::kClearDepth | gpu::kClearStencil, 0xFF000000, 1.0f, 0), gpu::kOk);
}

void GpuTest::TearDown() {
    // SetUp doesn't touch these two driver settings, so without this they would carry over into
    // the next test.
    SharedDriver().SetReportedTextureMemory(std::nullopt);
    SharedDriver().SimulateCreateFailures(0, gpu::kOk);
}

void GpuTest::Set2DStates() {
    // Starts from a default RenderStates, so a call also puts back the other states held in that
    // structure.
    gpu::RenderStates states;
    states.cull = gpu::CullMode::None;
    states.depthEnabled = false;
    states.depthWriteEnabled = false;
    Dev().SetRenderStates(states);
}

std::vector<uint32_t> GpuTest::ReadBack() {
    // Taken from the device because a test may have reset it to another size: 128 x 32 gives 4096
    // words and a pitch of 512 bytes. At() in the header assumes a width of 64.
    const gpu::PresentParams& params = Dev().GetPresentParams();
    std::vector<uint32_t> pixels(static_cast<size_t>(params.backBufferWidth) * params.backBufferHeight);
    EXPECT_EQ(Dev().ReadBackBuffer(pixels.data(), params.backBufferWidth * 4), gpu::kOk);
    return pixels;
}

uint32_t GpuTest::Pixel(int32_t x, int32_t y) {
    // Every call copies the whole back buffer; for many pixels, keep one ReadBack and index it.
    return ReadBack()[static_cast<size_t>(y) * Dev().GetPresentParams().backBufferWidth + x];
}

std::unique_ptr<gpu::Texture> GpuTest::MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& argb,
                                                   gpu::Format format, gpu::TextureUsage usage) {
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.usage = usage;
    gpu::Result result = gpu::kOk;
    std::unique_ptr<gpu::Texture> texture = Dev().CreateTexture(desc, &result);
    EXPECT_EQ(result, gpu::kOk);
    if (!texture) {
        return nullptr;
    }
    gpu::LockedRect locked;
    EXPECT_EQ(texture->Lock(0, gpu::kLockDiscard, locked), gpu::kOk);
    for (int32_t y = 0; y < height; ++y) {
        // Rows are found by the pitch, which may be larger than the width times the pixel size.
        uint8_t* row = locked.bits + static_cast<size_t>(y) * locked.pitch;
        for (int32_t x = 0; x < width; ++x) {
            // argb must hold at least width * height words; its size isn't checked.
            const uint32_t c = argb[static_cast<size_t>(y) * width + x];
            const uint8_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            switch (format) {
                case gpu::Format::A8R8G8B8:
                case gpu::Format::X8R8G8B8:
                    std::memcpy(row + x * 4, &c, 4);
                    break;
                case gpu::Format::R8G8B8:
                    // Blue comes first in memory, matching the byte order of the 32-bit words
                    // copied above.
                    row[x * 3] = b;
                    row[x * 3 + 1] = g;
                    row[x * 3 + 2] = r;
                    break;
                case gpu::Format::R5G6B5: {
                    // Keeps the top 5, 6 and 5 bits: 0xFFFF8040 has parts 31, 32 and 8 and becomes
                    // 0xFC08.
                    const uint16_t word = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
                    std::memcpy(row + x * 2, &word, 2);
                    break;
                }
                case gpu::Format::A8:
                    row[x] = a;
                    break;
                // A texture of another format is still returned, but nothing is written into it.
                default:
                    break;
            }
        }
    }
    EXPECT_EQ(texture->Unlock(0), gpu::kOk);
    return texture;
}

void GpuTest::DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour) {
    DrawTexturedQuad(x0, y0, x1, y1, colour);
}

void GpuTest::DrawTexturedQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0,
                               float u1, float v1) {
    // Corners are in strip order: top left, top right, bottom left, bottom right. Pixel centres
    // lie on whole coordinates, so edges 16 and 32 become 15.5 and 31.5 and cover pixels 16 to 31.
    const Vertex2D quad[4] = {
        {x0 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour, u0, v0},
        {x1 - 0.5f, y0 - 0.5f, 0.0f, 1.0f, colour, u1, v0},
        {x0 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour, u0, v1},
        {x1 - 0.5f, y1 - 0.5f, 0.0f, 1.0f, colour, u1, v1},
    };
    // Set on every draw, since a test may have chosen another layout, and the device must read
    // these vertices as Vertex2D.
    Dev().SetVertexLayout(gpu::VertexLayout::Transformed);
    EXPECT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad), gpu::kOk);
}

}  // namespace gputest
