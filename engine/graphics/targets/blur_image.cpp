/*
 * Blurs ARGB pixels with a box window in two passes, so that a pixel costs about window width plus
 * height additions instead of their product. BlurImage packs its arguments into a BlurJob and
 * hands it to the target's EditPixels, whose callback unpacks it and calls BlurPixels on the raw
 * words. BlurPixels first stores horizontal sums for the rows it needs, then adds those sums
 * vertically and writes the scaled result back in place.
 */
#include "engine/graphics/targets/blur_image.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/targets/image_cache.h"

namespace vfx {

namespace {

// Carries the blur's arguments through the callback's single void pointer. It borrows the weights
// and the rectangle and lives on BlurImage's stack, so it is valid only during the EditPixels
// call.
struct BlurJob {
    const int32_t* weights;
    uint32_t windowWidth;
    uint32_t windowHeight;
    int32_t divisor;
    const BlurRect* rect;
};

void BlurEditor(uint32_t* pixels, uint32_t width, uint32_t height, void* userData) {
    const BlurJob& job = *static_cast<const BlurJob*>(userData);
    BlurPixels(pixels, width, height, job.weights, job.windowWidth, job.windowHeight, job.divisor, job.rect);
}

// Per-channel sums of four channels, blue in the lowest byte as in an ARGB word.
struct ChannelSums {
    // 32 bits hold the sum of about 16.8 million channel values of 255, which bounds the window's
    // area.
    uint32_t c[4] = {0, 0, 0, 0};
    void Add(uint32_t argb) {
        for (int i = 0; i < 4; ++i) c[i] += argb >> (8 * i) & 0xFF;
    }
    void Add(const ChannelSums& other) {
        for (int i = 0; i < 4; ++i) c[i] += other.c[i];
    }
};

}  // namespace

void BlurImage(graphics::ImageCache* target, const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight,
               int32_t divisor, const BlurRect* rect) {
    if (!target || !weights || windowWidth == 0 || windowHeight == 0) return;
    BlurJob job{weights, windowWidth, windowHeight, divisor, rect};
    target->EditPixels(&BlurEditor, &job);
}

void BlurPixels(uint32_t* pixels, uint32_t width, uint32_t height, const int32_t* weights, uint32_t windowWidth,
                uint32_t windowHeight, int32_t divisor, const BlurRect* rect) {
    if (!pixels || !weights || width == 0 || height == 0 || windowWidth == 0 || windowHeight == 0) return;
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    BlurRect area{0, w - 1, 0, h - 1};
    if (rect) {
        // A rectangle wholly outside the picture collapses onto the nearest edge: in a width of
        // 100, columns 120 to 150 become column 99.
        area.left = std::clamp(rect->left, 0, w - 1);
        area.right = std::clamp(rect->right, 0, w - 1);
        area.top = std::clamp(rect->top, 0, h - 1);
        area.bottom = std::clamp(rect->bottom, 0, h - 1);
    }
    // Clamping keeps the order of the bounds, so this catches rectangles given with their sides
    // swapped.
    if (area.left > area.right || area.top > area.bottom) return;

    int64_t weightSum = 0;
    for (uint32_t i = 0; i < windowWidth * windowHeight; ++i) weightSum += weights[i];
    // The lower limit of 1 prevents a division by zero, or a negative scale, when the weights sum
    // to 0 or less.
    const int64_t chosen = divisor >= 1 ? divisor : std::max<int64_t>(weightSum, 1);
    const float scale = 1.0f / static_cast<float>(chosen);

    // The window of pixel x spans [x - before, x + after).
    const int32_t beforeX = static_cast<int32_t>(windowWidth / 2);
    // A width of 5 gives 2 before and 3 after, the pixels x-2 to x+2; a width of 4 gives x-2 to
    // x+1, one more on the left than on the right.
    const int32_t afterX = static_cast<int32_t>(windowWidth / 2 + windowWidth % 2);
    const int32_t beforeY = static_cast<int32_t>(windowHeight / 2);
    const int32_t afterY = static_cast<int32_t>(windowHeight / 2 + windowHeight % 2);

    // The rows the windows reach, with each pixel of the rectangle's columns holding its
    // horizontal window sum: the vertical pass then adds rows of those.
    const int32_t firstRow = std::max(0, area.top - beforeY);
    // With rows 10 to 12 and a window 5 high, the rows 8 to 14 are summed, as far as the picture
    // has them.
    const int32_t lastRow = std::min(h, area.bottom + afterY);  // exclusive
    const int32_t columns = area.right - area.left + 1;
    std::vector<ChannelSums> rowSums(static_cast<size_t>(lastRow - firstRow) * static_cast<size_t>(columns));
    for (int32_t y = firstRow; y < lastRow; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = area.left; x <= area.right; ++x) {
            ChannelSums& sums = rowSums[static_cast<size_t>(y - firstRow) * columns + (x - area.left)];
            const int32_t from = std::max(0, x - beforeX);
            const int32_t to = std::min(w, x + afterX);
            for (int32_t i = from; i < to; ++i) sums.Add(row[i]);
        }
    }
    for (int32_t y = area.top; y <= area.bottom; ++y) {
        const int32_t from = std::max(0, y - beforeY);
        const int32_t to = std::min(h, y + afterY);
        // Writing in place is possible because this pass reads rowSums and no longer the pixels.
        uint32_t* row = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = area.left; x <= area.right; ++x) {
            ChannelSums total;
            for (int32_t i = from; i < to; ++i) total.Add(rowSums[static_cast<size_t>(i - firstRow) * columns + (x - area.left)]);
            uint32_t argb = 0;
            for (int c = 0; c < 4; ++c) {
                // The cap keeps a small divisor from spilling a channel into the next one. With a
                // 3 x 3 window, divisor 9 and every channel 200, an inner pixel gets 1800 / 9 =
                // 200, while a corner sums four pixels and gets 800 / 9, cut to 88.
                const uint32_t value = std::min<uint32_t>(static_cast<uint32_t>(static_cast<float>(total.c[c]) * scale), 255);
                argb |= value << (8 * c);
            }
            row[x] = argb;
        }
    }
}

}  // namespace vfx
