// A language switch of the running game with the demo's tables and font sets: the fonts are
// rebuilt as FreeType fonts on the device renderer (an offscreen OpenGL window) from the
// DejaVu faces, and draw the new language's texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "platform/gpu/gpu_device.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace language_switch_gl_test {

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 64;

class LanguageSwitchGlTest : public fonttest::GlFontTest {
protected:
    LanguageSwitchGlTest()
        : GlFontTest({.title = "language tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype",
                      .dataFolder = WV_DEMO_DATA_DIR, .fontGlue = true}) {}

    void TearDown() override {
        fonts::FontManager::Instance().Shutdown();
        GlFontTest::TearDown();
        lang::Rules::Instance().SetLanguage("english");
    }

    // The text in white on black at (8, 8); how many pixels came out bright.
    int32_t DrawnPixels(fonts::Font& font, const std::u16string& text) {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        font.DrawW(text, math::Vec2(8.0f / kWidth, 8.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        m_graphics->EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        int32_t bright = 0;
        for (uint32_t p : pixels)
            if ((p >> 8 & 0xFF) > 128) ++bright;
        return bright;
    }

    // The font of that name, checked to be a FreeType font that found its face and draws
    // from its cache texture on the device.
    fonts::DX9FreetypeFont* FaceFont(const std::string& name) {
        auto* font = dynamic_cast<fonts::DX9FreetypeFont*>(fonts::FontManager::Instance().GetFont(name));
        EXPECT_NE(font, nullptr) << name;
        if (!font) return nullptr;
        EXPECT_TRUE(font->HasFace()) << name;
        EXPECT_GT(DrawnPixels(*font, u"Aa"), 0) << name;
        EXPECT_NE(font->GetTexture(), nullptr) << name;
        return font;
    }
};

TEST_F(LanguageSwitchGlTest, SwitchingLanguageRebuildsTheDemoFontsFromTheDejaVuFaces) {
    lang::StrMan strings;
    lang::LangManager languages;
    languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
    ASSERT_EQ(languages.GetCount(), 2u);
    lang::GameScript script(strings, languages);

    script.SetupLanguage("english", "");
    fonts::DX9FreetypeFont* english = FaceFont("Default");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(fonts::FontManager::Instance().GetDefaultFont(), english);
    EXPECT_EQ(strings.Get("CREDITS", u""), u"Credits");
    EXPECT_GT(DrawnPixels(*english, strings.Get("CREDITS", u"")), 40);
    const size_t fontCount = fonts::FontManager::Instance().GetFontCount();

    script.SetupLanguage("French", "");
    EXPECT_EQ(strings.Get("CREDITS", u""), u"Crédits");
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "french");
    EXPECT_EQ(fonts::FontManager::Instance().GetFontCount(), fontCount);  // replaced, not added
    fonts::DX9FreetypeFont* french = FaceFont("Default");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(fonts::FontManager::Instance().GetDefaultFont(), french);
    // The accented letter comes from the face: more ink than the text without it.
    EXPECT_GT(DrawnPixels(*french, u"Crédits"), DrawnPixels(*french, u"Crdits"));

    for (const char* name : {"SmallFont", "Mono", "title", "text"}) FaceFont(name);
    ASSERT_NE(fonts::FontManager::Instance().GetFont("title"), nullptr);
    EXPECT_EQ(fonts::FontManager::Instance().GetFont("title")->GetHeight(), 48);
    // The names the developer panels ask for reach the game's faces.
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    EXPECT_EQ(fonts.GetFont("default"), fonts.GetFont("Default"));
    EXPECT_EQ(fonts.GetFont("smallfont"), fonts.GetFont("SmallFont"));
    EXPECT_EQ(fonts.GetFont("gamefont"), fonts.GetFont("Default"));
    EXPECT_EQ(fonts.GetFont("storyfont"), fonts.GetFont("text"));
    EXPECT_NE(fonts.GetFont("storyfont"), nullptr);
}

}  // namespace language_switch_gl_test
