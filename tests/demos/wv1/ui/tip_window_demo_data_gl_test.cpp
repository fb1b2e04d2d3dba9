// The demo's tip window drawn for real on the offscreen device renderer (256 x 256 logical
// screen) in the demo's data folder, with its frame pieces, dialog styles and "solid_color"
// package and DejaVu faces: the frame image is a power of two cleared to clear red and holds
// the panel, and the screen shows the panel over its soft shadow with white text and heading.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/ui/hints/wvh_autosize_window.h"

namespace autosize_window_gl_test {

using wvh::WVHAutosizeWindow;

constexpr uint32_t kSide = 256;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The tip panel's fill (0.12, 0.31, 0.37), opaque.
constexpr uint32_t kTeal = 0xFF1F4F5Eu;
// The demo pieces' bands in pixels: the side bands' rim and the bottom pieces' clear margin.
constexpr int32_t kSideMargin = 8;
constexpr int32_t kBottomMargin = 8;

uint32_t Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }
bool IsWhite(uint32_t argb) { return Channel(argb, 16) > 200 && Channel(argb, 8) > 200 && Channel(argb, 0) > 200; }

class AutosizeWindowGlTest : public fonttest::GlFontTest {
protected:
    AutosizeWindowGlTest()
        : GlFontTest({.title = "dialog window tests",
                      .width = kSide,
                      .height = kSide,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu",
                      .dataFolder = WV_DEMO_DATA_DIR,
                      .fontGlue = true}) {}
    void SetUp() override {
        GlFontTest::SetUp();
        m_graphics->ReloadShaders();
        fonts::FontManager& fonts = fonts::FontManager::Instance();
        ASSERT_NE(fonts.AddFont("smallfont", "DejaVuSans", 0, 14, false, 400, 0, 0), nullptr);
        ASSERT_NE(fonts.AddFont("mediumfont4", "DejaVuSans", 0, 20, false, 400, 0, 0), nullptr);
        ui::SpriteSet::GetInstance().AddSet("ui_img/dialog/sprites.lua", false);
        wvh::WVHDialogStyleData::Instance().Load();
        m_window = std::make_unique<WVHAutosizeWindow>();
    }
    void TearDown() override {
        m_window.reset();
        ui::SpriteSet::GetInstance().Clear();
        fonts::FontManager::Instance().RemoveFont("smallfont");
        fonts::FontManager::Instance().RemoveFont("mediumfont4");
        m_graphics->ReleaseShaders();
        GlFontTest::TearDown();
    }

    std::vector<uint32_t> DrawOnWhite() {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(kWhite, 1.0f, 0, true, false, false);
        m_window->Render(1.0f);
        m_graphics->EndScene();
        return ReadBack();
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)];
    }
    // Screen units to whole pixels.
    static int32_t Px(float units) { return static_cast<int32_t>(units * static_cast<float>(kSide) + 0.5f); }

    std::unique_ptr<WVHAutosizeWindow> m_window;
};

TEST_F(AutosizeWindowGlTest, DrawsTheDemoTipFrameWithItsShadowTextAndHeading) {
    ASSERT_TRUE(m_window->Init(names::HashedName("tipbubble"), u"Serve the coffee", u"A tip", {0.5f, 0.9f},
                               {0.5f, 0.25f}, {1.0f, 1.0f}, 0.0f, 0.0f, 0.0f, 0));
    for (int32_t piece = 0; piece < WVHAutosizeWindow::kPieceCount; ++piece)
        EXPECT_GT(m_window->GetPieceSize(piece).x, 0.0f) << WVHAutosizeWindow::GetPieceSuffix(piece);

    // The frame image: a power of two at least as large as the frame, cleared to clear red
    // where no piece covers it, the panel's fill inside.
    graphics::ImageCache* cache = m_window->GetCache();
    ASSERT_NE(cache, nullptr);
    const int32_t left = Px(m_window->GetFrameMin().x);
    const int32_t top = Px(m_window->GetFrameMin().y);
    const int32_t right = Px(m_window->GetFrameMax().x);
    const int32_t bottom = Px(m_window->GetFrameMax().y);
    EXPECT_EQ(m_window->GetCacheWidth(), static_cast<float>(WVHAutosizeWindow::NextPowerOfTwo(right - left)));
    EXPECT_GE(m_window->GetCacheHeight(), static_cast<float>(bottom - top));
    const std::unique_ptr<uint32_t[]> image = cache->ReadPixels();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[0], 0x00FF0000u) << "the corner outside the rounded panel";
    const int32_t midY = (bottom - top) / 2;
    EXPECT_TRUE(testsupport::ColourNear(image[static_cast<size_t>(midY) * cache->GetWidth() + kSideMargin + 6], kTeal,
                                        3));

    const std::vector<uint32_t> screen = DrawOnWhite();
    // The panel in its place, over the white page.
    EXPECT_TRUE(testsupport::ColourNear(At(screen, left + kSideMargin + 6, top + midY), kTeal, 3));
    EXPECT_EQ(At(screen, 2, 2), kWhite);
    // The shadow: down to 0.01 of the screen (2.56 pixels) below the panel's bottom edge (its
    // first row beyond the edge's soft pixel), left of the tail, the page is darkened to 0.7.
    const uint32_t shadow = At(screen, left + 30, bottom - kBottomMargin + 2);
    EXPECT_TRUE(testsupport::ColourNear(shadow, 0xFFB3B3B3u, 12)) << std::hex << shadow;
    EXPECT_EQ(At(screen, left + 30, bottom - kBottomMargin + 5), kWhite);

    // White letters inside the text rectangle and in the heading's band above it.
    int textPixels = 0;
    int headingPixels = 0;
    const int32_t textTop = Px(m_window->GetTextRectMin().y);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left + kSideMargin + 4; x < right - kSideMargin - 4; ++x) {
            if (!IsWhite(At(screen, x, y))) continue;
            if (y >= textTop + 26) ++textPixels;
            if (y < textTop + 24) ++headingPixels;
        }
    }
    EXPECT_GT(textPixels, 30);
    EXPECT_GT(headingPixels, 10);
}

TEST_F(AutosizeWindowGlTest, TheDemoSpeechStyleLoadsItsPiecesAndTails) {
    ASSERT_TRUE(m_window->Init(names::HashedName("dialog"), u"Welcome to the shop!", u"", {0.95f, 0.5f}, {0.5f, 0.25f},
                               {1.0f, 1.0f}, 0.0f, 0.0f, 0.0f, WVHAutosizeWindow::kPlaceLeft));
    for (int32_t piece = 0; piece < WVHAutosizeWindow::kPieceCount; ++piece)
        EXPECT_GT(m_window->GetPieceSize(piece).x, 0.0f) << WVHAutosizeWindow::GetPieceSuffix(piece);
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().x, 0.95f);
    EXPECT_NE(m_window->GetCache(), nullptr);
}

}  // namespace autosize_window_gl_test
