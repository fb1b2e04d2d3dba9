#pragma once
// The box blur of a render target's pixels. It lives beside the render targets because
// their own Blur operation calls it; the effects code uses it as well (glowing floating
// texts).

#include <cstdint>

namespace graphics { class ImageCache; }

namespace vfx {

// Inclusive pixel bounds.
struct BlurRect {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

// Box-blurs the target's pixels (the whole picture, or the rectangle) through its
// EditPixels, so only 32-bit targets change. `weights` holds windowWidth x windowHeight
// integers whose only use is their sum: the divisor when `divisor` is below 1. Nothing
// happens without a target or weights, or with a window side of 0.
void BlurImage(graphics::ImageCache* target, const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight,
               int32_t divisor, const BlurRect* rect);

// The same blur on ARGB words, row after row. Each pixel of the rectangle (clamped to the
// picture) becomes the sum of each channel over its window, times 1/divisor, cut to an
// integer (at most 255). The window spans w/2 pixels before the pixel and w/2 + w mod 2
// from it on (likewise vertically); near the border fewer pixels are summed while the
// divisor stays, so the border darkens and turns more transparent. Pixels are read as they
// were before the blur.
void BlurPixels(uint32_t* pixels, uint32_t width, uint32_t height, const int32_t* weights, uint32_t windowWidth,
                uint32_t windowHeight, int32_t divisor, const BlurRect* rect);

}  // namespace vfx
