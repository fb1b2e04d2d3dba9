// A swirl grid on the offscreen device: a picture drawn into a render target comes out
// unchanged through the grid at rest and turned once the swirl has run.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/grids/vfx_swirl_grid.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/support/gl/images_test_support.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

constexpr uint32_t kColours[4] = {kRed, kGreen, kBlue, kYellow};

class SwirlGridGl : public imagestest::ImagesGlTest {
protected:
    void TearDown() override {
        graphics::ReleaseRenderCache(m_target);
        ImagesGlTest::TearDown();
    }

    // A 64 x 64 target in four quarters: red, green above blue, yellow.
    graphics::ImageCache* Quarters() {
        m_target = graphics::GetRenderCache(64, 64, 32, __FILE__, __func__, __LINE__);
        EXPECT_NE(m_target, nullptr);
        if (!m_target || !m_target->BeginRender()) return nullptr;
        m_target->Clear(0xFF000000);
        Renderer().ResetRenderStates();
        Renderer().SetTexture(0, nullptr);
        for (int i = 0; i < 4; ++i) {
            graphics::Vertex2D quad[6];
            const math::Vec2 corner{0.5f * static_cast<float>(i % 2), 0.5f * static_cast<float>(i / 2)};
            const uint32_t count = BuildQuad(corner, {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, kColours[i], quad);
            Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
        }
        m_target->EndRender();
        return m_target;
    }

    std::vector<uint32_t> DrawGrid(vfx::VFXSwirlGrid& grid, graphics::ImageCache* picture) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        Renderer().ResetRenderStates();
        grid.SetTexture(picture, {0.0f, 0.0f}, {1.0f, 1.0f});
        grid.Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    graphics::ImageCache* m_target = nullptr;
};

TEST_F(SwirlGridGl, ASwirlAtRestDrawsThePictureUnchanged) {
    graphics::ImageCache* picture = Quarters();
    ASSERT_NE(picture, nullptr);
    vfx::VFXSwirlGrid grid;
    grid.SetGridSize(30, 30);
    grid.SetMaxAngle(540.0f);
    grid.Start(1.0f, false, true);

    // Texel for pixel: every pixel, the border rows and columns too, has its quarter's colour.
    std::vector<uint32_t> pixels = DrawGrid(grid, picture);
    int wrong = 0;
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t expected = kColours[(y / 32) * 2 + x / 32];
            if (PixelAt(pixels, x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << x << "," << y << ": " << std::hex << PixelAt(pixels, x, y) << " not " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // The full swirl turns the middle, while the corners stay.
    grid.Tick(1.0f);
    pixels = DrawGrid(grid, picture);
    EXPECT_FALSE(dx9test::ColourNear(PixelAt(pixels, 28, 28), kRed, 3));
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 1, 1), kRed, 3));
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 62, 62), kYellow, 3));

    // The uv rectangle goes through the target's own mapping.
    picture->SetUVExtent({0.5f, 0.25f});
    grid.SetTexture(picture, {0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_FLOAT_EQ(grid.GetUVMax().x, 0.5f);
    EXPECT_FLOAT_EQ(grid.GetUVMax().y, 0.25f);
}

}  // namespace
