// A banner fade at its end on the offscreen device: the whole picture where the banner is,
// whichever way its pieces came in.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/fade/vfx_fade.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace {

// Quarters of red, green (top) and blue, white (bottom).
img::Picture Quarters(uint32_t size) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) picture.SetArgb(x, y, colours[(y * 2 / size) * 2 + x * 2 / size]);
    return picture;
}

class FadeGl : public imagestest::ImagesGlTest {};

TEST_F(FadeGl, AFinishedFadeShowsTheWholePictureOverTheBanner) {
    WritePicture("pics/banner.png", Quarters(32));
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.SetImageUV("pics/banner.png", {0.0f, 0.0f}, {1.0f, 1.0f}, false));

    // The banner over the middle 32 x 32 pixels of the 64 x 64 screen.
    struct Probe {
        uint32_t x, y, argb;
    };
    const Probe probes[] = {{20, 20, 0xFFFF0000u},    {44, 20, 0xFF00FF00u},    {20, 44, 0xFF0000FFu},
                            {44, 44, 0xFFFFFFFFu},    {8, 32, dx9test::kBlack}, {56, 32, dx9test::kBlack},
                            {32, 8, dx9test::kBlack}, {32, 56, dx9test::kBlack}};
    for (const char* keyword : {"Alpha", "PanLeft", "SliceCrossUp", "CurtainDown", "BoxOutRight"}) {
        SCOPED_TRACE(keyword);
        std::unique_ptr<vfx::Fade> fade = vfx::Fade::GetFactory().Create(keyword, 4, 4);
        ASSERT_NE(fade, nullptr);
        graphics::Graphics* graphics = graphics::Graphics::Instance();
        ASSERT_TRUE(graphics->BeginScene());
        graphics->Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        sprite.BindTexture();
        fade->Render(1.0f, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f});
        graphics->EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        for (const Probe& probe : probes)
            EXPECT_EQ(PixelAt(pixels, probe.x, probe.y), probe.argb) << probe.x << ", " << probe.y;
    }
}

}  // namespace
