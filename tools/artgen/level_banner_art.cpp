// The banners a level shows at the middle of the screen when the shop opens and when the
// day's clock runs out, under ui_img/banners/ (sprite sets of ui_img/banners/sprites.lua,
// played as SPRITE effects):
// - popup_levelstart.png: 512 x 1024, eight frames of 512 x 128 stacked from the top: a red
//   ribbon with a gold trim and folded tails, a sun in its middle (the day begins).
// - popup_levelend.png: the same ribbon in deep blue with a crescent moon and two stars
//   (the day is over).
// The frames fade and widen in over the first two, hold, and fade out over the last two;
// at four frames a second the banner shows for two seconds. The banners carry no words, so
// they need no translation.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kWidth = 512;
constexpr uint32_t kFrameHeight = 128;
constexpr uint32_t kFrames = 8;
constexpr float kPi = 3.14159265f;

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float BoxDistance(float px, float py, float cx, float cy, float hx, float hy) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

float DiscDistance(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

// A tail behind one end of the band (side -1 left, +1 right): a strip reaching past the band
// with a V-shaped notch cut into its outer end. Coordinates relative to the frame's middle.
float TailDistance(float x, float y, float side) {
    const float along = x * side;  // grows outwards
    const float strip = BoxDistance(along, y, 205.0f, 14.0f, 45.0f, 26.0f);
    // The notch: a triangle whose tip reaches 22 pixels into the strip's outer end.
    const float notch = (250.0f - along) - 22.0f + std::fabs(y - 14.0f) * 0.85f;
    return std::max(strip, -notch);
}

// The ribbon at full size (band, trim, tails) and the emblem's signed distance, drawn with the
// colours given, at a width factor and opacity.
struct Ribbon {
    Rgb band;
    Rgb tail;
    Rgb trim;
    Rgb emblem;
    std::function<float(float, float)> figure;  // relative to the frame's middle
};

uint32_t Shade(const Ribbon& ribbon, float x, float y, float alpha) {
    const float band = BoxDistance(x, y, 0.0f, 0.0f, 190.0f, 34.0f);
    const float tails = std::min(TailDistance(x, y, -1.0f), TailDistance(x, y, 1.0f));
    const float figure = ribbon.figure(x, y);
    // The trim: a line five pixels inside the band's edge.
    const float trim = std::fabs(band + 6.0f) - 1.5f;
    Rgb colour = ribbon.tail;
    float cover = Coverage(tails);
    if (Coverage(band) > 0.0f) {
        const Rgb lit = Mix(ribbon.band, Rgb{1.0f, 1.0f, 1.0f}, std::clamp(-y / 120.0f, 0.0f, 0.2f));
        colour = Mix(colour, lit, Coverage(band));
        colour = Mix(colour, ribbon.trim, Coverage(trim));
        colour = Mix(colour, ribbon.emblem, Coverage(figure));
        cover = std::max(cover, Coverage(band));
    }
    return Argb(cover * alpha, colour);
}

img::Picture Sheet(const Ribbon& ribbon) {
    // Opacity and width of each frame: in over two frames, held, out over two.
    const float alphas[kFrames] = {0.35f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 0.7f, 0.3f};
    const float widths[kFrames] = {0.75f, 0.92f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    img::Picture picture(kWidth, kFrameHeight * kFrames, img::Format::A8R8G8B8);
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
        for (uint32_t row = 0; row < kFrameHeight; ++row) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                const float px = (static_cast<float>(x) + 0.5f - kWidth / 2.0f) / widths[frame];
                const float py = static_cast<float>(row) + 0.5f - kFrameHeight / 2.0f;
                picture.SetArgb(x, frame * kFrameHeight + row, Shade(ribbon, px, py, alphas[frame]));
            }
        }
    }
    return picture;
}

float SunFigure(float x, float y) {
    const float disc = DiscDistance(x, y, 0.0f, 0.0f, 15.0f);
    // Eight rays: short bars around the disc.
    float rays = 1e3f;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kPi / 4.0f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float u = x * c + y * s;
        const float v = -x * s + y * c;
        rays = std::min(rays, BoxDistance(u, v, 23.0f, 0.0f, 5.0f, 2.5f));
    }
    return std::min(disc, rays);
}

float MoonFigure(float x, float y) {
    // A crescent: a disc with a smaller one cut from its upper right, and two small stars.
    const float moon = std::max(DiscDistance(x, y, -6.0f, 0.0f, 22.0f), -DiscDistance(x, y, 4.0f, -6.0f, 19.0f));
    const float star1 = DiscDistance(x, y, 26.0f, -14.0f, 3.5f);
    const float star2 = DiscDistance(x, y, 34.0f, 10.0f, 2.5f);
    return std::min({moon, star1, star2});
}

}  // namespace

bool WriteLevelBannerArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "banners";
    const Rgb gold{0.98f, 0.80f, 0.36f};
    const Ribbon open{{0.78f, 0.16f, 0.12f}, {0.52f, 0.09f, 0.07f}, gold, {1.0f, 0.86f, 0.30f}, SunFigure};
    const Ribbon closed{{0.16f, 0.22f, 0.52f}, {0.09f, 0.12f, 0.33f}, gold, {0.98f, 0.94f, 0.72f}, MoonFigure};
    bool written = Write(folder / "popup_levelstart.png", Sheet(open));
    written = Write(folder / "popup_levelend.png", Sheet(closed)) && written;
    return written;
}

}  // namespace artgen
