// A small widget tree drawn on the offscreen device: the pixels of parent, children, a
// hidden child and a masked shape, and the same tree drawn through its render cache.

#include <gtest/gtest.h>

#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace widget_gl_test {

// Builds a panel with two children on an offscreen target and checks single pixels of what was
// drawn. SetUp installs the host before it makes any widget, and TearDown removes the host after
// the panel is gone. DrawPanel renders and reads back, and ExpectTreePixels judges the result, so
// direct and cached drawing have to pass the same checks. Positions are given in pixels, and this
// constant turns them into fractions of the target's side.
constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);

// Uses one scale for both axes, so the target has to be square. A half, as in 10.5, aims at the
// middle of a pixel.
math::Vec2 At(float x, float y) { return {x * kPixel, y * kPixel}; }

class WidgetGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        // The sprite set is shared by the whole process, so sprites left by an earlier test are
        // dropped first.
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        ui::WidgetHost::SetCurrent(&m_host);
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, 0xFF0000FF));
        WritePicture("pics/green.png", imagestest::Solid(8, 8, 0xFF00FF00));
        // Starts fully clear; the loop then makes columns 0 to 7 opaque red, and columns 8 to 15
        // keep alpha 0.
        img::Picture half = imagestest::Solid(16, 16, 0x00000000);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 8; ++x) half.SetArgb(x, y, 0xFFFF0000);
        WritePicture("pics/half.png", half);

        // Blue panel over pixels [4, 44) x [4, 28); the half-red button at [8, 24) x [8, 24)
        // inside it; a green child that is hidden.
        m_panel = std::make_unique<ui::UIWidget>(nullptr, "panel");
        m_panel->Create("panel", At(4, 4), At(40, 24));
        m_panel->SetStateImage(0, "pics/blue.png");
        m_button = AddChild("button", At(4, 4), At(16, 16), "pics/half.png");
        // Would cover pixels [34, 42) x [8, 16) if it were shown, and the sample at (36, 10) lies
        // in there.
        m_hidden = AddChild("hidden", At(30, 4), At(8, 8), "pics/green.png");
        m_hidden->Hide();
    }
    void TearDown() override {
        // The widgets go while their host is still set. m_button and m_hidden point into this tree
        // and are dead afterwards.
        m_panel.reset();
        ui::WidgetHost::SetCurrent(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }
    // The panel takes over the new child; the returned pointer is only for looking at it.
    ui::UIWidget* AddChild(const std::string& name, const math::Vec2& pos, const math::Vec2& size,
                           const std::string& image) {
        auto* child = new ui::UIWidget(m_panel.get(), name);
        child->Create(name, pos, size);
        child->SetStateImage(0, image);
        m_panel->AddChild(child);
        return child;
    }
    std::vector<uint32_t> DrawPanel() {
        EXPECT_TRUE(Renderer().BeginScene());
        // Black makes pixels that no widget covers read as 0.
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_panel->Render(false);
        Renderer().EndScene();
        return ReadBack();
    }
    void ExpectTreePixels(const std::vector<uint32_t>& pixels) {
        // Drops the alpha byte, as only the colour is compared.
        const auto rgb = [&](uint32_t x, uint32_t y) { return PixelAt(pixels, x, y) & 0x00FFFFFFu; };
        EXPECT_EQ(rgb(2, 2), 0u) << "outside the panel";
        EXPECT_EQ(rgb(6, 6), 0x0000FFu) << "the panel";
        EXPECT_EQ(rgb(10, 12), 0xFF0000u) << "the button's opaque half";
        // Pixel 20 is column 12 of the button's picture, 20 - 8, which is in the clear half.
        EXPECT_EQ(rgb(20, 12), 0x0000FFu) << "the panel through the button's clear half";
        EXPECT_EQ(rgb(36, 10), 0x0000FFu) << "the hidden child leaves the panel";
        EXPECT_EQ(rgb(50, 10), 0u) << "right of the panel";
    }

    widgettest::RecordingHost m_host;
    std::unique_ptr<ui::UIWidget> m_panel;
    ui::UIWidget* m_button = nullptr;
    ui::UIWidget* m_hidden = nullptr;
};

TEST_F(WidgetGl, TreeDrawsItsVisibleWidgetsInOrder) { ExpectTreePixels(DrawPanel()); }

TEST_F(WidgetGl, MaskedButtonIsHitOnlyOnItsOpaqueHalf) {
    m_button->EnableMask();
    EXPECT_TRUE(m_button->HitTest(At(10.5f, 12.5f)));
    EXPECT_FALSE(m_button->HitTest(At(20.5f, 12.5f)));
    // The mask counts here as well: a point over the button's clear half is not over a child.
    EXPECT_FALSE(m_panel->IsMouseOverChild(At(20.5f, 12.5f)));
}

TEST_F(WidgetGl, CachedDrawingGoesThroughAPowerOfTwoTarget) {
    m_panel->SetCachedDrawing(true);
    m_panel->SetCacheRegion({1.0f, 1.0f}, {0.0f, 0.0f});
    // The cache is expected after a Tick, not straight after the switch.
    m_panel->Tick(0.0f);
    graphics::ImageCache* cache = m_panel->GetRenderCache();
    ASSERT_NE(cache, nullptr);
    // 40 x 24 pixels ask for 64 x 32; a larger free target of the pool serves with a part.
    EXPECT_FLOAT_EQ(cache->GetWidth() * cache->GetUVExtent().x, 64.0f);
    EXPECT_FLOAT_EQ(cache->GetHeight() * cache->GetUVExtent().y, 32.0f);
    EXPECT_NEAR(m_panel->GetPos().x, 4 * kPixel, 1e-6) << "moved back after drawing into the cache";
    ExpectTreePixels(DrawPanel());

    m_panel->SetCachedDrawing(false);
    m_panel->Tick(0.0f);
    EXPECT_EQ(m_panel->GetRenderCache(), nullptr);
}

}  // namespace widget_gl_test
