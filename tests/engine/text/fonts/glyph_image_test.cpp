#include "engine/text/fonts/glyph_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

fonts::GlyphImage Image(int32_t width, int32_t rows, int32_t left, int32_t top, uint8_t value) {
    fonts::GlyphImage image;
    image.width = width;
    image.rows = rows;
    image.left = left;
    image.top = top;
    image.pixels.assign(static_cast<size_t>(width) * rows, value);
    return image;
}

uint16_t At(const fonts::ComposedGlyph& glyph, int32_t x, int32_t y) { return glyph.values[static_cast<size_t>(y) * glyph.width + x]; }

TEST(ComposeGlyph, WithoutABorderTheFillIsFullAndCoverageIsTheGlyph) {
    fonts::GlyphImage fill = Image(2, 1, 3, 9, 0);
    fill.pixels = {0x40, 0xFF};
    const fonts::ComposedGlyph glyph = fonts::ComposeGlyph(fill, nullptr);
    EXPECT_EQ(glyph.width, 2);
    EXPECT_EQ(glyph.left, 3);
    EXPECT_EQ(glyph.top, 9);
    EXPECT_EQ(glyph.fillLeft, 3);
    EXPECT_EQ(At(glyph, 0, 0), 0x40FF);
    EXPECT_EQ(At(glyph, 1, 0), 0xFFFF);
}

TEST(ComposeGlyph, StrokeOnlyPixelsHaveNoFillAndInsidePixelsAreFull) {
    // A 4 x 4 border ring of coverage 0x80 around a 2 x 2 fill of 0xFF, one pixel in.
    const fonts::GlyphImage border = Image(4, 4, 0, 11, 0x80);
    const fonts::GlyphImage fill = Image(2, 2, 1, 10, 0xFF);
    const fonts::ComposedGlyph glyph = fonts::ComposeGlyph(fill, &border);
    EXPECT_EQ(glyph.width, 4);
    EXPECT_EQ(glyph.rows, 4);
    EXPECT_EQ(glyph.top, 11);
    EXPECT_EQ(At(glyph, 0, 0), 0x8000);  // stroke only: coverage from the stroke, fill 0
    EXPECT_EQ(At(glyph, 3, 3), 0x8000);
    EXPECT_EQ(At(glyph, 1, 1), 0xFFFF);  // inside: both full
    EXPECT_EQ(At(glyph, 2, 2), 0xFFFF);
}

TEST(ComposeGlyph, ABorderLeftOfThePenMovesTheFillInstead) {
    const fonts::GlyphImage border = Image(4, 4, -1, 11, 0x10);
    const fonts::GlyphImage fill = Image(2, 2, 0, 10, 0xFF);
    const fonts::ComposedGlyph glyph = fonts::ComposeGlyph(fill, &border);
    EXPECT_EQ(glyph.left, 0);
    EXPECT_EQ(glyph.fillLeft, 1);
    EXPECT_EQ(At(glyph, 0, 1), 0x1000);
    EXPECT_EQ(At(glyph, 1, 1), 0xFFFF);
}

TEST(MakeGlyphTexel, FormatsWithAndWithoutFontShaders) {
    EXPECT_EQ(fonts::MakeGlyphTexel(0x8040, 3, 10, false), 0x80404040u);
    // With shaders: red rises by 255 / rows per row, green is the inverse fill.
    EXPECT_EQ(fonts::MakeGlyphTexel(0x8040, 0, 10, true), 0x8000BF40u);
    EXPECT_EQ(fonts::MakeGlyphTexel(0x8040, 3, 10, true), 0x804BBF40u);   // 25 x 3 = 75
    EXPECT_EQ(fonts::MakeGlyphTexel(0xFFFF, 9, 10, true), 0xFFE100FFu);   // 225: the step is truncated
    // Tall images, where the step would be 0, get the exact fraction.
    EXPECT_EQ(fonts::MakeGlyphTexel(0xFF00, 150, 300, true) >> 16 & 0xFF, 127u);
}

TEST(WriteGlyphTexels, ClearsTheCellAndNeverWritesOutsideIt) {
    // A 6 x 6 cell inside a 10-texel-wide image filled with a marker.
    constexpr int32_t kPitch = 10 * 4;
    std::vector<uint8_t> texture(static_cast<size_t>(kPitch) * 10, 0xAB);
    uint8_t* cell = texture.data() + 1 * kPitch + 1 * 4;
    fonts::ComposedGlyph glyph;
    glyph.width = 8;  // wider than the cell
    glyph.rows = 2;
    glyph.values.assign(16, 0xFFFF);
    fonts::WriteGlyphTexels(cell, kPitch, 6, 6, glyph, 1, 5, 5, false);  // rows at the cell's top
    auto texel = [&](int x, int y) {
        uint32_t value;
        std::memcpy(&value, texture.data() + y * kPitch + x * 4, 4);
        return value;
    };
    EXPECT_EQ(texel(1, 1), 0u);            // cleared, left of the glyph
    EXPECT_EQ(texel(2, 1), 0xFFFFFFFFu);   // the glyph
    EXPECT_EQ(texel(6, 2), 0xFFFFFFFFu);   // the cell's last column
    EXPECT_EQ(texel(7, 1), 0xABABABABu);   // outside the cell: untouched
    EXPECT_EQ(texel(2, 3), 0u);            // cleared below the glyph
    EXPECT_EQ(texel(0, 0), 0xABABABABu);
}

}  // namespace
