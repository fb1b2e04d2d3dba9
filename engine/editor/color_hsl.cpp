/*
 * Converts colours between RGB and HSL, with hue as a 0 to 1 turn of the wheel. HslToRgb samples
 * one curve, Channel, at three points a third apart; RgbToHsl finds the strongest channel.
 */
#include "engine/editor/color_hsl.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

constexpr float kThird = 0.33333f;
constexpr float kTwoThirds = 0.66666f;
constexpr float kSame = 0.01f;

// One channel between the low value p and the high value q at the wheel position t.
float Channel(float p, float q, float t) {
    // One wrap is enough for hues from 0 to 1.
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return p + (q - p) * (kTwoThirds - t) * 6.0f;
    return p;
}

}  // namespace

ColorRgb HslToRgb(float hue, float saturation, float lightness) {
    const float q = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                      : lightness + saturation - lightness * saturation;
    const float p = 2.0f * lightness - q;
    return {Channel(p, q, hue + kThird), Channel(p, q, hue), Channel(p, q, hue - kThird)};
}

ColorHsl RgbToHsl(float red, float green, float blue) {
    const float high = std::max({red, green, blue});
    const float low = std::min({red, green, blue});
    ColorHsl hsl;
    hsl.lightness = (high + low) / 2.0f;
    const float d = high - low;
    // Near-greys keep the default hue and saturation; this also avoids dividing by zero for black
    // and white.
    if (d <= kSame) return hsl;
    hsl.saturation = hsl.lightness < 0.5f ? d / (high + low) : d / (2.0f - high - low);
    float sector = 0.0f;
    if (std::fabs(red - high) < kSame) {
        sector = (green - blue) / d;
    } else if (std::fabs(green - high) < kSame) {
        sector = (blue - red) / d + 2.0f;
    } else {
        sector = (red - green) / d + 4.0f;
    }
    hsl.hue = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (hsl.hue < 0.0f) hsl.hue += 1.0f;
    return hsl;
}

}  // namespace editor
