// Placing and drawing glyph quads on the recording renderer, with a font whose printable
// ASCII glyphs are all 10 pixels wide and 20 high, on a 1000 x 500 logical screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/text_layout.h"
#include "engine/text/linebreak/rules.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using fonttest::DrawnQuad;
using fonttest::QuadsOf;
using fonttest::TestFont;
using testing::ElementsAre;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Googletest builds a new fixture for each test, so highlights, colours and flags set on the font
// do not reach the next test. Only state outside the fixture, such as the language rules, has to
// be set or restored by hand.
class FontDrawTest : public testing::Test {
protected:
    // The rules are one shared instance, and line breaks depend on the language set there. Setting
    // it before each test keeps a language chosen elsewhere from moving the breaks.
    void SetUp() override { lang::Rules::Instance().SetLanguage("english"); }

    // Draws at the screen's top-left in a box of the whole screen.
    std::vector<DrawnQuad> Draw(const std::u16string& text, uint32_t colour = kWhite, int32_t flags = 0) {
        // The record is cleared before the draw, not after it, so a test can still look at the
        // single draws, their vertex counts and textures once the quads have been returned.
        graphics->ClearRecord();
        font.DrawW(text, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), flags, colour);
        return QuadsOf(*graphics);
    }

    // Draws the text and checks that no draw passed the batch limit; the vertices drawn.
    size_t DrawBatched(const std::u16string& text) {
        // The limit is checked with a non-fatal expectation, so the sum is still complete when one
        // draw is too large. Callers compare it with six vertices per quad, which shows that no
        // quad was lost or doubled between batches.
        graphics->ClearRecord();
        font.DrawW(text, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
        size_t total = 0;
        for (const auto& draw : graphics->Draws()) {
            EXPECT_LE(draw.vertices.size(), fonts::Font::kBatchLimit);
            total += draw.vertices.size();
        }
        return total;
    }

    // The values keep the drawing order, so comparing them with ElementsAre checks the number of
    // quads as well as their places.
    std::vector<float> Lefts(const std::vector<DrawnQuad>& quads) {
        std::vector<float> lefts;
        for (const DrawnQuad& quad : quads) lefts.push_back(quad.left);
        return lefts;
    }

    std::vector<uint32_t> Colours(const std::vector<DrawnQuad>& quads) {
        std::vector<uint32_t> colours;
        for (const DrawnQuad& quad : quads) colours.push_back(quad.colour);
        return colours;
    }

    // Declared before the font, so the recording renderer exists when the font is constructed and
    // is destroyed after it.
    fonttest::ScopedFontGraphics graphics;
    TestFont font;
};

TEST_F(FontDrawTest, GlyphQuadsSitAtThePenWithTheHalfPixelShift) {
    // The pen starts at 0 and moves 10 pixels for each glyph. Every edge is shifted by half a
    // pixel, so "a" covers -0.5 to 9.5 and "b" starts at 9.5.
    const std::vector<DrawnQuad> quads = Draw(u"ab");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].left, -0.5f);
    EXPECT_FLOAT_EQ(quads[0].top, -0.5f);
    EXPECT_FLOAT_EQ(quads[0].right, 9.5f);
    EXPECT_FLOAT_EQ(quads[0].bottom, 19.5f);
    EXPECT_FLOAT_EQ(quads[1].left, 9.5f);
    // The ink of the last draw is what UI texts size themselves by.
    EXPECT_FLOAT_EQ(font.GetInkMin().x, 0.0f);
    // The ink leaves out the half-pixel shift: two glyphs of 10 pixels end at 20, although the
    // second quad ends at 19.5.
    EXPECT_FLOAT_EQ(font.GetInkMax().x, 20.0f);
    EXPECT_FLOAT_EQ(font.GetInkMax().y, 20.0f);
}

TEST_F(FontDrawTest, TabsAreDrawnAtTheirStops) {
    // Stops lie at multiples of 30 pixels and the tab itself makes no quad. After "a" the pen goes
    // from 10 to 30. After "abc" it is exactly on 30 and goes on to 60, so "b" starts at 59.5.
    EXPECT_THAT(Lefts(Draw(u"a\tb")), ElementsAre(-0.5f, 29.5f));
    EXPECT_THAT(Lefts(Draw(u"abc\tb")), ElementsAre(-0.5f, 9.5f, 19.5f, 59.5f));
}

TEST_F(FontDrawTest, YenCodesPickHighlightColoursWithTheTextsAlpha) {
    // The three digits after the sign count highlights from 1, so 002 picks the second one added.
    // Its own alpha 0xFF gives way to the text's 0x80, which makes 0x80445566.
    font.AddHighlight(0xFF112233);
    font.AddHighlight(0xFF445566);
    const uint32_t text = 0x80FFFFFF;
    EXPECT_THAT(Colours(Draw(u"\u00A5002abc\u00A5def", text)),
                ElementsAre(0x80445566, 0x80445566, 0x80445566, text, text, text));
    // A code naming no highlight keeps the colour and shows its digits; the next sign closes.
    EXPECT_THAT(Colours(Draw(u"\u00A5009a\u00A5b", text)), ElementsAre(text, text, text, text, text));
    // The code names no highlight, so its three digits are drawn along with the "a", which makes
    // four quads.
    EXPECT_EQ(Draw(u"\u00A5009a").size(), 4u);
    // Digits after a closing sign are drawn.
    EXPECT_EQ(Draw(u"\u00A5001a\u00A5123").size(), 4u);
}

TEST_F(FontDrawTest, PoundSignTogglesTheHighlight) {
    // The highlight is multiplied with the text's colour, channel by channel. Red is 0xFF * 0x80 /
    // 255 = 0x80 and green is 0x80 * 0x80 / 255, about 0x40. The second sign switches it off, so
    // "y" has the plain text colour.
    font.SetHighlight(0xFFFF8000);
    EXPECT_THAT(Colours(Draw(u"\u00A3x\u00A3y", 0xFF808080)), ElementsAre(0xFF804000, 0xFF808080));
}

TEST_F(FontDrawTest, FontColourMultipliesEveryChannel) {
    // The vector holds red, green, blue and alpha in this order. Half of 255 is 127.5, which is
    // cut to 0x7F and not rounded up to 0x80.
    font.SetColor(math::Vec4(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_THAT(Colours(Draw(u"a", 0xFFFFFFFF)), ElementsAre(0xFF7FFF00));
}

TEST_F(FontDrawTest, VerticalBarSwitchesTextureAndFlushes) {
    // Each bar toggles between the two textures. A draw can use only one of them, so the glyphs
    // gathered so far go out first: two, two and one glyph at six vertices each.
    Draw(u"ab|cd|e");
    EXPECT_THAT(font.binds, ElementsAre(false, true, false));
    ASSERT_EQ(graphics->Draws().size(), 3u);
    EXPECT_EQ(graphics->Draws()[0].vertices.size(), 12u);
    EXPECT_EQ(graphics->Draws()[1].vertices.size(), 12u);
    EXPECT_EQ(graphics->Draws()[2].vertices.size(), 6u);
}

TEST_F(FontDrawTest, MiddleDotMovesByTheSpacesAdvance) {
    // The space gets an advance of 10 but a width of 4. The dot moves the pen by the advance, from
    // 10 to 20, so "b" starts at 19.5. With the width it would start at 13.5. The dot makes no
    // quad.
    font.AddGlyph(u' ', 10.0f, 4);
    EXPECT_THAT(Lefts(Draw(u"a\u00B7b")), ElementsAre(-0.5f, 19.5f));
}

TEST_F(FontDrawTest, LinesAreAlignedByTheirOwnWidth) {
    const math::Vec2 position(0.1f, 0.1f);  // (100, 50) pixels
    const math::Vec2 box(0.2f, 0.2f);       // 200 x 100 pixels
    graphics->ClearRecord();
    // The box runs from 100 to 300 pixels with its centre at 200. "ab" is 20 wide and starts at
    // 190, "cdef" is 40 wide and starts at 180, each less the half pixel.
    font.DrawW(u"ab\ncdef", position, box, fonts::kFontCentreLines, kWhite);
    EXPECT_THAT(Lefts(QuadsOf(*graphics)), ElementsAre(189.5f, 199.5f, 179.5f, 189.5f, 199.5f, 209.5f));
    graphics->ClearRecord();
    font.DrawW(u"abc", position, box, fonts::kFontRightAlign, kWhite);
    // Three glyphs take 30 pixels, so the line starts at 300 - 30 = 270 before the shift.
    EXPECT_FLOAT_EQ(QuadsOf(*graphics)[0].left, 269.5f);
    // Centring wins over right alignment.
    graphics->ClearRecord();
    font.DrawW(u"abc", position, box, fonts::kFontCentreLines | fonts::kFontRightAlign, kWhite);
    // Centred, the 30 pixels start at 200 - 15 = 185. Right alignment would have given 269.5
    // again.
    EXPECT_FLOAT_EQ(QuadsOf(*graphics)[0].left, 184.5f);
}

TEST_F(FontDrawTest, BlocksAreCentredOrBottomAlignedBeforeThePreOffset) {
    const math::Vec2 position(0.0f, 0.1f);  // top at 50 pixels
    const math::Vec2 box(1.0f, 0.2f);       // 100 pixels high
    struct Case {
        // The expected top is in whole pixels, before the half-pixel shift. The block is 60 pixels
        // high in a box from 50 to 150, so bottom alignment puts it at 150 - 60 = 90. The
        // pre-offset is added to the aligned place: 70 + 5 = 75.
        int32_t flags;
        int32_t preOffset;
        float top;
    };
    // Three lines of 20 pixels.
    const Case cases[] = {
        {0, 0, 50.0f},
        {fonts::kFontCentreBlock, 0, 70.0f},  // 1.5 lines above the box's centre at 100
        {fonts::kFontBottomAlign, 0, 90.0f},
        {fonts::kFontCentreBlock, 5, 75.0f},
        {fonts::kFontCentreBlock | fonts::kFontBottomAlign, 0, 70.0f},
    };
    for (const Case& c : cases) {
        // Set in each case, also when it is 0, because all cases share one font and the 5 of an
        // earlier case would otherwise carry over.
        font.SetLinePreOffset(c.preOffset);
        graphics->ClearRecord();
        font.DrawW(u"a\nb\nc", position, box, c.flags, kWhite);
        const std::vector<DrawnQuad> quads = QuadsOf(*graphics);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].top, c.top - 0.5f) << c.flags;
        EXPECT_FLOAT_EQ(quads[2].top, c.top + 40.0f - 0.5f) << c.flags;
    }
    // The line space is added to the glyph height, so the second line lies 20 + 4 = 24 pixels
    // below the first.
    font.SetLineSpace(4);
    font.SetLinePreOffset(0);
    graphics->ClearRecord();
    font.DrawW(u"a\nb", position, box, 0, kWhite);
    EXPECT_FLOAT_EQ(QuadsOf(*graphics)[1].top, 50.0f + 24.0f - 0.5f);
}

TEST_F(FontDrawTest, UnderlinesEveryLineUntextured) {
    font.SetUnderline(true);
    const std::vector<DrawnQuad> quads = Draw(u"ab\ncde");
    font.SetUnderline(false);
    // Five glyph quads come first, then one underline for each of the two lines. The underlines
    // are therefore quads 5 and 6, in black although the text is white.
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[5].colour, 0xFF000000);
    EXPECT_FLOAT_EQ(quads[5].left, -0.5f);
    EXPECT_FLOAT_EQ(quads[5].right, 19.5f);
    EXPECT_FLOAT_EQ(quads[5].top, 15.0f - 0.5f);  // three quarters of the height down
    EXPECT_FLOAT_EQ(quads[5].bottom, 16.0f - 0.5f);
    EXPECT_FLOAT_EQ(quads[6].right, 29.5f);
    // The second line starts at 20, and three quarters of its height are another 15.
    EXPECT_FLOAT_EQ(quads[6].top, 35.0f - 0.5f);
    // The underlines come in the last draw, without a texture, since they are plain filled quads
    // and must not sample the glyph page.
    EXPECT_EQ(graphics->Draws().back().texture0, nullptr);
}

TEST_F(FontDrawTest, RotationTurnsTheQuadsAboutTheInkCentre) {
    font.SetRotation(90.0f);
    const std::vector<DrawnQuad> turned = Draw(u"ab");
    font.SetRotation(0.0f);
    ASSERT_EQ(turned.size(), 2u);
    // Ink: (0, 0) to (20, 20); a quarter turn about (10, 10) takes (x, y) to (10 + (y - 10),
    // 10 - (x - 10)) with the screen's y down.
    const auto& vertices = graphics->Draws()[0].vertices;
    // The angle runs the other way round and uses the short factor 0.01745, which the expectation
    // has to repeat. With the exact pi / 180 a corner would lie about 0.01 pixels away, outside
    // the tolerance of 0.001.
    const float theta = (360.0f - 90.0f) * 0.01745f;
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    // The first triangle of the quad of "a" in vertex order: bottom left, top left, bottom right.
    // The loop index picks both the corner and the recorded vertex, so a change of the vertex
    // order breaks this test.
    const float corners[][2] = {{-0.5f, 19.5f}, {-0.5f, -0.5f}, {9.5f, 19.5f}};
    for (int i = 0; i < 3; ++i) {
        const float dx = corners[i][0] - 10.0f;
        const float dy = corners[i][1] - 10.0f;
        EXPECT_NEAR(vertices[i].x, 10.0f + c * dx - s * dy, 0.001f) << i;
        EXPECT_NEAR(vertices[i].y, 10.0f + s * dx + c * dy, 0.001f) << i;
    }
    // A check that does not rely on the formula above. The corner (-0.5, -0.5) lands near (-0.5,
    // 20.5), and the wider tolerance takes up the inexact angle.
    EXPECT_NEAR(vertices[1].x, 10.0f + (-10.5f), 0.05f);  // the top-left corner went to the left
    EXPECT_NEAR(vertices[1].y, 10.0f + 10.5f, 0.05f);     // ... and down
}

TEST_F(FontDrawTest, ScaleGrowsTheTextAboutItsOrigin) {
    // The text's position, (100, 50) in pixels, is the fixed point. Unscaled, "b" starts at 109.5,
    // so its distance of 9.5 doubles and it starts at 119. The half-pixel shift is thus scaled
    // too.
    font.SetScale(2.0f);
    graphics->ClearRecord();
    font.DrawW(u"ab", math::Vec2(0.1f, 0.1f), math::Vec2(1.0f, 1.0f), 0, kWhite);
    font.SetScale(1.0f);
    const std::vector<DrawnQuad> quads = QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].left, 100.0f + (109.5f - 100.0f) * 2.0f);
    EXPECT_FLOAT_EQ(quads[1].bottom, 50.0f + (69.5f - 50.0f) * 2.0f);
}

TEST_F(FontDrawTest, SnapsGlyphsOnlyWhenFontAndRendererBothSnap) {
    // This puts the pen at 100.6 pixels. Snapping gives 100, so the fraction is cut off; rounding
    // to the nearest pixel would give 101.
    const math::Vec2 position(100.6f / 1000.0f, 0.0f);
    SetPixelSnapping(true);
    graphics->ClearRecord();
    font.DrawW(u"a", position, math::Vec2(1.0f, 1.0f), 0, kWhite);
    EXPECT_NEAR(QuadsOf(*graphics)[0].left, 100.0f - 0.5f, 0.0001f);
    font.SetPixelSnap(false);
    graphics->ClearRecord();
    font.DrawW(u"a", position, math::Vec2(1.0f, 1.0f), 0, kWhite);
    EXPECT_NEAR(QuadsOf(*graphics)[0].left, 100.6f - 0.5f, 0.0001f);
    // The switch is not part of the font, so it is turned off again here and does not go away with
    // the fixture.
    SetPixelSnapping(false);
}

TEST_F(FontDrawTest, LongTextsAreDrawnInBatchesWithinTheLimit) {
    // 51 lines stay below the limit of 100 lines for one layout, so no glyph is cut off and all
    // 5000 must come out.
    const std::u16string text(5000, u'a');  // 51 lines of 99
    EXPECT_EQ(DrawBatched(text), 5000u * 6u);
    // The 30000 vertices are more than one draw may hold, so the text has to be split at least
    // once.
    EXPECT_GE(graphics->Draws().size(), 2u);
}

// Every vertex of every draw, in order: the picture, whatever the draws it came in.
std::vector<graphics::Vertex2D> AllVertices(const testsupport::RecordingGraphics& graphics) {
    std::vector<graphics::Vertex2D> all;
    for (const auto& draw : graphics.Draws()) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    return all;
}

void ExpectSamePicture(const std::vector<graphics::Vertex2D>& a, const std::vector<graphics::Vertex2D>& b) {
    // A fatal failure leaves only this helper, not the calling test. It keeps the loop from
    // reading past the end of the shorter list.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].colour, b[i].colour) << i;
        EXPECT_FLOAT_EQ(a[i].u, b[i].u) << i;
        EXPECT_FLOAT_EQ(a[i].v, b[i].v) << i;
    }
}

TEST_F(FontDrawTest, AGlyphRunDrawsPlainTextsOfOneFontInOneBatch) {
    // "ab" at the top, then a second text 40 pixels down: each its own draw, then both in a
    // run. The run gives the same vertices in the same order, in fewer draws only where the
    // second draw is plain glyphs of the same font.
    TestFont other("other");
    struct Case {
        const char* name;
        fonts::Font* second;
        std::u16string text;
        std::function<void(fonts::Font&)> state;  // the second draw's per-draw state
        size_t saved;                             // draws fewer than without the run
    };
    const auto plain = [](fonts::Font&) {};
    const Case cases[] = {
        {"the same font, plain", &font, u"cd", plain, 1},
        {"another font", &other, u"cd", plain, 0},
        {"the same font, scaled", &font, u"cd", [](fonts::Font& f) { f.SetScale(2.0f); }, 0},
        {"the same font, turned", &font, u"cd", [](fonts::Font& f) { f.SetRotation(90.0f); }, 0},
        {"the same font, underlined", &font, u"cd", [](fonts::Font& f) { f.SetUnderline(true); }, 0},
        // The bar draws what is held with "c"; "d" on the other texture is drawn at once.
        {"the same font, alternate texture", &font, u"c|d", plain, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set between the two draws and taken back after them. In most cases both
        // draws use the same font, so a scale left behind would change "ab" in the next pass.
        const auto drawBoth = [&] {
            font.DrawW(u"ab", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
            c.state(*c.second);
            c.second->DrawW(c.text, math::Vec2(0.0f, 0.08f), math::Vec2(1.0f, 1.0f), 0, 0xFF00FF00);
            c.second->SetScale(1.0f);
            c.second->SetRotation(0.0f);
            c.second->SetUnderline(false);
        };
        graphics->ClearRecord();
        drawBoth();
        // The pass without a run comes first and gives both the picture and the number of draws to
        // compare with.
        const size_t separateDraws = graphics->Draws().size();
        const std::vector<graphics::Vertex2D> separate = AllVertices(*graphics);

        graphics->ClearRecord();
        // A run is started on the class, not on one font, so it also covers draws of different
        // fonts.
        fonts::Font::BeginGlyphRun();
        drawBoth();
        fonts::Font::EndGlyphRun();
        // Plain "ab" and "cd" are two draws alone and one in the run. With "c|d" there are three
        // alone, and "ab" with "c" and then "d" make two in the run.
        EXPECT_EQ(graphics->Draws().size(), separateDraws - c.saved);
        // The order counts too: held quads must go out before another font or a scaled text draws,
        // or later text would lie under earlier text.
        ExpectSamePicture(AllVertices(*graphics), separate);

        // Once the run has ended, a draw is drawn at once.
        graphics->ClearRecord();
        font.DrawW(u"ab", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
        EXPECT_EQ(graphics->Draws().size(), 1u);
    }
}

TEST_F(FontDrawTest, AGlyphRunHoldsItsQuadsUntilItEndsAndForgetsThoseOfAGoneFont) {
    graphics->ClearRecord();
    fonts::Font::BeginGlyphRun();
    font.DrawW(u"ab", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
    // The quads are held back completely, so nothing may reach the renderer before the run ends.
    EXPECT_TRUE(graphics->Draws().empty());
    fonts::Font::EndGlyphRun();
    ASSERT_EQ(graphics->Draws().size(), 1u);
    EXPECT_EQ(graphics->Draws()[0].vertices.size(), 12u);

    // A font destroyed while the run holds its quads takes them with it.
    graphics->ClearRecord();
    fonts::Font::BeginGlyphRun();
    {
        // The inner block destroys this font in the middle of the run. Its 18 held vertices must
        // be dropped then, as their textures go with the font; the run itself goes on and takes
        // the next text.
        TestFont gone("gone");
        gone.DrawW(u"xyz", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
    }
    font.DrawW(u"ab", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, kWhite);
    fonts::Font::EndGlyphRun();
    ASSERT_EQ(graphics->Draws().size(), 1u);
    EXPECT_EQ(graphics->Draws()[0].vertices.size(), 12u);
}

TEST_F(FontDrawTest, InlineTagsReserveAQuadAndDrawOverIt) {
    // The handler is never passed to the font: constructing it is enough to put it in place. It
    // gives each tag a size of 15 x 40 pixels.
    fonttest::RecordingTagHandler tags(math::Vec2(15.0f, 40.0f));
    const std::vector<DrawnQuad> quads = Draw(u"a!:sprite(coin)!b", 0xFF00FF00);
    ASSERT_EQ(quads.size(), 3u);
    // The tag is taller than the line (20): it rises by half the difference.
    EXPECT_FLOAT_EQ(quads[1].left, 9.5f);
    // Half of 40 - 20 is 10, so the quad runs from -10 to 30 before the shift. The text behind it
    // moves on by the tag's width: 10 + 15 = 25, less the half pixel.
    EXPECT_FLOAT_EQ(quads[1].top, -10.5f);
    EXPECT_FLOAT_EQ(quads[1].right, 24.5f);
    EXPECT_FLOAT_EQ(quads[1].bottom, 29.5f);
    EXPECT_FLOAT_EQ(quads[2].left, 24.5f);
    ASSERT_EQ(tags.drawn.size(), 1u);
    EXPECT_EQ(tags.drawn[0].tag, "sprite(coin)");
    // The handler is given the place with the half-pixel shift already in it, and the colour of
    // the text around the tag.
    EXPECT_FLOAT_EQ(tags.drawn[0].second.x, 9.5f);
    EXPECT_EQ(tags.drawn[0].first.colour, 0xFF00FF00u);
}

TEST_F(FontDrawTest, TagsWithoutAHandlerAreConsumedAndDrawNothing) {
    const std::vector<DrawnQuad> quads = Draw(u"a!:sprite(coin)!b");
    ASSERT_EQ(quads.size(), 3u);  // the reserved quad is empty
    EXPECT_FLOAT_EQ(quads[1].left, quads[1].right);
    // Without a measured size the tag takes no width, so "b" follows directly after "a".
    EXPECT_FLOAT_EQ(quads[2].left, 9.5f);
}

TEST_F(FontDrawTest, InlineTagsCountAgainstTheBatchLimit) {
    fonttest::RecordingTagHandler tags(math::Vec2(5.0f, 10.0f));
    std::u16string text;
    // At 5 pixels each, about 200 tags fit on a line, so the text needs some 20 lines and stays
    // below the limit of 100. Each tag reserves six vertices, which must be counted like those of
    // a glyph.
    for (int i = 0; i < 4000; ++i) text += u"!:t!";  // tags only: 24000 vertices
    EXPECT_EQ(DrawBatched(text), 4000u * 6u);
    EXPECT_EQ(tags.drawn.size(), 4000u);
}

TEST_F(FontDrawTest, ShaderPassesDrawTheOutlineThenTheFill) {
    fonttest::ScopedShaderBackend backend;
    // The passes need a backend, a renderer with font shaders and a font that wants them. The
    // border then adds the outline pass, which is drawn first so that the fill covers its inner
    // part.
    graphics->SetFontShaders(true);
    font.SetUseShaders(true);
    font.SetBorder(true);
    font.SetBorderColor(0xFF336699);
    Draw(u"ab", 0x80FF0000);
    EXPECT_THAT(backend->calls,
                ElementsAre("Begin(outline)", "SetFloat4(outline, outline_color)", "SetFloat4(outline, fill_color)",
                            "End(outline)", "Begin(fill)", "SetFloat4(fill, outline_color)",
                            "SetFloat4(fill, fill_color)", "End(fill)"));
    // The outline pass takes the border colour with the text's alpha.
    EXPECT_THAT(backend->float4Values[0], ElementsAre(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0x80 / 255.0f));
    EXPECT_THAT(backend->float4Values[1], ElementsAre(1.0f, 0.0f, 0.0f, 0x80 / 255.0f));
    // The fill pass gets the border colour with its own alpha of 1.0, unlike the outline pass,
    // where the text's alpha of 0x80 replaces it.
    EXPECT_THAT(backend->float4Values[2], ElementsAre(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
    ASSERT_EQ(graphics->Draws().size(), 2u);
    EXPECT_EQ(graphics->Draws()[0].vertices[0].colour, 0x80FF0000u);
    EXPECT_EQ(graphics->Draws()[1].vertices[0].colour, kWhite);  // the fill takes its colour from parameters

    // No border: the fill pass alone.
    font.SetBorder(false);
    // The backend goes on adding to its list, so the calls of the first draw are removed. The
    // first call left then shows whether an outline pass came before the fill.
    backend->calls.clear();
    Draw(u"ab");
    EXPECT_EQ(backend->calls.front(), "Begin(fill)");
}

TEST_F(FontDrawTest, WithoutAShaderBackendFontsDrawPlainly) {
    graphics->SetFontShaders(true);
    font.SetUseShaders(true);
    font.SetBorder(true);
    Draw(u"ab", 0x80FF0000);
    // One draw and not two: without a backend the border makes no pass of its own, and the
    // vertices carry the text's colour instead of white.
    ASSERT_EQ(graphics->Draws().size(), 1u);
    EXPECT_EQ(graphics->Draws()[0].vertices[0].colour, 0x80FF0000u);
}

TEST_F(FontDrawTest, CacheTextureIsOneWhiteQuadOverTheScreen) {
    graphics->ClearRecord();
    font.DrawCacheTexture(true);
    EXPECT_THAT(font.binds, ElementsAre(true));
    const std::vector<DrawnQuad> quads = QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].colour, kWhite);
    EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 1000.0f);
}

TEST_F(FontDrawTest, DrawCentredCentresTheMeasuredText) {
    graphics->ClearRecord();
    // Measuring adds one pixel to the ink in each direction, 40 + 1 and 20 + 1. That is why the
    // halves are 20.5 and 10.5 and not 20 and 10.
    font.DrawCenteredW(u"abcd", math::Vec2(0.5f, 0.5f), math::Vec2(1.0f, 1.0f), 0, kWhite);
    const std::vector<DrawnQuad> quads = QuadsOf(*graphics);
    ASSERT_EQ(quads.size(), 4u);
    // Measured 41 x 21 pixels: the text starts 20.5 left of and 10.5 above the point.
    EXPECT_FLOAT_EQ(quads[0].left, 500.0f - 20.5f - 0.5f);
    EXPECT_FLOAT_EQ(quads[0].top, 250.0f - 10.5f - 0.5f);
}

// ---- shader definitions of the font sets ----

class FontShaderSetupTest : public FontDrawTest {
protected:
    void SetUp() override {
        FontDrawTest::SetUp();
        graphics->SetFontShaders(true);
        // The manager is a single shared instance and keeps the font beyond the fixture. TearDown
        // therefore removes it by name, while the renderer in the base fixture still exists.
        m_font = fonts::FontManager::Instance().AddFont("ShaderTestFont", "face", 0, 20, false, 500, 0, 0);
        ASSERT_NE(m_font, nullptr);
        m_state = script::ScriptHelper::CreateState(false);
    }
    void TearDown() override {
        fonts::FontManager::Instance().RemoveFont("ShaderTestFont");
        script::ScriptHelper::CloseState(m_state);
    }

    // Runs the text as a Lua assignment and returns the resulting table. Each call overwrites the
    // same global, so the definition has to be valid Lua for a table.
    script::LuaRef Definition(const std::string& lua) {
        EXPECT_TRUE(script::ScriptHelper::DoString(m_state, "definition = " + lua));
        return script::ScriptHelper::GetGlobalTable(m_state, "definition");
    }

    fonts::Font* m_font = nullptr;
    lua_State* m_state = nullptr;
};

TEST_F(FontShaderSetupTest, BuildsAPackageCopyWithTheParameters) {
    fonttest::ScopedShaderBackend backend;
    testsupport::LogCapture log;
    // The font and the key "shaderpackage" are written in lower case here and in mixed case
    // elsewhere, and both are found. The last argument picks the shader: true for the fill, false
    // for the outline.
    fonts::Font::SetupFontShaders(
        "shadertestfont",
        Definition("{ shaderpackage = 'Glow', width = 2, tint = {1, 0.5, 0, 1}, pair = {1, 2}, bad = {1, 2, 3},"
                   " label = 'x', flag = true, [1] = 5 }"),
        true);
    EXPECT_THAT(graphics->Cloned(), ElementsAre("Glow"));
    EXPECT_EQ(m_font->GetFillShader(), graphics->CloneToken(0));
    EXPECT_EQ(m_font->GetOutlineShader(), nullptr);
    // Only "width", "tint" and "pair" arrive. "bad" is reported in the log, while the string, the
    // boolean and the entry with a numeric key are passed over without a message.
    ASSERT_EQ(backend->parameters.size(), 3u);
    // Lua promises no order when a table is walked, so the parameters are looked up by name and
    // not by place.
    std::map<std::string, fonts::FontShaderParameter> byName;
    for (const fonts::FontShaderParameter& parameter : backend->parameters) byName[parameter.name] = parameter;
    // The kind is the number of floats: 1 for a plain number, 2 or 4 for an array. Three floats
    // are not accepted.
    EXPECT_EQ(byName["width"].kind, 1);
    EXPECT_FLOAT_EQ(byName["width"].values[0], 2.0f);
    EXPECT_EQ(byName["tint"].kind, 4);
    EXPECT_FLOAT_EQ(byName["tint"].values[1], 0.5f);
    EXPECT_EQ(byName["pair"].kind, 2);
    EXPECT_TRUE(log.Contains("Parameter in definition for shadertestfont.bad is invalid (must be float or array of "
                             "floats)"));
    EXPECT_EQ(log.Count("is invalid"), 1);

    // A new definition replaces the copy; one that is not a table leaves none.
    fonts::Font::SetupFontShaders("ShaderTestFont", script::LuaRef(), true);
    EXPECT_EQ(m_font->GetFillShader(), nullptr);
    EXPECT_THAT(backend->calls, testing::Contains("Destroy(clone0)"));
}

TEST_F(FontShaderSetupTest, NoCopyWithoutAKnownPackageName) {
    fonttest::ScopedShaderBackend backend;
    // The package name has to be a string; the number 3 counts as no name, so the renderer is not
    // even asked for a copy.
    fonts::Font::SetupFontShaders("ShaderTestFont", Definition("{ ShaderPackage = 3 }"), false);
    EXPECT_TRUE(graphics->Cloned().empty());  // no package named
    EXPECT_EQ(m_font->GetOutlineShader(), nullptr);
    fonts::Font::SetupFontShaders("ShaderTestFont", Definition("{ ShaderPackage = 'Missing' }"), false);
    EXPECT_EQ(m_font->GetOutlineShader(), nullptr);
}

TEST_F(FontShaderSetupTest, WithoutFontShadersBothShadersGo) {
    fonttest::ScopedShaderBackend backend;
    fonts::Font::SetupFontShaders("ShaderTestFont", Definition("{ ShaderPackage = 'Glow' }"), true);
    fonts::Font::SetupFontShaders("ShaderTestFont", Definition("{ ShaderPackage = 'Edge' }"), false);
    // Both must exist before the switch is turned off, or the null checks at the end would prove
    // nothing.
    ASSERT_NE(m_font->GetFillShader(), nullptr);
    ASSERT_NE(m_font->GetOutlineShader(), nullptr);
    graphics->SetFontShaders(false);
    // The call is for the fill alone and names a known package, yet the outline shader goes as
    // well.
    fonts::Font::SetupFontShaders("ShaderTestFont", Definition("{ ShaderPackage = 'Glow' }"), true);
    EXPECT_EQ(m_font->GetFillShader(), nullptr);
    EXPECT_EQ(m_font->GetOutlineShader(), nullptr);
}

// A layout kept between draws is laid out again exactly when what it was laid out from
// changed: the text, the font, the width, the font's scale or its glyph records. Every draw
// places the quads a fresh layout places.
TEST_F(FontDrawTest, AKeptLayoutIsLaidOutAgainOnlyWhenItsTextFontWidthScaleOrGlyphsChange) {
    // Its glyphs are 12 pixels wide instead of 10, so a layout wrongly kept from the first font
    // would show in the quads.
    TestFont other("other", 12.0f, 20);
    fonts::TextLayout layout;
    auto sameQuads = [](const std::vector<DrawnQuad>& a, const std::vector<DrawnQuad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
                return false;
        return true;
    };
    const struct Step {
        const char* what;
        std::function<void()> change;
        fonts::Font* font;
        std::u16string text;
        float width;  // screen units of a 1000-pixel screen
        // A running total, since all steps share one layout: a step that repeats the number before
        // it must have used the kept lines. The steps depend on each other and cannot be
        // reordered; the changed "c" and the scale also last beyond their step.
        int32_t builds;
    } steps[] = {
        {"first draw", [] {}, &font, u"ab cd", 1.0f, 1},
        {"nothing changed", [] {}, &font, u"ab cd", 1.0f, 1},
        {"another text", [] {}, &font, u"ab ce", 1.0f, 2},
        {"a narrower box: two lines", [] {}, &font, u"ab ce", 0.03f, 3},
        {"the same narrow box", [] {}, &font, u"ab ce", 0.03f, 3},
        {"a glyph of the font changed", [this] { font.AddGlyph(u'c', 25.0f, 25); }, &font, u"ab ce", 0.03f, 4},
        {"the font's scale", [this] { font.SetScale(2.0f); }, &font, u"ab ce", 0.03f, 5},
        {"another font", [this] { font.SetScale(1.0f); }, &other, u"ab ce", 0.03f, 6},
        {"an inline tag: laid out at every draw", [] {}, &font, u"a!:x!b", 1.0f, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        graphics->ClearRecord();
        // Drawn after the change and with the same arguments, this gives the picture that the kept
        // layout has to match.
        step.font->DrawW(step.text, math::Vec2(0.0f, 0.0f), math::Vec2(step.width, 1.0f), 0, kWhite);
        const std::vector<DrawnQuad> fresh = QuadsOf(*graphics);
        graphics->ClearRecord();
        step.font->DrawLaidOutW(layout, step.text, math::Vec2(0.0f, 0.0f), math::Vec2(step.width, 1.0f), 0, kWhite);
        EXPECT_TRUE(sameQuads(QuadsOf(*graphics), fresh));
        EXPECT_EQ(layout.GetBuildCount(), step.builds);
    }
}

}  // namespace
