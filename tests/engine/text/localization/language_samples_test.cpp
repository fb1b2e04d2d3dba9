// Texts of several languages laid out after the game switched to each language: the lines
// break where that language allows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/text/fonts/font.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/strman.h"
#include "tests/engine/text/localization/language_test_support.h"
#include "tests/support/fonts/font_test_support.h"

namespace language_samples_test {

using Range = std::pair<int32_t, int32_t>;

class LanguageSamples : public ::testing::Test {
protected:
    LanguageSamples() {
        for (const char* name : {"english", "russian", "japanese"}) m_data.AddTable(name);
        m_data.WriteFonts("FONTS = {}");
        m_languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
        // Every glyph of the samples is 10 pixels wide.
        for (char16_t code : std::u16string(u"абвгдежзиклмнопрстуфхцчшщыэюяё漢字かな。「」本です"))
            m_font.AddGlyph(code, 10.0f, 10);
    }
    ~LanguageSamples() override { lang::Rules::Instance().SetLanguage("english"); }

    std::vector<Range> LinesOf(const std::u16string& text, int32_t width) {
        std::vector<fonts::Font::Line> lines(fonts::Font::kMaxLines);
        std::vector<fonts::FontGlyph*> glyphs(text.size() + 1);
        int32_t lineCount = 0;
        int32_t glyphCount = 0;
        fonts::Font::BuildLines(lines.data(), &m_font, text, width, 500, glyphs.data(), lineCount, glyphCount);
        std::vector<Range> ranges;
        for (int32_t i = 0; i < lineCount; ++i) ranges.emplace_back(lines[i].From, lines[i].To);
        return ranges;
    }

    fonttest::ScopedFontGraphics m_graphics;
    langtest::DataFolder m_data;
    lang::StrMan m_strings;
    lang::LangManager m_languages;
    lang::GameScript m_script{m_strings, m_languages};
    fonttest::TestFont m_font;
};

TEST_F(LanguageSamples, LinesBreakAsTheCurrentLanguageAllows) {
    struct Case {
        const char* language;
        const char16_t* text;
        int32_t width;
        std::vector<Range> lines;
    };
    const Case cases[] = {
        // Words stay whole; a hyphen may end a line.
        {"english", u"well-known fact", 80, {{0, 5}, {5, 10}, {11, 15}}},
        // Cyrillic words stay whole and break at the space.
        {"russian", u"ab привет", 70, {{0, 2}, {3, 9}}},
        {"russian", u"дом-сад кот", 60, {{0, 4}, {4, 7}, {8, 11}}},
        // A full stop never starts a line and two kanji stay together: the break goes back
        // to where kana meets kanji.
        {"japanese", u"漢字かな漢字。", 60, {{0, 4}, {4, 7}}},
        // The Latin rule lets the line end before the last glyph that fitted.
        {"english", u"漢字かな漢字。", 60, {{0, 5}, {5, 7}}},
        // An opening bracket never ends a line.
        {"japanese", u"本です「本」です", 40, {{0, 3}, {3, 6}, {6, 8}}},
    };
    for (const Case& c : cases) {
        m_script.SetupLanguage(c.language, "");
        ASSERT_EQ(lang::Rules::Instance().GetLanguage(), c.language);
        EXPECT_THAT(LinesOf(c.text, c.width), testing::ElementsAreArray(c.lines)) << c.language << " " << c.width;
    }
}

}  // namespace language_samples_test
