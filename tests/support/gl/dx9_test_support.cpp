/*
 * Keeps one hidden window and one renderer for the whole test process and brings them back to a
 * known state before each test. GetShared opens them on first use, and the fixture's accessors all
 * reach into that one object. SetUp clears recorded calls and simulated faults, resets or rebuilds
 * the device, then restores the drawing state and clears the target. Tests draw with DrawQuad or
 * textures from MakeTexture and check the result through ReadBack and Pixel.
 */
#include "tests/support/gl/dx9_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "platform/window/window.h"

namespace dx9test {

namespace {

// Stands in for a real sleep: the renderer's waits cost no time, and a test can check their
// lengths.
void RecordSleep(uint32_t milliseconds) { Sleeps().push_back(milliseconds); }

// Members are destroyed in reverse order of declaration, so graphics goes first and window last.
// Moving a member changes that order.
struct Shared {
    std::unique_ptr<platform::Window> window;
    TestWindowHandler handler;
    TestHooks hooks;
    std::unique_ptr<graphics::Dx9Graphics> graphics;
};

void Open(Shared& s) {
    platform::WindowDesc desc;
    desc.title = "renderer tests";
    desc.width = static_cast<int32_t>(kSize);
    desc.height = static_cast<int32_t>(kSize);
    desc.hidden = true;
    std::string reason;
    s.window = platform::Window::Create(desc, &reason);
    // Without a window or a renderer no test here could run, so the process stops with the reason
    // instead of failing test by test.
    if (!s.window) {
        std::fprintf(stderr, "no offscreen window: %s\n", reason.c_str());
        std::abort();
    }
    s.handler.SetWindow(s.window.get());
    s.handler.GetState() = DefaultWindowState();
    // The handler and the hooks are installed before the renderer is made and started, so they are
    // already there during Init.
    graphics::WindowHandler::SetInstance(&s.handler);
    graphics::GraphicsAppHooks::SetInstance(&s.hooks);
    s.graphics = std::make_unique<graphics::Dx9Graphics>();
    s.graphics->SetSleepFunction(&RecordSleep);
    if (!s.graphics->Init()) {
        std::fprintf(stderr, "the renderer did not start on the offscreen window\n");
        std::abort();
    }
}

// Made on first use; the renderer goes before the window at exit.
Shared& GetShared() {
    static Shared shared;
    // The initialiser of a function-local static runs once, so Open is called on the first use
    // only, after shared has been constructed. The comma expression drops its void result and
    // yields true.
    static const bool opened = (Open(shared), true);
    (void)opened;
    return shared;
}

}  // namespace

void TestWindowHandler::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    // The caption is noted before the base class gets the call, so it is on record whatever that
    // call does.
    boxCaptions.push_back(caption);
    graphics::WindowHandler::ShowMessageBox(caption, text);
}

int32_t TestHooks::GetConfigInt(const std::string& key, int32_t fallback) {
    const auto found = config.find(key);
    return found != config.end() ? found->second : fallback;
}

void TestHooks::Clear() {
    deviceRecreated = 0;
    minimumProcessor = 0;
    warnings.clear();
    exitCodes.clear();
    config.clear();
}

graphics::WindowState DefaultWindowState() {
    graphics::WindowState state;
    state.logicalWidth = state.logicalHeight = kSize;
    state.backBufferWidth = state.backBufferHeight = kSize;
    state.desktopWidth = 1024;
    state.desktopHeight = 768;
    return state;
}

std::vector<uint32_t>& Sleeps() {
    static std::vector<uint32_t> sleeps;
    return sleeps;
}

graphics::Dx9Graphics& Dx9Test::Gfx() { return *GetShared().graphics; }
TestWindowHandler& Dx9Test::Handler() { return GetShared().handler; }
TestHooks& Dx9Test::Hooks() { return GetShared().hooks; }
platform::Window& Dx9Test::Window() { return *GetShared().window; }

void Dx9Test::SetUp() {
    Shared& shared = GetShared();
    m_screen = std::make_unique<testsupport::ScreenStateGuard>(static_cast<float>(kSize), static_cast<float>(kSize));
    // Other fixtures put their own handler in these process-wide slots or empty them, so both are
    // set again for each test.
    graphics::WindowHandler::SetInstance(&shared.handler);
    graphics::GraphicsAppHooks::SetInstance(&shared.hooks);
    shared.handler.GetState() = DefaultWindowState();
    shared.handler.destroyCalls = 0;
    shared.handler.boxCaptions.clear();
    shared.handler.saveFolder.clear();
    shared.hooks.Clear();
    graphics::Dx9Graphics& graphics = *shared.graphics;
    graphics.SetSleepFunction(&RecordSleep);
    // Simulated failures left by the last test are switched off before the reset below, which
    // could otherwise fail because of them.
    graphics.GetDriver()->SimulateCreateFailures(0, gpu::kOk);
    graphics.GetDriver()->SetReportedTextureMemory(std::nullopt);
    gpu::Device* device = graphics.GetDevice();
    // A test may have left the renderer without a device; the InitWindow call below then makes
    // one.
    if (device) {
        device->SimulateState(gpu::DeviceState::Operational);
        device->SimulateResetFailures(0, gpu::kOk);
    }
    // A reset puts the window, the draw scale and the logical-size targets back; a device
    // that was lost or closed, or a fullscreen one, is made anew.
    graphics.SetWindowPosition(-1, -1);
    // The tests run left to right and stop at the first that holds, so ResetWindow is tried only
    // on a present, windowed device that is not lost. If it fails, InitWindow runs as well, and if
    // that fails the assertion ends SetUp.
    if (!device || graphics.IsDeviceLost() || !graphics.IsWindowed() || !graphics.ResetWindow(kSize, kSize, false)) {
        ASSERT_TRUE(graphics.InitWindow(kSize, kSize, false, false));
    }
    // Sleeps and hook calls recorded while the device was being reset are dropped here, so a test
    // counts only its own. This is why the hooks are cleared a second time.
    Sleeps().clear();
    shared.hooks.Clear();
    graphics.SetResolution(kSize, kSize);
    graphics.SetLetterboxOffset(0, 0);
    graphics::SetPixelOffsets(0, 0);
    graphics.ResetRenderStates();
    graphics.DisableStencil();
    graphics.SetRenderState(graphics::kRenderStateColourWriteMask, 0xF);
    graphics.SetRenderState(graphics::kRenderStateTextureFactor, 0xFFFFFFFF);
    graphics.SetTextureWrap(0, true, true);
    for (graphics::TransformKind kind : {graphics::kTransformWorld, graphics::kTransformView, graphics::kTransformProjection}) {
        graphics::Matrix4 identity;
        for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
        graphics.SetTransform(kind, identity);
    }
    graphics::Viewport viewport;
    viewport.width = viewport.height = kSize;
    graphics.SetViewport(viewport);
    graphics.Clear(kBlack, 1.0f, 0, true, true, true);
}

void Dx9Test::TearDown() {
    // A scene a failed test left open would make the next BeginScene fail.
    if (Gfx().IsInScene()) Gfx().EndScene();
    m_screen.reset();
}

std::vector<uint32_t> Dx9Test::ReadBack() {
    // The size comes from the present parameters and not from kSize, because a test may have
    // changed the back buffer. Pixels are 4 bytes each and rows follow one another without gaps.
    const gpu::PresentParams& params = Gfx().GetPresentParams();
    std::vector<uint32_t> pixels(static_cast<size_t>(params.backBufferWidth) * params.backBufferHeight);
    EXPECT_EQ(Gfx().GetDevice()->ReadBackBuffer(pixels.data(), params.backBufferWidth * 4), gpu::kOk);
    return pixels;
}

uint32_t Dx9Test::Pixel(int32_t x, int32_t y) {
    // Rows are stored top to bottom in one list: with a width of 64, pixel (3, 2) is entry 2 * 64
    // + 3 = 131. x and y must lie inside the back buffer. Each call copies the whole buffer, so a
    // test that looks at many pixels does better with one ReadBack.
    return ReadBack()[static_cast<size_t>(y) * Gfx().GetPresentParams().backBufferWidth + static_cast<size_t>(x)];
}

std::unique_ptr<gpu::Texture> Dx9Test::MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& argb) {
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    std::unique_ptr<gpu::Texture> texture = Gfx().GetDevice()->CreateTexture(desc);
    if (!texture) {
        ADD_FAILURE() << "no texture";
        return nullptr;
    }
    gpu::LockedRect locked;
    EXPECT_EQ(texture->Lock(0, gpu::kLockDiscard, locked), gpu::kOk);
    // Copied row by row because the locked texture's pitch, in bytes, may be larger than width *
    // 4. argb must hold at least width * height entries, packed without gaps.
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(locked.bits + static_cast<size_t>(y) * locked.pitch, argb.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    }
    EXPECT_EQ(texture->Unlock(0), gpu::kOk);
    return texture;
}

void Dx9Test::DrawQuad(float x0, float y0, float x1, float y1, uint32_t colour) {
    // Takes corners in pixels of a kSize target and turns them into the fractions BuildQuad works
    // in. If kSize were 64, x0 = 16 and x1 = 48 would give position 0.25 and width 0.5.
    const float w = static_cast<float>(kSize);
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(math::Vec2(x0 / w, y0 / w), math::Vec2((x1 - x0) / w, (y1 - y0) / w),
                                     math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), colour, quad);
    Gfx().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
}

}  // namespace dx9test
