// The game window's icon, embedded in the game's program (demos/wv1/res/, beside the data
// folder):
// - icon.png: 64 x 64, a silver thimble seen from the side on a see-through ground: a
//   rounded dome over a wider rim band, lit from the left, with rows of small dimples.

#include <algorithm>
#include <cmath>

#include "tools/artgen/art_common.h"

namespace artgen {
namespace {

constexpr uint32_t kSize = 64;
constexpr float kCentreX = kSize * 0.5f;
// The body: a dome of this radius on a straight part down to the rim.
constexpr float kDomeTop = 8.0f;
constexpr float kDomeRadius = 20.0f;
constexpr float kBodyBottom = 50.0f;
constexpr float kRimTop = 48.0f;
constexpr float kRimBottom = 56.0f;
constexpr float kRimHalf = 23.0f;
constexpr float kDimpleSpacing = 6.0f;
constexpr float kDimpleRadius = 1.4f;

// Signed distance to the thimble's body (negative inside).
float BodyDistance(float px, float py) {
    const float domeCentreY = kDomeTop + kDomeRadius;
    // Above the dome's centre a circle, below it a box as wide as the dome, down to the rim.
    const float dome = std::hypot(px - kCentreX, py - domeCentreY) - kDomeRadius;
    const float body = BoxDistance(px, py, kCentreX, (domeCentreY + kBodyBottom) * 0.5f, kDomeRadius,
                                   (kBodyBottom - domeCentreY) * 0.5f);
    return py < domeCentreY ? dome : std::min(dome, body);
}

img::Picture Thimble() {
    img::Picture picture(kSize, kSize, img::Format::A8R8G8B8);
    const Rgb dark{0.45f, 0.47f, 0.52f};
    const Rgb light{0.93f, 0.94f, 0.97f};
    const Rgb rimColour{0.78f, 0.62f, 0.30f};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Lit from the left: lighter towards the left edge of the body.
            const float shade = std::clamp((kCentreX + kDomeRadius - px) / (2.0f * kDomeRadius), 0.0f, 1.0f);
            Rgb colour = Mix(dark, light, shade);
            // Dimples on a staggered grid, darker dots on the body.
            const float row = std::floor(py / kDimpleSpacing);
            const float offset = std::fmod(row, 2.0f) * kDimpleSpacing * 0.5f;
            const float cellX = std::fmod(px + offset, kDimpleSpacing) - kDimpleSpacing * 0.5f;
            const float cellY = std::fmod(py, kDimpleSpacing) - kDimpleSpacing * 0.5f;
            const float dimple = std::hypot(cellX, cellY) - kDimpleRadius;
            if (py < kRimTop - 2.0f) colour = Mix(colour, dark, Coverage(dimple) * 0.6f);
            float alpha = Coverage(BodyDistance(px, py));
            const float rim =
                BoxDistance(px, py, kCentreX, (kRimTop + kRimBottom) * 0.5f, kRimHalf, (kRimBottom - kRimTop) * 0.5f);
            const float rimCover = Coverage(rim);
            colour = Mix(colour, Mix(rimColour, light, shade * 0.4f), rimCover);
            alpha = std::max(alpha, rimCover);
            picture.SetArgb(x, y, Argb(alpha, colour));
        }
    }
    return picture;
}

}  // namespace

bool WriteIconArt(const std::filesystem::path& data) {
    return Write(data.parent_path() / "res" / "icon.png", Thimble());
}

}  // namespace artgen
