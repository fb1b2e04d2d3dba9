#pragma once
// The layout of one floating text inside its image, and the two passes that draw it there.
// The lines stand one under the other 10 pixels in from the left, each centred in a box 30
// pixels wider than the widest line; the amount ("+5") follows 30 pixels past the text's
// width, lowered by half the height the lines after the first take. The image leaves 40
// pixels across and 30 down around the whole block for the glow.
//
// Measures are screen units unless named pixels; pixel sizes are whole pixels, truncated.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace fonts { class Font; }
namespace graphics { class ImageCache; }

namespace wvh {

struct FloaterTextLayout {
    // Layout value of the lines: centred lines, wrapping.
    static constexpr int32_t kLineFlags = 0x44;
    // Layout value of the amount: wrapping.
    static constexpr int32_t kAmountFlags = 0x40;
    static constexpr int32_t kMarginPixels = 10;       // left of the lines
    static constexpr int32_t kAmountGapPixels = 30;    // text width to the amount
    static constexpr int32_t kExtraWidthPixels = 40;   // image width beyond text and amount
    static constexpr int32_t kExtraHeightPixels = 30;  // image height beyond the block
    // The font's LinePreOffset less this is the gap between lines, in pixels.
    static constexpr int32_t kLinePreOffsetBase = 27;

    std::vector<std::u16string> lines;
    std::vector<math::Vec2> linePositions;  // inside the image
    math::Vec2 lineBox;                     // the box every line is drawn in
    std::u16string amount;                  // "+n", or empty for none
    math::Vec2 amountPosition;              // inside the image
    float textWidth = 0.0f;                 // the widest line
    float blockHeight = 0.0f;               // the taller of the lines' and the amount's heights
    int32_t widthPixels = 0;                // text + amount + 40
    int32_t heightPixels = 0;               // block + 30
    uint32_t imageWidth = 0;                // powers of two, at least the sizes above
    uint32_t imageHeight = 0;
};

// Wraps and measures the text and the amount with the font as it is set now (its scale
// included). lineGapPixels lies between consecutive lines.
FloaterTextLayout LayOutFloaterText(fonts::Font& font, const std::u16string& text, int32_t amount, float lineGapPixels);

// Draws the layout into the image: the glow colour first on a clear picture (the glow's
// colour with alpha 0), box-blurred over the layout's size with a 10 x 10 window, then the
// main colour on top. The font's colour is put back afterwards.
void PaintFloaterText(graphics::ImageCache& image, fonts::Font& font, const FloaterTextLayout& layout, const math::Vec4& main,
                      const math::Vec4& glow);

// The smallest power of two not below the value (1 for 0).
uint32_t FloaterPowerOfTwo(uint32_t value);

}  // namespace wvh
