#pragma once
// Image files and pixel buffers: what the renderer needs to turn picture files into
// textures and textures back into files. Decodes PNG, JPEG, BMP, TGA and DDS from memory,
// writes the same five formats, converts between pixel formats, scales with a box or point
// filter and builds mip chains. Nothing here touches the graphics device: textures are made
// by the renderer from the pixel buffers this layer hands out.
//
// Conventions:
// - Pixel memory holds little-endian words: an A8R8G8B8 pixel is the bytes B, G, R, A; an
//   R5G6B5 pixel a 16-bit word with red in the top bits. Rows are packed (no padding) and
//   the top row comes first.
// - An image file is recognised by its content, never by a name: PNG, JPEG, DDS and BMP by
//   their signatures, TGA (which has none) by a plausible header.
// - Bad input (truncated, corrupt or hostile files: lying sizes or counts, huge dimensions)
//   gives a Status other than Ok and one error line in the log; it never crashes, never
//   reads outside the given bytes and never allocates more than the limits below.
// - Every function may be called from any thread; there is no shared state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/pixel_format.h"

namespace img {

// ---------------------------------------------------------------------------------------
// Formats and limits.

// The platform's one pixel-format vocabulary (platform/base/pixel_format.h): pictures
// are never compressed; DXT1, DXT3 and DXT5 are only ever the format of a file.
using Format = pixel::Format;
using pixel::BytesPerPixel;
using pixel::FormatName;
using pixel::IsCompressed;

// The numbering is the one the engine's file-format codes use.
enum class FileFormat : uint8_t { BMP = 0, JPG = 1, TGA = 2, PNG = 3, DDS = 4 };

// The file format an extension (without the dot, any case) saves as: "tga", "jpg", "dds"
// and "bmp" are themselves, anything else is PNG.
FileFormat FileFormatForExtension(const std::string& extension);

enum class Status : uint8_t {
    Ok,
    InvalidData,  // not a picture, or a damaged one (truncated, inconsistent, lying)
    Unsupported,  // a real picture in a variant this layer does not read
    TooLarge,     // beyond the limits below
    WriteFailed,  // a file could not be written
};
// "ok", "invalid data", "unsupported", "too large", "write failed".
const char* StatusText(Status status);

// Pictures wider or higher than this, or with more pixels than kMaxPixels, are refused.
constexpr uint32_t kMaxDimension = 16384;
constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

// ---------------------------------------------------------------------------------------
// Pixel buffers.

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;  // never a compressed format
    std::vector<uint8_t> pixels;      // height rows of Pitch() bytes

    Picture() = default;
    // A picture of that size and format, all bytes zero.
    Picture(uint32_t width, uint32_t height, Format format);

    uint32_t Pitch() const { return width * BytesPerPixel(format); }
    uint8_t* Row(uint32_t y) { return pixels.data() + size_t(y) * Pitch(); }
    const uint8_t* Row(uint32_t y) const { return pixels.data() + size_t(y) * Pitch(); }
    // The pixel at (x, y) as an ARGB word (alpha in the top byte), by the format's rules.
    uint32_t GetArgb(uint32_t x, uint32_t y) const;
    void SetArgb(uint32_t x, uint32_t y, uint32_t argb);
};

// A copy of the picture in another uncompressed format. A8R8G8B8 to X8R8G8B8 drops alpha,
// to R5G6B5 rounds each channel to 5 or 6 bits, to A8 keeps alpha alone; reading fills
// what the source lacks (alpha 255, black colour for A8). False (and `out` untouched) for
// a compressed or unknown target format.
bool ConvertFormat(const Picture& source, Format format, Picture& out);

// ---------------------------------------------------------------------------------------
// Scaling and mip chains.

enum class Filter : uint8_t {
    None,   // no scaling: the source sits at the top left; what it does not cover is
            // transparent black, and what does not fit is cut off
    Point,  // each target pixel takes the source pixel under its centre
    Box,    // each target pixel is the area-weighted average of the source pixels under it
};

// The picture scaled to width x height with the filter, in its own format. Channels are
// filtered independently (alpha is not premultiplied).
Picture Resize(const Picture& source, uint32_t width, uint32_t height, Filter filter);

bool IsPowerOfTwo(uint32_t value);
// The smallest power of two at least as large as the value (1 for 0).
uint32_t RoundUpToPowerOfTwo(uint32_t value);
// Number of levels of a full mip chain down to 1 x 1.
uint32_t FullMipCount(uint32_t width, uint32_t height);
// The top level followed by levels of half the size (rounded down, at least 1), each the
// box-filtered previous one, `levels` in all (0: the full chain; more than the full chain
// is cut to it).
std::vector<Picture> MakeMipChain(const Picture& top, uint32_t levels);

// ---------------------------------------------------------------------------------------
// Decoding.

// What a file holds, as stored: its own size and format whatever a texture made from it
// becomes.
struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;      // flat pictures only
    uint32_t mipLevels = 1;  // levels stored in the file (DDS); 1 for the others
    Format format = Format::Unknown;
    FileFormat fileFormat = FileFormat::PNG;
    bool cubeMap = false;  // a DDS cube map with all six faces
};

// Format by file: PNG gives A8R8G8B8 when it has any transparency, else X8R8G8B8; JPEG
// X8R8G8B8; BMP and TGA R8G8B8 for 24 bits, R5G6B5 for a 5-6-5 BMP, A8R8G8B8 with alpha,
// X8R8G8B8 otherwise; DDS its own format when it is one of ours (DXT1, DXT3, DXT5 and the
// five uncompressed ones), A8R8G8B8 or X8R8G8B8 for other uncompressed layouts.
struct DecodedImage {
    ImageInfo info;
    uint32_t faceCount = 0;  // 6 for a cube map (+X, -X, +Y, -Y, +Z, -Z), else 1
    // faceCount x info.mipLevels pictures, face after face, largest level first. Their
    // format is info.format, except that compressed files come out as A8R8G8B8.
    std::vector<Picture> surfaces;

    const Picture& Surface(uint32_t face, uint32_t level) const {
        return surfaces[size_t(face) * info.mipLevels + level];
    }
};

// Reads the header only: size, levels, format, cube flag. Cheap; no pixels are decoded, so
// Ok here does not promise that DecodeImage succeeds.
Status ReadImageInfo(const uint8_t* data, size_t size, ImageInfo& out);
// Decodes every face and level of the file. On failure `out` is left empty.
Status DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);

// True when the bytes begin with "DDS " and the header's second caps word (the 32-bit
// little-endian word at byte 112) has the cube-map bit 0x200.
bool IsCubeMapFile(const uint8_t* data, size_t size);

// ---------------------------------------------------------------------------------------
// Textures from files.

struct TextureLoadOptions {
    // The texture size; 0 takes the file's size rounded up to powers of two.
    uint32_t width = 0;
    uint32_t height = 0;
    // 1: one level; 0: the full chain. Levels the file holds are used while the texture
    // keeps the file's size; the others are made with the box filter.
    uint32_t mipLevels = 1;
    // Unknown: the file's own format (compressed files give A8R8G8B8).
    Format format = Format::Unknown;
    // How the file's top level becomes the texture's when the sizes differ.
    Filter filter = Filter::None;
};

struct TextureImage {
    ImageInfo info;               // the file's own size and format
    std::vector<Picture> levels;  // the texture: level 0 at the texture size
};

// Decodes a file into the levels of a texture. A cube map gives its first face.
Status LoadTextureImage(const uint8_t* data, size_t size, const TextureLoadOptions& options, TextureImage& out);

// What a device that takes only powers of two (and, when asked, only squares) makes of a
// texture request: each side rounded up to a power of two, squares made of the larger
// side, sides above the maximum (0: none) cut down to the largest power of two within it;
// compressed or unknown formats become A8R8G8B8. False for a side of 0.
struct TextureLimits {
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    bool squareOnly = false;
};
bool CheckTextureRequirements(uint32_t& width, uint32_t& height, Format& format, const TextureLimits& limits);

// ---------------------------------------------------------------------------------------
// Encoding.

// Writes a file: PNG and TGA keep alpha when the format has any (A8R8G8B8, A8), BMP then
// writes a 32-bit file with an alpha mask, JPEG (quality 90) always drops it. DDS writes
// the picture uncompressed in its own format. Ok, or InvalidData for an empty or
// compressed picture.
Status EncodeImage(const Picture& picture, FileFormat format, std::vector<uint8_t>& out);
// The same, with a DDS file holding every level (each half the previous, one format);
// the other formats write the first level only.
Status EncodeImage(const std::vector<Picture>& levels, FileFormat format, std::vector<uint8_t>& out);
// EncodeImage, then the bytes to the file at path (replaced when it exists).
Status SaveImageFile(const std::string& path, const std::vector<Picture>& levels, FileFormat format);

}  // namespace img
