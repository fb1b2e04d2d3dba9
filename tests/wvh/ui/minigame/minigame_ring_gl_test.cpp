// The level-event popup's ring and the "variable_alpha" package drawn for real on the
// offscreen device: a ring of two parts (the first complete, the second half done) over a 64 x
// 64 logical screen, read back at points of the filled, empty and gap sectors; and a picture
// faded to half its alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/graphics/shaders/shader.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/fixture_files.h"
#include "tests/support/gl/data_folder_gl_test.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "wvh/ui/minigame/wvh_minigame_prog_widget.h"

namespace {

using dx9test::ColourNear;

class MinigameRingGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        WritePicture("ui_img/bar_full.png", imagestest::Solid(16, 16, dx9test::kRed));
        WritePicture("ui_img/bar_empty.png", imagestest::Solid(16, 16, dx9test::kBlue));
        WriteFile("sprites.lua",
                  "Sprites = { { Name = \"minigame_bar_full\", ImageFile = \"ui_img/bar_full.png\", SpriteC = 1 },"
                  " { Name = \"minigame_bar_empty\", ImageFile = \"ui_img/bar_empty.png\", SpriteC = 1 } }");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    }
    void TearDown() override {
        ui::SpriteSet::GetInstance().Clear();
        ui::WidgetHost::SetCurrent(nullptr);
        ImagesGlTest::TearDown();
    }

    // The pixel at `radius` pixels from the screen's middle in the direction of the angle
    // (degrees clockwise from 12 o'clock).
    uint32_t At(const std::vector<uint32_t>& pixels, float degrees, float radius) const {
        const float r = degrees * 3.14159265f / 180.0f;
        return PixelAt(pixels, static_cast<uint32_t>(std::lround(32.0f + std::sin(r) * radius)),
                       static_cast<uint32_t>(std::lround(32.0f - std::cos(r) * radius)));
    }
};

TEST_F(MinigameRingGlTest, FilledAndEmptySegmentsWithGapsBetweenThem) {
    // A widget of half the screen in the middle: a ring around the middle 32 pixels in radius.
    wvh::WVHMinigameProgWidget ring(nullptr, "_PROG_WIDGET");
    ring.ResetParts(2, {});
    ring.SetSize({0.5f, 0.5f});
    ring.SetPos({0.25f, 0.25f});
    ring.SetPartProgress(0, 1.0f);
    ring.SetPartProgress(1, 0.5f);

    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    ASSERT_TRUE(ring.Render(false));
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    // Segments of 137.5 degrees: part 0 from 220 to 357.5, part 1 from 362.5 (2.5) to 500
    // (140), filled up to 71.25.
    const struct {
        float degrees;
        uint32_t colour;
    } samples[] = {
        {230.0f, dx9test::kRed},   {270.0f, dx9test::kRed},  {340.0f, dx9test::kRed},
        {20.0f, dx9test::kRed},    {60.0f, dx9test::kRed},   {90.0f, dx9test::kBlue},
        {130.0f, dx9test::kBlue},  {180.0f, dx9test::kBlack},  // the open bottom of the ring
    };
    for (const auto& sample : samples) {
        const uint32_t pixel = At(pixels, sample.degrees, 20.0f);
        EXPECT_TRUE(ColourNear(pixel, sample.colour, 8)) << sample.degrees << std::hex << " " << pixel;
    }
    // The 5-degree gap between the two segments, at 12 o'clock, near the rim.
    EXPECT_TRUE(ColourNear(At(pixels, 0.0f, 28.0f), dx9test::kBlack, 8)) << std::hex << At(pixels, 0.0f, 28.0f);
}

// The fixture folder's shader packages.
class VariableAlphaGlTest : public dx9test::DataFolderGlTest {
protected:
    VariableAlphaGlTest() : DataFolderGlTest(testsupport::FixturePath("wvh").string()) {}
};

TEST_F(VariableAlphaGlTest, ThePackageMultipliesThePicturesAlpha) {
    Gfx().ReloadShaders();
    std::unique_ptr<graphics::Shader> fade = Gfx().CloneShaderPackage("variable_alpha");
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->SetParameter("alpha_mul", 0.5f));

    Gfx().SetBilinearFiltering(false);
    // Opaque white on the left, half transparent white on the right, over black.
    auto texture = MakeTexture(2, 1, {0xFFFFFFFF, 0x80FFFFFF});
    Gfx().BindTexture(0, texture.get());
    fade->Begin();
    DrawQuad(0, 0, 16, 8, dx9test::kWhite);
    fade->End();

    EXPECT_TRUE(ColourNear(Pixel(3, 4), 0xFF808080, 2)) << std::hex << Pixel(3, 4);
    EXPECT_TRUE(ColourNear(Pixel(12, 4), 0xFF404040, 2)) << std::hex << Pixel(12, 4);
}

}  // namespace
