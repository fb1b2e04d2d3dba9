// The Widgets page's pictures, under ui_img/widgets/ (sides are powers of two):
// - dial_face.png: 128 x 128, a round gauge face with twelve ticks;
// - dial_needle.png: 16 x 64, a red needle pointing up, its root at the bottom;
// - graph_fill.png: 32 x 32, a green fill that fades towards its bottom;
// - graph_dot.png: 16 x 16, a white dot with a dark rim;
// - route.png: 8 x 8, plain white (tinted by the poly-line);
// - cell_even.png, cell_odd.png, cell_today.png, cell_weekday.png: 32 x 32 calendar cells
//   (two month tints dark enough for white day numbers, today's gold frame, the header's
//   dark cell).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

img::Picture DialFace() {
    img::Picture picture(128, 128, img::Format::A8R8G8B8);
    const Rgb face{0.93f, 0.90f, 0.82f};
    const Rgb rim{0.35f, 0.25f, 0.16f};
    const Rgb tick{0.20f, 0.15f, 0.10f};
    for (uint32_t y = 0; y < 128; ++y) {
        for (uint32_t x = 0; x < 128; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float outer = Coverage(DiscDistance(px, py, 64.0f, 64.0f, 62.0f));
            const float inner = Coverage(DiscDistance(px, py, 64.0f, 64.0f, 56.0f));
            Rgb colour = Mix(rim, face, inner);
            // Twelve ticks just inside the rim.
            const float angle = std::atan2(py - 64.0f, px - 64.0f);
            const float radius = std::hypot(px - 64.0f, py - 64.0f);
            const float step = 2.0f * kPi / 12.0f;
            const float off = std::fabs(std::remainder(angle, step)) * radius;
            if (radius > 44.0f && radius < 54.0f && off < 1.5f) colour = tick;
            picture.SetArgb(x, y, Argb(outer, colour));
        }
    }
    return picture;
}

img::Picture DialNeedle() {
    img::Picture picture(16, 64, img::Format::A8R8G8B8);
    const Rgb red{0.85f, 0.15f, 0.12f};
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Narrowing from 5 pixels at the root to a point at the top.
            const float half = 0.5f + 4.5f * py / 64.0f;
            const float cover = Coverage(std::fabs(px - 8.0f) - half) * (py > 2.0f ? 1.0f : 0.0f);
            picture.SetArgb(x, y, Argb(cover, red));
        }
    }
    return picture;
}

img::Picture GraphFill() {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            picture.SetArgb(x, y, Argb(0.9f - 0.6f * static_cast<float>(y) / 31.0f, Rgb{0.35f, 0.75f, 0.40f}));
    return picture;
}

img::Picture GraphDot() {
    img::Picture picture(16, 16, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float outer = Coverage(DiscDistance(px, py, 8.0f, 8.0f, 7.0f));
            const float inner = Coverage(DiscDistance(px, py, 8.0f, 8.0f, 5.0f));
            picture.SetArgb(x, y, Argb(outer, Mix(Rgb{0.15f, 0.25f, 0.15f}, Rgb{1.0f, 1.0f, 1.0f}, inner)));
        }
    }
    return picture;
}

img::Picture Plain(uint32_t side, float alpha, const Rgb& colour) {
    img::Picture picture(side, side, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) picture.SetArgb(x, y, Argb(alpha, colour));
    return picture;
}

// A cell with a one-pixel darker border.
img::Picture Cell(const Rgb& fill, const Rgb& border, uint32_t borderWidth) {
    img::Picture picture(32, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const bool edge = std::min({x, y, 31 - x, 31 - y}) < borderWidth;
            picture.SetArgb(x, y, Argb(1.0f, edge ? border : fill));
        }
    }
    return picture;
}

}  // namespace

bool WriteWidgetsArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "widgets";
    bool written = Write(folder / "dial_face.png", DialFace());
    written = Write(folder / "dial_needle.png", DialNeedle()) && written;
    written = Write(folder / "graph_fill.png", GraphFill()) && written;
    written = Write(folder / "graph_dot.png", GraphDot()) && written;
    written = Write(folder / "route.png", Plain(8, 1.0f, Rgb{1.0f, 1.0f, 1.0f})) && written;
    written = Write(folder / "cell_even.png", Cell({0.55f, 0.40f, 0.28f}, {0.35f, 0.25f, 0.16f}, 1)) && written;
    written = Write(folder / "cell_odd.png", Cell({0.30f, 0.40f, 0.55f}, {0.18f, 0.25f, 0.36f}, 1)) && written;
    written = Write(folder / "cell_today.png", Cell({0.98f, 0.90f, 0.55f}, {0.80f, 0.55f, 0.10f}, 3)) && written;
    written = Write(folder / "cell_weekday.png", Cell({0.30f, 0.22f, 0.16f}, {0.20f, 0.14f, 0.10f}, 1)) && written;
    return written;
}

}  // namespace artgen
