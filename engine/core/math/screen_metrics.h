#pragma once
// The logical screen size in pixels, one pixel in screen units and the two ratios: the one
// store of these values, read by the functions that work in pixels (headings in pixels,
// aspect-corrected directions, rotated rectangles, the quad builders, the UI's pixel units).
// The renderer's SetResolution sets them whenever the screen size changes; until then they
// describe the default logical screen, kDefaultScreenWidth by kDefaultScreenHeight.

#include <cstdint>

namespace math {

// The logical screen the game's screens are designed for, in pixels: what the screen
// metrics, the launcher and the game start from until a command line or the desktop's
// shape chooses another size.
inline constexpr int32_t kDefaultScreenWidth = 1366;
inline constexpr int32_t kDefaultScreenHeight = 768;

struct ScreenMetrics {
    float width = static_cast<float>(kDefaultScreenWidth);
    float height = static_cast<float>(kDefaultScreenHeight);
    // One pixel in screen units: 1 / width and 1 / height.
    float invWidth = 1.0f / width;
    float invHeight = 1.0f / height;
    float widthOverHeight = width / height;
    float heightOverWidth = height / width;
};

const ScreenMetrics& GetScreenMetrics();

// Stores the size, its reciprocals and its ratios. Sizes that are not positive are ignored.
void SetScreenSize(float width, float height);

}  // namespace math
