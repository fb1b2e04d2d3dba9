// The demo's score font: its font-set entry makes a bitmap font from the generated sheet,
// which draws a score line on the device renderer (an offscreen OpenGL window).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/res/res_man.h"
#include "engine/text/fonts/bitmap_font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace score_font_gl_test {

// Loads the demo's fonts the way the game does, draws one score line into a small offscreen target
// and judges the result by its pixels. The fixture registers the bitmap font creator before the
// language set-up loads the font set, and takes fonts, resources and device down again in that
// order. The test checks the glyph table first, then compares the width and colours of the drawn
// text with the glyphs' advances.
constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 64;

class ScoreFontGlTest : public fonttest::GlFontTest {
protected:
    ScoreFontGlTest()
        : GlFontTest({.title = "score font tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype", .dataFolder = WV_DEMO_DATA_DIR,
                      .fontGlue = true}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        // The font manager makes bitmap fonts through this creator, so it must be set before a
        // font set is loaded.
        fonts::FontManager::SetBitmapFontCreator(&fonts::BitmapFont::Create);
    }

    void TearDown() override {
        // The creator and the fonts are shared between tests, so they are reset here, before the
        // base class ends its own set-up. The line-break language is put back to English for
        // whatever test runs next.
        fonts::FontManager::SetBitmapFontCreator(nullptr);
        fonts::FontManager::Instance().Shutdown();
        res::ResMan::Instance().DeleteAll();
        GlFontTest::TearDown();
        lang::Rules::Instance().SetLanguage("english");
    }
};

// Gold: a strong red channel over a weak blue one. Ice blue: the other way round.
bool IsGold(uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p & 0xFF) < 120; }
// Red sits in bits 16 to 23 and blue in bits 0 to 7. 0xFFA0E0FF has red 160 and blue 255 and
// counts as ice; white has red 255 and is neither colour. Gold needs blue below 120 and ice needs
// it above 200, so no pixel can be both.
bool IsIce(uint32_t p) { return (p & 0xFF) > 200 && (p >> 16 & 0xFF) < 240 && (p >> 16 & 0xFF) < (p & 0xFF); }

TEST_F(ScoreFontGlTest, FontSetMakesTheScoreFontAndItDrawsAScoreLine) {
    lang::StrMan strings;
    lang::LangManager languages;
    languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
    lang::GameScript script(strings, languages);
    script.SetupLanguage("english", "");

    // The cast gives null for any other kind of font, so the check below covers the type as well
    // as the presence of "score".
    auto* font = dynamic_cast<fonts::BitmapFont*>(fonts::FontManager::Instance().GetFont("score"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetHeight(), 23);
    ASSERT_NE(font->GetImage(), nullptr);
    ASSERT_NE(font->GetAltImage(), nullptr);
    const std::u16string line = u"SCORE 12,345";
    float advance = 0.0f;
    // Each character must stand here only once, because the loop adds a glyph's advance times its
    // count in the line; a repeated one would be added twice.
    const std::u16string sheet = u"SCORE 0123456789,.:-+!%HILMNTUVXAB";
    for (char16_t c : sheet) {
        const fonts::FontGlyph* glyph = font->GetGlyphTable().Find(c);
        ASSERT_NE(glyph, nullptr) << static_cast<char>(c);
        if (line.find(c) != std::u16string::npos)
            advance += glyph->AdvanceX * static_cast<float>(std::count(line.begin(), line.end(), c));
    }

    ASSERT_TRUE(m_graphics->BeginScene());
    m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
    // Positions are fractions of the target, so 8 / 256 puts the left edge at pixel 8.
    font->DrawW(line + u" |99|", math::Vec2(8.0f / kWidth, 8.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
    m_graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    // The score line in gold, about as wide as its glyphs' advances; the "99" between the
    // bars in ice blue, right of it.
    uint32_t goldRight = 0;
    // With no ice pixel this stays at 256 and the last check would still pass, so the ice count
    // has to be checked too.
    uint32_t iceLeft = kWidth;
    int32_t gold = 0;
    int32_t ice = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[y * kWidth + x];
            if (IsGold(p)) {
                ++gold;
                goldRight = std::max(goldRight, x);
            } else if (IsIce(p)) {
                ++ice;
                iceLeft = std::min(iceLeft, x);
            }
        }
    }
    EXPECT_GT(gold, 400);
    EXPECT_GT(ice, 60);
    // The text starts at pixel 8, so its right edge should be near 8 plus the advances. The 4
    // pixels of tolerance allow for a last glyph that doesn't fill its advance.
    EXPECT_NEAR(static_cast<float>(goldRight), 8.0f + advance, 4.0f);
    EXPECT_GT(iceLeft, goldRight);
}

}  // namespace score_font_gl_test
