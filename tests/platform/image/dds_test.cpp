// DDS files written by hand: DXT blocks of known colours, pixel layouts given by masks,
// mip levels and cube maps.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/image/image_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using namespace imagetest;
using img::Format;

// Builds DDS files in memory from a 128-byte header and hand-made pixel data, decodes them and
// compares single pixels with values worked out by hand. A PixelFormat, made by Compressed or
// Masked, tells DdsHeader how the data is described, and each test then appends the blocks or
// pixels itself, so header and data must be kept in step by hand. The compressed tests share two
// colour blocks that differ only in the order of their end colours, which is what switches DXT1
// between its two modes.
struct PixelFormat {
    uint32_t flags = 0x4;  // four-character code
    const char* fourCC = "DXT1";
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// Fields are appended strictly in file order, so adding or dropping one moves all that follow.
// Other code relies on the result: the second caps word has to land on byte 112, where the cube
// map test clears it.
Bytes DdsHeader(uint32_t width, uint32_t height, const PixelFormat& pf, uint32_t mipCount = 1, uint32_t caps2 = 0) {
    Bytes h = {'D', 'D', 'S', ' '};
    Put32(h, 124);
    // The mip flag is set only for more than one level, so single-level files show that the count
    // is not needed.
    Put32(h, 0x1007 | (mipCount > 1 ? 0x20000 : 0));
    // Height comes before width in this format.
    Put32(h, height);
    Put32(h, width);
    // The row pitch stays 0, so the decoder has to work out row sizes from width and depth.
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, mipCount);
    for (int i = 0; i < 11; ++i) Put32(h, 0);
    Put32(h, 32);
    Put32(h, pf.flags);
    // Copies exactly four bytes and does not stop at a zero, so fourCC must point to at least
    // four.
    h.insert(h.end(), pf.fourCC, pf.fourCC + 4);
    Put32(h, pf.bitCount);
    for (uint32_t m : pf.masks) Put32(h, m);
    Put32(h, 0x1000);
    Put32(h, caps2);
    for (int i = 0; i < 3; ++i) Put32(h, 0);
    return h;
}

PixelFormat Compressed(const char* fourCC) {
    PixelFormat pf;
    pf.fourCC = fourCC;
    return pf;
}

PixelFormat Masked(uint32_t flags, uint32_t bitCount, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    PixelFormat pf;
    pf.flags = flags;
    // Four zeros are spelled out because DdsHeader reads four bytes even when no code is in use.
    pf.fourCC = "\0\0\0\0";
    pf.bitCount = bitCount;
    const uint32_t masks[4] = {r, g, b, a};
    std::memcpy(pf.masks, masks, sizeof(masks));
    return pf;
}

// Takes the file by value, so callers must assign the result back to keep the added bytes.
Bytes Append(Bytes file, std::initializer_list<uint8_t> bytes) {
    file.insert(file.end(), bytes);
    return file;
}

// Red 0xF800 and blue 0x001F as end colours; every row uses indices 0, 1, 2, 3.
constexpr uint8_t kRedThenBlue[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
// As numbers, 0x001F is below 0xF800, which puts a DXT1 block into three-colour mode; DXT3 ignores
// the order.
constexpr uint8_t kBlueThenRed[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};

std::vector<uint32_t> FirstRow(const Bytes& file, Format* format = nullptr) {
    img::DecodedImage decoded;
    EXPECT_EQ(Decode(file, decoded), img::Status::Ok);
    // A failed EXPECT does not stop the function, so this return keeps the lines below from
    // indexing an empty list.
    if (decoded.surfaces.empty()) return {};
    // This is the format stored in the file, while the decoded surface itself is A8R8G8B8.
    if (format) *format = decoded.info.format;
    EXPECT_EQ(decoded.surfaces[0].format, Format::A8R8G8B8);
    const std::vector<uint32_t> all = Argb(decoded.surfaces[0]);
    // Needs a picture at least four pixels wide for this to be its first row.
    return {all.begin(), all.begin() + 4};
}

TEST(DdsBlocks, Dxt1FourAndThreeColourBlocks) {
    Format format = Format::Unknown;
    Bytes four = DdsHeader(4, 4, Compressed("DXT1"));
    four.insert(four.end(), kRedThenBlue, kRedThenBlue + 8);
    // The third colour is two thirds red and one third blue: 255 * 2 / 3 = 170 = 0xAA and 255 / 3
    // = 85 = 0x55. The fourth is the reverse.
    EXPECT_EQ(FirstRow(four, &format), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}));
    EXPECT_EQ(format, Format::DXT1);

    // First colour not above the second: the third is the mean, the fourth transparent black.
    Bytes three = DdsHeader(4, 4, Compressed("DXT1"));
    three.insert(three.end(), kBlueThenRed, kBlueThenRed + 8);
    EXPECT_EQ(FirstRow(three), (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}));
}

TEST(DdsBlocks, Dxt3ExplicitAlphaAndAlwaysFourColours) {
    Bytes file = DdsHeader(4, 4, Compressed("DXT3"));
    // Row 0 alphas 0, 15, 8, 1 (low nibble first); the other rows opaque.
    file = Append(file, {0xF0, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    file.insert(file.end(), kBlueThenRed, kBlueThenRed + 8);
    Format format = Format::Unknown;
    // Four-bit alpha is multiplied by 17, so 8 becomes 0x88 and 1 becomes 0x11. Blue is the first
    // end colour, so the third pixel is mostly blue; in three-colour mode it would be 7F007F.
    EXPECT_EQ(FirstRow(file, &format), (std::vector<uint32_t>{0x000000FF, 0xFFFF0000, 0x885500AA, 0x11AA0055}));
    EXPECT_EQ(format, Format::DXT3);
}

TEST(DdsBlocks, Dxt5EightAndSixAlphaModes) {
    // 255 over 0: eight steps. Row 0 takes indices 0, 1, 2, 7.
    Bytes eight = DdsHeader(4, 4, Compressed("DXT5"));
    // Indices are three bits each, lowest first: 0x0E88 splits into 0, 1, 2, 7. Index 2 gives 6 *
    // 255 / 7 = 218 = 0xDA and index 7 gives 255 / 7 = 36 = 0x24, both rounded down.
    eight = Append(eight, {255, 0, 0x88, 0x0E, 0, 0, 0, 0});
    eight = Append(eight, {0, 0, 0, 0, 0, 0, 0, 0});
    Format format = Format::Unknown;
    EXPECT_EQ(FirstRow(eight, &format), (std::vector<uint32_t>{0xFF000000, 0x00000000, 0xDA000000, 0x24000000}));
    EXPECT_EQ(format, Format::DXT5);

    // 40 not above 200: six steps plus 0 and 255. Row 0 takes indices 2, 5, 6, 7.
    Bytes six = DdsHeader(4, 4, Compressed("DXT5"));
    // 0x0FAA splits into 2, 5, 6, 7. Index 2 gives (4 * 40 + 200) / 5 = 72 = 0x48, index 5 gives
    // (40 + 4 * 200) / 5 = 168 = 0xA8.
    six = Append(six, {40, 200, 0xAA, 0x0F, 0, 0, 0, 0});
    six = Append(six, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(FirstRow(six), (std::vector<uint32_t>{0x48000000, 0xA8000000, 0x00000000, 0xFF000000}));
}

TEST(DdsBlocks, PartialBlocksAtTheEdgesAreCut) {
    // 5 x 3: two blocks across, one down; the second block's first column is pixel 4.
    Bytes file = DdsHeader(5, 3, Compressed("DXT1"));
    file.insert(file.end(), kRedThenBlue, kRedThenBlue + 8);
    file.insert(file.end(), kBlueThenRed, kBlueThenRed + 8);
    img::DecodedImage decoded;
    ASSERT_EQ(Decode(file, decoded), img::Status::Ok);
    const img::Picture& p = decoded.surfaces[0];
    ASSERT_EQ(p.width, 5u);
    ASSERT_EQ(p.height, 3u);
    // Pixel 3 is the last column of the first block, and pixel 4 starts the second. Columns 5 to 7
    // and row 3 exist in the blocks but not in the picture.
    EXPECT_EQ(p.GetArgb(3, 2), 0xFF5500AAu);
    EXPECT_EQ(p.GetArgb(4, 0), 0xFF0000FFu);
    EXPECT_EQ(p.GetArgb(4, 2), 0xFF0000FFu);
}

TEST(DdsLayouts, MaskedLayoutsBecomeArgb) {
    // The masks are applied to a little-endian word: 1, 2, 3, 4 reads as 0x04030201, and with red
    // in the lowest byte that becomes 0x04010203. Narrow channels are widened to the full range,
    // so a single alpha bit gives 0xFF.
    const struct {
        const char* name;
        Bytes file;
        Format format;
        uint32_t argb;
    } cases[] = {
        {"A8B8G8R8", Append(DdsHeader(1, 1, Masked(0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000)), {1, 2, 3, 4}),
         Format::A8R8G8B8, 0x04010203},
        {"A1R5G5B5", Append(DdsHeader(1, 1, Masked(0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000)), {0x1F, 0x80}),
         Format::A8R8G8B8, 0xFF0000FF},
        {"L8", Append(DdsHeader(1, 1, Masked(0x20000, 8, 0xFF, 0, 0, 0)), {0x42}), Format::X8R8G8B8, 0xFF424242},
        {"R5G6B5", Append(DdsHeader(1, 1, Masked(0x40, 16, 0xF800, 0x7E0, 0x1F, 0)), {0xE0, 0x07}), Format::R5G6B5,
         0xFF00FF00},
        {"A8", Append(DdsHeader(1, 1, Masked(0x2, 8, 0, 0, 0, 0xFF)), {0x33}), Format::A8, 0x33000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img::DecodedImage decoded;
        ASSERT_EQ(Decode(c.file, decoded), img::Status::Ok);
        EXPECT_EQ(decoded.info.format, c.format);
        EXPECT_EQ(decoded.surfaces[0].GetArgb(0, 0), c.argb);
    }
}

TEST(DdsLayouts, CompressedMipLevelsAreDecodedInOrder) {
    // 8 x 8 DXT1: 4 blocks, then 1 block each for 4 x 4, 2 x 2 and 1 x 1.
    Bytes file = DdsHeader(8, 8, Compressed("DXT1"), 4);
    for (int i = 0; i < 4; ++i) file.insert(file.end(), kRedThenBlue, kRedThenBlue + 8);
    // Levels smaller than a block still take a whole one of 8 bytes, so the file holds 7 blocks.
    for (int i = 0; i < 3; ++i) file.insert(file.end(), kBlueThenRed, kBlueThenRed + 8);
    img::DecodedImage decoded;
    ASSERT_EQ(Decode(file, decoded), img::Status::Ok);
    EXPECT_EQ(decoded.info.mipLevels, 4u);
    ASSERT_EQ(decoded.surfaces.size(), 4u);
    const uint32_t sides[4] = {8, 4, 2, 1};
    for (uint32_t level = 0; level < 4; ++level) {
        EXPECT_EQ(decoded.Surface(0, level).width, sides[level]);
        // Blue in the lower levels shows that all 32 bytes of the first were stepped over.
        EXPECT_EQ(decoded.Surface(0, level).GetArgb(0, 0), level == 0 ? 0xFFFF0000u : 0xFF0000FFu);
    }
}

TEST(DdsCubeMaps, SixFacesAreReadAndTheCapsBitIsSeen) {
    Bytes file = DdsHeader(2, 2, Masked(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 1, 0x200 | 0xFC00);
    for (uint8_t face = 0; face < 6; ++face)
        for (int pixel = 0; pixel < 4; ++pixel) file = Append(file, {face, 0, 0, 0xFF});
    EXPECT_TRUE(img::IsCubeMapFile(file.data(), file.size()));
    img::DecodedImage decoded;
    ASSERT_EQ(Decode(file, decoded), img::Status::Ok);
    EXPECT_TRUE(decoded.info.cubeMap);
    EXPECT_EQ(decoded.faceCount, 6u);
    for (uint32_t face = 0; face < 6; ++face) EXPECT_EQ(decoded.Surface(face, 0).GetArgb(1, 1), 0xFF000000u | face);

    // The same file without the bit is a flat picture; the check reads byte 112 only.
    Set32(file, 112, 0);
    EXPECT_FALSE(img::IsCubeMapFile(file.data(), file.size()));
    EXPECT_FALSE(img::IsCubeMapFile(file.data(), 115));
    const Bytes png = Encode(Gradient(40, 40), img::FileFormat::PNG);
    EXPECT_FALSE(img::IsCubeMapFile(png.data(), png.size()));
}

TEST(DdsCubeMaps, PartialAndOblongCubesAreRefused) {
    testsupport::LogCapture log;
    Bytes partial = DdsHeader(2, 2, Compressed("DXT1"), 1, 0x200 | 0x0400);
    // Data for all six faces is present, so the refusal comes from the header, which names one
    // face.
    partial.resize(partial.size() + 6 * 8, 0);
    img::DecodedImage decoded;
    EXPECT_EQ(Decode(partial, decoded), img::Status::Unsupported);
    // A 4 x 2 face still fits in one block, so the data is complete here too and only the unequal
    // sides are wrong.
    Bytes oblong = DdsHeader(4, 2, Compressed("DXT1"), 1, 0x200 | 0xFC00);
    oblong.resize(oblong.size() + 6 * 8, 0);
    EXPECT_EQ(Decode(oblong, decoded), img::Status::InvalidData);
    EXPECT_TRUE(decoded.surfaces.empty());
    EXPECT_TRUE(log.Contains("Image decode failed (DDS): partial cube map"));
}

}  // namespace
