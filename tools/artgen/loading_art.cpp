// The loading screen's pictures, under ui_img/loading/ (sides are powers of two):
// - background.png: 128 x 128, a dark plum ground brightening towards the middle; stretched
//   over the whole screen.
// - wheel.png: 64 x 64, twelve round dots on a circle, fading counter-clockwise from opaque cream
//   at the top, on a clear ground; the panel turns it while loading.
// - bar_back.png: 256 x 16, the empty bar: a dark trough with a light rim and round ends.
// - bar_fill.png: 256 x 16, the full bar: a golden band, lighter along its top; drawn over
//   the trough cut to the loaded share.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

uint32_t Argb(float a, float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

img::Picture Background() {
    constexpr uint32_t kSide = 128;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSide - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide - 0.5f;
            const float glow = 1.0f - std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 1.6f);
            picture.SetArgb(x, y, Argb(1.0f, 0.16f + 0.18f * glow, 0.08f + 0.10f * glow, 0.18f + 0.16f * glow));
        }
    }
    return picture;
}

// Twelve dots; dot 0 at the top is opaque, the others fade going counter-clockwise, so a wheel
// turned clockwise leads with its brightest dot.
img::Picture Wheel() {
    constexpr uint32_t kSide = 64;
    constexpr int kDots = 12;
    constexpr float kRing = 22.0f;
    constexpr float kDotRadius = 5.0f;
    img::Picture picture(kSide, kSide, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSide; ++y) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float py = static_cast<float>(y) + 0.5f - kSide / 2.0f;
            float alpha = 0.0f;
            for (int dot = 0; dot < kDots; ++dot) {
                const float angle = -2.0f * kPi * static_cast<float>(dot) / kDots;  // counter-clockwise from the top
                const float cx = kRing * std::sin(angle);
                const float cy = -kRing * std::cos(angle);
                const float distance = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
                // One pixel of soft edge.
                const float cover = std::clamp(kDotRadius + 0.5f - distance, 0.0f, 1.0f);
                const float strength = 1.0f - 0.07f * static_cast<float>(dot);
                alpha = std::max(alpha, cover * strength);
            }
            if (alpha > 0.0f) picture.SetArgb(x, y, Argb(alpha, 1.0f, 0.94f, 0.80f));
        }
    }
    return picture;
}

// The distance outside a bar of round ends (negative inside), in pixels.
float BarDistance(float px, float py, float width, float height) {
    const float radius = height / 2.0f;
    const float cx = std::clamp(px, radius, width - radius);
    const float dx = px - cx;
    const float dy = py - radius;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

img::Picture Bar(bool fill) {
    constexpr uint32_t kWidth = 256;
    constexpr uint32_t kHeight = 16;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float distance = BarDistance(px, py, kWidth, kHeight);
            const float cover = std::clamp(0.5f - distance, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            const float shade = 1.0f - py / kHeight;  // 1 at the top
            uint32_t colour;
            if (fill) {
                colour = Argb(cover, 0.85f + 0.15f * shade, 0.55f + 0.35f * shade, 0.10f + 0.25f * shade);
            } else {
                const bool rim = distance > -1.5f;
                colour = rim ? Argb(cover, 0.85f, 0.80f, 0.75f) : Argb(cover * 0.85f, 0.10f, 0.06f, 0.10f);
            }
            picture.SetArgb(x, y, colour);
        }
    }
    return picture;
}

}  // namespace

bool WriteLoadingArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "ui_img" / "loading";
    bool written = Write(folder / "background.png", Background());
    written = Write(folder / "wheel.png", Wheel()) && written;
    written = Write(folder / "bar_back.png", Bar(false)) && written;
    written = Write(folder / "bar_fill.png", Bar(true)) && written;
    return written;
}

}  // namespace artgen
