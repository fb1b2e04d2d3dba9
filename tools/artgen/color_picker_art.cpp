// The editors' colour picker (drawn stretched into boxes of its own pixel sizes, so every
// side here is a power of two):
// - framework/color_wheel.png: 256 x 256, a ring of pure hues on a clear ground, red at the
//   top and the hues turning clockwise (a quarter turn is yellow-green), clear inside the
//   ring where the saturation-lightness square lies.
// - framework/color_mask.png: 128 x 128, the square's mask over its pure-hue layer: across,
//   the saturation from 0 to 1; down, the lightness from 1 to 0. Each pixel is the grey and
//   the coverage that, laid over the pure hue, give exactly that saturation and lightness.
// - framework/color_current.png: 8 x 8 opaque white, tinted with the hue or the colour.
// - framework/alpha_mask.png: 32 x 256, the alpha bar: a grey checker at the top (clear)
//   covered more and more by white down to the bottom (opaque), with a dark edge.
// - framework/color_marker.png: 16 x 16, a white ring with a black outline, clear inside.

#include <algorithm>
#include <cmath>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// One channel of the pure hue at wheel position t (0 to 1).
float HueChannel(float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return 6.0f * t;
    if (2.0f * t < 1.0f) return 1.0f;
    if (3.0f * t < 2.0f) return (2.0f / 3.0f - t) * 6.0f;
    return 0.0f;
}

Rgb PureHue(float hue) { return {HueChannel(hue + 1.0f / 3.0f), HueChannel(hue), HueChannel(hue - 1.0f / 3.0f)}; }

img::Picture Wheel() {
    constexpr uint32_t kSide = 256;
    // The ring spans 77 to 97.5 of the 97.5 pixels of the wheel's radius as shown.
    constexpr float kOuter = 128.0f;
    constexpr float kInner = 128.0f * 77.0f / 97.5f;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float dx = px - kOuter;
        const float dy = py - kOuter;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float coverage = std::min(Coverage(r - kOuter), Coverage(kInner - r));
        if (coverage <= 0.0f) return;
        float hue = std::atan2(dx, -dy) / (2.0f * kPi);
        if (hue < 0.0f) hue += 1.0f;
        picture.SetArgb(x, y, Argb(coverage, PureHue(hue)));
    });
    return picture;
}

img::Picture SquareMask() {
    constexpr uint32_t kSide = 128;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float s = px / static_cast<float>(kSide);
        const float l = 1.0f - py / static_cast<float>(kSide);
        const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
        const float p = 2.0f * l - q;
        // p + (q - p) * hue = coverage * grey + (1 - coverage) * hue.
        const float coverage = 1.0f - (q - p);
        const float grey = coverage > 0.0f ? p / coverage : 0.0f;
        picture.SetArgb(x, y, Argb(coverage, {grey, grey, grey}));
    });
    return picture;
}

img::Picture White() {
    img::Picture picture(8, 8, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float, float) { picture.SetArgb(x, y, 0xFFFFFFFFu); });
    return picture;
}

img::Picture AlphaBar() {
    constexpr uint32_t kWidth = 32;
    constexpr uint32_t kHeight = 256;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float, float py) {
        const bool edge = x == 0 || y == 0 || x + 1 == kWidth || y + 1 == kHeight;
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        const Rgb checker = light ? Rgb{0.8f, 0.8f, 0.8f} : Rgb{0.45f, 0.45f, 0.45f};
        const Rgb colour = edge ? Rgb{0.1f, 0.1f, 0.1f} : Mix(checker, {1.0f, 1.0f, 1.0f}, py / kHeight);
        picture.SetArgb(x, y, Argb(1.0f, colour));
    });
    return picture;
}

img::Picture Marker() {
    constexpr float kCentre = 8.0f;
    img::Picture picture(16, 16, img::Format::A8R8G8B8);
    EachPixel(picture, [&](uint32_t x, uint32_t y, float px, float py) {
        const float r = std::sqrt((px - kCentre) * (px - kCentre) + (py - kCentre) * (py - kCentre));
        const float outline = std::min(Coverage(r - 7.5f), Coverage(3.5f - r));
        const float ring = std::min(Coverage(r - 6.5f), Coverage(4.5f - r));
        if (outline <= 0.0f) return;
        picture.SetArgb(x, y, Argb(outline, Mix({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, ring)));
    });
    return picture;
}

}  // namespace

bool WriteColorPickerArt(const std::filesystem::path& data) {
    const std::filesystem::path framework = data / "framework";
    bool written = Write(framework / "color_wheel.png", Wheel());
    written = Write(framework / "color_mask.png", SquareMask()) && written;
    written = Write(framework / "color_current.png", White()) && written;
    written = Write(framework / "alpha_mask.png", AlphaBar()) && written;
    written = Write(framework / "color_marker.png", Marker()) && written;
    return written;
}

}  // namespace artgen
