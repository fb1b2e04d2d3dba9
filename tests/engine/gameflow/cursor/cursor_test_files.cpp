/*
 * Assembles cursor files in memory, byte by byte in little-endian order, so that a test can write
 * them to a folder or cut them short first. The pieces nest: Bitmap or Png gives the bytes of one
 * picture, Cur puts a directory in front of such pictures, and Ani wraps complete cursor files in
 * RIFF chunks. SolidCur and SolidAni run that chain for a plain white square. Sizes and hotspots
 * are written as the caller gives them, not read back from the picture bytes, so a test can also
 * describe a picture wrongly on purpose.
 */
#include "tests/engine/gameflow/cursor/cursor_test_files.h"

#include "platform/image/image_codec.h"

namespace cursortest {

namespace {

void AppendU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Rows are padded to whole 32-bit words. Three pixels of 24 bits are 72 bits, which round up to 3
// words, so the row takes 12 bytes instead of 9.
size_t RowBytes(int32_t width, uint32_t bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    AppendU32(out, static_cast<uint32_t>(body.size()));
    out += body;
    // RIFF chunks start at even offsets, but the pad byte is not counted in the stored size: a
    // body of 5 bytes stores 5 and takes up 14 bytes with its id and size.
    if (body.size() % 2) out.push_back('\0');
    return out;
}

}  // namespace

// Overwrites in place and never lengthens the string, so other offsets stay valid. Both bytes at
// `at` and `at + 1` must already exist.
void PutU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Bitmap(const BitmapSpec& spec) {
    std::string out;
    AppendU32(out, 40);
    AppendU32(out, static_cast<uint32_t>(spec.width));
    // A cursor's bitmap header counts the colour rows and the mask rows together, so a picture 16
    // pixels high stores 32.
    AppendU32(out, static_cast<uint32_t>(spec.height * 2));
    AppendU16(out, 1);
    AppendU16(out, spec.bits);
    for (int i = 0; i < 6; ++i) AppendU32(out, 0);  // compression, sizes, resolution, colours
    // The palette has one 4-byte entry for each possible index: 2 at depth 1, 256 at depth 8.
    // Entries past black and white are filler that keeps the pixel rows at the right offset.
    if (spec.bits <= 8) {
        AppendU32(out, 0x00000000);
        AppendU32(out, 0x00FFFFFF);
        for (uint32_t i = 2; i < (1u << spec.bits); ++i) AppendU32(out, 0);
    }
    const size_t colourRow = RowBytes(spec.width, spec.bits);
    // A positive bitmap height means bottom row first, while `colours` starts at the top, so y
    // counts down. `colours` must hold width x height words, because it is indexed directly.
    for (int32_t y = spec.height - 1; y >= 0; --y) {
        std::string row(colourRow, '\0');
        for (int32_t x = 0; x < spec.width; ++x) {
            const uint32_t argb = spec.colours[static_cast<size_t>(y * spec.width + x)];
            if (spec.bits == 32) {
                for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<char>((argb >> (8 * i)) & 0xFF);
            } else if (spec.bits == 24) {
                for (int i = 0; i < 3; ++i) row[x * 3 + i] = static_cast<char>((argb >> (8 * i)) & 0xFF);
            } else {
                // Alpha is ignored and any colour other than pure black becomes white: 0xFF000000
                // gives index 0, 0xFF000001 gives 1.
                const uint32_t index = (argb & 0x00FFFFFF) != 0 ? 1 : 0;
                if (spec.bits == 8) {
                    row[x] = static_cast<char>(index);
                } else if (index) {
                    // The leftmost pixel is the highest bit of its byte, so x = 10 sets 0x20 in
                    // byte 1.
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
            }
        }
        out += row;
    }
    const size_t maskRow = RowBytes(spec.width, 1);
    for (int32_t y = spec.height - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int32_t x = 0; x < spec.width; ++x) {
            const size_t i = static_cast<size_t>(y * spec.width + x);
            // `clear` may be shorter than the picture or empty; pixels beyond its end keep a zero
            // mask bit and stay opaque.
            if (i < spec.clear.size() && spec.clear[i]) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

std::string Png(int32_t width, int32_t height, uint32_t argb) {
    img::Picture picture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), img::Format::A8R8G8B8);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) picture.SetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), argb);
    }
    std::vector<uint8_t> bytes;
    img::EncodeImage(picture, img::FileFormat::PNG, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Cur(const std::vector<CurPicture>& pictures) {
    std::string out;
    AppendU16(out, 0);
    AppendU16(out, 2);
    AppendU16(out, static_cast<uint16_t>(pictures.size()));
    // Picture data begins after the 6-byte header and one 16-byte entry per picture, so with two
    // pictures the first one starts at byte 38.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const CurPicture& picture : pictures) {
        // The size field is a single byte, and the format uses 0 for 256.
        out.push_back(static_cast<char>(picture.width >= 256 ? 0 : picture.width));
        out.push_back(static_cast<char>(picture.height >= 256 ? 0 : picture.height));
        out.push_back('\0');
        out.push_back('\0');
        AppendU16(out, picture.hotX);
        AppendU16(out, picture.hotY);
        AppendU32(out, static_cast<uint32_t>(picture.bytes.size()));
        AppendU32(out, offset);
        offset += static_cast<uint32_t>(picture.bytes.size());
    }
    for (const CurPicture& picture : pictures) out += picture.bytes;
    return out;
}

std::string Ani(const std::vector<std::string>& frames) {
    std::string header;
    // The header counts itself: nine 32-bit fields make 36 bytes. Frames and steps are equal, so
    // the animation needs no separate sequence chunk.
    AppendU32(header, 36);
    AppendU32(header, static_cast<uint32_t>(frames.size()));
    AppendU32(header, static_cast<uint32_t>(frames.size()));
    for (int i = 0; i < 4; ++i) AppendU32(header, 0);
    AppendU32(header, 10);  // jiffies per frame
    AppendU32(header, 1);   // frames are icons
    std::string list = "fram";
    for (const std::string& frame : frames) list += Chunk("icon", frame);
    std::string body = "ACON";
    body += Chunk("anih", header);
    body += Chunk("LIST", list);
    std::string out = "RIFF";
    AppendU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string SolidCur(int32_t side) {
    BitmapSpec spec;
    spec.width = side;
    spec.height = side;
    spec.colours.assign(static_cast<size_t>(side * side), 0xFFFFFFFFu);
    return Cur({{Bitmap(spec), side, side, static_cast<uint16_t>(side / 2), static_cast<uint16_t>(side / 2)}});
}

std::string SolidAni(int32_t side) { return Ani({SolidCur(side)}); }

}  // namespace cursortest
