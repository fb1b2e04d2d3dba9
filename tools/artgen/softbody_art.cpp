// The soft-body banner of the main menu's scene, effects/banner.png: 256 x 128, opaque (the
// renderer wants powers of two). A deep red field inside a gold border, a pale diamond emblem
// left of the middle and two gold stripes near the free (right) edge, so that the cloth's
// folds and flapping show.

#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 128;
constexpr uint32_t kBorder = 10;  // pixels
constexpr Rgb kField{0.62f, 0.09f, 0.13f};
constexpr Rgb kGold{0.93f, 0.74f, 0.22f};
constexpr Rgb kEmblem{0.98f, 0.94f, 0.84f};

Rgb BannerPixel(uint32_t x, uint32_t y) {
    if (x < kBorder || y < kBorder || x >= kWidth - kBorder || y >= kHeight - kBorder) return kGold;
    if ((x >= 194 && x < 204) || (x >= 214 && x < 224)) return kGold;
    // The emblem: a diamond with a thin gold outline.
    const float dx = std::fabs(static_cast<float>(x) + 0.5f - 112.0f) / 44.0f;
    const float dy = std::fabs(static_cast<float>(y) + 0.5f - 64.0f) / 44.0f;
    const float diamond = dx + dy;
    if (diamond < 0.85f) return kEmblem;
    if (diamond < 1.0f) return kGold;
    // A faint shading from the pole outwards.
    return Mix(kField, Rgb{0.45f, 0.05f, 0.09f}, static_cast<float>(x) / static_cast<float>(kWidth));
}

img::Picture Banner() {
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) picture.SetArgb(x, y, Argb(1.0f, BannerPixel(x, y)));
    return picture;
}

}  // namespace

bool WriteSoftbodyArt(const std::filesystem::path& data) { return Write(data / "effects" / "banner.png", Banner()); }

}  // namespace artgen
