// The in-level HUD's own pictures (ui_img/hud, named by its sprites.lua):
// - ui_panel_inventory1..6 and ui_panel_inventory1_horz..6_horz: the inventory bar behind the
//   slots, a wooden board with one sunken frame per slot the stage allows. Every picture of one
//   orientation has one size, 128 x 512 upright or 512 x 128 lying (the HUD swaps pictures in
//   one widget): the board starts at the top left corner, ends after the last frame, and the
//   rest is clear. Frames are 64 pixels with 8 between them and 8 at the ends and sides, the
//   slot widgets' places in ui/gamescreen.ui.
// - hud_plate: the rounded plate behind the clock, the level name and the score bar.
// - hud_bar_back, hud_bar_fill: the score bar's empty groove and its fill.
// - hud_star, hud_star_dim: a star marker on the score bar, lit and not yet reached.
// - hud_pause: the round pause button with two bars.
// - hud_mouse: the easter-egg marker, a small grey mouse face.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr int32_t kMaxSlots = 6;
constexpr uint32_t kFrame = 64;
constexpr uint32_t kGap = 8;
// The board's short side and the six-slot board's long side.
constexpr uint32_t kBoardSide = kFrame + 2 * kGap;
// The pictures' sides (powers of two: the renderer's textures).
constexpr uint32_t kPictureSide = 128;
constexpr uint32_t kPictureLength = 512;

// Signed distance to a rounded box given by its centre, half size and corner radius.
float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::fabs(px - cx) - (hx - radius);
    const float qy = std::fabs(py - cy) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Board of `slots` frames along x (horizontal) or y (vertical) in a picture of the six-slot size.
img::Picture Inventory(int32_t slots, bool horizontal) {
    const uint32_t width = horizontal ? kPictureLength : kPictureSide;
    const uint32_t height = horizontal ? kPictureSide : kPictureLength;
    const float length = static_cast<float>(kGap + static_cast<uint32_t>(slots) * (kFrame + kGap));
    const float side = static_cast<float>(kBoardSide);
    const Rgb wood{0.62f, 0.42f, 0.24f}, rim{0.36f, 0.22f, 0.11f}, hollow{0.93f, 0.86f, 0.72f};
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Along: the board's long axis; across: its short one.
            const float along = (horizontal ? static_cast<float>(x) : static_cast<float>(y)) + 0.5f;
            const float across = (horizontal ? static_cast<float>(y) : static_cast<float>(x)) + 0.5f;
            const float board = RoundBox(along, across, length * 0.5f, side * 0.5f, length * 0.5f, side * 0.5f, 10.0f);
            const float cover = Coverage(board);
            if (cover <= 0.0f) {
                picture.SetArgb(x, y, 0u);
                continue;
            }
            Rgb colour = Mix(rim, wood, Coverage(board + 3.0f));
            const int32_t slot = static_cast<int32_t>((along - static_cast<float>(kGap) * 0.5f) /
                                                      static_cast<float>(kFrame + kGap));
            if (slot >= 0 && slot < slots) {
                const float centre = static_cast<float>(kGap + static_cast<uint32_t>(slot) * (kFrame + kGap)) +
                                     static_cast<float>(kFrame) * 0.5f;
                const float frame = RoundBox(along, across, centre, side * 0.5f, kFrame * 0.5f, kFrame * 0.5f, 8.0f);
                colour = Mix(colour, rim, Coverage(frame));
                colour = Mix(colour, hollow, Coverage(frame + 2.0f));
            }
            picture.SetArgb(x, y, Argb(cover, colour));
        }
    }
    return picture;
}

img::Picture Plate() {
    constexpr uint32_t kWidth = 512, kHeight = 128;
    const Rgb rim{0.36f, 0.22f, 0.11f}, fill{0.98f, 0.93f, 0.80f};
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float d = RoundBox(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, kWidth * 0.5f,
                                     kHeight * 0.5f, kWidth * 0.5f, kHeight * 0.5f, 24.0f);
            const float cover = Coverage(d);
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover * 0.92f, Mix(rim, fill, Coverage(d + 4.0f))));
        }
    }
    return picture;
}

img::Picture Bar(const Rgb& rim, const Rgb& fill) {
    constexpr uint32_t kWidth = 256, kHeight = 32;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float d = RoundBox(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, kWidth * 0.5f,
                                     kHeight * 0.5f, kWidth * 0.5f, kHeight * 0.5f, 14.0f);
            const float cover = Coverage(d);
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover, Mix(rim, fill, Coverage(d + 3.0f))));
        }
    }
    return picture;
}

// A five-pointed star with a rim: golden, or dim for a goal not reached yet.
img::Picture Star(const Rgb& rim, const Rgb& gold) {
    constexpr uint32_t kSize = 64;
    constexpr float kPi = 3.14159265f;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f - 32.0f, py = static_cast<float>(y) + 0.5f - 33.0f;
            const float angle = std::atan2(px, -py);
            // The outline's radius swings between the tips (29) and the notches (13).
            const float phase = std::fmod(angle + 2.0f * kPi + kPi / 5.0f, 2.0f * kPi / 5.0f) / (2.0f * kPi / 5.0f);
            const float radius = 13.0f + 16.0f * std::fabs(phase * 2.0f - 1.0f);
            const float d = std::hypot(px, py) - radius;
            const float cover = Coverage(d);
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover, Mix(rim, gold, Coverage(d + 3.0f))));
        }
    }
    return picture;
}

img::Picture Pause() {
    constexpr uint32_t kSize = 64;
    const Rgb rim{0.36f, 0.22f, 0.11f}, fill{0.95f, 0.62f, 0.25f}, bars{1.0f, 1.0f, 1.0f};
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float d = std::hypot(px - 32.0f, py - 32.0f) - 30.0f;
            const float bar = std::min(RoundBox(px, py, 24.0f, 32.0f, 5.0f, 14.0f, 2.0f),
                                       RoundBox(px, py, 40.0f, 32.0f, 5.0f, 14.0f, 2.0f));
            const float cover = Coverage(d);
            Rgb colour = Mix(rim, fill, Coverage(d + 3.0f));
            colour = Mix(colour, bars, Coverage(bar));
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover, colour));
        }
    }
    return picture;
}

// Drawn in a 48-pixel space stretched over the 64-pixel picture.
img::Picture Mouse() {
    constexpr uint32_t kSize = 64;
    constexpr float kUnit = 48.0f / 64.0f;
    const Rgb grey{0.55f, 0.55f, 0.58f}, pink{0.95f, 0.65f, 0.70f}, eye{0.1f, 0.1f, 0.1f};
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) * kUnit, py = (static_cast<float>(y) + 0.5f) * kUnit;
            const float head = std::hypot(px - 24.0f, py - 28.0f) - 14.0f;
            const float ears = std::min(std::hypot(px - 12.0f, py - 14.0f), std::hypot(px - 36.0f, py - 14.0f)) - 9.0f;
            const float inner = std::min(std::hypot(px - 12.0f, py - 14.0f), std::hypot(px - 36.0f, py - 14.0f)) - 5.0f;
            const float eyes = std::min(std::hypot(px - 19.0f, py - 26.0f), std::hypot(px - 29.0f, py - 26.0f)) - 2.0f;
            const float d = std::min(head, ears);
            const float cover = Coverage(d / kUnit);
            Rgb colour = Mix(grey, pink, Coverage(inner) * (head > 0.0f ? 1.0f : 0.0f));
            colour = Mix(colour, eye, Coverage(eyes));
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover, colour));
        }
    }
    return picture;
}

std::string SpriteList() {
    std::string text =
        "-- The in-level HUD's pictures (written by tools/artgen): the inventory boards for one to\n"
        "-- six slots in both orientations, the plate, the score bar, its star marker, the pause\n"
        "-- button and the easter-egg marker.\n"
        "Sprites =\n{\n";
    auto entry = [&text](const std::string& name) {
        text += "\t{ Name = \"" + name + "\", ImageFile = \"ui_img/hud/" + name + ".png\", SpriteC = 1 },\n";
    };
    for (int32_t slots = 1; slots <= kMaxSlots; ++slots) {
        entry("ui_panel_inventory" + std::to_string(slots));
        entry("ui_panel_inventory" + std::to_string(slots) + "_horz");
    }
    for (const char* name : {"hud_plate", "hud_bar_back", "hud_bar_fill", "hud_star", "hud_star_dim", "hud_pause", "hud_mouse"})
        entry(name);
    return text + "}\n";
}

}  // namespace

bool WriteHudArt(const std::filesystem::path& data) {
    const std::filesystem::path hud = data / "ui_img" / "hud";
    bool written = true;
    for (int32_t slots = 1; slots <= kMaxSlots; ++slots) {
        const std::string name = "ui_panel_inventory" + std::to_string(slots);
        written = Write(hud / (name + ".png"), Inventory(slots, false)) && written;
        written = Write(hud / (name + "_horz.png"), Inventory(slots, true)) && written;
    }
    written = Write(hud / "hud_plate.png", Plate()) && written;
    written = Write(hud / "hud_bar_back.png", Bar({0.36f, 0.22f, 0.11f}, {0.45f, 0.32f, 0.22f})) && written;
    written = Write(hud / "hud_bar_fill.png", Bar({0.55f, 0.35f, 0.05f}, {1.0f, 0.8f, 0.2f})) && written;
    written = Write(hud / "hud_star.png", Star({0.55f, 0.35f, 0.05f}, {1.0f, 0.84f, 0.2f})) && written;
    written = Write(hud / "hud_star_dim.png", Star({0.36f, 0.22f, 0.11f}, {0.72f, 0.62f, 0.48f})) && written;
    written = Write(hud / "hud_pause.png", Pause()) && written;
    written = Write(hud / "hud_mouse.png", Mouse()) && written;
    return WriteText(hud / "sprites.lua", SpriteList()) && written;
}

}  // namespace artgen
