// The level-event popup's pictures (ui_img/minigame, named by its sprites.lua):
// - minigame_banner: 512 x 128, a cream banner with a brown rim and rounded corners behind the
//   goal's text and icon.
// - minigame_circle_bg: 128 x 128, the disc the ring goes around: cream with a brown rim.
// - minigame_bar_full, minigame_bar_empty: 32 x 32 textures of the ring's segments. The ring's
//   sectors map v from 0 at the rim to 1 at the centre, so the top rows make the band: opaque
//   from row 1 to row 7 (green for done, grey for still to do) with a soft inner edge, clear
//   below. Row 0 stays clear too: pictures are sampled with wrapping, and the centre (v = 1)
//   would otherwise pick up the band.
// - minigame_icon: 64 x 64, the event's icon, a clock face with two hands.
// - minigame_icon_complete: 64 x 64, a green disc with a white tick, the event done.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

const Rgb kRim{0.36f, 0.22f, 0.11f};
const Rgb kCream{0.98f, 0.93f, 0.80f};

float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::fabs(px - cx) - (hx - radius);
    const float qy = std::fabs(py - cy) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

img::Picture Banner() {
    constexpr uint32_t kWidth = 512, kHeight = 128;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float box = RoundBox(px, py, 256.0f, 64.0f, 252.0f, 60.0f, 24.0f);
            picture.SetArgb(x, y, Argb(Coverage(box), Mix(kRim, kCream, Coverage(box + 5.0f))));
        }
    }
    return picture;
}

img::Picture Disc() {
    constexpr uint32_t kSide = 128;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float disc = DiscDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 64.0f, 64.0f, 60.0f);
            picture.SetArgb(x, y, Argb(Coverage(disc), Mix(kRim, kCream, Coverage(disc + 5.0f))));
        }
    }
    return picture;
}

img::Picture Bar(const Rgb& colour) {
    constexpr uint32_t kSide = 32;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        // Rows 1..6 opaque, row 7 half: a band with a soft inner edge.
        const float alpha = y >= 1 && y <= 6 ? 1.0f : y == 7 ? 0.5f : 0.0f;
        const Rgb shade = Mix(colour, Rgb{1.0f, 1.0f, 1.0f}, y == 2 ? 0.25f : 0.0f);
        for (uint32_t x = 0; x < kSide; ++x) picture.SetArgb(x, y, Argb(alpha, shade));
    }
    return picture;
}

img::Picture ClockIcon() {
    constexpr uint32_t kSide = 64;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    const Rgb face{1.0f, 0.85f, 0.35f};
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float disc = DiscDistance(px, py, 32.0f, 32.0f, 28.0f);
            const float hands = std::min(SegmentDistance(px, py, 32.0f, 32.0f, 32.0f, 12.0f),
                                         SegmentDistance(px, py, 32.0f, 32.0f, 46.0f, 32.0f)) - 2.5f;
            Rgb colour = Mix(kRim, face, Coverage(disc + 4.0f));
            colour = Mix(colour, kRim, Coverage(hands));
            picture.SetArgb(x, y, Argb(Coverage(disc), colour));
        }
    }
    return picture;
}

img::Picture TickIcon() {
    constexpr uint32_t kSide = 64;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    const Rgb green{0.20f, 0.62f, 0.25f}, dark{0.10f, 0.35f, 0.12f}, white{1.0f, 1.0f, 1.0f};
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float disc = DiscDistance(px, py, 32.0f, 32.0f, 28.0f);
            const float tick = std::min(SegmentDistance(px, py, 18.0f, 33.0f, 28.0f, 43.0f),
                                        SegmentDistance(px, py, 28.0f, 43.0f, 47.0f, 21.0f)) - 4.0f;
            Rgb colour = Mix(dark, green, Coverage(disc + 3.0f));
            colour = Mix(colour, white, Coverage(tick));
            picture.SetArgb(x, y, Argb(Coverage(disc), colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteMinigameArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "minigame";
    bool written = Write(folder / "minigame_banner.png", Banner());
    written = Write(folder / "minigame_circle_bg.png", Disc()) && written;
    written = Write(folder / "minigame_bar_full.png", Bar(Rgb{0.25f, 0.70f, 0.25f})) && written;
    written = Write(folder / "minigame_bar_empty.png", Bar(Rgb{0.55f, 0.52f, 0.48f})) && written;
    written = Write(folder / "minigame_icon.png", ClockIcon()) && written;
    written = Write(folder / "minigame_icon_complete.png", TickIcon()) && written;
    return WriteText(folder / "sprites.lua",
                     "-- The level-event popup's pictures (written by tools/artgen): the banner, the ring's\n"
                     "-- disc, the ring's filled and empty segments, the event's icon and its completed form.\n"
                     "Sprites =\n"
                     "{\n"
                     "\t{ Name = \"minigame_banner\", ImageFile = \"ui_img/minigame/minigame_banner.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"minigame_circle_bg\", ImageFile = \"ui_img/minigame/minigame_circle_bg.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"minigame_bar_full\", ImageFile = \"ui_img/minigame/minigame_bar_full.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"minigame_bar_empty\", ImageFile = \"ui_img/minigame/minigame_bar_empty.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"minigame_icon\", ImageFile = \"ui_img/minigame/minigame_icon.png\", SpriteC = 1 },\n"
                     "\t{ Name = \"minigame_icon_complete\", ImageFile = \"ui_img/minigame/minigame_icon_complete.png\", SpriteC = 1 },\n"
                     "}\n") &&
           written;
}

}  // namespace artgen
