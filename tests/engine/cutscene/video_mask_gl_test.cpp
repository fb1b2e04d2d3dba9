// A video scene's mask on the offscreen device: what the mask covers shows the masked
// picture, the rest of it is cut away, and objects that cannot be masked draw as they are.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cutscene/video/video.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace videomaskgltest {

using cutscene::Video;

class VideoMaskGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        // 16 x 16: the left half opaque, the right half clear.
        img::Picture half = imagestest::Solid(16, 16, 0x00000000);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 8; ++x) half.SetArgb(x, y, 0xFFFFFFFF);
        WritePicture("pics/half.png", half);
        WritePicture("pics/green.png", imagestest::Solid(16, 16, dx9test::kGreen));
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
    }
    void TearDown() override {
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }

    // One frame: the scene ticks, then draws into a cleared back buffer.
    std::vector<uint32_t> Frame(Video& video) {
        video.Tick(0.0f, false);
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }
};

// The mask and the green picture share the middle of the screen (pixels 24 to 40); the
// blue picture sits in the top-left corner and cannot be masked.
const char* const kScene = R"(
VideoSettings = { NativeWidth = 64, NativeHeight = 64, TotalMin = { 0, 0 }, TotalMax = { 1, 1 } }
VideoObjects = {
    { Type = "sprite", Vis = "sprite", VisImage = "pics/half.png", Mask = 1, Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } } } },
    { Type = "sprite", Vis = "sprite", VisImage = "pics/green.png", Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } } } },
    { Type = "sprite", Vis = "sprite", VisImage = "pics/blue.png", CanMask = 0, Timeline = { { Frame = 0, Pos = { 0.125, 0.125 } } } },
})";

TEST_F(VideoMaskGl, OnlyWhatTheMaskCoversOfTheMaskedPictureIsShown) {
    ASSERT_TRUE(Renderer().SupportsRenderTargets());
    WriteFile("scene.lua", kScene);
    Video video;
    ASSERT_TRUE(video.Load("scene.lua"));
    const std::vector<uint32_t> pixels = Frame(video);
    ASSERT_TRUE(video.NeedsMask());
    ASSERT_NE(video.GetMaskTarget(), nullptr);
    const struct {
        uint32_t x, y, colour;
        const char* what;
    } cases[] = {
        {28, 32, dx9test::kGreen, "under the mask's opaque half"},
        {25, 26, dx9test::kGreen, "near the top-left corner of the opaque half"},
        {36, 32, dx9test::kBlack, "under the mask's clear half"},
        {20, 32, dx9test::kBlack, "outside both"},
        {8, 8, dx9test::kBlue, "the picture that cannot be masked"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, c.x, c.y), c.colour, 8))
            << c.what << std::hex << ": 0x" << PixelAt(pixels, c.x, c.y);
    }

    // With masking off nothing is cut away: the mask is a plain picture under the green one.
    video.SetMaskDisabled(true);
    const std::vector<uint32_t> plain = Frame(video);
    EXPECT_EQ(video.GetMaskTarget(), nullptr) << "the target goes back when masking is off";
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(plain, 28, 32), dx9test::kGreen, 8));
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(plain, 36, 32), dx9test::kGreen, 8));
}

}  // namespace videomaskgltest
