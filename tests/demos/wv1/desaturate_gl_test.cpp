// The demo's "desaturate" shader package on the offscreen device renderer: a picture comes
// out in the grey of its luminance, its transparent texels stay clear, the vertex colour
// still tints it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/shaders/shader.h"
#include "tests/support/gl/demo_shader_gl_test.h"
#include "tests/support/gl/dx9_test_support.h"

namespace {

using dx9test::kBlack;
using dx9test::kWhite;

using DesaturateGlTest = dx9test::DemoShaderGlTest;

TEST_F(DesaturateGlTest, DrawsEachTexelInTheGreyOfItsLuminance) {
    Gfx().ReloadShaders();
    std::unique_ptr<Shader> grey = Gfx().CloneShaderPackage("desaturate");
    ASSERT_NE(grey, nullptr);

    Gfx().SetBilinearFiltering(false);
    // Opaque red, opaque green, opaque white and fully transparent, left to right.
    auto texture = MakeTexture(4, 1, {0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF, 0x00FFFFFF});
    Gfx().BindTexture(0, texture.get());
    grey->Begin();
    DrawQuad(0, 0, 16, 8, kWhite);
    // The same picture under a half-bright vertex colour.
    DrawQuad(0, 8, 16, 16, 0xFF808080);
    grey->End();

    // Luminance 0.299 red, 0.587 green.
    EXPECT_TRUE(dx9test::ColourNear(Pixel(1, 4), 0xFF4C4C4C, 2));
    EXPECT_TRUE(dx9test::ColourNear(Pixel(5, 4), 0xFF969696, 2));
    EXPECT_TRUE(dx9test::ColourNear(Pixel(9, 4), kWhite, 1));
    EXPECT_TRUE(dx9test::ColourNear(Pixel(13, 4), kBlack, 0));
    EXPECT_TRUE(dx9test::ColourNear(Pixel(9, 12), 0xFF808080, 2));
}

}  // namespace
