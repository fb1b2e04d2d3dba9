// The boot-page pictures (sprite set distro/sprites.lua), all opaque on black so that the
// pages fade in and out through black:
// - distro/logo.png: 512 x 256, the studio emblem: three overlapping discs (teal, amber,
//   coral) over a rounded white bar.
// - distro/logo_hd.png: 2048 x 1024, the same emblem twice as large, centred in the top-left
//   1366 x 768 pixels; the sprite set clips the rest off so that the entry fits a 1366 x 768
//   window exactly and the page shows it full screen.
// - distro/engine.png: 256 x 256, a silver gear with twelve teeth around a dark hub.
// Edges are smoothed by 4 x 4 supersampling; everything is computed, so the output repeats.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kTeal = 0xFF2BB3A3;
constexpr uint32_t kAmber = 0xFFF2B33D;
constexpr uint32_t kCoral = 0xFFE8654F;
constexpr uint32_t kBar = 0xFFF4F1EA;
constexpr uint32_t kSilver = 0xFFC9CED6;
constexpr uint32_t kHub = 0xFF3A4250;
constexpr double kPi = 3.14159265358979323846;

// True where a shape covers the point (pixel units, pixel centres at +0.5).
using Shape = std::function<bool(double x, double y)>;

uint32_t Mix(uint32_t under, uint32_t over, double cover) {
    const auto channel = [&](int shift) {
        const double a = static_cast<double>((under >> shift) & 0xFF);
        const double b = static_cast<double>((over >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lround(a + (b - a) * cover)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Paints the shape in the colour inside the box, blending each pixel by its covered share.
void Paint(img::Picture& picture, const Shape& shape, uint32_t colour, int32_t x0, int32_t y0, int32_t x1,
           int32_t y1) {
    constexpr int32_t kSamples = 4;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, static_cast<int32_t>(picture.width));
    y1 = std::min(y1, static_cast<int32_t>(picture.height));
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            int32_t hits = 0;
            for (int32_t sy = 0; sy < kSamples; ++sy) {
                for (int32_t sx = 0; sx < kSamples; ++sx) {
                    if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
                }
            }
            if (hits == 0) continue;
            const auto px = static_cast<uint32_t>(x);
            const auto py = static_cast<uint32_t>(y);
            picture.SetArgb(px, py, Mix(picture.GetArgb(px, py), colour, hits / double(kSamples * kSamples)));
        }
    }
}

void Fill(img::Picture& picture, uint32_t colour) {
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) picture.SetArgb(x, y, colour);
    }
}

void Disc(img::Picture& picture, double cx, double cy, double r, uint32_t colour) {
    const Shape shape = [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    Paint(picture, shape, colour, static_cast<int32_t>(cx - r) - 1, static_cast<int32_t>(cy - r) - 1,
          static_cast<int32_t>(cx + r) + 2, static_cast<int32_t>(cy + r) + 2);
}

// A bar with round ends from (x0, cy) to (x1, cy), half as high as `half`.
void Bar(img::Picture& picture, double x0, double x1, double cy, double half, uint32_t colour) {
    const Shape shape = [=](double x, double y) {
        const double nearest = std::clamp(x, x0, x1);
        return (x - nearest) * (x - nearest) + (y - cy) * (y - cy) <= half * half;
    };
    Paint(picture, shape, colour, static_cast<int32_t>(x0 - half) - 1, static_cast<int32_t>(cy - half) - 1,
          static_cast<int32_t>(x1 + half) + 2, static_cast<int32_t>(cy + half) + 2);
}

// The emblem of a 512 x 256 design, scaled and centred at (cx, cy).
void Emblem(img::Picture& picture, double cx, double cy, double scale) {
    const double r = 56.0 * scale;
    const double top = cy - 22.0 * scale;
    Disc(picture, cx - 70.0 * scale, top, r, kTeal);
    Disc(picture, cx + 70.0 * scale, top, r, kCoral);
    Disc(picture, cx, top - 8.0 * scale, r, kAmber);
    Bar(picture, cx - 150.0 * scale, cx + 150.0 * scale, cy + 74.0 * scale, 12.0 * scale, kBar);
}

img::Picture LogoPicture() {
    img::Picture picture(512, 256, img::Format::A8R8G8B8);
    Fill(picture, kBlack);
    Emblem(picture, 256.0, 128.0, 1.0);
    return picture;
}

img::Picture LogoHdPicture() {
    img::Picture picture(2048, 1024, img::Format::A8R8G8B8);
    Fill(picture, kBlack);
    Emblem(picture, 1366.0 / 2.0, 768.0 / 2.0, 2.0);
    return picture;
}

img::Picture EnginePicture() {
    constexpr double kCentre = 128.0;
    img::Picture picture(256, 256, img::Format::A8R8G8B8);
    Fill(picture, kBlack);
    const Shape gear = [](double x, double y) {
        const double dx = x - kCentre;
        const double dy = y - kCentre;
        const double radius = std::sqrt(dx * dx + dy * dy);
        // Twelve teeth: the outline swings between 84 and 104 pixels with the angle.
        const double phase = std::fmod(std::atan2(dy, dx) + 2.0 * kPi, 2.0 * kPi / 12.0) / (2.0 * kPi / 12.0);
        const double outer = phase < 0.5 ? 104.0 : 84.0;
        return radius <= outer;
    };
    Paint(picture, gear, kSilver, 0, 0, 256, 256);
    Disc(picture, kCentre, kCentre, 46.0, kHub);
    Disc(picture, kCentre, kCentre, 18.0, kSilver);
    return picture;
}

}  // namespace

bool WriteBootArt(const std::filesystem::path& data) {
    bool written = Write(data / "distro" / "logo.png", LogoPicture());
    written = Write(data / "distro" / "logo_hd.png", LogoHdPicture()) && written;
    written = Write(data / "distro" / "engine.png", EnginePicture()) && written;
    return written;
}

}  // namespace artgen
