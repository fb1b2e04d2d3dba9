// Textured quads on the offscreen device: the picture lands on its pixels, mirrored texture
// rectangles show it mirrored, and the perspective form of a quad with equal edges draws
// the same pixels as the flat one.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/quad/tr_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace tr_sprite_gl_test {

// The target is a square of kSize pixels, so N * kPixel is the place of pixel N in the quad's 0 to
// 1 screen units.
constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kBlue = 0x0000FFu;

class TrSpriteGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        // Left half red, right half blue.
        img::Picture halves = imagestest::Solid(16, 16, 0xFF0000FF);
        // Solid has already filled the whole picture blue, so only columns 0 to 7 need repainting.
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 8; ++x) halves.SetArgb(x, y, 0xFFFF0000);
        WritePicture("pics/halves.png", halves);
        m_quad.Init("pics/halves.png", {0.0f, 0.0f}, {1.0f, 1.0f});
        // Pixels [8, 40) x [8, 24).
        m_quad.SetRect({8 * kPixel, 8 * kPixel}, {32 * kPixel, 16 * kPixel});
    }
    void TearDown() override {
        // Released before the base TearDown, so the quad gives up its picture while the base
        // fixture is still set up.
        m_quad.ReleaseImage();
        ImagesGlTest::TearDown();
    }
    // The callback runs between BeginScene and EndScene on a black target, and the pixels are read
    // after the scene has ended. EXPECT is used because gtest's ASSERT cannot return from a
    // function with a result.
    template <typename Draw>
    std::vector<uint32_t> DrawScene(Draw draw) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        EXPECT_TRUE(draw());
        Renderer().EndScene();
        return ReadBack();
    }
    // Drops the alpha byte, which the colour constants do not carry.
    uint32_t Rgb(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) {
        return PixelAt(pixels, x, y) & 0x00FFFFFFu;
    }

    ui::TrSprite m_quad;
};

TEST_F(TrSpriteGl, PictureFillsTheQuadAndMirrorsWithSwappedCorners) {
    const std::vector<uint32_t> flat = DrawScene([&] { return m_quad.Render(); });
    // The quad covers columns 8 to 39 and its halves meet at column 24. Columns 12 and 36 lie well
    // away from that seam, while 6 and 42 are just outside the quad.
    EXPECT_EQ(Rgb(flat, 6, 12), 0u) << "left of the quad";
    EXPECT_EQ(Rgb(flat, 12, 12), kRed);
    EXPECT_EQ(Rgb(flat, 36, 12), kBlue);
    EXPECT_EQ(Rgb(flat, 42, 12), 0u) << "right of the quad";
    EXPECT_EQ(Rgb(flat, 20, 26), 0u) << "below the quad";

    m_quad.SetUV({1.0f, 1.0f}, {0.0f, 0.0f});
    const std::vector<uint32_t> mirrored = DrawScene([&] { return m_quad.Render(); });
    EXPECT_EQ(Rgb(mirrored, 12, 12), kBlue);
    EXPECT_EQ(Rgb(mirrored, 36, 12), kRed);
}

TEST_F(TrSpriteGl, EqualEdgesDrawTheSamePixelsInBothForms) {
    const std::vector<uint32_t> flat = DrawScene([&] { return m_quad.Render(); });
    // Both vertical edges are 16 pixels high, so each gets the weight 16 / 40 = 0.4. The flat form
    // uses another weight, but a weight shared by all corners leaves the texture mapping
    // unchanged, hence the comparison of whole images.
    const std::vector<uint32_t> perspective = DrawScene([&] { return m_quad.RenderPerspective(40 * kPixel); });
    EXPECT_EQ(perspective, flat);
}

}  // namespace tr_sprite_gl_test
