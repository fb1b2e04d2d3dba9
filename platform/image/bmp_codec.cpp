// BMP: uncompressed files of 1, 4, 8, 16, 24 and 32 bits with the core, info and V2 to V5
// headers, bottom-up or top-down, with bit-field masks. Run-length files are not read.
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

// Reading and writing both rest on the header. ParseBmp checks the file's fields and lengths and
// fills a BmpHeader, which the info reader turns into an ImageInfo and the decoder walks row by
// row. DecodeRow trusts the offsets, stride and palette count in that struct, so a successful
// ParseBmp must come first. Rows are either copied as stored or converted pixel by pixel to ARGB.
// Writing goes the other way: PutHeader emits the header, then EncodeBmp appends padded rows, last
// row first.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitFields = 3;
constexpr uint32_t kBiAlphaBitFields = 6;

struct BmpHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    // Counted from the start of the file, as is pixelOffset. It is set only for 1, 4 and 8 bits.
    size_t paletteOffset = 0;
    uint32_t paletteCount = 0;
    uint32_t paletteEntrySize = 4;
    size_t pixelOffset = 0;
    size_t stride = 0;  // bytes from one stored row to the next
    Format format = Format::Unknown;
};

bool IsKnownHeaderSize(uint32_t size) {
    // 52 and 56 are the 40-byte info header with three or four masks added; 124 is the V5 header.
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == kV4HeaderSize ||
           size == 124;
}

Format FormatOf(const BmpHeader& h) {
    const uint32_t* m = h.masks;
    if (h.bitCount == 24) return Format::R8G8B8;
    // Only this exact layout without alpha keeps its 16 bits; others, such as 5-5-5, are widened
    // to 32-bit pixels.
    if (h.bitCount == 16 && m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F && m[3] == 0) return Format::R5G6B5;
    if (h.bitCount >= 16 && m[3] != 0) return Format::A8R8G8B8;
    return Format::X8R8G8B8;
}

// Masks: given by the header or the three or four words after an info header when the
// file says bit fields; the defaults otherwise (5-5-5 for 16 bits, 8-8-8 for 32).
Status ReadMasks(const uint8_t* data, size_t size, uint32_t headerSize, uint32_t compression, BmpHeader& h,
                 size_t& after) {
    // `after` ends up just past the header and any masks that follow it, which is where ParseBmp
    // looks for the palette.
    after = kFileHeaderSize + headerSize;
    // The alpha mask stays 0 here even if a V4 header names one, so such a 32-bit file decodes as
    // opaque X8R8G8B8.
    if (compression == kBiRgb) {
        const bool wide = h.bitCount == 32;
        if (h.bitCount == 16 || wide) {
            h.masks[0] = wide ? 0xFF0000 : 0x7C00;
            h.masks[1] = wide ? 0x00FF00 : 0x03E0;
            h.masks[2] = wide ? 0x0000FF : 0x001F;
        }
        return Status::Ok;
    }
    if (h.bitCount != 16 && h.bitCount != 32) return Fail(Status::InvalidData, "BMP", "bit fields need 16 or 32 bits");
    const uint32_t count = (compression == kBiAlphaBitFields || headerSize >= 56) ? 4 : 3;
    // The masks start at byte 54 in both cases: after a 40-byte header, or as fields inside a
    // longer one. Only in the first case do they push `after` on, for example from 54 to 66 with
    // three masks.
    const size_t at = kFileHeaderSize + kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) after += 4 * count;
    if (at + 4 * count > size) return Fail(Status::InvalidData, "BMP", "file is truncated");
    for (uint32_t i = 0; i < count; ++i) h.masks[i] = ReadU32(data + at + 4 * i);
    return Status::Ok;
}

Status ParseBmp(const uint8_t* data, size_t size, BmpHeader& h) {
    // 18 bytes cover the pixel offset at 10 and the header size at 14, the fields read before or
    // without regard to the header's kind.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return Fail(Status::InvalidData, "BMP", "not a BMP file");
    const uint32_t headerSize = ReadU32(data + kFileHeaderSize);
    if (!IsKnownHeaderSize(headerSize)) return Fail(Status::Unsupported, "BMP", "unknown header size");
    if (kFileHeaderSize + headerSize > size) return Fail(Status::InvalidData, "BMP", "file is truncated");
    const uint8_t* info = data + kFileHeaderSize;
    uint32_t compression = kBiRgb;
    // 64 bits wide so that the most negative 32-bit height can be negated without overflow.
    int64_t height = 0;
    if (headerSize == kCoreHeaderSize) {
        h.width = ReadU16(info + 4);
        height = ReadU16(info + 6);
        h.bitCount = ReadU16(info + 10);
        h.paletteEntrySize = 3;
    } else {
        // A negative width becomes 0, which CheckDimensions rejects.
        h.width = static_cast<int32_t>(ReadU32(info + 4)) < 0 ? 0 : ReadU32(info + 4);
        height = static_cast<int32_t>(ReadU32(info + 8));
        h.bitCount = ReadU16(info + 14);
        compression = ReadU32(info + 16);
        h.paletteCount = ReadU32(info + 32);
    }
    h.topDown = height < 0;
    h.height = uint32_t(height < 0 ? -height : height);
    const Status dims = CheckDimensions(h.width, h.height);
    if (dims != Status::Ok) return Fail(dims, "BMP", "bad picture size");
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 &&
        h.bitCount != 32)
        return Fail(Status::Unsupported, "BMP", "unsupported bit count");
    if (compression != kBiRgb && compression != kBiBitFields && compression != kBiAlphaBitFields)
        return Fail(Status::Unsupported, "BMP", "compressed files are not read");
    size_t after = 0;
    const Status masks = ReadMasks(data, size, headerSize, compression, h, after);
    if (masks != Status::Ok) return masks;
    if (h.bitCount <= 8) {
        const uint32_t full = 1u << h.bitCount;
        // A count of 0 means a full table, and a larger one is cut down: at 4 bits both 0 and 300
        // give 16. Core headers have no count and always take the full table.
        if (h.paletteCount == 0 || h.paletteCount > full) h.paletteCount = full;
        h.paletteOffset = after;
        // With the whole table known to be inside the file, PaletteColour needs to check only the
        // index.
        if (h.paletteOffset + size_t(h.paletteCount) * h.paletteEntrySize > size)
            return Fail(Status::InvalidData, "BMP", "palette is truncated");
    }
    h.pixelOffset = ReadU32(data + 10);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 = 4 words,
    // or 16 bytes.
    h.stride = ((size_t(h.width) * h.bitCount + 31) / 32) * 4;
    // The last row may lack its padding.
    const uint64_t needed =
        h.pixelOffset + uint64_t(h.stride) * (h.height - 1) + (uint64_t(h.width) * h.bitCount + 7) / 8;
    // CheckDimensions has refused a zero height, so height - 1 cannot wrap. For 5 x 2 pixels of 24
    // bits at offset 54, 54 + 16 + 15 = 85 bytes are enough.
    if (needed > size) return Fail(Status::InvalidData, "BMP", "file is truncated");
    h.format = FormatOf(h);
    return Status::Ok;
}

uint32_t PaletteColour(const uint8_t* data, const BmpHeader& h, uint32_t index) {
    // A pixel may hold an index beyond a short palette; it reads as opaque black.
    if (index >= h.paletteCount) return 0xFF000000u;
    const uint8_t* entry = data + h.paletteOffset + size_t(index) * h.paletteEntrySize;
    // Entries are stored blue, green, red. A fourth byte, if there is one, is ignored.
    return 0xFF000000u | (uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0];
}

void DecodeRow(const uint8_t* data, const BmpHeader& h, const MaskLayout& layout, const uint8_t* in, Picture& out,
               uint32_t y) {
    uint8_t* row = out.Row(y);
    if (h.format == Format::R8G8B8 || h.format == Format::R5G6B5) {
        std::memcpy(row, in, out.Pitch());
        return;
    }
    for (uint32_t x = 0; x < h.width; ++x) {
        uint32_t argb;
        if (h.bitCount <= 8) {
            const uint32_t bitPos = x * h.bitCount;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives bitPos 8 and a
            // shift of 4, the high half of byte 1; x = 3 gives bitPos 12 and a shift of 0, the low
            // half.
            const uint32_t index = (in[bitPos / 8] >> (8 - h.bitCount - bitPos % 8)) & ((1u << h.bitCount) - 1);
            argb = PaletteColour(data, h, index);
        } else {
            // Only 16 and 32 bits get here, since 24-bit rows were copied above.
            argb = layout.ToArgb(ReadPixelWord(in + size_t(x) * (h.bitCount / 8), h.bitCount / 8));
        }
        out.SetArgb(x, y, argb);
    }
}

void PutHeader(std::vector<uint8_t>& out, const Picture& p, uint32_t headerSize, uint32_t bitCount, size_t stride) {
    const uint32_t imageSize = uint32_t(stride * p.height);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, uint32_t(kFileHeaderSize) + headerSize + imageSize);
    PutU32(out, 0);
    PutU32(out, uint32_t(kFileHeaderSize) + headerSize);
    PutU32(out, headerSize);
    PutU32(out, p.width);
    PutU32(out, p.height);  // bottom-up
    PutU16(out, 1);
    PutU16(out, uint16_t(bitCount));
    // The V4 header must say bit fields, or ReadMasks would pass over the masks and lose the
    // alpha.
    PutU32(out, headerSize == kV4HeaderSize ? kBiBitFields : kBiRgb);
    PutU32(out, imageSize);
    PutU32(out, 2835);  // 72 dots per inch, in dots per metre
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    if (headerSize == kV4HeaderSize) {
        for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutU32(out, mask);
        PutU32(out, 0x73524742);            // colour space "sRGB"
        // These 48 bytes complete the V4 header: 40 + 16 for masks + 4 for the colour space + 48 =
        // 108.
        out.insert(out.end(), 36 + 12, 0);  // end points and gamma, unused with sRGB
    }
}

ImageInfo InfoOf(const BmpHeader& h) { return FlatInfo(h.width, h.height, h.format, FileFormat::BMP); }

}  // namespace

Status ReadBmpInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    BmpHeader h;
    const Status status = ParseBmp(data, size, h);
    // `out` is left alone on failure. ParseBmp also checks the pixel data's length, so a file cut
    // short fails here too.
    if (status == Status::Ok) out = InfoOf(h);
    return status;
}

Status DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
    BmpHeader h;
    const Status status = ParseBmp(data, size, h);
    if (status != Status::Ok) return status;
    // For palette and 24-bit files the masks are all zero, and DecodeRow never consults the
    // layout.
    const MaskLayout layout(h.masks[0], h.masks[1], h.masks[2], h.format == Format::A8R8G8B8 ? h.masks[3] : 0);
    Picture picture(h.width, h.height, h.format);
    for (uint32_t y = 0; y < h.height; ++y) {
        // Bottom-up files store the last row first: with 3 rows, y = 0 reads stored row 2.
        const uint32_t stored = h.topDown ? y : h.height - 1 - y;
        DecodeRow(data, h, layout, data + h.pixelOffset + h.stride * stored, picture, y);
    }
    SetSinglePicture(out, InfoOf(h), std::move(picture));
    return Status::Ok;
}

// 24 bits without alpha; with alpha, 32 bits and a V4 header that names the alpha mask.
Status EncodeBmp(const Picture& source, std::vector<uint8_t>& out) {
    const Picture p = ForWriting(source);
    const bool alpha = p.format == Format::A8R8G8B8;
    const uint32_t bitCount = alpha ? 32 : 24;
    const size_t stride = ((size_t(p.width) * bitCount + 31) / 32) * 4;
    std::vector<uint8_t> bytes;
    PutHeader(bytes, p, alpha ? kV4HeaderSize : kInfoHeaderSize, bitCount, stride);
    for (uint32_t i = 0; i < p.height; ++i) {
        const uint8_t* row = p.Row(p.height - 1 - i);
        const size_t start = bytes.size();
        // The zero fill supplies the row's padding, as the loop below writes only the pixels.
        bytes.resize(start + stride, 0);
        for (uint32_t x = 0; x < p.width; ++x)
            std::memcpy(bytes.data() + start + size_t(x) * (bitCount / 8), row + size_t(x) * 4, bitCount / 8);
    }
    // Replaces whatever `out` held before; nothing is appended to it.
    out = std::move(bytes);
    return Status::Ok;
}

}  // namespace img::detail
