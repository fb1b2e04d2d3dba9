/*
 * These helpers convert between screen units, where 1 spans a whole axis, and pixels, and copy
 * pixel rows between buffers of different row spacing. The conversions read the screen metrics at
 * each call and change their arguments in place, so results follow the current screen size.
 */
#include "engine/graphics/builders/pixel_helpers.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/screen_metrics.h"

namespace graphics {

void SnapToPixel(math::Vec2& position) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Adding 0.5 before the floor rounds halves upward, for negative coordinates too: 576.6 pixels
    // becomes 577, and -0.5 becomes 0.
    position.x = std::floor(position.x * screen.width + 0.5f) * screen.invWidth;
    position.y = std::floor(position.y * screen.height + 0.5f) * screen.invHeight;
}

void RotateScreenVector(math::Vec2& vector, float radians) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // Both results need the original x and y, so the input is copied before x is overwritten.
    const math::Vec2 in = vector;
    vector.x = c * in.x - s * in.y * screen.heightOverWidth;
    vector.y = s * in.x * screen.widthOverHeight + c * in.y;
}

bool FitToAspect(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t targetWidth,
                 uint32_t targetHeight, float* x, float* width, float threshold) {
    if (!x && !width) return false;
    if (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0) {
        return false;
    }
    // Matters only for a negative threshold, since equal sizes have an aspect difference of 0.
    if (sourceWidth == targetWidth && sourceHeight == targetHeight) return false;
    const float sourceAspect = static_cast<float>(sourceWidth) / static_cast<float>(sourceHeight);
    const float targetAspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    if (!(std::fabs(sourceAspect - targetAspect) > threshold)) return false;

    const float target = static_cast<float>(targetWidth);
    // The source's width scaled to the target's height, and its share of the target width.
    const float scaledWidth =
        static_cast<float>(sourceWidth) *
        (static_cast<float>(targetHeight) / static_cast<float>(sourceHeight));
    // For 800x600 in 1920x1080, scaledWidth is 1440 and share 0.75, so x 0 becomes 0.125 and width
    // 1 becomes 0.75. A wider source gives a share above 1 and a band reaching past both sides.
    const float share = scaledWidth / target;
    if (x) *x = share * *x + (target - scaledWidth) / 2.0f / target;
    if (width) *width = *width * share;
    return true;
}

bool CopyPixelRows(void* destination, const void* source, uint32_t width, uint32_t rows,
                   uint32_t pitch, uint32_t bytesPerPixel) {
    const size_t rowSize = static_cast<size_t>(width) * bytesPerPixel;
    if (rowSize == pitch) {
        std::memcpy(destination, source, static_cast<size_t>(rows) * pitch);
        return true;
    }
    if (rowSize > pitch) return false;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    for (uint32_t row = 0; row < rows; ++row) {
        // Only rowSize bytes are written per row, so the destination's padding up to the pitch
        // keeps its contents.
        std::memcpy(to, from, rowSize);
        to += pitch;
        from += rowSize;
    }
    return true;
}

}  // namespace graphics
