#pragma once
// The pixel work of the FreeType glyph cache that needs no FreeType: joining a glyph's fill
// image with its border image, the texel format of the cache texture, and writing a glyph
// into its cell.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fonts {

// An 8-bit coverage image of a rendered glyph, rows packed without padding. left and top are
// FreeType's bitmap offsets: pixels from the pen to the image's left edge, and from the
// baseline up to its top row.
struct GlyphImage {
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;

    uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A glyph ready for the cache: each value holds the coverage (glyph and border) in its high
// byte and the fill (glyph alone) in its low byte.
struct ComposedGlyph {
    std::vector<uint16_t> values;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t left = 0;
    int32_t top = 0;
    // The fill image's left as the composition moved it (equal to fill.left without a
    // border image).
    int32_t fillLeft = 0;
};

// Without a border image: the fill's coverage with a full fill everywhere. With one: the
// larger of both sizes, placed at the border's offsets, the fill inside its own rectangle,
// the coverage the larger of both images.
ComposedGlyph ComposeGlyph(const GlyphImage& fill, const GlyphImage* border);

// One texel of the cache texture (ARGB) from a composed value; row counts from the image's
// top. With the renderer's font shaders: A coverage, R a gradient down the glyph, G 255 -
// fill, B fill. Without: A coverage, R = G = B = fill.
uint32_t MakeGlyphTexel(uint16_t value, int32_t row, int32_t rows, bool fontShaders);

// Writes a composed glyph into its cell, given as locked 32-bit memory (the cell's top-left
// texel at bits, rows pitch bytes apart): the whole cell is cleared, then the glyph's rows
// go below the cell's top at baseline - top, moved right by left. What would fall outside
// the cell is left out, so a glyph never spills into its neighbours.
void WriteGlyphTexels(uint8_t* bits, int32_t pitch, int32_t cellWidth, int32_t cellHeight,
                      const ComposedGlyph& glyph, int32_t left, int32_t top, int32_t baseline, bool fontShaders);

}  // namespace fonts
