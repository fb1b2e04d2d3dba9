// DDS: DXT1, DXT3 and DXT5, and uncompressed layouts of 8 to 32 bits given by channel
// masks; mip levels; cube maps with all six faces. Volume textures, partial cube maps and
// the extended header of newer files are not read. Writes uncompressed files.
#include <algorithm>
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

// Turns DDS bytes into pictures, and a mip chain of pictures back into DDS bytes. Both readers
// start with ParseDds, which fills a DdsHeader and proves the data long enough for every face and
// level claimed. DecodeLevel has no bounds checks of its own, so it may run only after that. The
// header's stored format picks its path: block decompression, plain copy or conversion through
// channel masks. Encoding checks the chain first and builds the file in a local buffer, so a
// refused chain leaves the output alone.
constexpr size_t kHeaderSize = 128;  // magic and header
constexpr uint32_t kHeaderStructSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

// Header flags.
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8;
constexpr uint32_t kFlagPixelFormat = 0x1000, kFlagMipCount = 0x20000, kFlagDepth = 0x800000;
// Pixel-format flags.
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
// Caps words.
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2AllFaces = 0xFC00, kCaps2Volume = 0x200000;
constexpr size_t kCaps2Offset = 112;

struct DdsHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    uint32_t faces = 1;
    // Stays 0 for compressed files, so LevelBytes has to test for compression before using it.
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    // Unknown after a successful parse means an uncompressed layout described by its masks alone.
    Format stored = Format::Unknown;   // what the file holds (a compressed or exact format)
    Format format = Format::Unknown;   // what decoding gives
};

uint32_t BlockBytes(Format format) { return format == Format::DXT1 ? 8 : 16; }

// A compressed level takes whole blocks, so sides round up to multiples of 4: level 1 of a 10 x 6
// DXT1 file is 5 x 3 pixels, 2 x 1 blocks, 16 bytes. ParseDds and DecodeDds must both count with
// this function, or the length check would not cover what is read.
uint64_t LevelBytes(const DdsHeader& h, uint32_t level) {
    const uint64_t w = std::max(1u, h.width >> level), hgt = std::max(1u, h.height >> level);
    if (IsCompressed(h.stored)) return ((w + 3) / 4) * ((hgt + 3) / 4) * BlockBytes(h.stored);
    return w * hgt * (h.bitCount / 8);
}

Format FourCCFormat(const uint8_t* code) {
    if (std::memcmp(code, "DXT1", 4) == 0) return Format::DXT1;
    if (std::memcmp(code, "DXT3", 4) == 0) return Format::DXT3;
    if (std::memcmp(code, "DXT5", 4) == 0) return Format::DXT5;
    return Format::Unknown;
}

// One of our uncompressed formats when the masks are exactly its layout.
Format ExactFormat(uint32_t bits, const uint32_t* m) {
    const bool rgb888 = m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
    // A 32-bit layout with a partial alpha mask, such as 0xF0000000, is no exact match and goes
    // through the masks instead.
    if (bits == 32 && rgb888)
        return m[3] == 0xFF000000u ? Format::A8R8G8B8 : m[3] == 0 ? Format::X8R8G8B8 : Format::Unknown;
    if (bits == 24 && rgb888 && m[3] == 0) return Format::R8G8B8;
    if (bits == 16 && m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F && m[3] == 0) return Format::R5G6B5;
    if (bits == 8 && !m[0] && !m[1] && !m[2] && m[3] == 0xFF) return Format::A8;
    return Format::Unknown;
}

// Offsets count from the start of the file, magic included. It reads up to byte 108 unchecked, so
// the caller must have tested the length first.
Status ParsePixelFormat(const uint8_t* data, DdsHeader& h) {
    const uint32_t flags = ReadU32(data + 80);
    if (flags & kPfFourCC) {
        h.stored = FourCCFormat(data + 84);
        if (h.stored == Format::Unknown) return Fail(Status::Unsupported, "DDS", "unsupported compression");
        h.format = Format::A8R8G8B8;
        return Status::Ok;
    }
    // Whole bytes only, since sizes and pixel steps are computed as bitCount / 8.
    h.bitCount = ReadU32(data + 88);
    if (h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
        return Fail(Status::Unsupported, "DDS", "unsupported bit count");
    if (!(flags & (kPfRgb | kPfLuminance | kPfAlpha)))
        return Fail(Status::Unsupported, "DDS", "unsupported pixel format");
    if (flags & (kPfRgb | kPfLuminance)) {
        h.masks[0] = ReadU32(data + 92);
        // Luminance lives in the red mask and stands for all three colours.
        h.masks[1] = (flags & kPfLuminance) ? h.masks[0] : ReadU32(data + 96);
        h.masks[2] = (flags & kPfLuminance) ? h.masks[0] : ReadU32(data + 100);
    }
    // Without an alpha flag the mask stays 0 whatever the field holds, so such a 32-bit file can
    // still match X8R8G8B8.
    if (flags & (kPfAlphaPixels | kPfAlpha)) h.masks[3] = ReadU32(data + 104);
    h.stored = ExactFormat(h.bitCount, h.masks);
    // Layouts without an exact match widen to 32 bits. A 16-bit file with masks 0x7C00, 0x3E0,
    // 0x1F and alpha 0x8000 decodes to A8R8G8B8; with no alpha mask, to X8R8G8B8.
    h.format = h.stored != Format::Unknown ? h.stored : h.masks[3] ? Format::A8R8G8B8 : Format::X8R8G8B8;
    return Status::Ok;
}

Status ParseDds(const uint8_t* data, size_t size, DdsHeader& h) {
    if (size < 4 || std::memcmp(data, "DDS ", 4) != 0) return Fail(Status::InvalidData, "DDS", "not a DDS file");
    if (size < kHeaderSize) return Fail(Status::InvalidData, "DDS", "file is truncated");
    if (ReadU32(data + 4) != kHeaderStructSize || ReadU32(data + 76) != kPixelFormatSize)
        return Fail(Status::InvalidData, "DDS", "bad header size");
    const uint32_t flags = ReadU32(data + 8);
    const uint32_t caps2 = ReadU32(data + kCaps2Offset);
    h.height = ReadU32(data + 12);
    h.width = ReadU32(data + 16);
    const Status dims = CheckDimensions(h.width, h.height);
    if (dims != Status::Ok) return Fail(dims, "DDS", "bad picture size");
    // The depth field counts only when its flag is set, and a depth of 0 or 1 still passes as
    // flat.
    if ((caps2 & kCaps2Volume) || ((flags & kFlagDepth) && ReadU32(data + 24) > 1))
        return Fail(Status::Unsupported, "DDS", "volume textures are not read");
    const uint32_t mipCount = ReadU32(data + 28);
    h.levels = (flags & kFlagMipCount) && mipCount ? mipCount : 1;
    // Besides catching false counts, this bounds the loop below and keeps the level shifts in
    // LevelBytes within the width of the type.
    if (h.levels > FullMipCount(h.width, h.height))
        return Fail(Status::InvalidData, "DDS", "more mip levels than the picture has");
    if (caps2 & kCaps2CubeMap) {
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return Fail(Status::Unsupported, "DDS", "partial cube map");
        if (h.width != h.height) return Fail(Status::InvalidData, "DDS", "cube faces are not square");
        h.faces = 6;
    }
    // Must come before the size sum, because LevelBytes needs the stored format and the bit count.
    const Status format = ParsePixelFormat(data, h);
    if (format != Status::Ok) return format;
    uint64_t needed = 0;
    for (uint32_t level = 0; level < h.levels; ++level) needed += LevelBytes(h, level);
    // A 4 x 4 DXT1 cube with 3 levels needs 8 + 8 + 8 bytes a face, 144 in all. Extra bytes at the
    // end are accepted. The subtraction cannot wrap, as shorter files were refused above.
    if (needed * h.faces > size - kHeaderSize) return Fail(Status::InvalidData, "DDS", "file is truncated");
    return Status::Ok;
}

ImageInfo DdsInfoOf(const DdsHeader& h) {
    ImageInfo info;
    info.width = h.width;
    info.height = h.height;
    info.mipLevels = h.levels;
    // Compressed files report their block format here, although their decoded pictures are
    // A8R8G8B8.
    info.format = IsCompressed(h.stored) ? h.stored : h.format;
    info.fileFormat = FileFormat::DDS;
    info.cubeMap = h.faces == 6;
    return info;
}

Picture DecodeLevel(const DdsHeader& h, uint32_t level, const uint8_t* in) {
    Picture picture(std::max(1u, h.width >> level), std::max(1u, h.height >> level), h.format);
    if (IsCompressed(h.stored)) {
        const uint32_t block = BlockBytes(h.stored);
        // The input moves on by a full block even at the right and bottom edges, where
        // DecodeDxtBlock skips the pixels outside the picture.
        for (uint32_t y = 0; y < picture.height; y += 4)
            for (uint32_t x = 0; x < picture.width; x += 4, in += block) DecodeDxtBlock(h.stored, in, picture, x, y);
    } else if (h.stored != Format::Unknown) {
        // Works as one copy because rows are packed on both sides and the stored format equals the
        // picture's.
        std::memcpy(picture.pixels.data(), in, picture.pixels.size());
    } else {
        const MaskLayout layout(h.masks[0], h.masks[1], h.masks[2], h.masks[3]);
        const uint32_t bytes = h.bitCount / 8;
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x, in += bytes)
                picture.SetArgb(x, y, layout.ToArgb(ReadPixelWord(in, bytes)));
    }
    return picture;
}

// The pixel-format block of one of our uncompressed formats.
void PutPixelFormat(std::vector<uint8_t>& out, Format format) {
    // X8R8G8B8 and R8G8B8 share these defaults and differ only in the bit count. The masks are
    // those ExactFormat looks for, so files written here are read back by plain copy.
    uint32_t flags = kPfRgb;
    uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    if (format == Format::A8R8G8B8) {
        flags |= kPfAlphaPixels;
        masks[3] = 0xFF000000u;
    } else if (format == Format::R5G6B5) {
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
    } else if (format == Format::A8) {
        flags = kPfAlpha;
        masks[0] = masks[1] = masks[2] = 0;
        masks[3] = 0xFF;
    }
    PutU32(out, kPixelFormatSize);
    PutU32(out, flags);
    PutU32(out, 0);  // no four-character code
    PutU32(out, BytesPerPixel(format) * 8);
    for (uint32_t mask : masks) PutU32(out, mask);
}

// The empty test must precede the access to levels[0], and the count limit keeps the shifts valid.
// An 8 x 2 top must be followed by 4 x 1, 2 x 1 and 1 x 1, though the chain may stop early.
bool IsChainOf(const Picture* levels, size_t count) {
    if (count == 0) return false;
    const Picture& top = levels[0];
    if (BytesPerPixel(top.format) == 0 || top.width == 0 || top.height == 0) return false;
    if (count > FullMipCount(top.width, top.height)) return false;
    for (size_t i = 0; i < count; ++i) {
        const Picture& p = levels[i];
        if (p.format != top.format || p.width != std::max(1u, top.width >> i) ||
            p.height != std::max(1u, top.height >> i) || p.pixels.size() != size_t(p.Pitch()) * p.height)
            return false;
    }
    return true;
}

}  // namespace

// Runs the full parse, so missing pixel data fails here too. On failure the output is untouched.
Status ReadDdsInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    DdsHeader h;
    const Status status = ParseDds(data, size, h);
    if (status == Status::Ok) out = DdsInfoOf(h);
    return status;
}

Status DecodeDds(const uint8_t* data, size_t size, DecodedImage& out) {
    DdsHeader h;
    const Status status = ParseDds(data, size, h);
    if (status != Status::Ok) return status;
    std::vector<Picture> surfaces;
    surfaces.reserve(size_t(h.faces) * h.levels);
    const uint8_t* in = data + kHeaderSize;
    // Every level of one face precedes the next face, with no padding between;
    // DecodedImage::Surface indexes the pictures in this same order.
    for (uint32_t face = 0; face < h.faces; ++face) {
        for (uint32_t level = 0; level < h.levels; ++level) {
            surfaces.push_back(DecodeLevel(h, level, in));
            in += LevelBytes(h, level);
        }
    }
    out.info = DdsInfoOf(h);
    out.faceCount = h.faces;
    out.surfaces = std::move(surfaces);
    return Status::Ok;
}

Status EncodeDds(const Picture* levels, size_t count, std::vector<uint8_t>& out) {
    if (!IsChainOf(levels, count)) return FailEncode("DDS", "levels do not form a mip chain");
    const Picture& top = levels[0];
    const bool chain = count > 1;
    std::vector<uint8_t> bytes = {'D', 'D', 'S', ' '};
    PutU32(bytes, kHeaderStructSize);
    PutU32(bytes, kFlagCaps | kFlagHeight | kFlagWidth | kFlagPitch | kFlagPixelFormat | (chain ? kFlagMipCount : 0));
    PutU32(bytes, top.height);
    PutU32(bytes, top.width);
    PutU32(bytes, top.Pitch());
    PutU32(bytes, 0);  // depth
    PutU32(bytes, uint32_t(count));
    // These 11 words bring the pixel format to byte 76, where ParseDds expects it: 4 bytes of
    // magic, 7 words written so far, then 44 bytes.
    bytes.insert(bytes.end(), 11 * 4, 0);
    PutPixelFormat(bytes, top.format);
    PutU32(bytes, kCapsTexture | (chain ? kCapsComplex | kCapsMipMap : 0));
    bytes.insert(bytes.end(), 4 * 4, 0);  // caps 2 to 4, reserved
    for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), levels[i].pixels.begin(), levels[i].pixels.end());
    out = std::move(bytes);
    return Status::Ok;
}

}  // namespace img::detail

// Tests a single header word and validates nothing else, so it can be true for a file ParseDds
// refuses, such as a partial cube map.
bool img::IsCubeMapFile(const uint8_t* data, size_t size) {
    return size >= detail::kCaps2Offset + 4 && std::memcmp(data, "DDS ", 4) == 0 &&
           (detail::ReadU32(data + detail::kCaps2Offset) & detail::kCaps2CubeMap) != 0;
}
