// Line breaking and measuring, on a font whose printable ASCII glyphs are all 10 pixels wide
// and 20 high, on a 1000 x 500 logical screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/fonts/font.h"
#include "engine/text/linebreak/rules.h"
#include "tests/support/fonts/font_test_support.h"

namespace font_layout_test {

using fonttest::TestFont;
using Range = std::pair<int32_t, int32_t>;
using testing::ElementsAre;
using testing::ElementsAreArray;

struct Layout {
    std::array<fonts::Font::Line, fonts::Font::kMaxLines> lines{};
    int32_t lineCount = 0;
    int32_t glyphCount = 0;

    std::vector<Range> Ranges() const {
        std::vector<Range> ranges;
        for (int32_t i = 0; i < lineCount; ++i) ranges.emplace_back(lines[i].From, lines[i].To);
        return ranges;
    }
};

class FontLayoutTest : public testing::Test {
protected:
    void SetUp() override { lang::Rules::Instance().SetLanguage("english"); }

    Layout LayOut(const std::u16string& text, int32_t width) {
        Layout layout;
        std::vector<fonts::FontGlyph*> glyphs(text.size() + 1);
        fonts::Font::BuildLines(layout.lines.data(), &font, text, width, 500, glyphs.data(), layout.lineCount,
                         layout.glyphCount);
        return layout;
    }

    fonttest::ScopedFontGraphics graphics;
    TestFont font;
};

TEST_F(FontLayoutTest, TabMovesThePenToTheNextMultipleOfThirty) {
    EXPECT_FLOAT_EQ(LayOut(u"a\tb", 1000).lines[0].Width, 40.0f);
    EXPECT_FLOAT_EQ(LayOut(u"abc\tb", 1000).lines[0].Width, 70.0f);  // exactly on 30: on to 60
}

TEST_F(FontLayoutTest, BreaksLinesAtWordsAsTheLanguageRuleAllows) {
    struct Case {
        const char16_t* text;
        int32_t width;
        std::vector<Range> lines;
    };
    const Case cases[] = {
        // The space at the break is dropped.
        {u"hello world", 80, {{0, 5}, {6, 11}}},
        // No break candidate: the line ends before the last glyph that still fitted.
        {u"abcdefghij", 55, {{0, 4}, {4, 8}, {8, 10}}},
        // The rule moves a break inside a word back to just after the hyphen.
        {u"aaaa-bbbbbb", 80, {{0, 5}, {5, 11}}},
        // The rule refuses the space before "!": the break moves after the hyphen and the
        // "b" there starts the next line (it is not dropped like a space).
        {u"aa-bbb !x", 75, {{0, 3}, {3, 9}}},
        // A box narrower than two glyphs still shows one per line.
        {u"abc", 15, {{0, 1}, {1, 2}, {2, 3}}},
        {u"ab\ncd\n", 1000, {{0, 2}, {3, 5}, {6, 6}}},
    };
    for (const Case& c : cases) {
        const Layout layout = LayOut(c.text, c.width);
        EXPECT_THAT(layout.Ranges(), ElementsAreArray(c.lines)) << std::string(c.text, c.text + 1);
        EXPECT_EQ(layout.glyphCount, static_cast<int32_t>(std::u16string(c.text).size()));
    }
}

TEST_F(FontLayoutTest, LineWidthsComeFromTheGlyphsOrThePenAtALineFeed) {
    const Layout layout = LayOut(u"hello world\nab", 80);
    ASSERT_EQ(layout.lineCount, 3);
    EXPECT_FLOAT_EQ(layout.lines[0].Width, 50.0f);
    EXPECT_FLOAT_EQ(layout.lines[1].Width, 50.0f);
    EXPECT_FLOAT_EQ(layout.lines[2].Width, 20.0f);
}

TEST_F(FontLayoutTest, AGlyphWiderThanTheBoxOnlyFitsFirst) {
    font.AddGlyph(u'W', 50.0f, 50);
    const Layout first = LayOut(u"Wa", 40);
    EXPECT_EQ(first.lineCount, 2);
    EXPECT_EQ(first.lines[0].From, 0);
    const Layout second = LayOut(u"aW", 40);
    EXPECT_EQ(second.lineCount, 0);
    EXPECT_EQ(second.glyphCount, 0);
}

TEST_F(FontLayoutTest, StopsAtAHundredLinesForLineFeedsAndWraps) {
    std::u16string feeds;
    for (int i = 0; i < 150; ++i) feeds += u"a\n";
    const Layout byFeeds = LayOut(feeds, 1000);
    EXPECT_EQ(byFeeds.lineCount, fonts::Font::kMaxLines);
    EXPECT_EQ(byFeeds.glyphCount, 300);
    EXPECT_EQ(byFeeds.lines[98].From, 196);
    EXPECT_EQ(byFeeds.lines[98].To, 197);
    EXPECT_EQ(byFeeds.lines[99].From, byFeeds.lines[99].To);  // the last record is left empty

    std::u16string words;
    for (int i = 0; i < 150; ++i) words += u"ab ";
    const Layout byWraps = LayOut(words, 25);
    EXPECT_EQ(byWraps.lineCount, fonts::Font::kMaxLines);
    EXPECT_EQ(byWraps.glyphCount, 450);
    EXPECT_EQ(byWraps.lines[99].From, byWraps.lines[99].To);
}

TEST_F(FontLayoutTest, MarkupTakesNoRoom) {
    font.AddHighlight(0xFF112233);
    font.AddHighlight(0xFF445566);
    struct Case {
        const char16_t* text;
        float width;
    };
    const Case cases[] = {
        {u"\u00A3a\u00A3|b|\u00A5002c\u00A5", 30.0f},
        {u"\u00A5009ab", 20.0f},        // a code naming no highlight: its digits take no room
        {u"\u00A5001a\u00A5123", 10.0f},  // digits after a closing sign take none either
        {u"a\nb", 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LayOut(c.text, 1000).lines[0].Width, c.width) << static_cast<int>(c.text[0]);
}

TEST_F(FontLayoutTest, MiddleDotTakesTheWidthOfTheSpace) {
    fonts::FontGlyph* space = font.AddGlyph(u' ', 10.0f, 4);
    ASSERT_NE(space, nullptr);
    EXPECT_FLOAT_EQ(LayOut(u"a\u00B7b", 1000).lines[0].Width, 24.0f);
}

TEST_F(FontLayoutTest, InlineTagsTakeTheirMeasuredWidth) {
    fonttest::RecordingTagHandler tags(math::Vec2(15.0f, 40.0f));
    const Layout layout = LayOut(u"a!:sprite(coin)!b", 1000);
    EXPECT_FLOAT_EQ(layout.lines[0].Width, 35.0f);
    ASSERT_FALSE(tags.measured.empty());
    EXPECT_EQ(tags.measured[0], "sprite(coin)");
}

TEST_F(FontLayoutTest, TagsMeasureNothingWithoutAHandler) {
    EXPECT_FLOAT_EQ(LayOut(u"a!:sprite(coin)!b", 1000).lines[0].Width, 20.0f);
    EXPECT_FLOAT_EQ(LayOut(u"a!b", 1000).lines[0].Width, 30.0f);  // "!" alone is a glyph
}

TEST_F(FontLayoutTest, ReadTagCollectsPrintableBytesUpToTheClosingBang) {
    struct Case {
        std::u16string text;
        bool found;
        std::string tag;
        int32_t consumed;
    };
    const Case cases[] = {
        {u"!:ab!c", true, "ab", 4},
        {u"!:ab", true, "ab", 3},  // not closed: the rest of the text
        {u"!:!x", false, "", 2},
        {u"!:a\u00E9b!", true, "ab", 5},  // a record whose low byte is not printable is skipped
    };
    font.AddGlyph(u'\u00E9', 10.0f, 10);
    for (const Case& c : cases) {
        std::vector<fonts::FontGlyph*> glyphs;
        for (char16_t ch : c.text) glyphs.push_back(font.GetGlyph(ch));
        std::string tag;
        int32_t consumed = 0;
        EXPECT_EQ(fonts::Font::ReadTag(tag, glyphs.data(), 0, static_cast<int32_t>(glyphs.size()), consumed), c.found);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(consumed, c.consumed);
    }
}

TEST_F(FontLayoutTest, ParseColorIndexAcceptsOnlyDigitsNamingAHighlight) {
    font.AddHighlight(0xFF0000FF);
    font.AddHighlight(0xFF00FF00);
    struct Case {
        std::u16string text;
        bool ok;
        int32_t index;
        int32_t consumed;
    };
    const Case cases[] = {
        {u"\u00A5002", true, 1, 3},
        {u"\u00A5001x", true, 0, 3},
        {u"\u00A5009", false, 0, 3},  // out of range: the digits are still consumed
        {u"\u00A5000", false, 0, 3},
        {u"\u00A50a1", false, 0, 0},  // not digits: nothing consumed
        {u"\u00A501", false, 0, 2},   // the text ends: what is left is consumed
    };
    for (const Case& c : cases) {
        std::vector<fonts::FontGlyph*> glyphs;
        for (char16_t ch : c.text) glyphs.push_back(font.GetGlyph(ch));
        int32_t index = -1;
        int32_t consumed = 0;
        EXPECT_EQ(fonts::Font::ParseColorIndex(&font, glyphs.data(), 0, static_cast<int32_t>(glyphs.size()), index, consumed),
                  c.ok);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(consumed, c.consumed);
    }
}

TEST_F(FontLayoutTest, MeasureGivesTheInkInScreenUnits) {
    math::Vec2 position(0.1f, 0.2f);
    math::Vec2 size;
    int32_t lines = 0;
    font.MeasureW(u"abc\nde", math::Vec2(1.0f, 1.0f), position, size, 0, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_FLOAT_EQ(position.x, 0.1f);
    EXPECT_FLOAT_EQ(position.y, 0.2f);
    EXPECT_FLOAT_EQ(size.x, 31.0f / 1000.0f);  // ink plus one pixel
    EXPECT_FLOAT_EQ(size.y, 41.0f / 500.0f);

    font.SetScale(2.0f);
    font.MeasureW(u"abc", math::Vec2(1.0f, 1.0f), position, size, 0, nullptr);
    font.SetScale(1.0f);
    EXPECT_FLOAT_EQ(size.x, 62.0f / 1000.0f);

    // An empty text writes nothing.
    math::Vec2 untouched(7.0f, 7.0f);
    font.MeasureW(u"", math::Vec2(1.0f, 1.0f), untouched, untouched, 0, nullptr);
    EXPECT_FLOAT_EQ(untouched.x, 7.0f);
}

TEST_F(FontLayoutTest, MeasureHandlesTextsLongerThanTheFirstGlyphBuffer) {
    const std::u16string text(3000, u'a');
    math::Vec2 position;
    math::Vec2 size;
    int32_t lines = 0;
    font.MeasureW(text, math::Vec2(1.0f, 1.0f), position, size, 0, &lines);
    EXPECT_EQ(lines, 31);  // 99 glyphs a line: a wrap inside a word leaves the last glyph that fitted
    EXPECT_GE(fonts::Font::SharedBuffers().GetCapacity(), 3000u);
    EXPECT_EQ(fonts::Font::SharedBuffers().GetCapacity() % 256, 0u);
}

TEST_F(FontLayoutTest, GrowingTheGlyphBufferRoundsUpToWholePages) {
    fonts::Font::GlyphBuffers buffers;
    EXPECT_EQ(buffers.GetCapacity(), 1024u);
    buffers.Glyphs(1024);
    EXPECT_EQ(buffers.GetCapacity(), 1024u);
    buffers.Glyphs(1025);
    EXPECT_EQ(buffers.GetCapacity(), 1280u);
    buffers.Grow(1279);
    EXPECT_EQ(buffers.GetCapacity(), 1280u);
    buffers.Grow(1280);
    EXPECT_EQ(buffers.GetCapacity(), 1280u);
    buffers.Grow(1281);
    EXPECT_EQ(buffers.GetCapacity(), 1536u);
}

TEST_F(FontLayoutTest, MeasureEndGivesThePointAfterTheLastLine) {
    math::Vec2 position;
    math::Vec2 end;
    font.MeasureEndW(u"abc\nde", math::Vec2(1.0f, 1.0f), position, end, 0, nullptr);
    EXPECT_FLOAT_EQ(end.x, 21.0f / 1000.0f);
    EXPECT_FLOAT_EQ(end.y, 21.0f / 500.0f);
}

TEST_F(FontLayoutTest, CaretPositionFindsTheCharactersLine) {
    math::Vec2 position;
    math::Vec2 caret;
    int32_t lines = 0;
    // 80 pixels wide: "hello" and "world" on two lines; index 8 is the "r".
    font.GetCharPosition(u"hello world", 8, math::Vec2(0.08f, 1.0f), position, caret, 0, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_FLOAT_EQ(caret.x, 20.0f / 1000.0f);
    EXPECT_FLOAT_EQ(caret.y, 20.0f / 500.0f);
    font.GetCharPosition(u"hello world", 0, math::Vec2(0.08f, 1.0f), position, caret, 0, nullptr);
    EXPECT_FLOAT_EQ(caret.x, 0.0f);
    EXPECT_FLOAT_EQ(caret.y, 0.0f);
}

TEST_F(FontLayoutTest, ShowableCharactersExcludeMarkup) {
    for (char16_t c : {u'\t', u'\n', u'|', u'\u00A3', u'\u00A5'})
        EXPECT_FALSE(fonts::Font::IsShowableChar(c, &font)) << static_cast<int>(c);
    EXPECT_TRUE(fonts::Font::IsShowableChar(u'\u00B7', &font));
    EXPECT_TRUE(fonts::Font::IsShowableChar(u'a', &font));
    EXPECT_FALSE(fonts::Font::IsShowableChar(u'\u4E00', &font));  // no record
}

TEST_F(FontLayoutTest, NewFontsHoldHiddenPlaceholdersForMarkup) {
    for (char16_t c : {u'\u00A3', u'\u00A5', u'|'}) {
        const fonts::FontGlyph* glyph = font.GetGlyphTable().Find(c);
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(glyph->Hidden);
        EXPECT_FALSE(glyph->Pending);
    }
}

}  // namespace font_layout_test
