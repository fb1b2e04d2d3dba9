// Display switches and the screen scaler on a real window with the device renderer: every
// switch rebuilds what registered for the display reset, and the scaled frame lands
// between the letterbox bars.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/graphics/window/sdl/window_app_hooks.h"
#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "platform/gpu/gpu_device.h"
#include "tests/support/gl/screen_state_guard.h"
#include "tests/support/log_capture.h"

namespace {

using gameflow::DisplayResetHooks;
using gameflow::DisplayResetListener;
using gameflow::ScreenScale;

// The engine's own Win32 window handler with nothing but the name replaced, so the tests exercise
// its real switching code.
class ScreenTestHandler : public graphics::WindowHandlerWin32 {
public:
    std::string GetName() const override { return "screentest"; }
};

// What the application's window hooks do with the display reset: run the hook list.
class ResetForwarder : public graphics::WindowAppHooks {
public:
    // The window code calls these hooks and knows nothing of the listeners. Without the forwarding
    // a display reset would leave every counter at zero.
    void OnDisplayLost() override { DisplayResetHooks::Instance().RunLost(); }
    void OnDisplayRestored() override { DisplayResetHooks::Instance().RunRestored(); }
};

// Enters itself in the hook list when constructed and needs no Remove, since the list forgets a
// listener that is destroyed.
class ResetCounter : public DisplayResetListener {
public:
    ResetCounter() { DisplayResetHooks::Instance().Add(this); }
    void OnDisplayLost() override { ++lost; }
    void OnDisplayRestored() override { ++restored; }
    int lost = 0;
    int restored = 0;
};

class DisplaySwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousLogical = gameflow::GetLogicalScreenSize();
        m_previousFactory = graphics::Graphics::GetFactory();
        // Installs the DirectX 9 renderer only if no factory is there yet. TearDown puts back the
        // saved one, which may be null, so the next test finds what this one found.
        if (!m_previousFactory) graphics::InstallDx9Graphics();
        graphics::WindowAppHooks::SetInstance(&m_forwarder);
        m_handler = std::make_unique<ScreenTestHandler>();
    }

    void TearDown() override {
        // The order matters: the scaler gives up its target while the renderer still exists, and
        // the renderer goes before the window it draws to. The hook pointer is cleared because
        // m_forwarder dies with the fixture.
        m_scale.reset();
        graphics::Graphics::Destroy();
        graphics::Graphics::SetFactory(m_previousFactory);
        m_handler.reset();
        graphics::WindowAppHooks::SetInstance(nullptr);
        gameflow::SetLogicalScreenSize(m_previousLogical);
    }

    // Opens the window and starts the renderer for it, windowed.
    void Open(int32_t width, int32_t height) {
        // The window comes first, then its graphics, then the renderer at the same size. The
        // scaler is made last, when there is a renderer for it to work with.
        ASSERT_TRUE(m_handler->InitWindow("screentest", "screentest", 0, 0, width, height));
        ASSERT_TRUE(m_handler->InitGraphics());
        ASSERT_TRUE(graphics::Graphics::Instance()->InitWindow(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                     false, false));
        m_scale = std::make_unique<ScreenScale>();
    }

    std::vector<uint32_t> ReadBack(int32_t& width, int32_t& height) {
        gpu::Device* device = graphics::Graphics::Instance()->GetDevice();
        // The size is taken from the present parameters, not from the size passed to Open, because
        // a test may change the back buffer afterwards. The row length handed over is width * 4,
        // four bytes to a pixel.
        const gpu::PresentParams& params = device->GetPresentParams();
        width = params.backBufferWidth;
        height = params.backBufferHeight;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        EXPECT_EQ(device->ReadBackBuffer(pixels.data(), width * 4), gpu::kOk);
        return pixels;
    }

    testsupport::ScreenStateGuard m_screen{64.0f, 64.0f};
    math::Vec2 m_previousLogical;
    graphics::Graphics::Factory m_previousFactory = nullptr;
    ResetForwarder m_forwarder;
    std::unique_ptr<ScreenTestHandler> m_handler;
    std::unique_ptr<ScreenScale> m_scale;
};

TEST_F(DisplaySwitchTest, EverySwitchRebuildsTheDisplayOnceAndTheScalerGetsItsTargetBack) {
    Open(320, 240);
    m_scale->Init(320, 240, 160, 120);
    ASSERT_TRUE(m_scale->HasTarget());
    // Made after the window is open, so its counts start at zero and cover the switches alone.
    ResetCounter counter;
    graphics::Graphics& renderer = *graphics::Graphics::Instance();

    // The cases build on each other: each starts from the display the one before left behind, as
    // with the border that is taken off and put back. Lambdas without captures convert to the
    // plain function pointer.
    struct Case {
        const char* what;
        void (*apply)(graphics::WindowHandlerWin32&);
        bool fullscreen;
        bool borderless;
    } cases[] = {
        {"windowed, larger", [](graphics::WindowHandlerWin32& h) { h.SwitchToWindowed(400, 300); }, false, false},
        {"borderless", [](graphics::WindowHandlerWin32& h) { h.SwitchBorderlessWindow(true); }, false, true},
        {"with border again", [](graphics::WindowHandlerWin32& h) { h.SwitchBorderlessWindow(false); }, false, false},
        {"fullscreen", [](graphics::WindowHandlerWin32& h) { h.SwitchToFullscreen(); }, true, false},
        {"windowed again", [](graphics::WindowHandlerWin32& h) { h.SwitchToWindowed(320, 240); }, false, false},
    };
    // The counter is never cleared, so it is compared with a running total. That catches both a
    // switch that resets nothing and one that resets twice.
    int resets = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*m_handler);
        ++resets;
        EXPECT_EQ(counter.lost, resets);
        EXPECT_EQ(counter.restored, resets);
        EXPECT_EQ(m_handler->IsFullscreen(), c.fullscreen);
        // A borderless window still counts as windowed for the renderer; of these cases just the
        // fullscreen one makes this false.
        EXPECT_EQ(renderer.IsWindowed(), !c.fullscreen);
        EXPECT_EQ(m_handler->IsBorderless(), c.borderless);
        EXPECT_TRUE(m_scale->HasTarget()) << "the scaler's target is made again";
        EXPECT_FALSE(m_scale->IsLost());
        EXPECT_TRUE(m_handler->GetWindow()->IsShown()) << "the window is shown again after the switch";
    }
    // The size asked for by the last switch holds, with nothing left of the 400 x 300 window or of
    // fullscreen.
    EXPECT_EQ(m_handler->GetWindowWidth(), 320);
    EXPECT_EQ(m_handler->GetWindowHeight(), 240);

    // Switching borderless to the state it is in does not rebuild anything.
    m_handler->SwitchBorderlessWindow(false);
    EXPECT_EQ(counter.lost, resets);
}

TEST_F(DisplaySwitchTest, AFailedDeviceResetLeavesTheRestoreHooksUnrun) {
    Open(320, 240);
    m_scale->Init(320, 240, 160, 120);
    ResetCounter counter;
    gpu::Device* device = graphics::Graphics::Instance()->GetDevice();
    ASSERT_NE(device, nullptr);
    // Makes just the next reset fail, as if the device were still lost.
    device->SimulateResetFailures(1, gpu::kDeviceLost);
    m_handler->ResetDisplay();
    // The lost hooks run before the device is reset and the restore hooks only after it succeeds.
    // The scaler has therefore already let go of its target and gets no new one.
    EXPECT_EQ(counter.lost, 1);
    EXPECT_EQ(counter.restored, 0);
    EXPECT_FALSE(m_scale->HasTarget());
    EXPECT_TRUE(m_scale->IsLost()) << "kept for the next successful reset";
}

TEST_F(DisplaySwitchTest, ScalerTargetIsThePowerOfTwoThatHoldsTheLogicalScreen) {
    Open(683, 384);
    // The logical screen, 1366 x 768, is twice the window in each direction. Each side goes up to
    // the next power of two: 1366 to 2048 and 768 to 1024.
    m_scale->Init(683, 384, 1366, 768);
    ASSERT_TRUE(m_scale->HasTarget());
    EXPECT_EQ(m_scale->GetTargetWidth(), 2048);
    EXPECT_EQ(m_scale->GetTargetHeight(), 1024);
    EXPECT_EQ(m_scale->GetTarget()->GetWidth(), 2048u);
    EXPECT_EQ(m_scale->GetTarget()->GetHeight(), 1024u);
    EXPECT_EQ(graphics::Graphics::Instance()->GetScreenWidth(), 1366u) << "the renderer draws at the logical size";
    EXPECT_EQ(gameflow::GetLogicalScreenSize().x, 1366.0f);

    graphics::Graphics::Instance()->BeginScene();
    m_scale->DrawToScreen();
    graphics::Graphics::Instance()->EndScene();
    // The frame fills just part of the larger target, and the UV scale is that part: 1366 / 2048 =
    // 0.6669922 and 768 / 1024 = 0.75.
    EXPECT_NEAR(m_scale->GetUVScale().x, 0.6669922f, 1e-6f);
    EXPECT_NEAR(m_scale->GetUVScale().y, 0.75f, 1e-6f);

    // A second Init gives the first target back before taking another.
    graphics::ImageCache* first = m_scale->GetTarget();
    // Taking a new target before returning the old one would need a second one from the pool, and
    // the pointers would differ.
    m_scale->Init(683, 384, 1366, 768);
    EXPECT_EQ(m_scale->GetTarget(), first) << "the pool hands the same target out again";
}

// The argb pixel at (x, y) of a read-back frame.
uint32_t At(const std::vector<uint32_t>& pixels, int32_t width, int32_t x, int32_t y) {
    // Rows lie one after another without gaps: at a width of 480, pixel (84, 2) is entry 2 * 480 +
    // 84 = 1044.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

TEST_F(DisplaySwitchTest, ScaledFrameFillsTheGameAreaAndLeavesTheLetterboxBarsFree) {
    // A 160 x 120 game drawn at twice its size in a 320 x 240 window, which then grows to
    // 480 wide: the game area keeps its height and moves 80 pixels in, with a bar on
    // each side.
    Open(320, 240);
    m_scale->Init(320, 240, 160, 120);
    // Widens the back buffer in the handler's state; ResetDisplay then applies it. The game area
    // stays 320 wide, so each bar is (480 - 320) / 2 = 80 pixels.
    m_handler->GetState().backBufferWidth = 480;
    m_handler->ResetDisplay();
    graphics::Graphics& renderer = *graphics::Graphics::Instance();
    ASSERT_EQ(renderer.GetLetterboxOffsetX(), 80);
    ASSERT_EQ(renderer.GetLetterboxOffsetY(), 0);
    ASSERT_TRUE(m_scale->HasTarget());

    // The logical frame: red on the left half, blue on the right.
    ASSERT_TRUE(m_scale->BeginTarget());
    // Between BeginTarget and EndTarget the renderer works at the logical size, not at that of the
    // window or the power-of-two target.
    EXPECT_EQ(renderer.GetScreenWidth(), 160u);
    renderer.ResetRenderStates();
    // With no texture set the quads show their vertex colours alone, so the read-back can be
    // compared with exact values.
    renderer.SetTexture(0, nullptr);
    // Room for two quads of two triangles, six vertices each.
    graphics::Vertex2D quads[12];
    // Positions and sizes are fractions of the screen: half the width and the full height. The
    // second quad is written behind the first one's vertices, at quads + count, so both go out in
    // one draw.
    uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(0.5f, 1.0f), math::Vec2(0.0f, 0.0f),
                               math::Vec2(1.0f, 1.0f), 0xFFFF0000, quads);
    count += BuildQuad(math::Vec2(0.5f, 0.0f), math::Vec2(0.5f, 1.0f), math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                       0xFF0000FF, quads + count);
    renderer.DrawVertex2D(quads, count, graphics::kPrimitiveTriangleList);
    m_scale->EndTarget();

    ASSERT_TRUE(renderer.BeginScene());
    // Green appears in neither half of the frame, so wherever it survives the scaler has drawn
    // nothing.
    renderer.Clear(0xFF00FF00, 1.0f, 0, true, true, true);
    m_scale->DrawToScreen();
    renderer.ResetRenderStates();  // sends the draws
    int32_t width = 0, height = 0;
    // The read has to come after the waiting draws are sent, or the scaled frame could be missing
    // from it.
    const std::vector<uint32_t> frame = ReadBack(width, height);
    renderer.EndScene();
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 240);

    // The red half covers x = 80 to 239 and the blue half 240 to 399, with the bars outside. The
    // probes keep at least three pixels away from each border, where filtering may mix the
    // colours.
    struct Probe {
        int32_t x;
        uint32_t colour;
        const char* where;
    } probes[] = {
        {2, 0xFF00FF00, "left bar"},     {77, 0xFF00FF00, "left bar"},
        {84, 0xFFFF0000, "red half"},    {234, 0xFFFF0000, "red half"},
        {246, 0xFF0000FF, "blue half"},  {396, 0xFF0000FF, "blue half"},
        {403, 0xFF00FF00, "right bar"},  {477, 0xFF00FF00, "right bar"},
    };
    for (const Probe& probe : probes) {
        // The rows near the top and bottom edge show that the game area fills the full height, in
        // line with the vertical offset of 0.
        for (int32_t y : {2, 120, 237}) {
            const uint32_t pixel = At(frame, width, probe.x, y);
            EXPECT_EQ(pixel, probe.colour) << probe.where << " at " << probe.x << ", " << y << std::hex << ": 0x"
                                           << pixel;
        }
    }
    EXPECT_EQ(renderer.GetScreenWidth(), 160u) << "the renderer is back at the logical size";
}

}  // namespace
