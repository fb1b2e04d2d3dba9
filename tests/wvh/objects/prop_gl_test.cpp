// Props on the offscreen device over the stand-in level (64 x 64 pixel screen, tiles of 8 x 8
// pixels from (8, 0)): the bounds measured from the drawn pixels.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/wvh/objects/prop_gl_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace prop_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

using imagestest::Ink;
using imagestest::InkOf;

using propgltest::PropGlTest;

// A 32 x 32 pixel quad standing on the anchor whose picture is clear in its 10 left columns
// and its 6 top rows: the inked pixels start 10 pixels right of and 6 below the geometry. (A
// clear last row and column too, as real pictures have: figures sample their pictures with
// wrapping, so ink on one edge bleeds into the opposite one.)
TEST_F(PropGlTest, BoundsAreMeasuredFromTheDrawnPixelsNotTheGeometry) {
    img::Picture inset = imagestest::Solid(32, 32, 0x00000000u);
    for (uint32_t y = 6; y < 31; ++y) {
        for (uint32_t x = 10; x < 31; ++x) inset.SetArgb(x, y, 0xFFE03020u);
    }
    WritePicture("vanim/inset.png", inset);
    WriteFile("vanim/inset_idle.va1",
              vanimtest::ToVa1({vanimtest::Square("panel", "vanim/inset.png", 0.0f, 0.0f, -16.0f, 16.0f)}));
    LoadFigures();
    WriteFile("infos/props.lua",
              "Props = { { Name = 'Inset', BaseAnim = 'inset', States = 'Idle', IsFlipped = true } }");
    WriteFile("infos/propstates.lua", "PropStates = { { Name = 'Idle', PropAnim = 'idle' } }");
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();

    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        m_Level.SetView({0.0f, 0.0f}, zoom);
        wvh::WVHProp& prop = Prop("Inset", 2, 4);
        ASSERT_TRUE(prop.AreBoundsKnown());
        // Geometry: (-16, -32) to (16, 0) pixels around the anchor at zoom 1; the last inked
        // column and row are those of the picture's 31st texel, one short of the geometry's.
        EXPECT_NEAR(prop.GetRenderMin().x / kPixel, -16.0f * zoom + 10.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMin().y / kPixel, -32.0f * zoom + 6.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMax().x / kPixel, 31.0f * zoom - 1.0f - 16.0f * zoom, 1.0f);
        EXPECT_NEAR(prop.GetRenderMax().y / kPixel, 31.0f * zoom - 1.0f - 32.0f * zoom, 1.0f);

        // The hit test: inside the inked part yes, on the clear strip of the geometry no.
        math::Vec2 min;
        math::Vec2 max;
        prop.GetRenderBounds(min, max);
        const auto levelPoint = [&](float x, float y) { return math::Vec2{x, y} / zoom; };
        EXPECT_TRUE(prop.HitTest(levelPoint((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f)));
        EXPECT_FALSE(prop.HitTest(levelPoint(min.x - 5.0f * zoom * kPixel, (min.y + max.y) * 0.5f)));
        EXPECT_FALSE(prop.HitTest(levelPoint((min.x + max.x) * 0.5f, min.y - 3.0f * zoom * kPixel)));

        if (zoom == 1.0f) {
            // The bounds are those of the pixels the prop draws.
            const Ink ink = InkOf(Drawn(), dx9test::kBlack);
            EXPECT_NEAR(ink.left, Px(min.x), 1);
            EXPECT_NEAR(ink.top, Px(min.y), 1);
            EXPECT_NEAR(ink.right, Px(max.x), 1);
            EXPECT_NEAR(ink.bottom, Px(max.y), 1);
        }
    }
}

}  // namespace prop_gl_test
