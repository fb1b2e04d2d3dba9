// The pictures of the Text page:
// - ui_img/text/coin.png: 32 x 32, a gold coin (a disc shaded from its top-left, a darker
//   rim, transparent outside), drawn inline in a sentence in the text's colour.
// - ui_img/text/key.png: 32 x 32, a key (a ring, a shaft and two teeth) in opaque white on
//   transparent, drawn flat: only its shape and the text's alpha show.
// - ui_img/text/note.png: 64 x 64, pale yellow paper with a brown edge: the note panel.
// - ui_img/text/handle.png: 64 x 16, a brown bar with three grip lines: the note's handle.

#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

using Shade = uint32_t (*)(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

img::Picture Paint(uint32_t width, uint32_t height, Shade shade) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) picture.SetArgb(x, y, shade(x, y, width, height));
    }
    return picture;
}

// Distance of the pixel's centre from the picture's centre, in pixels.
float FromCentre(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2.0f;
    const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(height) / 2.0f;
    return std::sqrt(dx * dx + dy * dy);
}

uint32_t Coin(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float d = FromCentre(x, y, width, height);
    if (d > 15.0f) return 0;
    const Rgb gold{0.98f, 0.80f, 0.25f}, deep{0.70f, 0.48f, 0.08f};
    if (d > 12.5f) return Argb(1.0f, deep);
    const float light = 1.0f - (static_cast<float>(x + y) / static_cast<float>(width + height));
    return Argb(1.0f, Mix(deep, gold, 0.45f + 0.55f * light));
}

uint32_t Key(uint32_t x, uint32_t y, uint32_t, uint32_t) {
    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    const float ring = std::sqrt((fx - 9.0f) * (fx - 9.0f) + (fy - 16.0f) * (fy - 16.0f));
    const bool inRing = ring <= 7.5f && ring >= 3.5f;
    const bool inShaft = fx >= 15.0f && fx <= 30.0f && fy >= 14.0f && fy <= 18.0f;
    const bool inTeeth = fy > 18.0f && fy <= 24.0f && ((fx >= 22.0f && fx <= 24.5f) || (fx >= 27.0f && fx <= 29.5f));
    return inRing || inShaft || inTeeth ? 0xFFFFFFFF : 0;
}

bool OnEdge(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return x < 2 || y < 2 || x + 2 >= width || y + 2 >= height;
}

uint32_t Note(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    return OnEdge(x, y, width, height) ? Argb(1.0f, {0.55f, 0.36f, 0.18f}) : Argb(1.0f, {0.99f, 0.95f, 0.70f});
}

uint32_t Handle(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const bool grip = y >= 4 && y + 4 < height && (x == width / 2 - 6 || x == width / 2 || x == width / 2 + 6);
    return grip ? Argb(1.0f, {0.85f, 0.70f, 0.45f}) : Argb(1.0f, {0.50f, 0.32f, 0.16f});
}

}  // namespace

bool WriteTextArt(const std::filesystem::path& data) {
    const std::filesystem::path text = data / "ui_img" / "text";
    bool written = Write(text / "coin.png", Paint(32, 32, &Coin));
    written = Write(text / "key.png", Paint(32, 32, &Key)) && written;
    written = Write(text / "note.png", Paint(64, 64, &Note)) && written;
    written = Write(text / "handle.png", Paint(64, 16, &Handle)) && written;
    return written;
}

}  // namespace artgen
