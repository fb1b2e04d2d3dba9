// The ad panel's close button, in ui_img/ads/ with the sprite set naming its pictures: a round
// red button with a white cross, 48 x 48, in three states: btn_x_off (at rest), btn_x_on (the
// pointer over it: lighter) and btn_x_click (pressed: darker, the cross a pixel lower). The
// panel stretches the pictures into the button's 48 x 48 box, so they are painted 64 x 64 (a
// power of two) in the units of that box.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kSize = 48;  // the button's box, in pixels
constexpr float kCentre = kSize * 0.5f;
constexpr float kRadius = kSize * 0.5f - 2.0f;
constexpr float kRim = 2.5f;
constexpr float kArm = 9.0f;        // half the length of each stroke of the cross
constexpr float kThickness = 2.5f;  // half the width of a stroke

// The distance to the segment from (ax, ay) to (bx, by), minus the half width.
float StrokeDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - kThickness;
}

img::Picture Button(const Rgb& face, float crossDrop) {
    const uint32_t painted = img::RoundUpToPowerOfTwo(kSize);
    img::Picture picture(painted, painted, img::Format::A8R8G8B8);
    const Rgb rim{0.30f, 0.05f, 0.05f};
    const Rgb white{1.0f, 1.0f, 1.0f};
    for (uint32_t y = 0; y < painted; ++y) {
        for (uint32_t x = 0; x < painted; ++x) {
            const float px = ShownCentre(x, painted, kSize);
            const float py = ShownCentre(y, painted, kSize);
            const float disc = DiscDistance(px, py, kCentre, kCentre, kRadius);
            const float inner = DiscDistance(px, py, kCentre, kCentre, kRadius - kRim);
            // Lit from above: the face lightens towards its top.
            const float light = std::clamp((kCentre - py) / kRadius, 0.0f, 1.0f) * 0.3f;
            Rgb colour = Mix(rim, Mix(face, white, light), Coverage(inner));
            const float cy = kCentre + crossDrop;
            const float cross = std::min(StrokeDistance(px, py, kCentre - kArm, cy - kArm, kCentre + kArm, cy + kArm),
                                         StrokeDistance(px, py, kCentre - kArm, cy + kArm, kCentre + kArm, cy - kArm));
            colour = Mix(colour, white, Coverage(cross));
            picture.SetArgb(x, y, Argb(Coverage(disc), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteAdArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "ads";
    bool written = Write(folder / "btn_x_off.png", Button({0.75f, 0.15f, 0.12f}, 0.0f));
    written = Write(folder / "btn_x_on.png", Button({0.92f, 0.30f, 0.25f}, 0.0f)) && written;
    written = Write(folder / "btn_x_click.png", Button({0.55f, 0.08f, 0.06f}, 1.0f)) && written;
    return WriteText(folder / "sprites.lua",
                     "-- The ad panel's close button (written by tools/artgen).\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"btn_x_off\", ImageFile = \"ui_img/ads/btn_x_off.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"btn_x_on\", ImageFile = \"ui_img/ads/btn_x_on.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"btn_x_click\", ImageFile = \"ui_img/ads/btn_x_click.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
