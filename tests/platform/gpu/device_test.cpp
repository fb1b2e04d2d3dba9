// Adapters, capabilities, presentation parameters, device loss and recreation.
#include "tests/support/gpu/gpu_test_support.h"

namespace gputest {
namespace {

using DeviceTest = GpuTest;

TEST_F(DeviceTest, AdaptersDescribeTheGLImplementationPerDisplay) {
    gpu::Driver& driver = SharedDriver();
    ASSERT_GE(driver.GetAdapterCount(), 1);
    EXPECT_EQ(driver.GetAdapterCount(), SharedWindow().GetDisplayCount());
    const gpu::AdapterInfo* adapter = driver.GetAdapter(0);
    ASSERT_NE(adapter, nullptr);
    // Ties the test to Mesa's software rasteriser; on any other GL renderer this expectation
    // fails.
    EXPECT_NE(adapter->description.find("llvmpipe"), std::string::npos) << adapter->description;
    EXPECT_FALSE(adapter->driver.empty());
    // Major and minor are folded into one number, so 3.3 becomes 33 and 4.5 becomes 45.
    EXPECT_GE(adapter->versionMajor * 10 + adapter->versionMinor, 33) << adapter->version;
    // Valid indices end at the count minus one; the next one yields null.
    EXPECT_EQ(driver.GetAdapter(driver.GetAdapterCount()), nullptr);
    EXPECT_EQ(driver.GetWindowAdapter(), 0);

    const gpu::Caps& caps = driver.GetCaps();
    EXPECT_GE(caps.maxTextureWidth, 2048);
    EXPECT_EQ(caps.maxTextureWidth, caps.maxTextureHeight);
    EXPECT_FALSE(caps.squareOnly);
    EXPECT_FALSE(caps.pow2Only);
    EXPECT_TRUE(caps.cubeMaps);
    EXPECT_EQ(caps.pixelShader.major, 3);
    EXPECT_EQ(caps.vertexShader.major, 3);
}

TEST_F(DeviceTest, DisplayModesAreOfferedOnlyForThe32BitFormat) {
    gpu::Driver& driver = SharedDriver();
    const auto modes = driver.GetDisplayModes(0, gpu::Format::X8R8G8B8);
    ASSERT_FALSE(modes.empty());
    for (const platform::DisplayMode& mode : modes) {
        EXPECT_EQ(mode.bitsPerPixel, 32);
    }
    // A format without display modes and an adapter index out of range both give an empty list,
    // not an error. A8R8G8B8 gets none although it is also 32 bits wide.
    EXPECT_TRUE(driver.GetDisplayModes(0, gpu::Format::R5G6B5).empty());
    EXPECT_TRUE(driver.GetDisplayModes(0, gpu::Format::A8R8G8B8).empty());
    EXPECT_TRUE(driver.GetDisplayModes(99, gpu::Format::X8R8G8B8).empty());

    platform::DisplayMode current;
    gpu::Format format = gpu::Format::Unknown;
    ASSERT_EQ(driver.GetCurrentDisplayMode(0, current, format), gpu::kOk);
    EXPECT_GT(current.width, 0);
    EXPECT_EQ(format, gpu::Format::X8R8G8B8);
    // Back buffer support is a separate question from display modes: R5G6B5 is accepted here
    // although it offered no modes above.
    EXPECT_TRUE(driver.SupportsBackBufferFormat(gpu::Format::R5G6B5));
    EXPECT_FALSE(driver.SupportsBackBufferFormat(gpu::Format::A8));
}

TEST_F(DeviceTest, CooperativeLevelFollowsTheSimulatedState) {
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kOk);
    EXPECT_EQ(Dev().Present(), gpu::kOk);

    Dev().SimulateState(gpu::DeviceState::Lost);
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kDeviceLost);
    EXPECT_EQ(Dev().Present(), gpu::kDeviceLost);
    EXPECT_EQ(Dev().Reset(DefaultParams()), gpu::kDeviceLost);  // not while lost

    // Present still answers kDeviceLost in this state, so only CheckCooperativeLevel tells a
    // caller that a reset may now succeed. The successful Reset below is what brings the device
    // back to kOk.
    Dev().SimulateState(gpu::DeviceState::NotReset);
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kDeviceNotReset);
    EXPECT_EQ(Dev().Present(), gpu::kDeviceLost);
    EXPECT_EQ(Dev().Reset(DefaultParams()), gpu::kOk);
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kOk);
}

TEST_F(DeviceTest, SimulatedResetFailuresLeaveTheDeviceNotReset) {
    // The count is used up by the resets: two fail with the given result, the third goes through.
    // A failed reset also takes a working device to the not-reset state.
    Dev().SimulateResetFailures(2, gpu::kInvalidCall);
    EXPECT_EQ(Dev().Reset(DefaultParams()), gpu::kInvalidCall);
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kDeviceNotReset);
    EXPECT_EQ(Dev().Reset(DefaultParams()), gpu::kInvalidCall);
    EXPECT_EQ(Dev().Reset(DefaultParams()), gpu::kOk);
    EXPECT_EQ(Dev().CheckCooperativeLevel(), gpu::kOk);
}

TEST_F(DeviceTest, ResetResizesTheBackBufferAndRestoresDefaults) {
    gpu::RenderStates states = Dev().GetRenderStates();
    states.blendEnabled = true;
    Dev().SetRenderStates(states);
    auto texture = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_EQ(Dev().SetTexture(0, texture.get()), gpu::kOk);

    gpu::PresentParams params = DefaultParams();
    // Uneven sides, both different from each other, expose swapped dimensions; the viewport must
    // follow the new size without being set.
    params.backBufferWidth = 40;
    params.backBufferHeight = 24;
    ASSERT_EQ(Dev().Reset(params), gpu::kOk);
    EXPECT_EQ(Dev().GetViewport().width, 40);
    EXPECT_EQ(Dev().GetViewport().height, 24);
    EXPECT_EQ(Dev().GetRenderStates(), gpu::RenderStates{});
    EXPECT_EQ(Dev().GetTexture(0), nullptr);

    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF102030, 1.0f, 0), gpu::kOk);
    std::vector<uint32_t> pixels(40 * 24);
    // The pitch is in bytes, 4 per pixel. The last element, index 959, is pixel (39, 23), so the
    // clear has to reach the far corner.
    ASSERT_EQ(Dev().ReadBackBuffer(pixels.data(), 40 * 4), gpu::kOk);
    EXPECT_TRUE(ColourNear(pixels[40 * 24 - 1], 0xFF102030));
    EXPECT_EQ(Dev().Present(), gpu::kOk);

    params.backBufferWidth = 0;
    EXPECT_EQ(Dev().Reset(params), gpu::kInvalidCall);
}

TEST_F(DeviceTest, ScenesDoNotNestAndPresentWaitsForTheirEnd) {
    // Ending a scene that was never begun is refused, and the refusal must not disturb the proper
    // pair that follows.
    EXPECT_EQ(Dev().EndScene(), gpu::kInvalidCall);
    EXPECT_EQ(Dev().BeginScene(), gpu::kOk);
    EXPECT_TRUE(Dev().IsInScene());
    EXPECT_EQ(Dev().BeginScene(), gpu::kInvalidCall);
    EXPECT_EQ(Dev().Present(), gpu::kInvalidCall);
    EXPECT_EQ(Dev().EndScene(), gpu::kOk);
    EXPECT_FALSE(Dev().IsInScene());
    EXPECT_EQ(Dev().Present(), gpu::kOk);
}

TEST_F(DeviceTest, OneDeviceAtATimeAndRecreationAfterRelease) {
    gpu::Result result = gpu::kOk;
    // The fixture's device is still alive, so a second one is refused. The result starts as kOk to
    // show that the call overwrites it.
    EXPECT_EQ(SharedDriver().CreateDevice(DefaultParams(), &result), nullptr);
    EXPECT_EQ(result, gpu::kInvalidCall);

    // A texture that outlives its device goes inert instead of dangling.
    auto texture = MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    // Destroys the fixture's device through its owning pointer, which frees the driver to create
    // another.
    Device().reset();
    gpu::LockedRect locked;
    EXPECT_EQ(texture->Lock(0, 0, locked), gpu::kInvalidCall);

    SharedDriver().SimulateCreateFailures(1, gpu::kNotAvailable);
    EXPECT_EQ(SharedDriver().CreateDevice(DefaultParams(), &result), nullptr);
    EXPECT_EQ(result, gpu::kNotAvailable);

    std::unique_ptr<gpu::Device> recreated = SharedDriver().CreateDevice(DefaultParams(), &result);
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(result, gpu::kOk);
    // Hands the new device to the fixture, because Dev() and Pixel() below work on whatever that
    // pointer holds.
    Device() = std::move(recreated);
    texture.reset();  // harmless after the device that made it has gone
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF00FF00, 1.0f, 0), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFF00FF00));
}

TEST_F(DeviceTest, TextureMemoryComesFromTheInjectedFigure) {
    // Software GL does not tell its free memory.
    EXPECT_EQ(Dev().GetAvailableTextureMemory(), 0u);
    SharedDriver().SetReportedTextureMemory(128ull << 20);
    EXPECT_EQ(Dev().GetAvailableTextureMemory(), 128ull << 20);
}

TEST_F(DeviceTest, GammaRampIsRefusedHeadlessWithoutHarm) {
    platform::GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // The steepest entry is 255 * 256 = 65280, which still fits 16 bits.
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 256);
    }
    const gpu::Result result = Dev().SetGammaRamp(ramp);
    // The refusal is demanded only for the offscreen video driver; elsewhere either result passes,
    // but presenting must go on working.
    if (SharedWindow().GetVideoDriverName() == "offscreen") {
        EXPECT_EQ(result, gpu::kNotAvailable);
    }
    EXPECT_EQ(Dev().Present(), gpu::kOk);
}

}  // namespace
}  // namespace gputest
