#pragma once
// The logical screen size in pixels and its two ratios, read by the functions that work in
// pixels (headings in pixels, aspect-corrected directions, rotated rectangles). The renderer
// sets them whenever the screen size changes; until then they describe the default logical
// screen of 1366 by 768.

namespace math {

struct ScreenMetrics {
    float width = 1366.0f;
    float height = 768.0f;
    float widthOverHeight = 1366.0f / 768.0f;
    float heightOverWidth = 768.0f / 1366.0f;
};

const ScreenMetrics& GetScreenMetrics();

// Stores the size and its ratios. Sizes that are not positive are ignored.
void SetScreenSize(float width, float height);

}  // namespace math
