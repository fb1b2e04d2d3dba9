// The HUD's clock and score-bar pictures, in ui_img/hud_score/ with the sprite set naming them:
// - timer_empty: the clock's dial, a cream face with a dark rim and twelve hour ticks.
// - timer_full: the face that fills clockwise as the day runs out, a warm orange disc (the
//   clock draws a sector of it over the dial, so its rim stays clear).
// - timer_hand: one hand from the centre up towards 12 o'clock on a clear square (the clock
//   turns it about its centre for both hands).
// - progress_bar_full_gold, progress_bar_horz_full_gold: the score bar's gold fill for a
//   vertical and a horizontal bar, lighter along the middle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kClockSize = 64;
constexpr float kPi = 3.14159265f;

// The pixel's centre relative to the picture's centre, in pixels.
float Offset(uint32_t i, uint32_t size) { return static_cast<float>(i) + 0.5f - static_cast<float>(size) * 0.5f; }

// The dial: a cream face, a dark rim and a tick at every hour (longer at 12, 3, 6 and 9).
img::Picture Dial() {
    img::Picture picture(kClockSize, kClockSize, img::Format::A8R8G8B8);
    const Rgb rim{0.30f, 0.20f, 0.12f};
    const Rgb face{0.98f, 0.94f, 0.82f};
    const float radius = kClockSize * 0.5f - 1.0f;
    for (uint32_t y = 0; y < kClockSize; ++y) {
        for (uint32_t x = 0; x < kClockSize; ++x) {
            const float dx = Offset(x, kClockSize), dy = Offset(y, kClockSize);
            const float r = std::hypot(dx, dy);
            const float outer = Coverage(r - radius);
            float ink = Coverage(r - radius) - Coverage(r - (radius - 3.0f));
            // Hour ticks: within 1 pixel of an hour's spoke, between the rim and a length.
            const float angle = std::atan2(dx, -dy);
            const float hour = std::round(angle / (kPi / 6.0f));
            const float spokeDistance = std::fabs(r * std::sin(angle - hour * kPi / 6.0f));
            const float length = static_cast<int>(hour) % 3 == 0 ? 8.0f : 5.0f;
            if (r > radius - 3.0f - length && r < radius - 2.0f) ink = std::max(ink, Coverage(spokeDistance - 0.8f));
            picture.SetArgb(x, y, outer <= 0.0f ? 0u : Argb(outer, Mix(face, rim, ink)));
        }
    }
    return picture;
}

// The filling face: an orange disc just inside the dial's rim.
img::Picture Face() {
    img::Picture picture(kClockSize, kClockSize, img::Format::A8R8G8B8);
    const Rgb centre{1.0f, 0.70f, 0.25f};
    const Rgb edge{0.95f, 0.45f, 0.10f};
    const float radius = kClockSize * 0.5f - 4.0f;
    for (uint32_t y = 0; y < kClockSize; ++y) {
        for (uint32_t x = 0; x < kClockSize; ++x) {
            const float r = std::hypot(Offset(x, kClockSize), Offset(y, kClockSize));
            const float cover = Coverage(r - radius);
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover * 0.85f, Mix(centre, edge, r / radius)));
        }
    }
    return picture;
}

// A dark hand from the centre up to 12 o'clock, with a round hub; clear elsewhere.
img::Picture Hand() {
    img::Picture picture(kClockSize, kClockSize, img::Format::A8R8G8B8);
    const Rgb ink{0.15f, 0.10f, 0.08f};
    for (uint32_t y = 0; y < kClockSize; ++y) {
        for (uint32_t x = 0; x < kClockSize; ++x) {
            const float dx = Offset(x, kClockSize), dy = Offset(y, kClockSize);
            // The hand: a bar 3 pixels wide from the hub to 8 pixels below the top.
            const float along = std::clamp(-dy, 0.0f, kClockSize * 0.5f - 8.0f);
            const float bar = std::hypot(dx, -dy - along) - 1.5f;
            const float hub = std::hypot(dx, dy) - 3.5f;
            const float cover = Coverage(std::min(bar, hub));
            picture.SetArgb(x, y, cover <= 0.0f ? 0u : Argb(cover, ink));
        }
    }
    return picture;
}

// The gold fill, lighter along the bar's middle line.
img::Picture GoldBar(uint32_t width, uint32_t height, bool horizontal) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    const Rgb dark{0.75f, 0.52f, 0.08f};
    const Rgb light{1.0f, 0.88f, 0.35f};
    const uint32_t across = horizontal ? height : width;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float t = std::fabs(Offset(horizontal ? y : x, across)) / (static_cast<float>(across) * 0.5f);
            picture.SetArgb(x, y, Argb(1.0f, Mix(light, dark, t * t)));
        }
    }
    return picture;
}

std::string SpriteList() {
    std::string text =
        "-- The HUD's clock and score-bar pictures (written by tools/artgen).\n"
        "Sprites =\n{\n";
    for (const char* name :
         {"timer_empty", "timer_full", "timer_hand", "progress_bar_full_gold", "progress_bar_horz_full_gold"}) {
        text += "\t{ Name = \"" + std::string(name) + "\", ImageFile = \"ui_img/hud_score/" + name +
                ".png\", SpriteC = 1 },\n";
    }
    return text + "}\n";
}

}  // namespace

bool WriteHudScoreArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "hud_score";
    bool written = Write(folder / "timer_empty.png", Dial());
    written = Write(folder / "timer_full.png", Face()) && written;
    written = Write(folder / "timer_hand.png", Hand()) && written;
    written = Write(folder / "progress_bar_full_gold.png", GoldBar(16, 128, false)) && written;
    written = Write(folder / "progress_bar_horz_full_gold.png", GoldBar(128, 16, true)) && written;
    return WriteText(folder / "sprites.lua", SpriteList()) && written;
}

}  // namespace artgen
