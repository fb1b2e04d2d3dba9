#pragma once
// The pixel formats every platform layer speaks: the image layer's pictures and the gpu
// layer's textures and back buffers use this one vocabulary, so a picture's format is a
// texture's format without translation. Layouts are as in memory, little-endian words.

#include <cstdint>

namespace pixel {

enum class Format : uint8_t {
    Unknown,
    A8R8G8B8,  // bytes B, G, R, A
    X8R8G8B8,  // bytes B, G, R, unused (written as 255); alpha reads as 255
    R5G6B5,    // 16-bit word, red in the top bits; alpha reads as 255
    A8,        // alpha only; colour reads as black
    R8G8B8,    // bytes B, G, R; alpha reads as 255
    DXT1,      // compressed 4x4 blocks: only ever the format of a file, never of a texture
    DXT3,
    DXT5,
};

// Bytes per pixel of an uncompressed format; 0 for Unknown and the compressed ones.
uint32_t BytesPerPixel(Format format);
// Row pitch of locked texture memory: width x bytes per pixel, rounded up to a multiple of 4.
int32_t RowPitch(Format format, int32_t width);
bool IsCompressed(Format format);
// "A8R8G8B8", "DXT5", ...; "Unknown" for Unknown.
const char* FormatName(Format format);

}  // namespace pixel
