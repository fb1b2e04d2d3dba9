#include "engine/graphics/window/letterbox.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// How far the bars reach past the screen, in logical pixels.
constexpr float kOverlap = 5.0f;

int32_t Truncate(float value) { return static_cast<int32_t>(value); }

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

LetterboxBars ComputeLetterboxBars(uint32_t screenWidth, uint32_t screenHeight, float drawScale,
                                   int32_t offsetX, int32_t offsetY) {
    const float k = 1.0f / drawScale;
    const float width = static_cast<float>(screenWidth) * k;
    const float height = static_cast<float>(screenHeight) * k;
    LetterboxBars bars;
    if (offsetX > 0) {
        const int32_t y0 = offsetY > 0 ? offsetY : 0;
        const int32_t barHeight = Truncate(height + kOverlap);
        bars.left = {0, y0, offsetX, barHeight};
        bars.right = {Truncate(width - static_cast<float>(offsetX)), y0, offsetX, barHeight};
    }
    if (offsetY > 0) {
        const int32_t barWidth = Truncate(width + kOverlap) + (offsetX > 0 ? 2 * offsetX : 0);
        bars.top = {0, 0, barWidth, offsetY};
        bars.bottom = {0, Truncate(height - static_cast<float>(offsetY) - kOverlap), barWidth,
                       offsetY};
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
