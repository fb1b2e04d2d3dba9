// UI sprites on real pictures: hit masks read from the surface's pixels, and a clipped draw
// on the offscreen device.

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/images/alpha_mask.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"

namespace ui_sprite_gl_test {

// One pixel as a fraction of the test device's side. The same value serves x and y, so the helpers
// rely on a square target.
constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

math::Vec2 At(float x, float y) { return {x * kPixel, y * kPixel}; }

class UISpriteGl : public imagestest::ImagesGlTest {
protected:
    // The registry and the inset switch outlive a single test, so both are put into a known state
    // before the picture is written. With the inset off, texture coordinates map straight onto the
    // 16 x 16 picture.
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        // 16 x 16: the left half opaque red, the right half clear.
        img::Picture picture = imagestest::Solid(16, 16, 0x00000000);
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 8; ++x) picture.SetArgb(x, y, 0xFFFF0000);
        }
        WritePicture("pics/half.png", picture);
    }
    void TearDown() override {
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }
};

TEST_F(UISpriteGl, HitMaskMissesClearPixelsAndGrowReachesOpaqueOnes) {
    ui::UISprite sprite;
    // With true as the last argument the mask is there at once, without a separate call to
    // BuildHitMask.
    ASSERT_TRUE(sprite.SetImageByBaseName("pics/half.png", false, true));
    ASSERT_NE(sprite.GetHitMask(), nullptr);
    EXPECT_EQ(sprite.GetHitMask()->GetWidth(), 16);
    sprite.SetRect(At(0, 0), At(16, 16), 0.0f, 0xFFFFFFFF);

    // The points lie on pixel centres, away from texel borders. The opaque half ends at x = 8, so
    // the point at 12.5 is 4.5 pixels from it: a reach of 0.25 falls short and 0.5 gets there.
    EXPECT_TRUE(sprite.HitTest(At(2.5f, 8.5f), false, 0.0f));
    EXPECT_FALSE(sprite.HitTest(At(12.5f, 8.5f), false, 0.0f)) << "a clear pixel inside the rectangle";
    EXPECT_FALSE(sprite.HitTest(At(12.5f, 8.5f), false, 0.25f)) << "opaque pixels beyond the reach";
    EXPECT_TRUE(sprite.HitTest(At(12.5f, 8.5f), false, 0.5f)) << "grown far enough to reach the opaque half";
    EXPECT_FALSE(sprite.HitTest(At(20.0f, 8.5f), false, 0.0f)) << "outside the rectangle";

    // Drawn twice as large: the mask scales with it.
    sprite.SetDrawSize(At(32, 32));
    // At twice the size, x = 10.5 falls on picture column 5.25 in the opaque half and x = 26.5 on
    // 13.25 in the clear half.
    EXPECT_TRUE(sprite.HitTest(At(10.5f, 16.5f), false, 0.0f));
    EXPECT_FALSE(sprite.HitTest(At(26.5f, 16.5f), false, 0.0f));
}

TEST_F(UISpriteGl, RotatedHitTestTurnsThePointIntoThePicture) {
    ui::UISprite sprite;
    sprite.SetImage("pics/half.png");
    ASSERT_TRUE(sprite.BuildHitMask());
    struct Case {
        float degrees;
        math::Vec2 point;
        bool hit;
    };
    // The centre is at (8, 8); a quarter turn counter-clockwise brings the opaque left half
    // below the centre, a half turn to its right.
    const Case cases[] = {
        {0.0f, At(3.5f, 8.5f), true},    {0.0f, At(12.5f, 8.5f), false},
        {180.0f, At(12.5f, 8.5f), true}, {180.0f, At(3.5f, 8.5f), false},
        {90.0f, At(8.0f, 12.5f), true},  {90.0f, At(8.0f, 3.5f), false},
    };
    for (const Case& c : cases) {
        // The mask is built once and stays unrotated; only the angle changes, and the tested point
        // is turned back into the picture. At 180 degrees (12.5, 8.5) becomes (3.5, 7.5), which is
        // opaque. HitTest gets true here, which takes the position as the centre.
        sprite.SetRect(At(8, 8), At(16, 16), c.degrees, 0xFFFFFFFF);
        EXPECT_EQ(sprite.HitTest(c.point, true, 0.0f), c.hit) << c.degrees << " at " << c.point.x / kPixel << ","
                                                              << c.point.y / kPixel;
    }
}

TEST_F(UISpriteGl, ReleaseGivesTheMaskBack) {
    {
        // The inner block destroys both sprites before the last check, so it is their destructors
        // that have to return the masks to the cache.
        ui::UISprite sprite;
        sprite.SetImage("pics/half.png");
        ASSERT_TRUE(sprite.BuildHitMask());
        ui::UISprite copy = sprite;
        EXPECT_NE(copy.GetHitMask(), nullptr);
        EXPECT_NE(copy.GetHitMask(), sprite.GetHitMask()) << "each sprite holds its own mask";
        EXPECT_EQ(graphics::AlphaMaskCache::Instance().GetUsedMasks().size(), 2u);
    }
    EXPECT_TRUE(graphics::AlphaMaskCache::Instance().GetUsedMasks().empty());
}

TEST_F(UISpriteGl, ClippedDrawShowsOnlyTheClipRectangle) {
    ui::UISprite sprite;
    sprite.SetImage("pics/half.png");
    // The sprite covers 8 to 40 at twice the picture's size: opaque from 8 to 24, clear from 24 to
    // 40. The clip starts at 16, inside the opaque half, so a black pixel at x = 12 can only come
    // from the cut.
    sprite.SetRect(At(8, 8), At(32, 32), 0.0f, 0xFFFFFFFF);
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    ASSERT_TRUE(sprite.DrawClipped(At(16, 0), At(40, 64)));
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // The alpha byte is masked off, as only the colour left on the black target matters.
    const auto rgb = [&](uint32_t x, uint32_t y) { return PixelAt(pixels, x, y) & 0x00FFFFFFu; };
    EXPECT_EQ(rgb(12, 20), 0u) << "cut away at the left";
    EXPECT_EQ(rgb(18, 20), 0xFF0000u) << "the opaque half inside the clip";
    EXPECT_EQ(rgb(30, 20), 0u) << "the clear half";
    EXPECT_EQ(rgb(44, 20), 0u) << "cut away at the right";
}

}  // namespace ui_sprite_gl_test
