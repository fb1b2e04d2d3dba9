// Hit tests through alpha masks: a transparent pixel under the point misses although the
// rectangle holds it, and edges of masked widgets follow the opaque part.

#include <gtest/gtest.h>

#include "engine/graphics/images/alpha_mask.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/ui/edges/ui_object_edge.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

using widgettest::WidgetTest;

// A picture whose left half is opaque and right half transparent.
class HalfSurface : public graphics::Surface {
public:
    HalfSurface(uint32_t width, uint32_t height) {
        m_width = width;
        m_height = height;
    }
    bool Bind(uint32_t) override { return true; }
    graphics::AlphaMask* GetAlphaMask() override {
        graphics::AlphaMask* mask = graphics::AlphaMaskCache::Instance().Get(static_cast<int32_t>(m_width), static_cast<int32_t>(m_height));
        mask->Clear(false);
        for (uint32_t y = 0; y < m_height; ++y)
            for (uint32_t x = 0; x < m_width / 2; ++x) mask->SetBit(static_cast<int32_t>(x), static_cast<int32_t>(y), true);
        return mask;
    }
    std::unique_ptr<uint32_t[]> CopyPixels() override { return nullptr; }
    std::unique_ptr<float[]> CopyPixelsFloat() override { return nullptr; }
    bool InitTexture() override { return true; }
};

class WidgetMask : public WidgetTest {
protected:
    // A 100 x 50 pixel widget at (100, 100) pixels showing the half-opaque picture.
    std::unique_ptr<ui::UIWidget> MakeMasked(bool useMask) {
        Gfx().AddPicture("pics/half.png", 100, 50);
        auto widget = LoadWidget(std::string("{ Name = \"m\", Pos = { 0.1, 0.2 }, MouseOff = \"pics/half.png\" }"));
        widget->GetSprite(0).GetImage()->AdoptSurface(std::make_unique<HalfSurface>(100, 50));
        if (useMask) widget->EnableMask();
        return widget;
    }
};

TEST_F(WidgetMask, TransparentPixelMissesInsideTheRectangle) {
    auto widget = MakeMasked(true);
    ASSERT_NE(widget->GetSprite(0).GetHitMask(), nullptr);
    EXPECT_TRUE(widget->HitTest({Px(120), Py(110)}));   // opaque left half
    EXPECT_FALSE(widget->HitTest({Px(180), Py(110)}));  // transparent right half
    EXPECT_FALSE(widget->HitTest({Px(90), Py(110)}));   // outside the rectangle

    auto plain = MakeMasked(false);
    EXPECT_TRUE(plain->HitTest({Px(180), Py(110)}));
}

TEST_F(WidgetMask, EdgeOfAMaskedWidgetStaysOnItsOpaquePart) {
    auto widget = MakeMasked(false);
    ui::UIObjectEdge edge;
    edge.BuildFromWidget(*widget, 2.0f, 0.0f, false, 0);
    EXPECT_TRUE(widget->UsesMask());
    ASSERT_FALSE(edge.GetPoints().empty());
    for (const math::Vec2& p : edge.GetPoints()) EXPECT_LE(p.x, Px(52)) << p.x;
    EXPECT_GE(edge.GetBoundsMax().x, Px(45));
}

}  // namespace
