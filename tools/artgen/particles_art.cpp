// The particle pictures of the demo's effect files (white, so that the files' colour ramps
// tint them), under effects/:
// - dot.png: 32 x 32, a soft round dot whose alpha falls off smoothly to the rim;
// - smoke.png: 64 x 64, a light grey puff: a soft disc with a lumpy, fixed-pattern edge;
// - spark.png: 64 x 16, a streak bright in its middle line, fading to both ends and sides
//   (u runs along a particle's motion);
// - default_part.png: 16 x 16, the particle editor's picture for a new group: a solid disc
//   with a one-pixel soft rim, so that a fresh group shows plainly.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
constexpr Rgb kSmokeGrey{0.85f, 0.85f, 0.88f};

// 1 at the centre, 0 at and beyond the rim, with a smooth shoulder.
float Falloff(float distance) {
    const float t = std::clamp(1.0f - distance, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance of a pixel centre from the picture's centre, 1 at the inscribed circle.
float RadialDistance(uint32_t x, uint32_t y, uint32_t size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float dx = (static_cast<float>(x) + 0.5f - half) / half;
    const float dy = (static_cast<float>(y) + 0.5f - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

img::Picture Dot() {
    constexpr uint32_t kSize = 32;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            picture.SetArgb(x, y, Argb(Falloff(RadialDistance(x, y, kSize)), kWhite));
    return picture;
}

img::Picture Smoke() {
    constexpr uint32_t kSize = 64;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float cx = static_cast<float>(x) + 0.5f - 32.0f;
            const float cy = static_cast<float>(y) + 0.5f - 32.0f;
            // Five lobes around the rim make the edge lumpy rather than round.
            const float lumps = 1.0f + 0.12f * std::sin(5.0f * std::atan2(cy, cx));
            const float distance = RadialDistance(x, y, kSize) / lumps;
            picture.SetArgb(x, y, Argb(0.8f * Falloff(distance), kSmokeGrey));
        }
    }
    return picture;
}

img::Picture Spark() {
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kHeight = 16;
    img::Picture picture(kWidth, kHeight, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float along = std::fabs((static_cast<float>(x) + 0.5f) / 32.0f - 1.0f);
            const float across = std::fabs((static_cast<float>(y) + 0.5f) / 8.0f - 1.0f);
            picture.SetArgb(x, y, Argb(Falloff(along) * Falloff(across), kWhite));
        }
    }
    return picture;
}

img::Picture DefaultPart() {
    constexpr uint32_t kSize = 16;
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            // 1 inside the disc, falling to 0 over the last pixel before the rim.
            const float rim = (1.0f - RadialDistance(x, y, kSize)) * static_cast<float>(kSize) * 0.5f;
            picture.SetArgb(x, y, Argb(std::clamp(rim, 0.0f, 1.0f), kWhite));
        }
    }
    return picture;
}

}  // namespace

bool WriteParticlesArt(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "effects";
    bool written = Write(folder / "dot.png", Dot());
    written = Write(folder / "smoke.png", Smoke()) && written;
    written = Write(folder / "spark.png", Spark()) && written;
    written = Write(folder / "default_part.png", DefaultPart()) && written;
    return written;
}

}  // namespace artgen
