// The drop effect's pictures, under effects/ (sides are powers of two):
// - drop.png: 16 x 32, a falling rain drop: a pale blue teardrop, its tip up, translucent
//   with a light streak on its left.
// - drop_splash.png: 64 x 32, the splash of a landed drop: a flat ring of water at the
//   bottom and four droplets thrown up from it, fading towards their tops.
//
// Edges are smoothed from 4 x 4 samples per pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr Rgb kWater{0.70f, 0.84f, 0.98f};
constexpr Rgb kShine{1.0f, 1.0f, 1.0f};

using Inside = std::function<bool(float x, float y)>;

// The share of the pixel's 16 samples inside the shape, 0 to 1.
float SampleCoverage(const Inside& inside, uint32_t x, uint32_t y) {
    int32_t count = 0;
    for (int32_t j = 0; j < 4; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            if (inside(static_cast<float>(x) + 0.125f + 0.25f * static_cast<float>(i),
                       static_cast<float>(y) + 0.125f + 0.25f * static_cast<float>(j)))
                ++count;
        }
    }
    return static_cast<float>(count) / 16.0f;
}

// The teardrop: a disc at the bottom, narrowing to a point at the top.
bool InDrop(float x, float y) {
    constexpr float kCx = 8.0f;
    constexpr float kCy = 24.0f;
    constexpr float kRadius = 6.5f;
    constexpr float kTip = 2.0f;
    if (y >= kCy) return (x - kCx) * (x - kCx) + (y - kCy) * (y - kCy) <= kRadius * kRadius;
    if (y < kTip) return false;
    const float halfWidth = kRadius * std::pow((y - kTip) / (kCy - kTip), 0.75f);
    return std::fabs(x - kCx) <= halfWidth;
}

img::Picture Drop() {
    img::Picture picture(16, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const float cover = SampleCoverage(InDrop, x, y);
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // A light streak left of the middle, strongest in the round part.
            const float streak = std::max(0.0f, 1.0f - std::fabs(px - 5.5f) / 1.5f) * std::clamp((py - 12.0f) / 10.0f, 0.0f, 1.0f);
            const float alpha = cover * (0.55f + 0.35f * streak);
            picture.SetArgb(x, y, Argb(alpha, Mix(kWater, kShine, streak)));
        }
    }
    return picture;
}

// The splash: a ring (an ellipse's outline) and four droplets.
bool InRing(float x, float y) {
    const float dx = (x - 32.0f) / 26.0f;
    const float dy = (y - 25.0f) / 5.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    return r <= 1.0f && r >= 0.62f;
}

bool InDroplet(float x, float y) {
    constexpr float kDroplets[4][3] = {{12.0f, 12.0f, 2.5f}, {24.0f, 6.0f, 2.0f}, {40.0f, 7.0f, 2.0f}, {52.0f, 13.0f, 2.5f}};
    for (const auto& d : kDroplets) {
        if ((x - d[0]) * (x - d[0]) + (y - d[1]) * (y - d[1]) <= d[2] * d[2]) return true;
    }
    return false;
}

img::Picture Splash() {
    img::Picture picture(64, 32, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float ring = SampleCoverage(InRing, x, y);
            const float droplet = SampleCoverage(InDroplet, x, y);
            const float fade = 0.45f + 0.5f * static_cast<float>(y) / 31.0f;
            const float alpha = std::max(ring * 0.8f, droplet * fade);
            picture.SetArgb(x, y, Argb(alpha, Mix(kWater, kShine, droplet > ring ? 0.4f : 0.15f)));
        }
    }
    return picture;
}

}  // namespace

bool WriteDropsArt(const std::filesystem::path& data) {
    bool written = Write(data / "effects" / "drop.png", Drop());
    written = Write(data / "effects" / "drop_splash.png", Splash()) && written;
    return written;
}

}  // namespace artgen
