#pragma once
// Pictures and files for the image-layer tests: generated pictures, a PNG writer of our
// own (zlib only) for the colour types our encoder never writes, and byte helpers.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// Every pixel different: red grows to the right, green downwards, blue and alpha mixed.
inline img::Picture Gradient(uint32_t width, uint32_t height, img::Format format = img::Format::A8R8G8B8) {
    img::Picture p(width, height, format);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t r = (x * 255) / (width > 1 ? width - 1 : 1);
            const uint32_t g = (y * 255) / (height > 1 ? height - 1 : 1);
            const uint32_t b = (x * 7 + y * 13) & 0xFF;
            const uint32_t a = 255 - ((x * 3 + y * 5) & 0x7F);
            p.SetArgb(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    return p;
}

// The ARGB words of a picture, row after row.
inline std::vector<uint32_t> Argb(const img::Picture& p) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) out.push_back(p.GetArgb(x, y));
    return out;
}

inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void Set32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

inline img::Status Decode(const Bytes& bytes, img::DecodedImage& out) {
    return img::DecodeImage(bytes.data(), bytes.size(), out);
}

inline Bytes Encode(const img::Picture& p, img::FileFormat format) {
    Bytes out;
    img::EncodeImage(p, format, out);
    return out;
}

// A PNG file written chunk by chunk: IHDR, the optional PLTE and tRNS, one IDAT of the
// given rows (each prefixed with filter byte 0), IEND.
struct PngSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t bitDepth = 8;
    uint8_t colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    Bytes palette;           // RGB triples
    Bytes transparency;      // the tRNS chunk's data
    std::vector<Bytes> rows;
};

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    const uint32_t length = uint32_t(data.size());
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(length >> (8 * i)));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    const uint32_t crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(crc >> (8 * i)));
}

inline Bytes BuildPng(const PngSpec& spec) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (uint32_t v : {spec.width, spec.height})
        for (int i = 3; i >= 0; --i) header.push_back(uint8_t(v >> (8 * i)));
    header.insert(header.end(), {spec.bitDepth, spec.colourType, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    if (!spec.palette.empty()) PutChunk(out, "PLTE", spec.palette);
    if (!spec.transparency.empty()) PutChunk(out, "tRNS", spec.transparency);
    Bytes raw;
    for (const Bytes& row : spec.rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace imagetest
