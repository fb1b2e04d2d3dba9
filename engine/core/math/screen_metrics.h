#pragma once
// The logical screen size in pixels, one pixel in screen units and the two ratios: the one
// store of these values, read by the functions that work in pixels (headings in pixels,
// aspect-corrected directions, rotated rectangles, the quad builders, the UI's pixel units).
// The renderer's SetResolution sets them whenever the screen size changes; until then they
// describe the default logical screen of 1366 by 768.

namespace math {

struct ScreenMetrics {
    float width = 1366.0f;
    float height = 768.0f;
    // One pixel in screen units: 1 / width and 1 / height.
    float invWidth = 1.0f / 1366.0f;
    float invHeight = 1.0f / 768.0f;
    float widthOverHeight = 1366.0f / 768.0f;
    float heightOverWidth = 768.0f / 1366.0f;
};

const ScreenMetrics& GetScreenMetrics();

// Stores the size, its reciprocals and its ratios. Sizes that are not positive are ignored.
void SetScreenSize(float width, float height);

}  // namespace math
