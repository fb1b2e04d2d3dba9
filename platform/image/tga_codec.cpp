// TGA: colour-mapped, true-colour and grey files, raw or run-length encoded, of 8, 15,
// 16, 24 and 32 bits, in any of the four row and column orders.
#include <cstring>

#include "platform/image/codec_internal.h"

namespace img::detail {

namespace {

// Reads TGA data into a single picture and writes pictures back as uncompressed TGA. Both reading
// functions start with ParseTga, which accepts the header through LooksLikeTga, extracts its
// fields, and checks the sizes against the file before a picture is allocated. The decoder then
// walks the stored pixels in file order, raw or packet by packet, and TgaPixels turns each one
// into ARGB and finds its place in the picture. The later steps lean on those early checks, so the
// order of calls matters.
constexpr size_t kTgaHeaderSize = 18;
// Bits of the descriptor byte. With neither set, a file starts at the bottom left corner.
constexpr uint8_t kTopToBottom = 0x20;
constexpr uint8_t kRightToLeft = 0x10;
// A run-length packet of n + 1 bytes or more gives at most 128 pixels: no file holds more
// than 64 pixels per byte.
constexpr uint64_t kMaxPixelsPerByte = 64;

// ReadHeader fills everything except the format, which ParseTga sets once the sizes have been
// accepted.
struct TgaHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;  // bits per stored pixel
    uint32_t alphaBits = 0;
    uint32_t mapFirst = 0;
    uint32_t mapLength = 0;
    uint32_t mapDepth = 0;  // bits per colour-map entry
    size_t mapOffset = 0;
    size_t pixelOffset = 0;
    bool mapped = false;
    bool grey = false;
    bool runLength = false;
    uint8_t descriptor = 0;
    Format format = Format::Unknown;
};

// Rounds up to whole bytes, so 15-bit pixels take 2.
uint32_t BytesOf(uint32_t bits) { return (bits + 7) / 8; }

bool IsTrueColourDepth(uint32_t depth) { return depth == 15 || depth == 16 || depth == 24 || depth == 32; }

// The header's fields without any check of the sizes.
TgaHeader ReadHeader(const uint8_t* data) {
    TgaHeader h;
    const uint8_t type = data[2];
    // The low three bits give the kind of picture and bit 3 the run-length packing: type 9 is
    // colour-mapped and packed, type 2 is raw true colour.
    h.mapped = (type & 7) == 1;
    h.grey = (type & 7) == 3;
    h.runLength = (type & 8) != 0;
    h.mapFirst = ReadU16(data + 3);
    // Without a colour map the length counts as 0, so leftover values in the map fields can't
    // shift the pixel offset.
    h.mapLength = data[1] == 1 ? ReadU16(data + 5) : 0;
    h.mapDepth = data[7];
    h.width = ReadU16(data + 12);
    h.height = ReadU16(data + 14);
    h.depth = data[16];
    h.descriptor = data[17];
    h.alphaBits = h.descriptor & 0x0F;
    h.mapOffset = kTgaHeaderSize + data[0];
    // The map is stepped over even when the pixels don't use it. With no id text and 256 entries
    // of 24 bits, pixels start at 18 + 768 = 786.
    h.pixelOffset = h.mapOffset + size_t(h.mapLength) * BytesOf(h.mapDepth);
    return h;
}

// 32 bits with attribute bits and 16 bits with one attribute bit carry alpha; so does a
// colour map of 32-bit entries.
Format TgaFormatOf(const TgaHeader& h) {
    // For a mapped file the entries decide about alpha, as the pixels are only indices.
    const uint32_t bits = h.mapped ? h.mapDepth : h.depth;
    if (h.grey) return Format::X8R8G8B8;
    if (bits == 24 && !h.mapped) return Format::R8G8B8;
    if (bits == 32 && (h.mapped || h.alphaBits)) return Format::A8R8G8B8;
    if (bits == 16 && h.alphaBits) return Format::A8R8G8B8;
    return Format::X8R8G8B8;
}

// One stored true-colour value (or colour-map entry) of the given depth as ARGB.
uint32_t ColourOf(const uint8_t* p, uint32_t depth, bool alpha) {
    switch (depth) {
        case 15:
        case 16: {
            const uint32_t v = ReadU16(p);
            auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
            // The single attribute bit becomes alpha 0 or 255. In 15-bit pixels the top bit is
            // ignored.
            const uint32_t a = (depth == 16 && alpha) ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
            return (a << 24) | (expand((v >> 10) & 31) << 16) | (expand((v >> 5) & 31) << 8) | expand(v & 31);
        }
        case 24:
            return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        case 32:
            return (alpha ? uint32_t(p[3]) << 24 : 0xFF000000u) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        default:
            return 0;
    }
}

// Keeps a pointer to the file and a reference to the header, so both must outlive it. The header
// must have passed ParseTga: Argb reads the colour map without looking at the file size.
class TgaPixels {
public:
    TgaPixels(const uint8_t* data, const TgaHeader& h) : m_data(data), m_h(h) {}

    uint32_t Argb(const uint8_t* p) const {
        // The multiplication copies the grey value to all three colours: 0x80 becomes 0x808080.
        if (m_h.grey) return 0xFF000000u | (uint32_t(p[0]) * 0x010101u);
        if (!m_h.mapped) return ColourOf(p, m_h.depth, m_h.alphaBits != 0);
        const uint32_t index = p[0];
        // An index outside the map gives 0 instead of reading beyond the entries. The lower bound
        // is tested first because the unsigned subtraction would wrap.
        if (index < m_h.mapFirst || index - m_h.mapFirst >= m_h.mapLength) return 0;
        // Alpha is requested for each map entry; where the picture is X8R8G8B8, storing the pixel
        // sets that byte to 255 anyway.
        return ColourOf(m_data + m_h.mapOffset + size_t(index - m_h.mapFirst) * BytesOf(m_h.mapDepth), m_h.mapDepth,
                        true);
    }

    // Stores the i-th pixel of the file's order at its place in the picture.
    void Put(Picture& out, uint64_t i, uint32_t argb) const {
        const uint32_t row = uint32_t(i / m_h.width);
        const uint32_t column = uint32_t(i % m_h.width);
        // In a bottom-up file of 4 x 3, pixel 0 goes to row 2 and pixel 5, the second of the
        // second stored row, to row 1.
        const uint32_t y = (m_h.descriptor & kTopToBottom) ? row : m_h.height - 1 - row;
        const uint32_t x = (m_h.descriptor & kRightToLeft) ? m_h.width - 1 - column : column;
        out.SetArgb(x, y, argb);
    }

private:
    const uint8_t* m_data;
    const TgaHeader& m_h;
};

Status ParseTga(const uint8_t* data, size_t size, TgaHeader& h) {
    if (!LooksLikeTga(data, size)) return Fail(Status::InvalidData, "TGA", "not a picture file");
    h = ReadHeader(data);
    const Status dims = CheckDimensions(h.width, h.height);
    if (dims != Status::Ok) return Fail(dims, "TGA", "bad picture size");
    // Has to come before the subtraction below, which would wrap if the pixels began past the end
    // of the file.
    if (h.pixelOffset > size) return Fail(Status::InvalidData, "TGA", "file is truncated");
    const uint64_t pixels = uint64_t(h.width) * h.height;
    const uint64_t available = size - h.pixelOffset;
    // Raw pixels must all be present. For packed ones this is only a lower bound, 15625 bytes for
    // 1000 x 1000 pixels, that stops a tiny file from claiming a huge picture; DecodeRunLength
    // checks the packets themselves.
    if (h.runLength ? pixels > available * kMaxPixelsPerByte : pixels * BytesOf(h.depth) > available)
        return Fail(Status::InvalidData, "TGA", "file is truncated");
    h.format = TgaFormatOf(h);
    return Status::Ok;
}

Status DecodeRunLength(const uint8_t* data, size_t size, const TgaHeader& h, Picture& out) {
    const TgaPixels pixels(data, h);
    const uint32_t bpp = BytesOf(h.depth);
    const uint64_t total = uint64_t(h.width) * h.height;
    size_t at = h.pixelOffset;
    for (uint64_t i = 0; i < total;) {
        if (at >= size) return Fail(Status::InvalidData, "TGA", "file is truncated");
        const uint8_t packet = data[at++];
        // Packet byte 0x83 repeats the one pixel after it 4 times; 0x03 is followed by 4 separate
        // pixels.
        const uint32_t count = (packet & 0x7F) + 1;
        const bool repeat = (packet & 0x80) != 0;
        const size_t bytes = repeat ? bpp : size_t(count) * bpp;
        // The position is at most size here, so the subtraction can't wrap.
        if (bytes > size - at) return Fail(Status::InvalidData, "TGA", "file is truncated");
        // Since i counts through the whole picture, a packet may run across the end of a row. One
        // that runs past the last pixel is cut there.
        for (uint32_t k = 0; k < count && i < total; ++k, ++i)
            pixels.Put(out, i, pixels.Argb(data + at + (repeat ? 0 : size_t(k) * bpp)));
        at += bytes;
    }
    return Status::Ok;
}

ImageInfo TgaInfoOf(const TgaHeader& h) { return FlatInfo(h.width, h.height, h.format, FileFormat::TGA); }

}  // namespace

// TGA has no signature at its start, so the header is judged by whether its fields make sense
// together. The size test comes first because the fields are read from the 18 header bytes.
bool LooksLikeTga(const uint8_t* data, size_t size) {
    if (size < kTgaHeaderSize || data[1] > 1) return false;
    const uint8_t type = data[2];
    const uint32_t depth = data[16];
    const uint32_t width = ReadU16(data + 12), height = ReadU16(data + 14);
    if (width == 0 || height == 0) return false;
    // Only the run-length bit is removed. Any other high bit stays and lands in the default case,
    // so ReadHeader can look at the low bits alone.
    switch (type & ~8) {
        case 1:
            return data[1] == 1 && depth == 8 && IsTrueColourDepth(data[7]);
        case 2:
            return IsTrueColourDepth(depth);
        case 3:
            return depth == 8;
        default:
            return false;
    }
}

// Runs the same checks as decoding, pixel data size included, but unpacks nothing, so a broken
// packet shows up only in DecodeTga.
Status ReadTgaInfo(const uint8_t* data, size_t size, ImageInfo& out) {
    TgaHeader h;
    const Status status = ParseTga(data, size, h);
    if (status == Status::Ok) out = TgaInfoOf(h);
    return status;
}

Status DecodeTga(const uint8_t* data, size_t size, DecodedImage& out) {
    TgaHeader h;
    Status status = ParseTga(data, size, h);
    if (status != Status::Ok) return status;
    Picture picture(h.width, h.height, h.format);
    if (h.runLength) {
        status = DecodeRunLength(data, size, h, picture);
        if (status != Status::Ok) return status;
    } else {
        const TgaPixels pixels(data, h);
        const uint32_t bpp = BytesOf(h.depth);
        const uint64_t total = uint64_t(h.width) * h.height;
        // ParseTga has made sure that all these bytes are in the file, so the loop needs no check
        // of its own.
        for (uint64_t i = 0; i < total; ++i) pixels.Put(picture, i, pixels.Argb(data + h.pixelOffset + i * bpp));
    }
    SetSinglePicture(out, TgaInfoOf(h), std::move(picture));
    return Status::Ok;
}

// Uncompressed true colour, top row first: 32 bits with 8 alpha bits, or 24 bits.
Status EncodeTga(const Picture& source, std::vector<uint8_t>& out) {
    // The header stores each side in 16 bits.
    if (source.width > 0xFFFF || source.height > 0xFFFF) return FailEncode("TGA", "picture too large for the format");
    const Picture p = ForWriting(source);
    const bool alpha = p.format == Format::A8R8G8B8;
    const uint32_t bpp = alpha ? 4 : 3;
    // Leaves out the last 6 header bytes, which are appended below in file order: width, height,
    // depth and descriptor. Nothing may be appended in between, or the pixels won't start at byte
    // 18.
    std::vector<uint8_t> bytes(kTgaHeaderSize - 6, 0);
    bytes[2] = 2;
    PutU16(bytes, uint16_t(p.width));
    PutU16(bytes, uint16_t(p.height));
    bytes.push_back(uint8_t(bpp * 8));
    // The low bits give the number of alpha bits. Without the 8, ReadHeader would see none and a
    // 32-bit file would be read back as opaque.
    bytes.push_back(uint8_t(kTopToBottom | (alpha ? 8 : 0)));
    bytes.reserve(kTgaHeaderSize + size_t(p.width) * p.height * bpp);
    for (uint32_t y = 0; y < p.height; ++y) {
        // Pixels in p take 4 bytes with blue first, the order TGA stores, so a 24-bit file simply
        // takes the first 3 of each.
        const uint8_t* row = p.Row(y);
        for (uint32_t x = 0; x < p.width; ++x)
            bytes.insert(bytes.end(), row + size_t(x) * 4, row + size_t(x) * 4 + bpp);
    }
    out = std::move(bytes);
    return Status::Ok;
}

}  // namespace img::detail
