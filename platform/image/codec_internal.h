#pragma once
// What the codecs of this layer share: byte readers that never leave their buffer, the
// size checks every decoder makes before it allocates, and the per-format entry points
// that image_codec.cpp dispatches to.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image_codec.h"

namespace img::detail {

inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Logs "Image decode failed (<format>): <reason>" (or "encode") and returns the status.
Status Fail(Status status, const char* format, const std::string& reason);
Status FailEncode(const char* format, const std::string& reason);

// InvalidData for a zero side, TooLarge beyond kMaxDimension or kMaxPixels, else Ok.
Status CheckDimensions(uint32_t width, uint32_t height);

// The information of a flat picture of one level.
ImageInfo FlatInfo(uint32_t width, uint32_t height, Format format, FileFormat fileFormat);
// Fills `out` with that one picture.
void SetSinglePicture(DecodedImage& out, const ImageInfo& info, Picture picture);

// The ARGB word of one pixel in memory, and the reverse, by the format's rules.
uint32_t LoadArgb(Format format, const uint8_t* pixel);
void StoreArgb(Format format, uint8_t* pixel, uint32_t argb);

// The formats that carry alpha: A8R8G8B8 and A8.
bool HasAlpha(Format format);
// The picture as the writers take it: A8R8G8B8 when its format has alpha, else X8R8G8B8.
Picture ForWriting(const Picture& picture);

// A pixel layout given by channel masks (BMP bit fields, DDS pixel formats). A channel
// of n bits is scaled to 8 bits; a channel without a mask reads as 0, alpha as 255.
class MaskLayout {
public:
    MaskLayout(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    uint32_t ToArgb(uint32_t pixel) const;
    bool HasAlpha() const { return m_channels[3].mask != 0; }

private:
    struct Channel {
        uint32_t mask = 0;
        uint32_t shift = 0;
        uint32_t maximum = 0;  // the channel's largest value after the shift
    };
    Channel m_channels[4];  // blue, green, red, alpha: the byte order of an ARGB word
};

// A little-endian pixel of 1 to 4 bytes.
uint32_t ReadPixelWord(const uint8_t* p, uint32_t bytes);

// Per format. Info readers fill width, height, mip levels, format and the cube flag.
Status ReadPngInfo(const uint8_t* data, size_t size, ImageInfo& out);
Status DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
Status EncodePng(const Picture& picture, std::vector<uint8_t>& out);

Status ReadJpegInfo(const uint8_t* data, size_t size, ImageInfo& out);
Status DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
Status EncodeJpeg(const Picture& picture, std::vector<uint8_t>& out);

bool LooksLikeTga(const uint8_t* data, size_t size);
Status ReadTgaInfo(const uint8_t* data, size_t size, ImageInfo& out);
Status DecodeTga(const uint8_t* data, size_t size, DecodedImage& out);
Status EncodeTga(const Picture& picture, std::vector<uint8_t>& out);

Status ReadBmpInfo(const uint8_t* data, size_t size, ImageInfo& out);
Status DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out);
Status EncodeBmp(const Picture& picture, std::vector<uint8_t>& out);

Status ReadDdsInfo(const uint8_t* data, size_t size, ImageInfo& out);
Status DecodeDds(const uint8_t* data, size_t size, DecodedImage& out);
Status EncodeDds(const Picture* levels, size_t count, std::vector<uint8_t>& out);

// One 4x4 block of a compressed DDS level into an A8R8G8B8 picture at (x, y); pixels past
// the picture's edge are dropped. `block` holds 8 bytes for DXT1, 16 for DXT3 and DXT5.
void DecodeDxtBlock(Format format, const uint8_t* block, Picture& out, uint32_t x, uint32_t y);

}  // namespace img::detail
