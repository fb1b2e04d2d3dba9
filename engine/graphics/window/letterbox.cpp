#include "engine/graphics/window/letterbox.h"

#include <algorithm>

namespace graphics {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// How far the bars reach past the screen, in logical pixels.
constexpr float kOverlap = 5.0f;

// The window's size in logical pixels is a product with the reciprocal of the draw scale:
// a window that holds the screen exactly may come out a hair short of it.
constexpr float kRoundingSlack = 1.0f / 64.0f;

int32_t Truncate(float value) { return static_cast<int32_t>(value); }

// Where the right (or bottom) bar starts: where the screen ends, or, when offsets that do
// not fit the window put that past it, the mirror of the left (top) bar.
int32_t InnerEdge(int32_t screenEnd, float window, int32_t offset) {
    return std::min(screenEnd, Truncate(window - static_cast<float>(offset) + kRoundingSlack));
}

uint32_t WriteBar(const LetterboxRect& bar, Vertex2D* out) {
    const float x0 = static_cast<float>(bar.x);
    const float y0 = static_cast<float>(bar.y);
    const float x1 = static_cast<float>(bar.x + bar.width);
    const float y1 = static_cast<float>(bar.y + bar.height);
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 6; ++i) {
        out[i] = Vertex2D{corners[i][0], corners[i][1], 0.0f, 1.0f, kOpaqueBlack, 0.0f, 0.0f};
    }
    return 6;
}

}  // namespace

LetterboxBars ComputeLetterboxBars(const LetterboxFrame& frame) {
    const int32_t ox = frame.offsetX;
    const int32_t oy = frame.offsetY;
    const float screenWidth = static_cast<float>(frame.screenWidth);
    const float screenHeight = static_cast<float>(frame.screenHeight);
    // The window in logical pixels.
    const bool windowKnown = frame.windowWidth > 0 && frame.windowHeight > 0;
    const float k = 1.0f / frame.drawScale;
    const float width = windowKnown ? static_cast<float>(frame.windowWidth) * k
                                    : screenWidth + static_cast<float>(2 * std::max(ox, 0));
    const float height = windowKnown ? static_cast<float>(frame.windowHeight) * k
                                     : screenHeight + static_cast<float>(2 * std::max(oy, 0));
    const int32_t farRight = Truncate(width + kOverlap);
    const int32_t farBottom = Truncate(height + kOverlap);
    LetterboxBars bars;
    if (ox > 0) {
        const int32_t y0 = oy > 0 ? oy : 0;
        const int32_t right = InnerEdge(ox + static_cast<int32_t>(frame.screenWidth), width, ox);
        bars.left = {0, y0, ox, farBottom};
        bars.right = {right, y0, std::max(farRight - right, ox), farBottom};
    }
    if (oy > 0) {
        const int32_t barWidth = farRight + (ox > 0 ? 2 * ox : 0);
        const int32_t bottom = InnerEdge(oy + static_cast<int32_t>(frame.screenHeight), height, oy);
        bars.top = {0, 0, barWidth, oy};
        bars.bottom = {0, bottom, barWidth, std::max(farBottom - bottom, oy)};
    }
    return bars;
}

uint32_t BuildLetterboxVertices(const LetterboxBars& bars, Vertex2D* out) {
    uint32_t count = 0;
    if (bars.left.IsUsed()) {
        count += WriteBar(bars.left, out + count);
        count += WriteBar(bars.right, out + count);
    }
    if (bars.top.IsUsed()) {
        count += WriteBar(bars.top, out + count);
        count += WriteBar(bars.bottom, out + count);
    }
    return count;
}

}  // namespace graphics
