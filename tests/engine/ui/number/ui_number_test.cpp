// Number images: the glyph sequences of integers (grouping, minus, the extremes of 32 and 64
// bits) and of m:ss times (clamped to 0 ... 99:59), the quads built from them, the number
// ini file read over the defaults, and a missing file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/ui/number/ui_number.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using ui::UINumber;

constexpr uint8_t S = UINumber::kGlyphSeparator;
constexpr uint8_t C = UINumber::kGlyphColon;
constexpr uint8_t M = UINumber::kGlyphMinus;

std::vector<uint8_t> GlyphsOf(const UINumber& number, int64_t value, bool grouping) {
    UINumber::GlyphList glyphs{};
    const int32_t count = number.GetGlyphs(value, grouping, glyphs);
    return {glyphs.begin(), glyphs.begin() + count};
}

class NumberTest : public spritetest::SpriteTest {};

TEST_F(NumberTest, IntegersReadMostSignificantFirst) {
    struct Case {
        int64_t value;
        bool grouping;
        std::vector<uint8_t> glyphs;
    };
    const Case cases[] = {
        {0, false, {0}},
        {0, true, {0}},
        {-5, false, {M, 5}},
        {1234567, true, {1, S, 2, 3, 4, S, 5, 6, 7}},
        {1234567, false, {1, 2, 3, 4, 5, 6, 7}},
        {999, true, {9, 9, 9}},
        {-1000, true, {M, 1, S, 0, 0, 0}},
        // The most negative values have no positive twin in their own width.
        {std::numeric_limits<int32_t>::min(), true, {M, 2, S, 1, 4, 7, S, 4, 8, 3, S, 6, 4, 8}},
        {std::numeric_limits<int64_t>::min(), true, {M, 9, S, 2, 2, 3, S, 3, 7, 2, S, 0, 3, 6, S, 8, 5, 4,
                                                    S, 7, 7, 5, S, 8, 0, 8}},
        {std::numeric_limits<int64_t>::max(), false, {9, 2, 2, 3, 3, 7, 2, 0, 3, 6, 8, 5, 4, 7, 7, 5, 8, 0, 7}},
    };
    UINumber number;
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphsOf(number, c.value, c.grouping), c.glyphs) << c.value << " grouping " << c.grouping;
        EXPECT_EQ(number.CountGlyphs(c.value, c.grouping), static_cast<int32_t>(c.glyphs.size())) << c.value;
    }
}

TEST_F(NumberTest, TimesReadMinutesColonSecondsWithinNinetyNineMinutes) {
    struct Case {
        int64_t seconds;
        std::vector<uint8_t> glyphs;
    };
    const Case cases[] = {
        {0, {0, 0}},
        {59, {5, 9}},
        {61, {1, C, 0, 1}},
        {599, {9, C, 5, 9}},
        {600, {1, 0, C, 0, 0}},
        {5999, {9, 9, C, 5, 9}},
        // Beyond 99:59 the clock stops there; before 0 it shows 00.
        {6000, {9, 9, C, 5, 9}},
        {std::numeric_limits<int64_t>::max(), {9, 9, C, 5, 9}},
        {-1, {0, 0}},
        {std::numeric_limits<int32_t>::min(), {0, 0}},
    };
    UINumber number;
    number.SetTimeMode(true);
    for (const Case& c : cases) {
        // Grouping has no say over times.
        for (bool grouping : {false, true}) {
            EXPECT_EQ(GlyphsOf(number, c.seconds, grouping), c.glyphs) << c.seconds;
            EXPECT_EQ(number.CountGlyphs(c.seconds, grouping), static_cast<int32_t>(c.glyphs.size())) << c.seconds;
        }
    }
}

TEST_F(NumberTest, QuadsRunLeftToRightWithNarrowSeparatorsAndTheGlyphsTextureSpans) {
    UINumber::Coords coords{};
    for (int32_t i = 0; i < UINumber::kCoordCount; ++i) coords[i] = static_cast<float>(i) / 13.0f;
    UINumber number;
    number.Init({0.02f, 0.04f}, "", coords);

    std::vector<graphics::Vertex2D> vertices(64);
    // 20 x 20 pixel cells on the 1000 x 500 screen, from pixel (100, 100).
    const int32_t written =
        number.BuildVertices(-1234, {0.1f, 0.2f}, true, vertices.data(), 64, 0xFF102030u, {0.02f, 0.04f});
    ASSERT_EQ(written, 6 * 6);  // minus, 1, separator, 2, 3, 4

    const uint8_t glyphs[] = {M, 1, S, 2, 3, 4};
    const float lefts[] = {100.0f, 120.0f, 140.0f, 146.0f, 166.0f, 186.0f};
    for (int32_t g = 0; g < 6; ++g) {
        const graphics::Vertex2D* quad = &vertices[g * 6];
        const float width = glyphs[g] == S ? 6.0f : 20.0f;
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (int32_t i = 0; i < 6; ++i) {
            left = std::min(left, quad[i].x);
            right = std::max(right, quad[i].x);
            top = std::min(top, quad[i].y);
            bottom = std::max(bottom, quad[i].y);
        }
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(quad[i].colour, 0xFF102030u);
            // u spans the glyph's boundaries, v runs 0 at the top to 1 at the bottom.
            EXPECT_FLOAT_EQ(quad[i].u, quad[i].x == left ? coords[glyphs[g]] : coords[glyphs[g] + 1]) << g;
            EXPECT_FLOAT_EQ(quad[i].v, quad[i].y == top ? 0.0f : 1.0f) << g;
        }
        EXPECT_FLOAT_EQ(left, lefts[g]) << "glyph " << g;
        EXPECT_FLOAT_EQ(right, lefts[g] + width) << "glyph " << g;
        EXPECT_FLOAT_EQ(top, 100.0f);
        EXPECT_FLOAT_EQ(bottom, 120.0f);
    }

    // The colon of a time is as narrow as the separator.
    number.SetTimeMode(true);
    ASSERT_EQ(number.BuildVertices(61, {0.0f, 0.0f}, false, vertices.data(), 64, 0xFFFFFFFFu, {0.02f, 0.04f}), 24);
    EXPECT_FLOAT_EQ(vertices[6 * 2].x, 26.0f);  // the 0 after "1:" starts 20 + 6 pixels in
}

TEST_F(NumberTest, BuildingStopsAtTheCapacityGivenAndTouchesNothingBeyond) {
    UINumber number;
    graphics::Vertex2D sentinel;
    sentinel.x = -7.0f;
    std::vector<graphics::Vertex2D> vertices(200, sentinel);
    const int64_t widest = std::numeric_limits<int64_t>::min();
    // Room for two and a half glyphs: two are written.
    EXPECT_EQ(number.BuildVertices(widest, {0.0f, 0.0f}, true, vertices.data(), 15, 0u, {0.02f, 0.04f}), 12);
    EXPECT_FLOAT_EQ(vertices[12].x, -7.0f);
    EXPECT_EQ(number.BuildVertices(widest, {0.0f, 0.0f}, true, vertices.data(), 5, 0u, {0.02f, 0.04f}), 0);
    EXPECT_EQ(number.BuildVertices(widest, {0.0f, 0.0f}, true, nullptr, 200, 0u, {0.02f, 0.04f}), 0);
    // The widest value of all fits its own table exactly.
    const int32_t all = UINumber::kMaxGlyphs * UINumber::kVerticesPerGlyph;
    EXPECT_EQ(number.BuildVertices(widest, {0.0f, 0.0f}, true, vertices.data(), all, 0u, {0.02f, 0.04f}), all);
    EXPECT_FLOAT_EQ(vertices[all].x, -7.0f);
}

TEST_F(NumberTest, TheIniFileScalesTheCellFromItsBaseScreenAndReplacesLeadingBoundaries) {
    Gfx().AddPicture("ui_img/numbers/strip.png", 256, 32);
    // Made for 2000 x 1000 pixels; this screen is 1000 x 500, so the cell doubles.
    WriteFile("numbers.ini",
              "System = { BaseWidth = 2000, BaseHeight = 1000 }\n"
              "Number = { Image = \"ui_img/numbers/strip.png\", Size = { 0.02, 0.03 },\n"
              "  Coords = { 0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65,\n"
              "             0.7, 0.75, 0.8, 0.85, 0.9, 0.95 } }\n");
    UINumber number;
    ASSERT_TRUE(number.Load("numbers.ini"));
    ASSERT_NE(number.GetImage(), nullptr);
    EXPECT_EQ(number.GetImage()->GetName(), "ui_img/numbers/strip.png");
    EXPECT_FLOAT_EQ(number.GetSize().x, 0.04f);
    EXPECT_FLOAT_EQ(number.GetSize().y, 0.06f);
    // The first 14 of 20 values.
    for (int32_t i = 0; i < UINumber::kCoordCount; ++i) EXPECT_FLOAT_EQ(number.GetCoords()[i], 0.05f * i) << i;

    number.Bind();
    EXPECT_EQ(Gfx().BoundTexture(0), number.GetImage());
    number.Release();
    EXPECT_EQ(number.GetImage(), nullptr);

    // Without "System" the base is this screen; without "Size" and "Coords" the defaults;
    // three values replace only the first three boundaries.
    WriteFile("plain.ini", "Number = { Image = \"ui_img/numbers/strip.png\", Coords = { 0.5, 0.6, 0.7 } }\n");
    UINumber plain;
    ASSERT_TRUE(plain.Load("plain.ini"));
    EXPECT_FLOAT_EQ(plain.GetSize().x, 0.02f);
    EXPECT_FLOAT_EQ(plain.GetSize().y, 0.03f);
    const UINumber::Coords& defaults = UINumber::DefaultCoords();
    EXPECT_FLOAT_EQ(defaults[1], 0.091429f);
    EXPECT_FLOAT_EQ(defaults[12], 0.882857f);
    for (int32_t i = 0; i < UINumber::kCoordCount; ++i)
        EXPECT_FLOAT_EQ(plain.GetCoords()[i], i < 3 ? 0.5f + 0.1f * i : defaults[i]) << i;
}

TEST_F(NumberTest, AMissingFileIsLoggedAndLeavesTheNumberWithoutAStrip) {
    testsupport::LogCapture log;
    UINumber number;
    EXPECT_FALSE(number.Load("effects/none.ini"));
    EXPECT_EQ(log.Count("Unable to load UINumber ini file effects/none.ini!"), 1) << log.Text();
    bool atError = false;
    for (const auto& entry : log.Entries())
        atError |= entry.level == util::MSG_ERROR && entry.text.find("effects/none.ini") != std::string::npos;
    EXPECT_TRUE(atError);
    EXPECT_EQ(number.GetImage(), nullptr);
    EXPECT_FLOAT_EQ(number.GetSize().x, 0.0f);
    EXPECT_FLOAT_EQ(number.GetSize().y, 0.0f);
    number.Bind();  // nothing to bind, nothing happens
    EXPECT_EQ(Gfx().BoundTexture(0), nullptr);
}

}  // namespace
