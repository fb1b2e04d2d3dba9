// The "solid_color" shader package (the fixture folder's shaders) on the offscreen device
// renderer: every covered pixel takes the parameter's colour, the picture's transparent texels
// stay uncovered.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/shaders/shader.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/data_folder_gl_test.h"
#include "tests/support/gl/dx9_test_support.h"

namespace {

using dx9test::kBlack;
using dx9test::kWhite;

class SolidColourGlTest : public dx9test::DataFolderGlTest {
protected:
    SolidColourGlTest() : DataFolderGlTest(testsupport::FixturePath("wvh").string()) {}
};

TEST_F(SolidColourGlTest, PaintsThePictureInOneColourKeepingItsCoverage) {
    Gfx().ReloadShaders();
    std::unique_ptr<graphics::Shader> solid = Gfx().CloneShaderPackage("solid_color");
    ASSERT_NE(solid, nullptr);
    ASSERT_TRUE(solid->SetParameter("solid_color", math::Vec4(1.0f, 0.5f, 0.0f, 1.0f)));

    Gfx().SetBilinearFiltering(false);
    // Opaque blue on the left, fully transparent on the right.
    auto texture = MakeTexture(2, 1, {0xFF0000FF, 0x00FFFFFF});
    Gfx().BindTexture(0, texture.get());
    solid->Begin();
    DrawQuad(0, 0, 16, 8, kWhite);
    solid->End();

    EXPECT_TRUE(dx9test::ColourNear(Pixel(3, 4), 0xFFFF8000, 1));
    EXPECT_TRUE(dx9test::ColourNear(Pixel(12, 4), kBlack, 0));
}

}  // namespace
