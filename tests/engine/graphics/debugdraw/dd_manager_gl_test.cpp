// Debug shapes flushed through the device renderer on offscreen OpenGL, read back as pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/support/colour_near.h"
#include "tests/support/gl/images_test_support.h"

namespace {

using math::Vec2;

class DebugDrawGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        dd::Manager::Instance().Flush();  // whatever an earlier test left queued
    }

    // One scene over a black screen with what `queue` adds, flushed; the back buffer after.
    template <typename Queue>
    std::vector<uint32_t> DrawFrame(Queue queue) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        queue(dd::Manager::Instance());
        EXPECT_TRUE(dd::Manager::Instance().Flush());
        Renderer().EndScene();
        return ReadBack();
    }
};

bool IsRed(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0xC0 && g < 0x40 && b < 0x40;
}

// A 16-pixel circle around the middle of the 64 x 64 screen: a red ring, nothing inside
// or outside it, and some of it in every eighth of the turn.
TEST_F(DebugDrawGlTest, ARedCircleDrawsARingOfRedPixelsAroundItsCentre) {
    const std::vector<uint32_t> pixels =
        DrawFrame([](dd::Manager& manager) { manager.AddCircle2D(Vec2(0.5f, 0.5f), 0.25f, dx9test::kRed); });
    int ringPixels = 0;
    bool octants[8] = {};
    for (uint32_t y = 0; y < dx9test::kSize; ++y) {
        for (uint32_t x = 0; x < dx9test::kSize; ++x) {
            const uint32_t pixel = PixelAt(pixels, x, y);
            // Pixel centres sit on whole positions; the ring's vertices lie 16 pixels out.
            const float dx = static_cast<float>(x) - 32.0f, dy = static_cast<float>(y) - 32.0f;
            const float distance = std::hypot(dx, dy);
            if (!IsRed(pixel)) {
                EXPECT_EQ(pixel, dx9test::kBlack) << x << "," << y;
                continue;
            }
            EXPECT_GT(distance, 14.0f) << x << "," << y;
            EXPECT_LT(distance, 17.5f) << x << "," << y;
            ++ringPixels;
            const float turn = std::atan2(dy, dx) + 3.14159265f;
            octants[static_cast<int>(turn / (3.14159265f / 4.0f)) % 8] = true;
        }
    }
    EXPECT_GT(ringPixels, 64) << "a closed ring about 100 pixels long";
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(octants[i]) << "eighth " << i;
}

// The fill is translucent red over what lies below, the outline opaque on top of it.
TEST_F(DebugDrawGlTest, AFilledCircleBlendsItsTranslucentRedFillUnderItsOutline) {
    const std::vector<uint32_t> pixels = DrawFrame([](dd::Manager& manager) {
        manager.AddBox2D(Vec2(0.0f, 0.0f), Vec2(0.5f, 1.0f), dx9test::kBlue, true);
        manager.AddCircle2D(Vec2(0.5f, 0.5f), 0.25f, dx9test::kWhite, true);
    });
    // 0x3A of 0xFF alpha: red 0xFF and green/blue 0x3A over black on the right half...
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(pixels, 40, 32) | 0xFF000000, 0xFF3A0D0D, 2));
    // ...and over the blue box on the left.
    EXPECT_TRUE(testsupport::ColourNear(PixelAt(pixels, 24, 32) | 0xFF000000, 0xFF3A0DD2, 2));
    EXPECT_EQ(PixelAt(pixels, 60, 32), dx9test::kBlack) << "outside the circle";
    int white = 0;
    for (uint32_t y = 0; y < dx9test::kSize; ++y) {
        for (uint32_t x = 0; x < dx9test::kSize; ++x) white += (PixelAt(pixels, x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_GT(white, 64) << "the outline is drawn over the fill";
}

}  // namespace
