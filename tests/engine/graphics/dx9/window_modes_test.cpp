// Window modes: the draw scale for a back buffer, windowed and fullscreen set-up through the
// window layer, the logical-size targets around every reset, and mode switches.
#include <cmath>

#include "engine/graphics/window/screen_values.h"
#include "platform/window/window.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"

namespace dx9test {
namespace {

using Dx9WindowModesTest = Dx9Test;

// Counted by the video stream hooks, which are lambdas without captures and so need something at
// file scope to write to.
int g_closedClips = 0;
int g_recreatedTextures = 0;

// The scale is back-buffer height over logical height, 1080 / 768 = 1.40625, held between 0.1 and
// 2. The offsets are half the room left over, in logical pixels: at 2000 x 2000 the scale 2604 /
// 1000 is cut to 2, the picture is 2732 x 1536, and (2000 - 2732) / 2 / 2 = -183 across and (2000
// - 1536) / 2 / 2 = 116 down. A negative offset means the picture is wider or taller than the
// buffer.
TEST(Dx9DrawScale, FollowsTheBackBufferHeightWithinItsLimits) {
    testsupport::ScreenStateGuard screen(1366.0f, 768.0f);
    graphics::WindowHandler* previous = graphics::WindowHandler::Instance();
    graphics::WindowHandler handler;
    handler.GetState().logicalWidth = 1366;
    handler.GetState().logicalHeight = 768;
    // Both singletons now point at objects on this stack, so the previous ones must go back before
    // the function returns. The checks in between are EXPECTs, which carry on after a failure and
    // still reach the restore.
    graphics::WindowHandler::SetInstance(&handler);
    graphics::GraphicsAppHooks* previousHooks = &graphics::GraphicsAppHooks::Get();
    graphics::GraphicsAppHooks hooks;  // its own: the small screen is logged once per application
    graphics::GraphicsAppHooks::SetInstance(&hooks);
    const struct {
        uint32_t width, height;
        float scale;
        graphics::ScaleMode mode;
        int32_t offsetX, offsetY;
    } cases[] = {
        {1920, 1080, 1.40625f, graphics::kScaleModeGrow, 0, 0},
        {1024, 600, 0.78125f, graphics::kScaleModeShrink, -26, 0},
        {1366, 768, 1.0f, graphics::kScaleModeNone, 0, 0},
        {1600, 768, 1.0f, graphics::kScaleModeNone, 117, 0},
        {768, 1366, 1.0f, graphics::kScaleModeNone, -299, 299},  // a portrait back buffer is not enlarged
        {200, 60, 0.1f, graphics::kScaleModeShrink, 320, -80},   // clamped
        {2000, 2000, 2.0f, graphics::kScaleModeGrow, -183, 116},
    };
    graphics::Dx9Graphics graphics;
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        handler.GetState().backBufferWidth = c.width;
        handler.GetState().backBufferHeight = c.height;
        graphics.UpdateDrawScale(c.width, c.height);
        EXPECT_FLOAT_EQ(graphics.GetDrawScale(), c.scale);
        EXPECT_EQ(graphics.GetScaleMode(), c.mode);
        // The logical width stays the same for each back buffer; only the scale and the offsets
        // follow the real size.
        EXPECT_EQ(graphics.GetScreenWidth(), 1366u);
        EXPECT_EQ(graphics.GetLetterboxOffsetX(), c.offsetX);
        EXPECT_EQ(graphics.GetLetterboxOffsetY(), c.offsetY);
        // The offsets are also published process-wide, not just kept in the renderer.
        EXPECT_EQ(graphics::GetPixelOffsets().y, c.offsetY);
    }
    // The text contains the size, so only the 200 x 60 row can match it.
    EXPECT_EQ(log.Count("Small screen detected; performing correction for 200x60 on a 1366x768 game!!"), 1);
    EXPECT_TRUE(log.Contains("Final offsets result: 320, -80"));
    graphics::WindowHandler::SetInstance(previous);
    graphics::GraphicsAppHooks::SetInstance(previousHooks);
}

TEST_F(Dx9WindowModesTest, AWindowIsSizedScaledAndCentredOnItsDisplay) {
    graphics::Dx9Graphics& g = Gfx();
    // A position of -1, -1 means that none is known yet, which is what makes the reset centre the
    // window.
    g.SetWindowPosition(-1, -1);
    // The window is the requested size times this scale: 64 x 1.5 gives the 96 expected below.
    Handler().GetState().scaleX = Handler().GetState().scaleY = 1.5f;
    testsupport::LogCapture log;
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    EXPECT_TRUE(log.Contains("Setting up windowed parameters"));
    int32_t width = 0, height = 0;
    Window().GetClientSize(width, height);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 96);
    // The offscreen display is 1024 x 768 and draws no frame.
    EXPECT_EQ(g.GetWindowX(), (1024 - 96) / 2);
    EXPECT_EQ(g.GetWindowY(), (768 - 96) / 2);

    // A known position is kept.
    g.SetWindowPosition(10, 20);
    Handler().GetState().scaleX = Handler().GetState().scaleY = 1.0f;
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    EXPECT_EQ(g.GetWindowX(), 10);
    Window().GetClientSize(width, height);
    EXPECT_EQ(width, static_cast<int32_t>(kSize));
    EXPECT_FALSE(Window().IsFullscreen());
}

// The window takes the desktop's own mode: a fullscreen start has no mode switch to wait
// for, and its first scene follows at once.
TEST_F(Dx9WindowModesTest, AFullscreenStartDrawsItsFirstSceneWithoutWaiting) {
    graphics::Dx9Graphics& g = Gfx();
    Handler().GetState().fullscreen = true;
    ASSERT_TRUE(g.InitWindow(kSize, kSize, true, false));
    EXPECT_TRUE(Window().IsFullscreen());
    EXPECT_FALSE(g.IsWindowed());
    // Waiting is measured by the recorded pauses, not by a clock, so the check does not depend on
    // the machine's speed.
    EXPECT_TRUE(Sleeps().empty()) << Sleeps().size() << " pauses";
    ASSERT_TRUE(g.BeginScene());
    g.EndScene();
}

// Three stages on one device: window to fullscreen recreates it, fullscreen to another fullscreen
// size only resets it, and fullscreen to window recreates it again. The two counters show what the
// video streams are told at each stage.
TEST_F(Dx9WindowModesTest, SwitchingToFullscreenRecreatesTheDeviceAndTellsVideoStreams) {
    graphics::Dx9Graphics& g = Gfx();
    int stream = 0;
    // The stream is just the address of a local int. That is enough because the hooks below count
    // the call and do not read through the pointer.
    g.AddVideoStream(reinterpret_cast<graphics::TheoraStream*>(&stream));
    // The hooks are static and outlive this renderer's test, so the last line clears them.
    graphics::Dx9Graphics::SetVideoStreamHooks({[](graphics::TheoraStream*) { ++g_closedClips; },
                                      [](graphics::TheoraStream*) { ++g_recreatedTextures; }});
    // Globals keep their values between tests in one process, so the count starts from zero here.
    g_closedClips = g_recreatedTextures = 0;
    Handler().GetState().fullscreen = true;
    {
        // The braces end this capture before the next stage opens its own, where some texts must
        // be absent.
        testsupport::LogCapture log;
        ASSERT_TRUE(g.ResetWindow(kSize, kSize, true));
        EXPECT_TRUE(log.Contains("Resetting device with mode change, reset needed..."));
        EXPECT_TRUE(log.Contains("Recreating device to choose correct adapter..."));
        EXPECT_TRUE(log.Contains("Building presentation params for fullscreen window"));
        EXPECT_TRUE(log.Contains("Init successful with size 64 x 64 fullscreen!"));
        EXPECT_TRUE(log.Contains("Setting up fullscreen parameters"));
        EXPECT_TRUE(log.Contains("No special-case fullscreen logic; using requested 64 x 64 res directly"));
        EXPECT_TRUE(log.Contains("Setting up fullscreen window: 64 x 64"));
        // This is the width of the display, 1024, and not the 64 that was requested.
        EXPECT_TRUE(log.Contains("\tScr Width:   1024"));
    }
    EXPECT_FALSE(g.IsWindowed());
    EXPECT_FALSE(g.GetPresentParams().windowed);
    EXPECT_TRUE(Window().IsFullscreen());
    // Fullscreen leaves no window position behind: -1 is the value that gets a later window
    // centred.
    EXPECT_EQ(g.GetWindowX(), -1);
    EXPECT_EQ(g_closedClips, 1);
    EXPECT_EQ(g_recreatedTextures, 1);
    EXPECT_EQ(Hooks().deviceRecreated, 1);

    // Fullscreen at another size only resets.
    {
        testsupport::LogCapture log;
        // The handler's back-buffer size is changed together with the arguments, so that both ask
        // for 48 x 48.
        Handler().GetState().backBufferWidth = Handler().GetState().backBufferHeight = 48;
        ASSERT_TRUE(g.ResetWindow(48, 48, true));
        EXPECT_TRUE(log.Contains("\t\tDevice reset!"));
        EXPECT_FALSE(log.Contains("Recreating device"));
        EXPECT_FALSE(log.Contains("Creating device"));
    }
    EXPECT_EQ(g.GetPresentParams().backBufferWidth, 48);
    EXPECT_EQ(g.GetBackBufferWidth(), 48u);
    // Still one: a plain reset does not ask the streams to recreate their textures.
    EXPECT_EQ(g_recreatedTextures, 1);
    g.ResetRenderStates();
    ASSERT_TRUE(g.BeginScene());
    g.Clear(kGreen, 1.0f, 0, true, false, false);
    g.EndScene();
    EXPECT_TRUE(g.Present());
    // (47, 47) is the last pixel of the 48 x 48 buffer, so its colour shows that the clear reached
    // the full new size.
    EXPECT_TRUE(ColourNear(Pixel(47, 47), kGreen, 0));

    // And back to a window: recreated again.
    testsupport::LogCapture log;
    // Replacing the whole state drops the fullscreen flag and the 48 pixel back buffer in one go.
    Handler().GetState() = DefaultWindowState();
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    EXPECT_TRUE(log.Contains("Recreating device to choose correct adapter..."));
    EXPECT_TRUE(g.IsWindowed());
    EXPECT_FALSE(Window().IsFullscreen());
    // Two closings for two recreations; the size change in between added none.
    EXPECT_EQ(g_closedClips, 2);
    // The list holds a raw pointer to a local of this function, so it has to be taken out before
    // the function ends.
    g.RemoveVideoStream(reinterpret_cast<graphics::TheoraStream*>(&stream));
    graphics::Dx9Graphics::SetVideoStreamHooks({});
}

TEST_F(Dx9WindowModesTest, LogicalTargetsFollowTheLogicalSizeAfterEveryReset) {
    graphics::Dx9Graphics& g = Gfx();
    Handler().GetState().logicalWidth = 32;
    Handler().GetState().logicalHeight = 32;
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    // These are ASSERTs because the lines below read through the pointers.
    ASSERT_NE(g.GetLogicalTarget(0), nullptr);
    ASSERT_NE(g.GetLogicalTarget(1), nullptr);
    EXPECT_EQ(g.GetLogicalTarget(0)->GetDesc().width, 32);
    EXPECT_EQ(g.GetLogicalTarget(1)->GetDesc().height, 32);
    EXPECT_EQ(g.GetLogicalTarget(0)->GetDesc().usage, gpu::TextureUsage::RenderTarget);
    // 64 back-buffer pixels over 32 logical ones.
    EXPECT_FLOAT_EQ(g.GetDrawScale(), 2.0f);
    EXPECT_EQ(g.GetScreenWidth(), 32u);

    // Logical 32 x 32 drawn at twice the size: a quad over logical pixels 4 to 8 covers
    // back-buffer pixels 8 to 16.
    g.ResetRenderStates();
    // Two triangles share the diagonal from (3.5, 3.5) to (7.5, 7.5). The corners are 4 and 8 less
    // half a pixel, because Direct3D 9 puts pixel centres on whole coordinates.
    const graphics::Vertex2D quad[6] = {{3.5f, 7.5f, 0, 1, kRed, 0, 0}, {3.5f, 3.5f, 0, 1, kRed, 0, 0},
                              {7.5f, 7.5f, 0, 1, kRed, 0, 0}, {7.5f, 3.5f, 0, 1, kRed, 0, 0},
                              {7.5f, 7.5f, 0, 1, kRed, 0, 0}, {3.5f, 3.5f, 0, 1, kRed, 0, 0}};
    g.DrawVertex2D(quad, 6, graphics::kPrimitiveTriangleList);
    EXPECT_TRUE(ColourNear(Pixel(8, 8), kRed, 0));
    // Drawn unscaled, the quad would end by pixel 8 and miss this one. Likewise pixel 6 below
    // would then be red.
    EXPECT_TRUE(ColourNear(Pixel(14, 14), kRed, 0));
    EXPECT_TRUE(ColourNear(Pixel(6, 8), kBlack, 0));
    EXPECT_TRUE(ColourNear(Pixel(17, 8), kBlack, 0));
}

TEST_F(Dx9WindowModesTest, DeviceStateQueriesFollowTheWindow) {
    graphics::Dx9Graphics& g = Gfx();
    EXPECT_TRUE(g.IsDeviceReady());
    EXPECT_TRUE(g.CanDrawNow());
    EXPECT_FALSE(g.IsInitializingWindow());
    EXPECT_FALSE(g.IsResettingWindow());
    bool resettingSeen = false;
    // A local struct cannot use the function's local variables, so the renderer and the flag are
    // handed in as pointers. The callback samples the flag at the very moment the application is
    // told.
    struct Watch : TestHooks {
        graphics::Dx9Graphics* graphics = nullptr;
        bool* seen = nullptr;
        void OnDeviceRecreated() override { *seen = graphics->IsResettingWindow(); }
    } watch;
    watch.graphics = &g;
    watch.seen = &resettingSeen;
    graphics::GraphicsAppHooks::SetInstance(&watch);
    ASSERT_TRUE(g.ResetWindow(kSize, kSize, false));
    // The fixture's hooks go back in before watch leaves scope.
    graphics::GraphicsAppHooks::SetInstance(&Hooks());
    // The application is told once the reset is over.
    EXPECT_FALSE(resettingSeen);
    EXPECT_FALSE(g.IsResettingWindow());
}

}  // namespace
}  // namespace dx9test
