// Pixel formats, scaling with the three filters, mip chains and power-of-two sizes.
#include <gtest/gtest.h>

#include "tests/platform/image/image_test_support.h"

namespace {

using namespace imagetest;
using img::Filter;
using img::Format;

// Pins down exact results for in-memory pictures: format conversion, resizing with the box, point
// and none filters, mip chains, and the sizes a texture may have. Row builds a one-pixel-high
// picture by writing ARGB values through SetArgb, so they are stored in whatever format the test
// asks for. Results are read back as ARGB and mostly compared with literal numbers, so a change in
// rounding shows up as a failure. The mip tests build on the box filter, and the texture
// requirement tests build on power-of-two rounding.
img::Picture Row(std::initializer_list<uint32_t> argb, Format format = Format::A8R8G8B8) {
    img::Picture p(uint32_t(argb.size()), 1, format);
    uint32_t x = 0;
    for (uint32_t v : argb) p.SetArgb(x++, 0, v);
    return p;
}

TEST(PixelFormats, ConversionTable) {
    const img::Picture source = Row({0x80FF4020});
    const struct {
        Format format;
        std::vector<uint8_t> bytes;
        uint32_t argb;
    } cases[] = {
        {Format::A8R8G8B8, {0x20, 0x40, 0xFF, 0x80}, 0x80FF4020},
        {Format::X8R8G8B8, {0x20, 0x40, 0xFF, 0xFF}, 0xFFFF4020},
        {Format::R8G8B8, {0x20, 0x40, 0xFF}, 0xFFFF4020},
        {Format::A8, {0x80}, 0x80000000},
        // 5-6-5 rounds to the nearest step: green 0x40 -> 16 of 63, blue 0x20 -> 4 of 31.
        {Format::R5G6B5, {0x04, 0xFA}, 0xFFFF4121},
    };
    // The 5-6-5 bytes are one little-endian word: red 31, green 16 and blue 4 give 31<<11 | 16<<5
    // | 4 = 0xFA04, stored as 04 FA. Read back, green 16 of 63 widens to 0x41 and blue 4 of 31 to
    // 0x21.
    for (const auto& c : cases) {
        SCOPED_TRACE(img::FormatName(c.format));
        img::Picture converted;
        ASSERT_TRUE(img::ConvertFormat(source, c.format, converted));
        EXPECT_EQ(converted.format, c.format);
        EXPECT_EQ(converted.pixels, c.bytes);
        EXPECT_EQ(converted.GetArgb(0, 0), c.argb);
        // Going back to 32 bits must reproduce the converted value, not the source: lost precision
        // stays lost, dropped alpha reads as 0xFF, and A8 has black for its colour.
        img::Picture back;
        ASSERT_TRUE(img::ConvertFormat(converted, Format::A8R8G8B8, back));
        EXPECT_EQ(back.GetArgb(0, 0), c.argb);
    }
}

TEST(PixelFormats, FiveAndSixBitChannelsWidenToTheFullRange) {
    const img::Picture p = Row({0xFFFFFFFF, 0xFF000000, 0xFF808080}, Format::R5G6B5);
    // Grey 0x80 becomes 16 of 31 in red and blue but 32 of 63 in green, which widen to 0x84 and
    // 0x82, so the grey comes back slightly uneven. Full white and black must stay exact.
    EXPECT_EQ(Argb(p), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF848284}));
}

TEST(PixelFormats, CompressedOrUnknownTargetsAreRefused) {
    // The output starts with a marker pixel of value 1, so the last check can tell that a refused
    // conversion leaves it untouched.
    img::Picture out = Row({1});
    for (Format format : {Format::DXT1, Format::DXT5, Format::Unknown})
        EXPECT_FALSE(img::ConvertFormat(Row({0x12345678}), format, out)) << img::FormatName(format);
    EXPECT_EQ(out.GetArgb(0, 0), 1u);
}

TEST(PixelFormats, SizesAndNames) {
    EXPECT_EQ(img::BytesPerPixel(Format::A8R8G8B8), 4u);
    EXPECT_EQ(img::BytesPerPixel(Format::R8G8B8), 3u);
    EXPECT_EQ(img::BytesPerPixel(Format::R5G6B5), 2u);
    EXPECT_EQ(img::BytesPerPixel(Format::A8), 1u);
    // Compressed formats store 4x4 blocks, so there is no per-pixel byte count and 0 is returned;
    // size calculations must handle them separately.
    EXPECT_EQ(img::BytesPerPixel(Format::DXT1), 0u);
    EXPECT_TRUE(img::IsCompressed(Format::DXT3));
    EXPECT_STREQ(img::FormatName(Format::DXT5), "DXT5");
    EXPECT_STREQ(img::StatusText(img::Status::TooLarge), "too large");
}

TEST(Resize, BoxFilterAveragesTheCoveredArea) {
    const struct {
        const char* name;
        img::Picture source;
        uint32_t width;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"halves", Row({0x10203040, 0x20304050, 0x00000000, 0xFFFFFFFF}), 2, {0x18283848, 0x80808080}},
        {"rounds half up", Row({0x00000000, 0x01010101}), 1, {0x01010101}},
        {"three to one", Row({0xFF000000, 0xFF1E1E1E, 0xFF5A5A5A}), 1, {0xFF282828}},
        // Target pixel 0 covers source 0 and half of 1; pixel 1 the other half and all of 2.
        {"three to two", Row({0xFF000000, 0xFF1E1E1E, 0xFF5A5A5A}), 2, {0xFF0A0A0A, 0xFF464646}},
    };
    // In "halves", 0x10 and 0x20 average to 0x18, while 0x00 and 0xFF average to 127.5 and round
    // up to 0x80. In "three to two" a target pixel covers 1.5 source pixels: (0 + 30/2) / 1.5 = 10
    // = 0x0A and (30/2 + 90) / 1.5 = 70 = 0x46.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Argb(img::Resize(c.source, c.width, 1, Filter::Box)), c.expected);
    }
}

TEST(Resize, BoxFilterWorksInTwoDimensionsAndKeepsTheFormat) {
    img::Picture square(2, 2, Format::R8G8B8);
    square.SetArgb(0, 0, 0xFF000000);
    square.SetArgb(1, 0, 0xFF404040);
    square.SetArgb(0, 1, 0xFF808080);
    square.SetArgb(1, 1, 0xFFC0C0C0);
    // All four pixels weigh the same: (0x00 + 0x40 + 0x80 + 0xC0) / 4 = 0x60.
    const img::Picture one = img::Resize(square, 1, 1, Filter::Box);
    EXPECT_EQ(one.format, Format::R8G8B8);
    EXPECT_EQ(one.GetArgb(0, 0), 0xFF606060u);
}

TEST(Resize, PointTakesThePixelUnderEachCentre) {
    // The centres of the four target pixels fall at 0.25, 0.75, 1.25 and 1.75 in the source, which
    // gives pixels 0, 0, 1, 1.
    EXPECT_EQ(Argb(img::Resize(Row({1, 2}), 4, 1, Filter::Point)), (std::vector<uint32_t>{1, 1, 2, 2}));
    const img::Picture p = Gradient(4, 4);
    const img::Picture small = img::Resize(p, 2, 2, Filter::Point);
    // Halving puts the centres at 1.0 and 3.0, exactly on a pixel border, and the pixel after the
    // border is taken: 1 and 3, not 0 and 2.
    EXPECT_EQ(Argb(small), (std::vector<uint32_t>{p.GetArgb(1, 1), p.GetArgb(3, 1), p.GetArgb(1, 3), p.GetArgb(3, 3)}));
}

TEST(Resize, NoneKeepsThePictureAtTheTopLeftOnTransparentBlack) {
    const img::Picture p = Gradient(3, 2);
    const img::Picture padded = img::Resize(p, 4, 4, Filter::None);
    ASSERT_EQ(padded.width, 4u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(padded.GetArgb(x, y), x < 3 && y < 2 ? p.GetArgb(x, y) : 0u) << x << "," << y;
    // A smaller target crops on the right and at the bottom; nothing is scaled.
    const img::Picture cut = img::Resize(p, 2, 1, Filter::None);
    EXPECT_EQ(Argb(cut), (std::vector<uint32_t>{p.GetArgb(0, 0), p.GetArgb(1, 0)}));
}

TEST(MipChains, EachLevelIsTheBoxFilteredHalfOfTheOneAbove) {
    img::Picture p(4, 2, Format::X8R8G8B8);
    const uint32_t values[8] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
    // Multiplying by 0x010101 copies the grey value into the three colour channels; i % 4 and i /
    // 4 fill the picture row by row.
    for (uint32_t i = 0; i < 8; ++i) p.SetArgb(i % 4, i / 4, 0xFF000000 | values[i] * 0x010101);
    const std::vector<img::Picture> chain = img::MakeMipChain(p, 0);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].width, 2u);
    EXPECT_EQ(chain[1].height, 1u);
    // The first pixel averages the left 2x2 block: (0x00 + 0x10 + 0x40 + 0x50) / 4 = 0x28. The
    // last level has just one row above it to average: (0x28 + 0x48) / 2 = 0x38.
    EXPECT_EQ(Argb(chain[1]), (std::vector<uint32_t>{0xFF282828, 0xFF484848}));
    EXPECT_EQ(chain[2].width, 1u);
    EXPECT_EQ(Argb(chain[2]), (std::vector<uint32_t>{0xFF383838}));
    // A count of 0 asks for the full chain, a smaller count cuts it short, and a count beyond 1x1
    // is limited to the full length.
    EXPECT_EQ(img::MakeMipChain(p, 2).size(), 2u);
    EXPECT_EQ(img::MakeMipChain(p, 9).size(), 3u);
}

TEST(PowerOfTwo, RoundingAndChainLengths) {
    const std::pair<uint32_t, uint32_t> rounding[] = {{0, 1},     {1, 1},     {2, 2},       {3, 4},
                                                       {200, 256}, {300, 512}, {1024, 1024}, {1025, 2048}};
    for (const auto& [value, rounded] : rounding) EXPECT_EQ(img::RoundUpToPowerOfTwo(value), rounded) << value;
    EXPECT_TRUE(img::IsPowerOfTwo(64));
    // Zero is not a power of two, although rounding it up gives 1.
    EXPECT_FALSE(img::IsPowerOfTwo(0));
    EXPECT_FALSE(img::IsPowerOfTwo(300));
    EXPECT_EQ(img::FullMipCount(1, 1), 1u);
    EXPECT_EQ(img::FullMipCount(2, 1), 2u);
    EXPECT_EQ(img::FullMipCount(256, 256), 9u);
    // The longer side sets the length: 512 halves nine times to reach 1, which makes ten levels.
    EXPECT_EQ(img::FullMipCount(512, 64), 10u);
}

TEST(TextureRequirements, RoundUpSquareAndClamp) {
    const struct {
        uint32_t width, height;
        img::TextureLimits limits;
        uint32_t outWidth, outHeight;
    } cases[] = {
        {300, 200, {}, 512, 256},
        {300, 200, {0, 0, true}, 512, 512},
        {5000, 100, {4096, 4096, false}, 4096, 128},
        {3000, 100, {1000, 1000, false}, 512, 128},
        {600, 10, {2048, 256, true}, 256, 256},
    };
    // Zero limits mean no limit. Sizes are rounded up first and then held to the largest power of
    // two within the limit: 3000 becomes 4096, and a limit of 1000 brings it to 512. With the
    // square flag the smaller limit rules both sides, so 600x10 under 2048x256 ends as 256x256.
    for (const auto& c : cases) {
        uint32_t w = c.width, h = c.height;
        Format format = Format::R5G6B5;
        // Width, height and format are changed in place, so the call works on copies of the case's
        // values.
        ASSERT_TRUE(img::CheckTextureRequirements(w, h, format, c.limits));
        EXPECT_EQ(w, c.outWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.outHeight) << c.width << "x" << c.height;
        EXPECT_EQ(format, Format::R5G6B5);
    }
    uint32_t w = 16, h = 0;
    Format format = Format::DXT1;
    EXPECT_FALSE(img::CheckTextureRequirements(w, h, format, {}));
    h = 16;
    EXPECT_TRUE(img::CheckTextureRequirements(w, h, format, {}));
    // A compressed format is replaced by A8R8G8B8, while the loop above shows R5G6B5 being kept.
    EXPECT_EQ(format, Format::A8R8G8B8);
}

}  // namespace
