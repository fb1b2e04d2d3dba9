// The demo's "desaturate" shader package on the offscreen device renderer: a coloured
// picture comes out grey by its luminance, a grey one unchanged, and the picture's
// transparency and the vertex colour still count.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/shaders/shader.h"
#include "tests/support/gl/demo_shader_gl_test.h"
#include "tests/support/gl/dx9_test_support.h"

namespace desaturate_gl_test {

using dx9test::ColourNear;
using dx9test::kBlack;
using dx9test::kWhite;

using DesaturateGlTest = dx9test::DemoShaderGlTest;

TEST_F(DesaturateGlTest, TheDemoPackageDrawsPicturesGreyByTheirLuminance) {
    Gfx().ReloadShaders();
    std::unique_ptr<graphics::Shader> grey = Gfx().CloneShaderPackage("desaturate");
    ASSERT_NE(grey, nullptr);

    Gfx().SetBilinearFiltering(false);
    // Red, green, blue, mid grey; then half-transparent blue and fully transparent white.
    auto texture = MakeTexture(6, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080, 0x800000FF, 0x00FFFFFF});
    Gfx().BindTexture(0, texture.get());
    grey->Begin();
    DrawQuad(0, 0, 48, 8, kWhite);
    grey->End();

    // 0.299, 0.587 and 0.114 of full: 76, 150 and 29.
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFF4C4C4C, 2)) << std::hex << Pixel(4, 4);
    EXPECT_TRUE(ColourNear(Pixel(12, 4), 0xFF969696, 2)) << std::hex << Pixel(12, 4);
    EXPECT_TRUE(ColourNear(Pixel(20, 4), 0xFF1D1D1D, 2)) << std::hex << Pixel(20, 4);
    EXPECT_TRUE(ColourNear(Pixel(28, 4), 0xFF808080, 2)) << std::hex << Pixel(28, 4);
    // Half of the blue's grey over black; nothing where the picture is clear.
    EXPECT_TRUE(ColourNear(Pixel(36, 4), 0xFF0E0E0E, 2)) << std::hex << Pixel(36, 4);
    EXPECT_TRUE(ColourNear(Pixel(44, 4), kBlack, 0)) << std::hex << Pixel(44, 4);
}

TEST_F(DesaturateGlTest, TheVertexColourTintsBeforeTheGrey) {
    Gfx().ReloadShaders();
    std::unique_ptr<graphics::Shader> grey = Gfx().CloneShaderPackage("desaturate");
    ASSERT_NE(grey, nullptr);
    auto texture = MakeTexture(1, 1, {0xFFFFFFFF});
    Gfx().BindTexture(0, texture.get());
    grey->Begin();
    // White tinted red: the red's luminance.
    DrawQuad(0, 0, 8, 8, 0xFFFF0000);
    grey->End();
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFF4C4C4C, 2)) << std::hex << Pixel(4, 4);
}

}  // namespace desaturate_gl_test
