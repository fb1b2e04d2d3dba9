// The game's settings pictures, in ui_img/settings/ with the sprite set naming them:
// slider_button (the volume sliders' knob: a round brass button, 32 x 32, with a darker rim
// and a light spot at its upper left) and the profile rows' backgrounds textbox_bg_02 (a
// pale parchment strip with rounded ends and a thin brown border, 256 x 64) and
// textbox_bg_02_selected (the same strip in a warm gold with a thicker border).

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr Rgb kBorder{0.35f, 0.2f, 0.1f};

img::Picture Knob() {
    constexpr uint32_t kSize = 32;
    constexpr float kCentre = kSize / 2.0f;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb brass{0.85f, 0.65f, 0.3f};
    const Rgb rim{0.45f, 0.3f, 0.12f};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float outer = DiscDistance(px, py, kCentre, kCentre, 14.0f);
            const float inner = DiscDistance(px, py, kCentre, kCentre, 11.5f);
            // A light spot up and to the left, as if lit from there.
            const float spot = Coverage(DiscDistance(px, py, 12.0f, 12.0f, 5.0f)) * 0.5f;
            const Rgb face = Mix(brass, {1.0f, 0.95f, 0.8f}, spot);
            const Rgb colour = Mix(rim, face, Coverage(inner));
            picture.SetArgb(x, y, Argb(Coverage(outer), colour));
        }
    }
    return picture;
}

// A strip with rounded ends: `fill` inside a border `border` pixels wide.
img::Picture Strip(const Rgb& fill, float border) {
    constexpr uint32_t kWidth = 256;
    constexpr uint32_t kHeight = 64;
    constexpr float kRadius = 12.0f;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    const float hx = kWidth / 2.0f - 1.0f - kRadius;
    const float hy = kHeight / 2.0f - 1.0f - kRadius;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // A rounded box: the distance to the shrunk box less the corner radius.
            const float distance = BoxDistance(px, py, kWidth / 2.0f, kHeight / 2.0f, hx, hy) - kRadius;
            // Slightly darker towards the bottom.
            const float shade = 0.12f * static_cast<float>(y) / kHeight;
            const Rgb inside = Mix(fill, kBorder, shade);
            const Rgb colour = Mix(kBorder, inside, Coverage(distance + border));
            picture.SetArgb(x, y, Argb(Coverage(distance), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteSettingsArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "settings";
    bool written = Write(folder / "slider_button.png", Knob());
    written = Write(folder / "textbox_bg_02.png", Strip({0.96f, 0.9f, 0.76f}, 2.0f)) && written;
    written = Write(folder / "textbox_bg_02_selected.png", Strip({1.0f, 0.82f, 0.4f}, 3.0f)) && written;
    return WriteText(folder / "sprites.lua",
                     "-- The game's settings pictures: the volume sliders' knob and the profile rows'\n"
                     "-- backgrounds (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"slider_button\", ImageFile = \"ui_img/settings/slider_button.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"textbox_bg_02\", ImageFile = \"ui_img/settings/textbox_bg_02.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"textbox_bg_02_selected\", ImageFile = "
                     "\"ui_img/settings/textbox_bg_02_selected.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
