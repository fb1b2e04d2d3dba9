// A cover entry on the offscreen device: the picture where the selected entry stands and,
// under it, the picture upside down and darkened toward the entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/graphics/graphics.h"
#include "tests/support/gl/images_test_support.h"

namespace {

uint32_t Channel(uint32_t argb, int32_t shift) { return (argb >> shift) & 0xFFu; }

class ScrollGl : public imagestest::ImagesGlTest {};

TEST_F(ScrollGl, TheSelectedCoverShowsItsPictureAndADarkMirrorBelow) {
    // Red over blue.
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) picture.SetArgb(x, y, y < 16 ? 0xFFFF0000u : 0xFF0000FFu);
    WritePicture("covers/one.png", picture);

    // On the 64 x 64 screen: the entry over pixels 16..48 across and 24..40 down, its mirror
    // from 50 (10 pixels under it) to 66.
    vfx::VFXScrollData strip;
    strip.SetEntrySize({0.5f, 0.25f});
    strip.AddImage("covers/one.png");
    strip.SetTarget(0.0f, true);
    strip.Update(100.0f);
    auto& entry = dynamic_cast<vfx::VFXScrollImageEntry&>(strip.GetEntry(0));
    ASSERT_TRUE(entry.IsLoaded());

    graphics::Graphics* graphics = graphics::Graphics::Instance();
    ASSERT_TRUE(graphics->BeginScene());
    graphics->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    strip.Render({0.0f, 0.0f}, 1.0f);
    graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    EXPECT_EQ(PixelAt(pixels, 32, 27), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pixels, 32, 37), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(pixels, 8, 32), dx9test::kBlack);
    EXPECT_EQ(PixelAt(pixels, 56, 32), dx9test::kBlack);
    EXPECT_EQ(PixelAt(pixels, 32, 45), dx9test::kBlack);  // the gap

    // Near the entry the mirror shows the picture's bottom, barely lit; further down its
    // top, brighter but at most half.
    const uint32_t near = PixelAt(pixels, 32, 52);
    EXPECT_EQ(Channel(near, 16), 0u);
    EXPECT_GT(Channel(near, 0), 5u);
    EXPECT_LT(Channel(near, 0), 50u);
    const uint32_t far = PixelAt(pixels, 32, 61);
    EXPECT_EQ(Channel(far, 0), 0u);
    EXPECT_GT(Channel(far, 16), 60u);
    EXPECT_LE(Channel(far, 16), 128u);
    EXPECT_EQ(PixelAt(pixels, 8, 58), dx9test::kBlack);
}

}  // namespace
