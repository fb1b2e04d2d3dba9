/*
 * Turns cursor files into BGRA pixels with a hotspot. LoadCursorFile reads the file and picks a
 * reader by extension; ReadCurFile takes the largest picture of the directory and decodes it as
 * PNG or as a bitmap, and an animated cursor's first frame ends up there too. ReadCurFile and
 * ReadCursorPicture work on a local picture and move it out only on success, so a refused file
 * leaves the caller's pixels untouched. The row and pixel helpers check no bounds themselves:
 * DecodeBitmap must prove the whole size before it calls them.
 */
#include "engine/gameflow/cursor/cursor_file.h"

#include <cstring>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs_file.h"
#include "engine/gameflow/cursor/cursor_bytes.h"
#include "platform/image/image_codec.h"

namespace gameflow {

namespace {

using cursorbytes::Refuse;
using cursorbytes::U16;
using cursorbytes::U32;

// This limit also bounds the memory for one picture: 256 * 256 * 4 = 262144 bytes.
constexpr int32_t kMaxSide = 256;
constexpr size_t kDirectoryHeader = 6;
constexpr size_t kDirectoryEntry = 16;
constexpr size_t kBitmapHeaderMin = 40;
constexpr uint16_t kTypeIcon = 1;
constexpr uint16_t kTypeCursor = 2;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// One picture of the directory as its entry describes it.
struct DirectoryEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

bool IsPng(const uint8_t* data, size_t size) {
    // The size is tested first, so a picture shorter than the signature is never compared past its
    // end.
    return size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

// Used for PNG pictures inside a directory and for plain picture files. It leaves the hotspot
// alone, as that comes from the directory entry, if there is one.
bool DecodePicture(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out) {
    img::DecodedImage decoded;
    if (img::DecodeImage(data, size, decoded) != img::Status::Ok || decoded.surfaces.empty()) {
        return Refuse(name, "the picture does not decode");
    }
    img::Picture picture;
    // Only the first surface is used. A8R8G8B8 lies in memory as B, G, R, A on a little-endian
    // machine, which is the order the bitmap path writes as well.
    if (!img::ConvertFormat(decoded.surfaces[0], img::Format::A8R8G8B8, picture)) {
        return Refuse(name, "the picture's format cannot be converted");
    }
    if (picture.width == 0 || picture.height == 0 || picture.width > kMaxSide || picture.height > kMaxSide) {
        return Refuse(name, "the picture is larger than 256 x 256");
    }
    out.width = static_cast<int32_t>(picture.width);
    out.height = static_cast<int32_t>(picture.height);
    out.bgra = std::move(picture.pixels);
    return true;
}

// Rows of a Windows bitmap are padded to whole 32-bit words.
size_t RowBytes(int32_t width, uint32_t bitsPerPixel) {
    // Adding 31 before the division rounds up. Five pixels of 24 bits are 120 bits: 151 / 32 = 4
    // words, so 16 bytes for 15 bytes of colour.
    return ((static_cast<size_t>(width) * bitsPerPixel + 31u) / 32u) * 4u;
}

// The colour of pixel x of a bitmap row, as B, G, R, A bytes (alpha 255 for paletted and
// 24-bit pixels; the mask decides their transparency).
void ReadPixel(const uint8_t* row, int32_t x, uint32_t bits, const uint8_t* palette, uint32_t paletteCount,
               uint8_t* bgra) {
    uint32_t index = 0;
    switch (bits) {
        case 32:
            std::memcpy(bgra, row + x * 4, 4);
            return;
        case 24:
            std::memcpy(bgra, row + x * 3, 3);
            bgra[3] = 255;
            return;
        case 8:
            index = row[x];
            break;
        case 4:
            // Two pixels share a byte, the left one in the high half: x = 0 shifts by 4, x = 1 by
            // 0.
            index = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
            break;
        default:  // 1
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted by 5.
            index = (row[x / 8] >> (7 - x % 8)) & 0x01;
            break;
    }
    // A file may declare fewer colours than its depth can index, such as 10 colours at 4 bits,
    // where an index can reach 15. Such pixels turn black instead of reading past the palette.
    if (index < paletteCount) {
        // Palette entries take four bytes, but the fourth is not an alpha value, so only B, G and
        // R are copied.
        std::memcpy(bgra, palette + index * 4, 3);
    } else {
        std::memset(bgra, 0, 3);
    }
    bgra[3] = 255;
}

// The colour rows (bottom to top in the file) into out's BGRA pixels, top row first. True
// when a 32-bit picture has any pixel with alpha.
bool ReadColourRows(const uint8_t* colours, size_t colourRow, uint32_t bits, const uint8_t* palette,
                    uint32_t paletteCount, platform::CursorPixels& out) {
    bool anyAlpha = false;
    for (int32_t y = 0; y < out.height; ++y) {
        // Flips the picture: with a height of 32, output row 0 comes from file row 31.
        const uint8_t* row = colours + colourRow * static_cast<size_t>(out.height - 1 - y);
        for (int32_t x = 0; x < out.width; ++x) {
            uint8_t* pixel = &out.bgra[(static_cast<size_t>(y) * out.width + x) * 4u];
            ReadPixel(row, x, bits, palette, paletteCount, pixel);
            // Other depths are excluded because ReadPixel gives them alpha 255, which says nothing
            // about the file.
            if (bits == 32 && pixel[3] != 0) anyAlpha = true;
        }
    }
    return anyAlpha;
}

// The AND mask over out's pixels: a set bit is see-through (screen-inverting pixels become
// clear too), the others are opaque.
void ApplyMask(const uint8_t* mask, size_t maskRow, platform::CursorPixels& out) {
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = mask + maskRow * static_cast<size_t>(out.height - 1 - y);
        for (int32_t x = 0; x < out.width; ++x) {
            const bool clear = (row[x / 8] >> (7 - x % 8)) & 0x01;
            uint8_t* pixel = &out.bgra[(static_cast<size_t>(y) * out.width + x) * 4u];
            if (clear) {
                std::memset(pixel, 0, 4);
            } else {
                // Needed for 32-bit pictures whose alpha is zero throughout: without it their
                // opaque pixels would stay invisible.
                pixel[3] = 255;
            }
        }
    }
}

// A device-independent bitmap with its AND mask below the colour rows: the header's
// height counts both halves. Rows run bottom to top.
bool DecodeBitmap(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out) {
    // The fixed fields read below end at byte 36, so 40 bytes cover all of them.
    if (size < kBitmapHeaderMin) return Refuse(name, "the bitmap header is truncated");
    const uint32_t headerSize = U32(data);
    const int32_t width = static_cast<int32_t>(U32(data + 4));
    const int32_t doubleHeight = static_cast<int32_t>(U32(data + 8));
    const uint32_t bits = U16(data + 14);
    const uint32_t compression = U32(data + 16);
    const uint32_t colorsUsed = U32(data + 32);
    if (headerSize < kBitmapHeaderMin || headerSize > size) return Refuse(name, "the bitmap header size is wrong");
    // The fields are read as signed, so a negative height, which marks a top-down bitmap, is
    // refused here. An odd height cannot be split into colour and mask halves.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide) {
        return Refuse(name, "the bitmap size is out of range");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return Refuse(name, "the bitmap depth is not supported");
    }
    if (compression != kCompressionNone && !(compression == kCompressionBitFields && bits == 32)) {
        return Refuse(name, "the bitmap is compressed");
    }
    const int32_t height = doubleHeight / 2;
    // From here on, offset is where the palette starts, or the colour rows when there is none. It
    // follows the header's own size, which may be more than 40.
    size_t offset = headerSize;
    // Bit-field masks after a 40-byte header; 32-bit pixels are read as B, G, R, A anyway.
    if (compression == kCompressionBitFields && headerSize == kBitmapHeaderMin) offset += 12;
    uint32_t paletteCount = 0;
    if (bits <= 8) {
        // Zero means a full palette: 16 entries at 4 bits, 256 at 8 bits.
        paletteCount = colorsUsed != 0 ? colorsUsed : (1u << bits);
        if (paletteCount > (1u << bits)) return Refuse(name, "the palette is larger than the depth allows");
    }
    // The masks may have pushed offset past the end: a picture of just 40 bytes gives 52. The
    // clamp keeps the pointer inside the data until the size check below refuses the file.
    const uint8_t* palette = data + (offset <= size ? offset : size);
    const size_t paletteBytes = static_cast<size_t>(paletteCount) * 4u;
    const size_t colourRow = RowBytes(width, bits);
    const size_t maskRow = RowBytes(width, 1);
    // For a 32 x 32 picture of 24 bits: 40 + 0 + (96 + 4) * 32 = 3240 bytes. Every later read of
    // palette, colours and mask relies on this check.
    const size_t needed = offset + paletteBytes + (colourRow + maskRow) * static_cast<size_t>(height);
    if (needed > size) return Refuse(name, "the bitmap is truncated");
    const uint8_t* colours = data + offset + paletteBytes;
    const uint8_t* mask = colours + colourRow * static_cast<size_t>(height);

    out.width = width;
    out.height = height;
    // The buffer must have its full size before the rows are read, since they are written by
    // index.
    out.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    const bool anyAlpha = ReadColourRows(colours, colourRow, bits, palette, paletteCount, out);
    // 32-bit pictures with an alpha channel carry their own transparency; the others take
    // it from the mask.
    if (!(bits == 32 && anyAlpha)) ApplyMask(mask, maskRow, out);
    return true;
}

// The directory entry with the most pixels, checked against the file.
bool PickEntry(const uint8_t* data, size_t size, const std::string& name, DirectoryEntry& chosen) {
    if (size < kDirectoryHeader) return Refuse(name, "the header is truncated");
    const uint16_t reserved = U16(data);
    const uint16_t type = U16(data + 2);
    const uint16_t count = U16(data + 4);
    if (reserved != 0 || (type != kTypeCursor && type != kTypeIcon)) return Refuse(name, "not a cursor file");
    if (count == 0) return Refuse(name, "the file holds no picture");
    // Two pictures need 6 + 2 * 16 = 38 bytes. With this proved, the loop can read every entry
    // without further checks.
    if (kDirectoryHeader + static_cast<size_t>(count) * kDirectoryEntry > size) {
        return Refuse(name, "the directory is truncated");
    }
    int64_t bestArea = -1;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + kDirectoryHeader + static_cast<size_t>(i) * kDirectoryEntry;
        DirectoryEntry candidate;
        // The size fields are single bytes, so 256 is stored as 0.
        candidate.width = entry[0] != 0 ? entry[0] : 256;
        candidate.height = entry[1] != 0 ? entry[1] : 256;
        // Icons keep planes and depth where cursors keep the hotspot.
        candidate.hotX = type == kTypeCursor ? U16(entry + 4) : 0;
        candidate.hotY = type == kTypeCursor ? U16(entry + 6) : 0;
        candidate.size = U32(entry + 8);
        candidate.offset = U32(entry + 12);
        // The offset is tested before the subtraction, which could otherwise wrap around. One bad
        // entry refuses the whole file, even if another picture would have been chosen.
        if (candidate.size == 0 || candidate.offset > size || candidate.size > size - candidate.offset) {
            return Refuse(name, "a picture lies outside the file");
        }
        const int64_t area = static_cast<int64_t>(candidate.width) * candidate.height;
        // The comparison is strict, so among equal areas the first entry wins: of 32 x 32, 48 x 48
        // and 48 x 48 the second is taken.
        if (area > bestArea) {
            bestArea = area;
            chosen = candidate;
        }
    }
    return true;
}

}  // namespace

bool ReadCurFile(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out) {
    if (!data) return Refuse(name, "no data");
    DirectoryEntry entry;
    if (!PickEntry(data, size, name, entry)) return false;
    const uint8_t* picture = data + entry.offset;
    platform::CursorPixels pixels;
    const bool decoded = IsPng(picture, entry.size) ? DecodePicture(picture, entry.size, name, pixels)
                                                    : DecodeBitmap(picture, entry.size, name, pixels);
    if (!decoded) return false;
    // Checked against the decoded picture, not the entry's size: the two may differ, and the
    // entry's size serves only to choose a picture.
    if (entry.hotX >= pixels.width || entry.hotY >= pixels.height) {
        return Refuse(name, "the hotspot lies outside the picture");
    }
    pixels.hotX = entry.hotX;
    pixels.hotY = entry.hotY;
    out = std::move(pixels);
    return true;
}

bool ReadCursorPicture(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out) {
    if (!data) return Refuse(name, "no data");
    platform::CursorPixels pixels;
    if (!DecodePicture(data, size, name, pixels)) return false;
    out = std::move(pixels);
    return true;
}

bool LoadCursorFile(const std::string& path, platform::CursorPixels& out) {
    vfs::VFSFile file;
    if (!file.LoadFromDisk(path)) {
        LOG_ERROR << "Cursor file " << path << " cannot be read";
        return false;
    }
    const std::string extension = util::GetFileExtension(path);
    // The extension is compared in lower case without its dot; whatever matches neither name is
    // tried as a plain picture.
    if (extension == "cur") return ReadCurFile(file.GetData(), file.GetSize(), path, out);
    if (extension == "ani") return ReadAniFile(file.GetData(), file.GetSize(), path, out);
    return ReadCursorPicture(file.GetData(), file.GetSize(), path, out);
}

}  // namespace gameflow
