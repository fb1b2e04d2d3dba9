// The shop cat's patience bar, in ui_img/cat/ with the sprite set naming its pictures:
// bartimer_empty (a dark trough with a paw-print notch at the left end) and bartimer_full (a
// warm green fill, lighter along its top). Both are 64 x 16 with a one-pixel dark frame; the
// bar shows the full picture over the part of the patience left.

#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 16;
constexpr Rgb kFrame{0.12f, 0.09f, 0.07f};

bool IsFrame(uint32_t x, uint32_t y) { return x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1; }

img::Picture Empty() {
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    const Rgb trough{0.22f, 0.20f, 0.19f};
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // A small paw pad at the left end, a shade lighter than the trough.
            const float pad = Coverage(DiscDistance(px, py, 7.0f, 8.0f, 3.0f));
            const Rgb inside = Mix(trough, {0.45f, 0.40f, 0.36f}, pad * 0.6f);
            picture.SetArgb(x, y, Argb(1.0f, IsFrame(x, y) ? kFrame : inside));
        }
    }
    return picture;
}

img::Picture Full() {
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    const Rgb fill{0.35f, 0.75f, 0.25f};
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            // Lighter towards the top, as if lit from above.
            const float light = y < kHeight / 2 ? 0.35f * (1.0f - static_cast<float>(y) / (kHeight / 2)) : 0.0f;
            picture.SetArgb(x, y, Argb(1.0f, IsFrame(x, y) ? kFrame : Mix(fill, {1.0f, 1.0f, 0.9f}, light)));
        }
    }
    return picture;
}

}  // namespace

bool WriteCatBarArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "cat";
    bool written = Write(folder / "bartimer_empty.png", Empty());
    written = Write(folder / "bartimer_full.png", Full()) && written;
    return WriteText(folder / "sprites.lua",
                     "-- The shop cat's patience bar (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"bartimer_empty\", ImageFile = \"ui_img/cat/bartimer_empty.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"bartimer_full\", ImageFile = \"ui_img/cat/bartimer_full.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
