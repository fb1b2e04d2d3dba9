// A two-by-two tile scene drawn on the offscreen device (64 x 64 logical screen) with
// bilinear filtering: the four tiles meet without gaps or overlaps, and they are drawn
// without blending (their half-transparent pixels come out at full strength).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/background/bg_scene.h"
#include "engine/core/math/screen_metrics.h"
#include "tests/support/gl/images_test_support.h"

namespace bg_scene_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

using BGSceneGlTest = imagestest::ImagesGlTest;

TEST_F(BGSceneGlTest, FourTilesMeetWithoutSeams) {
    // Half-transparent pictures: blended over black they would come out at half strength.
    const uint32_t colours[4] = {0x80FF0000, 0x8000FF00, 0x800000FF, 0x80FFFF00};
    for (int i = 0; i < 4; ++i)
        WritePicture("tiles/t" + std::to_string(i) + ".png", imagestest::Solid(16, 16, colours[i]));
    background::BGScene scene;
    scene.SetGridSize(2, 2, {32 * kPixel, 32 * kPixel}, 0, 0);
    for (int i = 0; i < 4; ++i) scene.SetTile(i % 2, i / 2, "tiles/t" + std::to_string(i) + ".png", 0, true);
    scene.Tick(0.0f);

    Renderer().SetBilinearFiltering(true);
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    scene.Render(1.0f);
    Renderer().EndScene();

    const std::vector<uint32_t> pixels = ReadBack();
    int wrong = 0;
    for (uint32_t y = 0; y < dx9test::kSize; ++y) {
        for (uint32_t x = 0; x < dx9test::kSize; ++x) {
            const uint32_t expected = 0xFF000000 | (colours[(y / 32) * 2 + x / 32] & 0x00FFFFFF);
            if (!dx9test::ColourNear(PixelAt(pixels, x, y), expected, 8)) {
                if (++wrong <= 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << PixelAt(pixels, x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace bg_scene_gl_test
