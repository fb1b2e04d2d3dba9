// The sprite page on the device renderer: the picture fades through black, and a skip in
// the fade-in leaves the brightness on screen where it was.

#include <gtest/gtest.h>

#include <memory>

#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/ui/input/keyboard.h"
#include "tests/support/gameflow/boot_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace boottest {
namespace {

constexpr uint32_t kOrange = 0xFFFF8000;

class BootPageDrawTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        input::Keyboard::GetInstance().Reset();
        // 16 x 16 pixels: a quarter of the 64 x 64 screen, centred on pixels 24 to 39.
        WritePicture("logo.png", imagestest::Solid(16, 16, kOrange));
        WriteFile("distro.lua", "Pages = { { Image = 'logo.png' } }");
    }
    void TearDown() override {
        input::Keyboard::GetInstance().Reset();
        ImagesGlTest::TearDown();
    }

    // The page alone in a scene of its own, read back.
    std::vector<uint32_t> DrawPage(gameflow::BootLoader& boot) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        boot.GetCurrentPage()->Render();
        Renderer().EndScene();
        return ReadBack();
    }

    StepClock m_clock;
};

// The orange picture at a brightness: each channel scaled by it.
uint32_t Dimmed(float brightness) {
    const auto scale = [brightness](uint32_t channel) { return static_cast<uint32_t>(channel * brightness) & 0xFF; };
    return 0xFF000000u | (scale(0xFF) << 16) | (scale(0x80) << 8);
}

TEST_F(BootPageDrawTest, ThePictureFadesThroughBlackAndASkipKeepsItsBrightness) {
    gameflow::BootLoader boot(true, true);
    boot.Load("distro.lua");
    for (int32_t i = 0; i < 8; ++i) m_clock.Frame(boot);
    ASSERT_NE(boot.GetCurrentPage(), nullptr);

    std::vector<uint32_t> pixels = DrawPage(boot);
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 32), Dimmed(0.5f), 2)) << std::hex << PixelAt(pixels, 32, 32);
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 24, 24), Dimmed(0.5f), 2));
    EXPECT_EQ(PixelAt(pixels, 22, 32), dx9test::kBlack) << "only the picture's square is drawn";
    EXPECT_EQ(PixelAt(pixels, 41, 32), dx9test::kBlack);

    input::Keyboard::GetInstance().OnKeyDown(32);
    input::Keyboard::GetInstance().OnKeyUp(32);
    ASSERT_TRUE(boot.IsSkipRequested());
    pixels = DrawPage(boot);
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 32), Dimmed(0.5f), 2)) << std::hex << PixelAt(pixels, 32, 32);

    // Half of the remaining fade-out later: a quarter of the brightness.
    for (int32_t i = 0; i < 4; ++i) m_clock.Frame(boot);
    pixels = DrawPage(boot);
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 32, 32), Dimmed(0.25f), 2)) << std::hex << PixelAt(pixels, 32, 32);
}

}  // namespace
}  // namespace boottest
