// The main menu's empty profile slot, in ui_img/menu/ with the sprite set naming it:
// - profile_off.png: 128 x 128, the slot that makes a new player: a grey rounded plate with
//   a lighter rim and a white plus sign in its middle, the size of the players' pictures
//   (ui_img/shop/profile_pic*.png) it stands beside.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kSize = 128;
constexpr float kCentre = kSize * 0.5f;
constexpr float kHalf = kSize * 0.5f - 6.0f;
constexpr float kRadius = 18.0f;
constexpr float kRim = 4.0f;
constexpr float kArm = 26.0f;   // half the length of each bar of the plus
constexpr float kBar = 6.0f;    // half the width of a bar

// The distance to a box with rounded corners given by its centre and half sides.
float RoundedBoxDistance(float px, float py, float half, float radius) {
    const float qx = std::fabs(px - kCentre) - (half - radius);
    const float qy = std::fabs(py - kCentre) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

img::Picture EmptySlot() {
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb rim{0.82f, 0.80f, 0.76f};
    const Rgb face{0.42f, 0.42f, 0.45f};
    const Rgb white{1.0f, 1.0f, 1.0f};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float plate = RoundedBoxDistance(px, py, kHalf, kRadius);
            const float inner = RoundedBoxDistance(px, py, kHalf - kRim, kRadius - kRim);
            // Lit from above: the face lightens towards its top.
            const float light = std::clamp((kCentre - py) / kHalf, 0.0f, 1.0f) * 0.25f;
            Rgb colour = Mix(rim, Mix(face, white, light), Coverage(inner));
            const float plus = std::min(BoxDistance(px, py, kCentre, kCentre, kArm, kBar),
                                        BoxDistance(px, py, kCentre, kCentre, kBar, kArm));
            colour = Mix(colour, white, Coverage(plus));
            // The plate is a little see-through, the plus sign solid.
            const float alpha = std::max(Coverage(plate) * 0.85f, Coverage(plus));
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteMenuProfileArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "menu";
    const bool written = Write(folder / "profile_off.png", EmptySlot());
    return WriteText(folder / "sprites.lua",
                     "-- The main menu's empty profile slot (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"profile_off\", ImageFile = \"ui_img/menu/profile_off.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
