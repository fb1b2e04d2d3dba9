// Gamma: the ramp computed for a gamma value, and the device renderer handing it to the
// display in fullscreen only.
#include <memory>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/gamma/gamma_ramp.h"
#include "tests/engine/graphics/dx9/counting_device.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"

namespace dx9test {
namespace {

// Both ends, a point inside each half, and the pair 127 and 128 on either side of the middle,
// where the curves of the extreme settings change course.
const int kEntries[] = {0, 64, 127, 128, 200, 255};

// The curves do not rise steadily away from neutral: at 1.0 entry 128 is 65279 but entry 200 only
// 60727, and at 0.0 entry 64 is 12255 but entry 127 only 254. The table holds these exact numbers,
// so a smoother formula would fail it. Entries 0 and 255 are the same for all three settings.
TEST(GammaRamp, EntriesForTheBrightestDarkestAndNeutralSettings) {
    const struct {
        float gamma;
        uint16_t expected[6];
    } cases[] = {
        {1.0f, {0, 20512, 64769, 65279, 60727, 65280}},
        {0.0f, {0, 12255, 254, 256, 41672, 65280}},
        {0.5f, {0, 16384, 32512, 32768, 51200, 65280}},
    };
    for (const auto& c : cases) {
        uint16_t ramp[graphics::kGammaRampEntries];
        graphics::BuildGammaChannel(c.gamma, ramp);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(ramp[kEntries[i]], c.expected[i]) << "gamma " << c.gamma << " entry " << kEntries[i];
    }
    uint16_t neutral[graphics::kGammaRampEntries];
    graphics::BuildGammaChannel(0.5f, neutral);
    // At the neutral setting the ramp is a straight line. ASSERT stops at the first wrong entry
    // instead of reporting each one.
    for (int i = 0; i < graphics::kGammaRampEntries; ++i) ASSERT_EQ(neutral[i], 256 * i);
}

// A device that keeps the ramps it is given and answers as told.
class RampDevice : public CountingDevice {
public:
    // The ramp is kept even when the answer is a failure, so a test can tell a refused ramp from
    // one that was never sent.
    gpu::Result SetGammaRamp(const platform::GammaRamp& ramp) override {
        ramps.push_back(ramp);
        return answer;
    }
    std::vector<platform::GammaRamp> ramps;
    gpu::Result answer = gpu::kOk;
};

class GammaDeviceTest : public ::testing::Test {
protected:
    // Puts the device into the wanted mode before the renderer receives it, since the present
    // parameters are what tell fullscreen from windowed. The renderer owns the device afterwards,
    // and the returned reference is good only while it keeps it.
    RampDevice& Use(bool fullscreen) {
        auto device = std::make_unique<RampDevice>();
        gpu::PresentParams params = device->GetPresentParams();
        params.windowed = !fullscreen;
        device->Reset(params);
        // Taken before the move, which leaves the local pointer null.
        RampDevice& kept = *device;
        m_graphics.UseDevice(std::move(device));
        return kept;
    }
    graphics::Dx9Graphics m_graphics;
};

TEST_F(GammaDeviceTest, FullscreenStoresTheClampedValuesAndSetsTheirRamps) {
    RampDevice& device = Use(true);
    ASSERT_TRUE(m_graphics.SupportsGamma());
    // Three different values, so that swapped channels would show.
    m_graphics.SetGamma(1.0f, 0.0f, 0.5f);
    ASSERT_EQ(device.ramps.size(), 1u);
    uint16_t bright[graphics::kGammaRampEntries], dark[graphics::kGammaRampEntries], neutral[graphics::kGammaRampEntries];
    graphics::BuildGammaChannel(1.0f, bright);
    graphics::BuildGammaChannel(0.0f, dark);
    graphics::BuildGammaChannel(0.5f, neutral);
    for (int i = 0; i < graphics::kGammaRampEntries; ++i) {
        ASSERT_EQ(device.ramps[0].red[i], bright[i]);
        ASSERT_EQ(device.ramps[0].green[i], dark[i]);
        ASSERT_EQ(device.ramps[0].blue[i], neutral[i]);
    }
    // A fixed number from the table above, because the loop only compares the ramps with the same
    // function's output.
    EXPECT_EQ(device.ramps[0].red[200], 60727);

    // Out-of-range values are clamped first and the ramps built from the result: -1 becomes 0,
    // whose entry 128 is 256, and 3 becomes 1, whose entry 128 is 65279.
    m_graphics.SetGamma(-1.0f, 0.5f, 3.0f);
    EXPECT_EQ(m_graphics.GetGammaRed(), 0.0f);
    EXPECT_EQ(m_graphics.GetGammaGreen(), 0.5f);
    EXPECT_EQ(m_graphics.GetGammaBlue(), 1.0f);
    ASSERT_EQ(device.ramps.size(), 2u);
    EXPECT_EQ(device.ramps[1].red[128], 256);
    EXPECT_EQ(device.ramps[1].blue[128], 65279);
}

// In a window the call is dropped as a whole: no ramp is sent, and the stored values stay at the
// neutral 0.5.
TEST_F(GammaDeviceTest, AWindowChangesNothing) {
    RampDevice& device = Use(false);
    EXPECT_FALSE(m_graphics.SupportsGamma());
    m_graphics.SetGamma(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(device.ramps.empty());
    EXPECT_EQ(m_graphics.GetGammaRed(), 0.5f);
    EXPECT_EQ(m_graphics.GetGammaBlue(), 0.5f);
}

TEST_F(GammaDeviceTest, ARefusedRampIsLoggedAndTheValuesStay) {
    RampDevice& device = Use(true);
    device.answer = gpu::kNotAvailable;
    testsupport::LogCapture log;
    m_graphics.SetGamma(0.8f, 0.8f, 0.8f);
    EXPECT_TRUE(log.Contains("Unable to set the gamma ramp, the display keeps its own"));
    EXPECT_TRUE(log.Contains("DX Error: D3DERR_NOTAVAILABLE"));
    // The value is stored although the display refused it, unlike in a window or without a device.
    EXPECT_FLOAT_EQ(m_graphics.GetGammaRed(), 0.8f);
}

TEST(GammaWithoutDevice, NothingIsStored) {
    graphics::Dx9Graphics graphics;
    graphics.SetGamma(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(graphics.GetGammaRed(), 0.5f);
}

// The real window layer: the offscreen display has no gamma ramps and says so.
using GammaWindowTest = Dx9Test;

TEST_F(GammaWindowTest, AnOffscreenDisplayRefusesTheRampAndPlayGoesOn) {
    Handler().GetState().fullscreen = true;
    ASSERT_TRUE(Gfx().ResetWindow(kSize, kSize, true));
    // Support is answered from the fullscreen mode, not from the display's ability, so the refusal
    // appears only when a ramp is set.
    ASSERT_TRUE(Gfx().SupportsGamma());
    testsupport::LogCapture log;
    Gfx().SetGamma(0.7f, 0.7f, 0.7f);
    EXPECT_TRUE(log.Contains("The gamma ramp was refused"));
    EXPECT_TRUE(log.Contains("DX Error: D3DERR_NOTAVAILABLE"));
    EXPECT_FLOAT_EQ(Gfx().GetGammaGreen(), 0.7f);
    ASSERT_TRUE(Gfx().BeginScene());
    Gfx().EndScene();
    // Back to the neutral value a renderer starts with.
    Gfx().SetGamma(0.5f, 0.5f, 0.5f);
}

}  // namespace
}  // namespace dx9test
