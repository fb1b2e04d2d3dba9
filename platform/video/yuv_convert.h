#pragma once
// Colour conversion between the BGRX pixels the kit hands out and the Y'CbCr planes of
// Theora, with the studio-range BT.601 matrix (Y 16..235, Cb and Cr 16..240) in integers.

#include <cstdint>

namespace video {

// One plane of a decoded picture: `stride` bytes a row.
struct Plane {
    const uint8_t* data = nullptr;
    int32_t stride = 0;
};

// Writes `height` rows of `width` BGRX pixels, `outStride` pixels apart, from the picture at
// (x, y) of the planes. `xShift`/`yShift` are 1 where the chroma planes are halved.
void ConvertYcbcrToBgrx(const Plane& luma, const Plane& cb, const Plane& cr, int32_t xShift, int32_t yShift, int32_t x,
                        int32_t y, int32_t width, int32_t height, uint8_t* out, int32_t outStride);

// The encoder's side: `height` rows of `width` BGRX pixels (`stride` pixels apart) into a
// luma plane and two chroma planes of half size both ways (each 2 x 2 block averaged).
void ConvertBgrxToYcbcr420(const uint8_t* pixels, int32_t stride, int32_t width, int32_t height, uint8_t* luma,
                           int32_t lumaStride, uint8_t* cb, uint8_t* cr, int32_t chromaStride);

}  // namespace video
