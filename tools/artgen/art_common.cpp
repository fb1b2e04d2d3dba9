/*
 * Turns float colours and signed distances into 8-bit ARGB pixels, and puts finished pictures and
 * text on disk. A painter usually maps a pixel to drawing units with ShownCentre, gets a distance
 * from a shape helper, turns it into an opacity with Coverage and packs the result with Argb.
 * PadToPowerOfTwo and PaddingClip work as a pair and must round sides the same way. The functions
 * share no state; both writers report failure by returning false.
 */
#include "tools/artgen/art_common.h"

#include <cmath>
#include <fstream>

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

namespace artgen {

uint32_t Argb(float a, const Rgb& c) {
    // Adding 0.5 before the cast rounds to nearest, since the cast truncates: 0.5 gives 127.5 +
    // 0.5 = 128. Clamping first keeps a channel from spilling into its neighbour's bits.
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

img::Picture Greyed(const img::Picture& picture) {
    const Rgb pale{0.80f, 0.80f, 0.78f};
    img::Picture greyed(picture.width, picture.height, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint32_t argb = picture.GetArgb(x, y);
            const float a = static_cast<float>(argb >> 24) / 255.0f;
            const float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
            const float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
            const float b = static_cast<float>(argb & 0xFF) / 255.0f;
            // The weights favour green and add up to 1, so white stays 1. After the half-way mix,
            // black ends at 0.40, 0.40, 0.39 and white at 0.90, 0.90, 0.89.
            const float grey = 0.30f * r + 0.59f * g + 0.11f * b;
            greyed.SetArgb(x, y, Argb(a, Mix({grey, grey, grey}, pale, 0.5f)));
        }
    }
    return greyed;
}

img::Picture SoftDisc(uint32_t width, uint32_t height, const Rgb& colour, float strength) {
    img::Picture picture(width, height, img::Format::A8R8G8B8);
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / halfWidth - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / halfHeight - 1.0f;
            const float d = 1.0f - (u * u + v * v);
            // Pixels outside the ellipse are not written and keep the new picture's initial value.
            if (d > 0.0f) picture.SetArgb(x, y, Argb(strength * d, colour));
        }
    }
    return picture;
}

img::Picture PadToPowerOfTwo(const img::Picture& picture) {
    return img::Resize(picture, img::RoundUpToPowerOfTwo(picture.width), img::RoundUpToPowerOfTwo(picture.height),
                       img::Filter::None);
}

std::string PaddingClip(uint32_t width, uint32_t height) {
    std::string fields;
    // Each field brings its own leading comma, so the text can follow an earlier field directly. A
    // side of 40 pads to 64 and gives 24.
    if (const uint32_t clip = img::RoundUpToPowerOfTwo(width) - width; clip > 0)
        fields += ", ClipX = " + std::to_string(clip);
    if (const uint32_t clip = img::RoundUpToPowerOfTwo(height) - height; clip > 0)
        fields += ", ClipY = " + std::to_string(clip);
    return fields;
}

float ShownCentre(uint32_t index, uint32_t painted, float shown) {
    // With 64 pixels shown at 48, the centres run from 0.375 to 47.625 in steps of 0.75.
    return (static_cast<float>(index) + 0.5f) * shown / static_cast<float>(painted);
}

bool Write(const std::filesystem::path& path, const img::Picture& picture) {
    std::error_code error;
    // The error is not checked here; a missing folder shows up as a failed save below.
    std::filesystem::create_directories(path.parent_path(), error);
    const img::Status status = img::SaveImageFile(path.string(), {picture}, img::FileFormat::PNG);
    if (status != img::Status::Ok) {
        std::fprintf(stderr, "artgen: cannot write %s (%s)\n", path.string().c_str(), img::StatusText(status));
        return false;
    }
    std::printf("artgen: %s\n", path.string().c_str());
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test after it also catches late write errors.
    out.close();
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("artgen: %s\n", path.string().c_str());
    return true;
}

void Blend(img::Picture& picture, uint32_t x, uint32_t y, const Rgb& colour, float alpha) {
    if (alpha <= 0.0f) return;
    const uint32_t below = picture.GetArgb(x, y);
    const float belowAlpha = static_cast<float>(below >> 24) / 255.0f;
    const Rgb belowColour{static_cast<float>((below >> 16) & 0xFF) / 255.0f,
                          static_cast<float>((below >> 8) & 0xFF) / 255.0f,
                          static_cast<float>(below & 0xFF) / 255.0f};
    const float outAlpha = alpha + belowAlpha * (1.0f - alpha);
    // The new colour's share of the combined alpha. Over a clear pixel it is 1, so the hidden
    // colour below does not show; 0.5 over 0.5 gives alpha 0.75 and a share of 2/3.
    const float t = outAlpha > 0.0f ? alpha / outAlpha : 1.0f;
    picture.SetArgb(x, y, Argb(outAlpha, Mix(belowColour, colour, t)));
}

// The edge itself, at distance 0, is half covered; full cover starts at -0.5 and none is left at
// 0.5.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float BoxDistance(float px, float py, float cx, float cy, float hx, float hy) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    // The first term counts outside the box, the second inside. Excesses of 3 and 4 give 5; at the
    // centre of a box with half sides 10 and 5 the result is -5, the nearest side.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

float DiscDistance(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

}  // namespace artgen
