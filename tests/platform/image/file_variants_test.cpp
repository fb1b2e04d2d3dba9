// The variants of PNG, BMP and TGA files that other programs write and our encoders do
// not: palettes, grey, 16-bit channels, bit fields, run lengths and the four row orders.
#include <gtest/gtest.h>

#include "tests/platform/image/image_test_support.h"

namespace {

using namespace imagetest;
using img::Format;

// Builds small files byte by byte, decodes each one and compares all its pixels, as ARGB words
// from the top row down, with a list written by hand. DecodeArgb is the common end of every test;
// in front of it stand BuildPng, BuildBmp and TgaHeader with Cat, which lay out headers from a few
// fields but take the pixel bytes as given. The caller therefore has to supply row padding,
// channel order and row order. Each test also checks the reported format, which shows whether the
// decoder found alpha or kept a narrower layout.
std::vector<uint32_t> DecodeArgb(const Bytes& file, Format* format = nullptr) {
    img::DecodedImage decoded;
    EXPECT_EQ(Decode(file, decoded), img::Status::Ok);
    if (decoded.surfaces.empty()) return {};
    if (format) *format = decoded.info.format;
    return Argb(decoded.surfaces[0]);
}

// ---- PNG ----

TEST(PngVariants, EveryColourTypeComesOutAsArgb) {
    PngSpec palette;
    palette.width = 3;
    palette.colourType = 3;
    // With the tRNS data below, a palette picture has to be reported as A8R8G8B8.
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    palette.transparency = {0x80};  // entry 0 half transparent, the others opaque
    palette.rows = {{0, 1, 2}};

    PngSpec grey;
    grey.width = 2;
    grey.colourType = 0;
    grey.rows = {{0x00, 0x7F}};

    PngSpec greyAlpha;
    greyAlpha.width = 1;
    greyAlpha.colourType = 4;
    greyAlpha.rows = {{0x40, 0x20}};

    PngSpec deep;  // 16 bits per channel, scaled to 8
    deep.width = 1;
    deep.bitDepth = 16;
    // Samples are big-endian: 0xFFFF, 0x8000 and 0. The middle one must come out as 0x80, where
    // scaling by 255 / 65535 and rounding down would give 0x7F.
    deep.rows = {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}};

    PngSpec bits;  // 1-bit grey
    bits.width = 3;
    bits.colourType = 0;
    bits.bitDepth = 1;
    // Pixels start at the highest bit, and the five bits left over are padding.
    bits.rows = {{0xA0}};  // 1, 0, 1

    const struct {
        const char* name;
        const PngSpec* spec;
        Format format;
        std::vector<uint32_t> argb;
    } cases[] = {
        {"palette", &palette, Format::A8R8G8B8, {0x80FF0000, 0xFF00FF00, 0xFF0000FF}},
        {"grey", &grey, Format::X8R8G8B8, {0xFF000000, 0xFF7F7F7F}},
        {"grey+alpha", &greyAlpha, Format::A8R8G8B8, {0x20404040}},
        {"16-bit", &deep, Format::X8R8G8B8, {0xFFFF8000}},
        {"1-bit", &bits, Format::X8R8G8B8, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as Unknown so that a decode which yields nothing cannot pass the format check.
        Format format = Format::Unknown;
        EXPECT_EQ(DecodeArgb(BuildPng(*c.spec), &format), c.argb);
        EXPECT_EQ(format, c.format);
    }
}

// ---- BMP ----

struct BmpSpec {
    // The value 12 selects the short layout in BuildBmp, and anything above 40 is filled up with
    // zeros to that size.
    uint32_t headerSize = 40;
    int32_t width = 2;
    // Negative means that the top row is stored first.
    int32_t height = 2;
    uint16_t bitCount = 24;
    // 0 is plain pixels, 3 says that the masks describe the channels.
    uint32_t compression = 0;
    std::vector<uint32_t> masks;  // after a 40-byte header, or inside a larger one
    Bytes palette;                // 4 bytes per entry (3 with the 12-byte header)
    Bytes pixels;                 // stored rows, padded
};

// Builds the information header first, because the file header in front of it must state where the
// pixels begin.
Bytes BuildBmp(const BmpSpec& s) {
    Bytes info;
    Put32(info, s.headerSize);
    if (s.headerSize == 12) {
        // The short header has 16-bit sizes and no fields for compression, masks or colours used,
        // so those parts of the spec have no effect with it.
        Put16(info, uint32_t(s.width));
        Put16(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, s.bitCount);
    } else {
        Put32(info, uint32_t(s.width));
        Put32(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, s.bitCount);
        Put32(info, s.compression);
        for (int i = 0; i < 3; ++i) Put32(info, 0);  // image size, resolution
        // Lets a short palette stand: two entries are 8 bytes, where a full 8-bit palette would be
        // 1024.
        Put32(info, uint32_t(s.palette.size() / 4));  // colours used
        Put32(info, 0);
        // Masks always start 40 bytes into the header, which is straight after a 40-byte one and
        // inside a larger one.
        for (uint32_t m : s.masks) Put32(info, m);
        // Must follow the masks; filling up first would push them behind the header.
        if (s.headerSize > 40) info.resize(s.headerSize, 0);
    }
    Bytes out = {'B', 'M'};
    // For the 5-6-5 file this is 14 + 40 + 12 + 0 = 66.
    const uint32_t offset = uint32_t(14 + info.size() + s.palette.size());
    Put32(out, uint32_t(offset + s.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), s.palette.begin(), s.palette.end());
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

TEST(BmpVariants, DepthsHeadersMasksAndRowOrders) {
    BmpSpec bottomUp24;  // rows stored bottom row first: blue, green / then red, white
    // Pixels are stored blue, green, red, and each row of 6 bytes is padded to 8.
    bottomUp24.pixels = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};

    BmpSpec topDown24 = bottomUp24;
    // The same bytes with the sign turned, so blue and green move from the bottom row to the top.
    topDown24.height = -2;

    BmpSpec palette8;
    palette8.bitCount = 8;
    palette8.palette = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};  // red, green
    // One byte per pixel, padded to four. The first stored row, green then red, is the bottom one.
    palette8.pixels = {1, 0, 0, 0, 0, 1, 0, 0};

    BmpSpec mono;
    mono.width = 3;
    mono.height = 1;
    mono.bitCount = 1;
    mono.palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    mono.pixels = {0x40, 0, 0, 0};  // 0, 1, 0

    BmpSpec core;  // the old 12-byte header with 3-byte palette entries
    core.headerSize = 12;
    core.width = 2;
    core.height = 1;
    core.bitCount = 4;
    core.palette = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    core.palette.resize(16 * 3, 0);  // this header always has the full palette
    // The high half of the byte is the left pixel: entry 1, then entry 0.
    core.pixels = {0x10, 0, 0, 0};

    BmpSpec rgb565;
    rgb565.width = 2;
    rgb565.height = 1;
    rgb565.bitCount = 16;
    rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    // Little-endian 0xF800 and 0x001F, full red and full blue. This layout is kept as R5G6B5,
    // whereas 5-5-5 is widened.
    rgb565.pixels = {0x00, 0xF8, 0x1F, 0x00};

    BmpSpec rgb555;  // 16 bits without bit fields
    rgb555.width = 1;
    rgb555.height = 1;
    rgb555.bitCount = 16;
    // 0x03E0 is full green only in 5-5-5; read as 5-6-5 it would be about half.
    rgb555.pixels = {0xE0, 0x03, 0, 0};  // green

    BmpSpec x32;  // 32 bits without bit fields: the fourth byte is not alpha
    x32.width = 1;
    x32.height = 1;
    x32.bitCount = 32;
    // The fourth byte is 0, yet the pixel must come out opaque.
    x32.pixels = {0x30, 0x20, 0x10, 0x00};

    BmpSpec v5Alpha;
    v5Alpha.headerSize = 124;
    v5Alpha.width = 1;
    v5Alpha.height = 1;
    v5Alpha.bitCount = 32;
    v5Alpha.compression = 3;
    // The fourth mask is what makes the top byte alpha, so 0x40 survives here.
    v5Alpha.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    v5Alpha.pixels = {0x30, 0x20, 0x10, 0x40};

    const struct {
        const char* name;
        const BmpSpec* spec;
        Format format;
        std::vector<uint32_t> argb;
    } cases[] = {
        {"24 bottom-up", &bottomUp24, Format::R8G8B8, {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
        {"24 top-down", &topDown24, Format::R8G8B8, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
        {"8 palette", &palette8, Format::X8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000}},
        {"1 bit", &mono, Format::X8R8G8B8, {0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {"core header", &core, Format::X8R8G8B8, {0xFF605040, 0xFF302010}},
        {"5-6-5", &rgb565, Format::R5G6B5, {0xFFFF0000, 0xFF0000FF}},
        {"5-5-5", &rgb555, Format::X8R8G8B8, {0xFF00FF00}},
        {"32 no alpha", &x32, Format::X8R8G8B8, {0xFF102030}},
        {"V5 alpha", &v5Alpha, Format::A8R8G8B8, {0x40102030}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Format format = Format::Unknown;
        EXPECT_EQ(DecodeArgb(BuildBmp(*c.spec), &format), c.argb);
        EXPECT_EQ(format, c.format);
    }
}

// ---- TGA ----

Bytes TgaHeader(uint8_t type, uint32_t width, uint32_t height, uint8_t depth, uint8_t descriptor,
                uint32_t mapLength = 0, uint8_t mapDepth = 0) {
    // The map type follows from the length, so a colour map is announced exactly when mapLength is
    // not 0.
    Bytes h = {0, uint8_t(mapLength ? 1 : 0), type};
    Put16(h, 0);
    Put16(h, mapLength);
    h.push_back(mapDepth);
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, width);
    Put16(h, height);
    h.push_back(depth);
    // The low four bits give the number of alpha bits, 0x10 means right to left and 0x20 top row
    // first; 0x28 is top-down with 8 alpha bits.
    h.push_back(descriptor);
    return h;
}

// Works on a copy of the first part, so a temporary header can be passed straight in.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TgaVariants, TypesDepthsAndOrigins) {
    const Bytes bgr = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};  // blue green red white
    // The first three cases read the same 12 bytes in different orders, so only the descriptor can
    // change the result. In 16 bits the top bit is alpha: 0xFC00 is opaque red, while 0x001F is
    // blue with alpha 0. For run lengths, 0x82 has the repeat bit set and a count of 2 + 1 = 3, so
    // in a picture two pixels wide the third copy begins the second row.
    const struct {
        const char* name;
        Bytes file;
        Format format;
        std::vector<uint32_t> argb;
    } cases[] = {
        {"bottom-up", Cat(TgaHeader(2, 2, 2, 24, 0x00), bgr), Format::R8G8B8,
         {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}},
        {"top-down", Cat(TgaHeader(2, 2, 2, 24, 0x20), bgr), Format::R8G8B8,
         {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
        {"right-to-left", Cat(TgaHeader(2, 2, 2, 24, 0x30), bgr), Format::R8G8B8,
         {0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000}},
        {"32 with alpha", Cat(TgaHeader(2, 1, 1, 32, 0x28), {1, 2, 3, 4}), Format::A8R8G8B8, {0x04030201}},
        {"32 without alpha bits", Cat(TgaHeader(2, 1, 1, 32, 0x20), {1, 2, 3, 4}), Format::X8R8G8B8, {0xFF030201}},
        {"16 with alpha bit", Cat(TgaHeader(2, 2, 1, 16, 0x21), {0x00, 0xFC, 0x1F, 0x00}), Format::A8R8G8B8,
         {0xFFFF0000, 0x000000FF}},
        {"grey", Cat(TgaHeader(3, 2, 1, 8, 0x20), {0x00, 0x80}), Format::X8R8G8B8, {0xFF000000, 0xFF808080}},
        {"colour map", Cat(TgaHeader(1, 3, 1, 8, 0x20, 2, 24), {0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 1}), Format::X8R8G8B8,
         {0xFF0000FF, 0xFFFF0000, 0xFF0000FF}},
        // A repeated packet of 3 and a raw packet of 1, crossing the row end.
        {"run length", Cat(TgaHeader(10, 2, 2, 24, 0x20), {0x82, 1, 2, 3, 0x00, 4, 5, 6}), Format::R8G8B8,
         {0xFF030201, 0xFF030201, 0xFF030201, 0xFF060504}},
        {"run-length grey", Cat(TgaHeader(11, 3, 1, 8, 0x20), {0x82, 0x11}), Format::X8R8G8B8,
         {0xFF111111, 0xFF111111, 0xFF111111}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Format format = Format::Unknown;
        EXPECT_EQ(DecodeArgb(c.file, &format), c.argb);
        EXPECT_EQ(format, c.format);
    }
}

}  // namespace
