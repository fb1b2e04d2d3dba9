// The effects page's pictures, under vfx/:
// - banner_0..3.png: 512 x 256 scenes for the banner that cycles through its fades: a sky
//   fading to the horizon, a sun or moon, and two rows of rolling hills, each in a palette of
//   its own (morning, noon, dusk, night). A clear horizon and a round light make the pieces
//   of a fade easy to follow.
// - cover_0..7.png: 256 x 256 covers for the scrolling strip: a framed colour field with a
//   shape of its own (disc, box, ring, diamond, stripes, cross, three dots, triangle), so that
//   neighbouring covers tell apart at a glance and their mirror images show which way is up.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kBannerWidth = 512;
constexpr uint32_t kBannerHeight = 256;
constexpr uint32_t kCoverSize = 256;

struct BannerPalette {
    Rgb skyTop, skyLow, light, farHills, nearHills;
    float lightX, lightY, lightRadius;
};

const BannerPalette kBanners[4] = {
    {{0.45f, 0.62f, 0.90f},
     {0.98f, 0.80f, 0.62f},
     {1.00f, 0.92f, 0.55f},
     {0.45f, 0.62f, 0.50f},
     {0.26f, 0.50f, 0.28f},
     120.0f,
     150.0f,
     34.0f},
    {{0.18f, 0.45f, 0.90f},
     {0.70f, 0.86f, 1.00f},
     {1.00f, 0.98f, 0.80f},
     {0.38f, 0.66f, 0.40f},
     {0.20f, 0.55f, 0.22f},
     256.0f,
     60.0f,
     30.0f},
    {{0.35f, 0.20f, 0.50f},
     {1.00f, 0.50f, 0.28f},
     {1.00f, 0.70f, 0.30f},
     {0.40f, 0.25f, 0.40f},
     {0.22f, 0.14f, 0.24f},
     390.0f,
     165.0f,
     40.0f},
    {{0.02f, 0.04f, 0.15f},
     {0.12f, 0.18f, 0.40f},
     {0.92f, 0.94f, 1.00f},
     {0.14f, 0.18f, 0.32f},
     {0.06f, 0.08f, 0.16f},
     400.0f,
     70.0f,
     24.0f},
};

img::Picture Banner(const BannerPalette& palette) {
    img::Picture picture(kBannerWidth, kBannerHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kBannerHeight; ++y) {
        for (uint32_t x = 0; x < kBannerWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            Rgb colour = Mix(palette.skyTop, palette.skyLow, py / static_cast<float>(kBannerHeight));
            // A glow around the light, then the light itself.
            const float fromLight = DiscDistance(px, py, palette.lightX, palette.lightY, palette.lightRadius);
            colour = Mix(colour, palette.light, std::clamp(0.35f - fromLight / 160.0f, 0.0f, 0.35f));
            colour = Mix(colour, palette.light, Coverage(fromLight));
            const float farTop = 170.0f + 18.0f * std::sin(px * 0.018f) + 8.0f * std::sin(px * 0.051f + 1.0f);
            colour = Mix(colour, palette.farHills, Coverage(farTop - py));
            const float nearTop = 205.0f + 14.0f * std::sin(px * 0.012f + 2.0f) + 5.0f * std::sin(px * 0.07f);
            const Rgb near = Mix(palette.nearHills, Rgb{0.0f, 0.0f, 0.0f}, (py - nearTop) / 160.0f);
            colour = Mix(colour, near, Coverage(nearTop - py));
            picture.SetArgb(x, y, Argb(1.0f, colour));
        }
    }
    return picture;
}

// The signed distance (pixels, negative inside) of cover i's shape about the centre.
float CoverShape(int32_t i, float x, float y) {
    const float c = static_cast<float>(kCoverSize) * 0.5f;
    const float dx = x - c;
    const float dy = y - c;
    switch (i) {
        case 0:
            return DiscDistance(x, y, c, c, 70.0f);
        case 1:
            return BoxDistance(x, y, c, c, 62.0f, 62.0f);
        case 2:
            return std::fabs(DiscDistance(x, y, c, c, 58.0f)) - 16.0f;
        case 3:
            return (std::fabs(dx) + std::fabs(dy) - 80.0f) * 0.7071f;
        case 4:
            return std::max(BoxDistance(x, y, c, c, 80.0f, 80.0f),
                            std::fabs(std::fmod(y + 400.0f, 40.0f) - 20.0f) - 10.0f);
        case 5:
            return std::min(BoxDistance(x, y, c, c, 80.0f, 18.0f), BoxDistance(x, y, c, c, 18.0f, 80.0f));
        case 6:
            return std::min({DiscDistance(x, y, c - 55.0f, c, 24.0f), DiscDistance(x, y, c, c, 24.0f),
                             DiscDistance(x, y, c + 55.0f, c, 24.0f)});
        default: {
            // A triangle pointing up: above its base, inside both slanted sides.
            const float base = dy - 55.0f;
            const float side = (std::fabs(dx) * 0.894f + (dy + 75.0f) * -0.447f);
            return std::max(base, side);
        }
    }
}

img::Picture Cover(int32_t i) {
    const float hue = static_cast<float>(i) / 8.0f * 6.2831853f;
    const Rgb field{0.5f + 0.4f * std::cos(hue), 0.5f + 0.4f * std::cos(hue - 2.094f),
                    0.5f + 0.4f * std::cos(hue + 2.094f)};
    const Rgb dark = Mix(field, Rgb{0.0f, 0.0f, 0.0f}, 0.55f);
    const Rgb shape = Mix(field, Rgb{1.0f, 1.0f, 1.0f}, 0.75f);
    const float c = static_cast<float>(kCoverSize) * 0.5f;
    img::Picture picture(kCoverSize, kCoverSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kCoverSize; ++y) {
        for (uint32_t x = 0; x < kCoverSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Lighter at the top, so a mirror image reads as upside down.
            Rgb colour = Mix(Mix(field, Rgb{1.0f, 1.0f, 1.0f}, 0.25f), dark, py / static_cast<float>(kCoverSize));
            colour = Mix(colour, shape, Coverage(CoverShape(i, px, py)));
            // A frame eight pixels wide.
            colour = Mix(colour, dark, 1.0f - Coverage(BoxDistance(px, py, c, c, c - 8.0f, c - 8.0f)));
            picture.SetArgb(x, y, Argb(1.0f, colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteVfxBannerArt(const std::filesystem::path& data) {
    bool written = true;
    for (int32_t i = 0; i < 4; ++i)
        written = Write(data / "vfx" / ("banner_" + std::to_string(i) + ".png"), Banner(kBanners[i])) && written;
    for (int32_t i = 0; i < 8; ++i)
        written = Write(data / "vfx" / ("cover_" + std::to_string(i) + ".png"), Cover(i)) && written;
    return written;
}

}  // namespace artgen
