#pragma once
// The bit layout of a 1-bit alpha hit mask, shared by the masks the engine builds and the
// mask archives our packer writes, so that both always agree.
//
// Pixel (x, y) of a mask of `width` pixels is bit i = x + y * width: byte i / 8, bit
// i % 8, least significant bit first. Rows follow each other without padding, so a row
// may start in the middle of a byte. A pixel is set when its alpha byte is greater than
// kMaskAlphaThreshold (alpha 0 and 1 count as transparent).
//
// Header only: the packer uses it without linking the renderer.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace alphamask {

constexpr uint8_t kMaskAlphaThreshold = 1;

// Bytes of a mask of that size (width x height / 8 rounded up); 0 for an empty or negative
// size.
inline size_t ByteSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<size_t>((width * height + 7) / 8);
}

// The bit number of pixel (x, y); the caller has checked the bounds.
inline size_t BitIndex(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

// Fills `bits` (ByteSize(width, height) bytes) from 32-bit pixels whose alpha is the top
// byte of each little-endian word (bytes B, G, R, A), rows `pitch` bytes apart.
inline void FillFromArgb(const uint8_t* pixels, size_t pitch, int32_t width, int32_t height, uint8_t* bits) {
    std::memset(bits, 0, ByteSize(width, height));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < width; ++x) {
            if (row[static_cast<size_t>(x) * 4 + 3] <= kMaskAlphaThreshold) continue;
            const size_t i = BitIndex(x, y, width);
            bits[i / 8] = static_cast<uint8_t>(bits[i / 8] | (1u << (i % 8)));
        }
    }
}

}  // namespace alphamask
