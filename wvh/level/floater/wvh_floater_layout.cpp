/*
 * Turns a text and an amount into positions and sizes, then paints them in two passes.
 * LayOutFloaterText wraps and measures with the font's current scale, and PaintFloaterText draws
 * from those figures, so the scale must stay the same between the two calls. Measuring happens in
 * screen units, while image sizes are whole pixels rounded up to powers of two.
 */
#include "wvh/level/floater/wvh_floater_layout.h"

#include <algorithm>
#include <array>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/targets/blur_image.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font.h"
#include "wvh/level/floater/wvh_floater.h"

namespace wvh {

namespace {

constexpr uint32_t kBlurSide = 10;

// The ink size of a text measured in a unit box; zero for an empty text.
math::Vec2 MeasureText(fonts::Font& font, const std::u16string& text, int32_t flags) {
    math::Vec2 position;
    math::Vec2 size;
    if (!text.empty()) font.MeasureW(text, {1.0f, 1.0f}, position, size, flags, nullptr);
    return size;
}

// The cast drops the fraction: 0.25 of 1023 pixels is 255.75 and gives 255.
int32_t ToPixels(float units, float screenPixels) { return static_cast<int32_t>(units * screenPixels); }

void DrawLayout(fonts::Font& font, const FloaterTextLayout& layout, const math::Vec4& colour) {
    const math::Vec4 saved = font.GetColor();
    font.SetColor(colour);
    for (size_t i = 0; i < layout.lines.size(); ++i)
        font.DrawW(layout.lines[i], layout.linePositions[i], layout.lineBox, FloaterTextLayout::kLineFlags,
                   0xFFFFFFFFu);
    if (!layout.amount.empty())
        font.DrawW(layout.amount, layout.amountPosition, {1.0f, 1.0f}, FloaterTextLayout::kAmountFlags, 0xFFFFFFFFu);
    font.SetColor(saved);
}

}  // namespace

// Doubles from 1 until the value is reached: 100 gives 128, and 128 stays 128. The value must not
// exceed 2^31, the largest power of two a uint32_t holds.
uint32_t FloaterPowerOfTwo(uint32_t value) {
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

FloaterTextLayout LayOutFloaterText(fonts::Font& font, const std::u16string& text, int32_t amount, float lineGapPixels) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float gap = lineGapPixels / screen.height;
    FloaterTextLayout layout;
    WVHFloater::WrapText(text, layout.lines);
    if (amount > 0) {
        const std::string digits = "+" + std::to_string(amount);
        layout.amount.assign(digits.begin(), digits.end());
    }

    // Lines one under the other; the amount is lowered by half of what the later lines take.
    float textHeight = 0.0f;
    float laterLines = 0.0f;
    std::vector<float> tops;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const math::Vec2 size = MeasureText(font, layout.lines[i], FloaterTextLayout::kLineFlags);
        layout.textWidth = std::max(layout.textWidth, size.x);
        tops.push_back(textHeight);
        // The gap is added after the last line too, so blockHeight includes one trailing gap when
        // the lines are the taller part.
        textHeight += size.y + gap;
        if (i > 0) laterLines += size.y + gap;
    }
    const math::Vec2 amountSize = MeasureText(font, layout.amount, FloaterTextLayout::kLineFlags);
    layout.blockHeight = std::max(textHeight, amountSize.y);

    const int32_t textPixels = ToPixels(layout.textWidth, screen.width);
    // With 120 pixels of text and 40 of amount the width is 200 and the image 256. The amount
    // starts at 120 + 30 = 150 and ends at 190, leaving 10 pixels on the right for the glow.
    layout.widthPixels = textPixels + ToPixels(amountSize.x, screen.width) + FloaterTextLayout::kExtraWidthPixels;
    layout.heightPixels = ToPixels(layout.blockHeight, screen.height) + FloaterTextLayout::kExtraHeightPixels;
    layout.imageWidth = FloaterPowerOfTwo(static_cast<uint32_t>(layout.widthPixels));
    layout.imageHeight = FloaterPowerOfTwo(static_cast<uint32_t>(layout.heightPixels));

    const float margin = static_cast<float>(FloaterTextLayout::kMarginPixels) / screen.width;
    for (float top : tops) layout.linePositions.push_back({margin, top});
    layout.lineBox = {layout.textWidth + static_cast<float>(FloaterTextLayout::kAmountGapPixels) / screen.width, 1.0f};
    // Without lines there is no text width to step past, so the amount takes the lines' left
    // margin.
    const float amountX = layout.lines.empty()
                              ? margin
                              : static_cast<float>(textPixels + FloaterTextLayout::kAmountGapPixels) / screen.width;
    // Three lines of 0.05 with a gap of 0.01 make laterLines 0.12, so the amount's top is 0.06,
    // level with the second line.
    layout.amountPosition = {amountX, laterLines * 0.5f};
    return layout;
}

void PaintFloaterText(graphics::ImageCache& image, fonts::Font& font, const FloaterTextLayout& layout, const math::Vec4& main,
                      const math::Vec4& glow) {
    if (image.BeginRender()) {
        // Clearing to the glow's own colour lets the blur soften the alpha alone; a black
        // background would darken the edges.
        image.Clear(ColorFromFloats(glow.x, glow.y, glow.z, 0.0f));
        DrawLayout(font, layout, glow);
        image.EndRender();
    }
    // Equal weights: every pixel becomes the mean of its 10 x 10 window.
    std::array<int32_t, kBlurSide * kBlurSide> weights;
    weights.fill(1);
    // The bounds are inclusive, hence the - 1, and keep the blur to the used part of the image.
    const vfx::BlurRect rect{0, layout.widthPixels - 1, 0, layout.heightPixels - 1};
    vfx::BlurImage(&image, weights.data(), kBlurSide, kBlurSide, 0, &rect);
    // This pass must follow the blur to keep the letters sharp, and it does not clear, since that
    // would wipe the glow.
    if (image.BeginRender()) {
        DrawLayout(font, layout, main);
        image.EndRender();
    }
}

}  // namespace wvh
