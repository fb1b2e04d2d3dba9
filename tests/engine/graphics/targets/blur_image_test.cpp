// The box blur of render-target pixels: its windows, divisor and rectangle on plain pixel
// buffers, and the whole road through a render target's pixel editing.
#include <memory>
#include <vector>

#include "engine/graphics/targets/blur_image.h"
#include "engine/graphics/dx9/targets/dx9_image_cache.h"
#include "tests/support/gl/dx9_test_support.h"

namespace {

uint32_t Grey(uint32_t level) { return level << 24 | level << 16 | level << 8 | level; }

TEST(BlurPixels, AWhiteCornerUnderATenByTenWindowIsAQuarterAsBrightAndAsOpaque) {
    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
    const std::vector<int32_t> ones(100, 1);
    vfx::BlurPixels(pixels.data(), 16, 16, ones.data(), 10, 10, 0, nullptr);
    EXPECT_EQ(pixels[0], Grey(63));              // 25 pixels of 100
    EXPECT_EQ(pixels[8 * 16 + 8], 0xFFFFFFFFu);  // every pixel of the window inside
    EXPECT_EQ(pixels[15 * 16 + 15], Grey(91));   // columns and rows 10 to 15: 36 pixels
    EXPECT_EQ(pixels[0 * 16 + 8], Grey(127));    // 10 columns, 5 rows
}

TEST(BlurPixels, TheWindowReachesHalfBeforeAndTheRestFromThePixelOn) {
    // One row, blue levels 0, 30, 60, 90, 120, 150.
    std::vector<uint32_t> row = {0, 30, 60, 90, 120, 150};
    const std::vector<int32_t> weights(3, 1);
    struct Case {
        uint32_t window;
        int32_t divisor;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        // Odd: x - 1 to x + 1.
        {3, 0, {10, 30, 60, 90, 120, 90}},
        // Even: x - 1 to x; the weights (two of them) are 2 as well.
        {2, 0, {0, 15, 45, 75, 105, 135}},
        // A divisor of its own replaces the weights' sum.
        {3, 1, {30, 90, 180, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels = row;
        vfx::BlurPixels(pixels.data(), 6, 1, weights.data(), c.window, 1, c.divisor, nullptr);
        EXPECT_EQ(pixels, c.expected) << "window " << c.window << " divisor " << c.divisor;
    }
}

TEST(BlurPixels, OnlyTheRectangleChangesAndItsWindowsReadTheUnblurredPicture) {
    std::vector<uint32_t> pixels(8 * 8, 0);
    pixels[3 * 8 + 3] = 0xFF000000 | 90;  // one blue dot
    const std::vector<uint32_t> before = pixels;
    const std::vector<int32_t> weights(9, 1);
    const vfx::BlurRect rect{2, 4, 3, 3};  // columns 2 to 4 of row 3
    vfx::BlurPixels(pixels.data(), 8, 8, weights.data(), 3, 3, 0, &rect);
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        const uint32_t x = i % 8, y = i / 8;
        if (y == 3 && x >= 2 && x <= 4) {
            EXPECT_EQ(pixels[i], 28u << 24 | 10u) << x;  // 255 / 9 and 90 / 9, cut
        } else {
            EXPECT_EQ(pixels[i], before[i]) << x << ", " << y;
        }
    }
    // A rectangle beyond the picture is clamped to it.
    const vfx::BlurRect outside{-5, 50, 7, 70};
    std::vector<uint32_t> white(8 * 8, 0xFFFFFFFF);
    vfx::BlurPixels(white.data(), 8, 8, weights.data(), 3, 3, 0, &outside);
    EXPECT_EQ(white[7 * 8 + 0], Grey(113));  // 4 pixels of 9
    EXPECT_EQ(white[6 * 8 + 0], 0xFFFFFFFFu);
}

using BlurImageTest = dx9test::Dx9Test;

TEST_F(BlurImageTest, ATargetsBlurRunsThroughItsPixels) {
    graphics::DX9CachePool pool(Gfx());
    graphics::ImageCache* target = pool.Get(16, 16, 32, "blur_test", "Blur", 1);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->BeginRender());
    target->Clear(dx9test::kWhite);
    target->EndRender();
    const std::vector<int32_t> ones(100, 1);

    // Missing weights or an empty window change nothing.
    vfx::BlurImage(target, nullptr, 10, 10, 0, nullptr);
    vfx::BlurImage(target, ones.data(), 0, 10, 0, nullptr);
    vfx::BlurImage(nullptr, ones.data(), 10, 10, 0, nullptr);
    EXPECT_EQ(target->ReadPixels()[0], 0xFFFFFFFFu);

    target->Blur(ones.data(), 10, 10, 0);
    const std::unique_ptr<uint32_t[]> pixels = target->ReadPixels();
    EXPECT_EQ(pixels[0], Grey(63));
    EXPECT_EQ(pixels[8 * 16 + 8], 0xFFFFFFFFu);

    // Again on the corner alone, 2 x 2: the blurred levels 124, 107, 107 and 91 average to 107.
    const vfx::BlurRect corner{14, 15, 14, 15};
    vfx::BlurImage(target, ones.data(), 2, 2, 0, &corner);
    const std::unique_ptr<uint32_t[]> again = target->ReadPixels();
    EXPECT_EQ(again[15 * 16 + 15], Grey(107));
    EXPECT_EQ(again[13 * 16 + 13], pixels[13 * 16 + 13]);
}

}  // namespace
