// The snow's flake pictures under vfx/, white so that each layer's grey tints them:
// - snow_soft.png: 16 x 16, a soft round flake for far layers;
// - snow_flake.png: 32 x 32, a six-armed flake with one pair of side branches per arm;
// - snow_crystal.png: 64 x 64, a six-armed crystal with two pairs of branches per arm and a
//   small hexagonal heart, for the nearest layer.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr float kPi = 3.14159265f;

// Distance from a point to the segment from (ax, ay) to (bx, by), in pixels.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

img::Picture SoftFlake() {
    constexpr uint32_t kSize = 16;
    return SoftDisc(kSize, kSize, kWhite, 1.0f);
}

// A flake of six arms, each `branches` pairs of side branches along it, drawn with lines
// `thickness` pixels wide; `heart` is the radius of a solid disc in the middle (pixels).
img::Picture Crystal(uint32_t size, int branches, float thickness, float heart) {
    img::Picture picture(size, size, img::Format::A8R8G8B8);
    const float centre = static_cast<float>(size) * 0.5f;
    const float arm = centre - 1.5f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            float distance = DiscDistance(px, py, centre, centre, heart);
            for (int i = 0; i < 6; ++i) {
                const float angle = static_cast<float>(i) * kPi / 3.0f;
                const float ux = std::cos(angle);
                const float uy = std::sin(angle);
                distance = std::min(distance, SegmentDistance(px, py, centre, centre, centre + ux * arm,
                                                              centre + uy * arm) - thickness * 0.5f);
                for (int b = 1; b <= branches; ++b) {
                    // Branches start along the arm and point outwards at 60 degrees.
                    const float along = arm * (0.35f + 0.25f * static_cast<float>(b - 1));
                    const float length = arm * (0.38f - 0.1f * static_cast<float>(b - 1));
                    const float sx = centre + ux * along;
                    const float sy = centre + uy * along;
                    for (const float side : {-1.0f, 1.0f}) {
                        const float turn = angle + side * kPi / 3.0f;
                        distance = std::min(distance, SegmentDistance(px, py, sx, sy, sx + std::cos(turn) * length,
                                                                      sy + std::sin(turn) * length) -
                                                          thickness * 0.4f);
                    }
                }
            }
            picture.SetArgb(x, y, Argb(Coverage(distance), kWhite));
        }
    }
    return picture;
}

}  // namespace

bool WriteVfxSnowArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "vfx";
    bool written = Write(folder / "snow_soft.png", SoftFlake());
    written = Write(folder / "snow_flake.png", Crystal(32, 1, 2.0f, 2.0f)) && written;
    written = Write(folder / "snow_crystal.png", Crystal(64, 2, 3.0f, 4.0f)) && written;
    return written;
}

}  // namespace artgen
