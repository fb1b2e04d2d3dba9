/*
 * Turns rendered coverage images into texture texels in two stages. ComposeGlyph merges a fill and
 * an optional border into 16-bit values, and WriteGlyphTexels clears a cell and sends each value
 * that lands inside it through MakeGlyphTexel. No state is kept between calls, so the caller
 * carries the offsets from one stage to the next.
 */
#include "engine/text/fonts/glyph_image.h"

#include <algorithm>
#include <cstring>

namespace fonts {

ComposedGlyph ComposeGlyph(const GlyphImage& fill, const GlyphImage* border) {
    ComposedGlyph out;
    if (!border) {
        out.width = fill.width;
        out.rows = fill.rows;
        out.left = fill.left;
        out.top = fill.top;
        out.fillLeft = fill.left;
        out.values.resize(static_cast<size_t>(out.width) * out.rows);
        for (int32_t y = 0; y < out.rows; ++y)
            for (int32_t x = 0; x < out.width; ++x)
                out.values[static_cast<size_t>(y) * out.width + x] = static_cast<uint16_t>(fill.At(x, y) << 8 | 0xFF);
        return out;
    }

    // A border reaching left of the pen shifts both images right by the same amount: fill left 1
    // and border left -2 become 3 and 0.
    int32_t fillLeft = fill.left;
    int32_t borderLeft = border->left;
    if (borderLeft < 0) {
        fillLeft -= borderLeft;
        borderLeft = 0;
    }
    // Where the fill sits inside the border image.
    const int32_t fx = border->width > fill.width ? fillLeft - borderLeft : 0;
    // Tops count upward from the baseline, so the difference is rows downward: border top 12 and
    // fill top 10 start the fill at row 2.
    const int32_t fy = border->rows > fill.rows ? border->top - fill.top : 0;

    out.width = std::max(fill.width, border->width);
    out.rows = std::max(fill.rows, border->rows);
    out.left = borderLeft;
    out.top = border->top;
    out.fillLeft = fillLeft;
    out.values.resize(static_cast<size_t>(out.width) * out.rows);
    for (int32_t y = 0; y < out.rows; ++y) {
        for (int32_t x = 0; x < out.width; ++x) {
            const uint8_t b = (x < border->width && y < border->rows) ? border->At(x, y) : 0;
            const int32_t inX = x - fx;
            const int32_t inY = y - fy;
            uint8_t coverage = b;
            uint8_t filled = 0;
            if (inX >= 0 && inX < fill.width && inY >= 0 && inY < fill.rows) {
                filled = fill.At(inX, inY);
                coverage = std::max(b, filled);
            }
            out.values[static_cast<size_t>(y) * out.width + x] = static_cast<uint16_t>(coverage << 8 | filled);
        }
    }
    return out;
}

uint32_t MakeGlyphTexel(uint16_t value, int32_t row, int32_t rows, bool fontShaders) {
    const uint32_t coverage = value >> 8;
    const uint32_t fill = value & 0xFF;
    if (!fontShaders) return coverage << 24 | fill << 16 | fill << 8 | fill;
    // The gradient steps by 255 / rows; images of 256 rows or more, where that step would
    // be 0, take the exact fraction instead.
    uint32_t red = 0;
    // The division comes first, so the gradient stops short of 255: with 20 rows the step is 12
    // and the last row gets 228.
    if (rows > 0 && rows < 256)
        red = static_cast<uint32_t>((255 / rows) * row);
    else if (rows > 0)
        red = static_cast<uint32_t>(255 * static_cast<int64_t>(row) / rows);
    return coverage << 24 | std::min<uint32_t>(red, 255) << 16 | (255 - fill) << 8 | fill;
}

void WriteGlyphTexels(uint8_t* bits, int32_t pitch, int32_t cellWidth, int32_t cellHeight,
                      const ComposedGlyph& glyph, int32_t left, int32_t top, int32_t baseline, bool fontShaders) {
    if (!bits || cellWidth <= 0 || cellHeight <= 0) return;
    // Clears row by row because the bytes between the cell's width and the pitch can belong to
    // neighbouring cells.
    for (int32_t y = 0; y < cellHeight; ++y) std::memset(bits + static_cast<size_t>(y) * pitch, 0, cellWidth * 4u);
    for (int32_t r = 0; r < glyph.rows; ++r) {
        // With baseline 20, a top of 15 starts at row 5; a top of 22 starts at -2, so two rows are
        // skipped.
        const int32_t y = baseline - top + r;
        if (y < 0 || y >= cellHeight) continue;
        uint8_t* row = bits + static_cast<size_t>(y) * pitch;
        for (int32_t c = 0; c < glyph.width; ++c) {
            const int32_t x = left + c;
            if (x < 0 || x >= cellWidth) continue;
            const uint32_t texel =
                MakeGlyphTexel(glyph.values[static_cast<size_t>(r) * glyph.width + c], r, glyph.rows, fontShaders);
            std::memcpy(row + static_cast<size_t>(x) * 4, &texel, 4);  // little-endian: B, G, R, A
        }
    }
}

}  // namespace fonts
