// Textures from files: power-of-two sizes with the file's own size kept in the info, mip
// chains from the file or made, the texture format, and failures.
#include <gtest/gtest.h>

#include "tests/platform/image/image_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using namespace imagetest;
using img::FileFormat;
using img::Filter;
using img::Format;

// Turns encoded files into textures ready for upload and checks what happens to size, mip levels
// and pixel format on the way. Load passes a byte buffer to LoadTextureImage, and the tests vary
// the options to pad, scale, build mip chains or convert. Throughout, the info describes the file
// as stored while the levels describe the texture that was made, so the two may disagree. The last
// test checks that failed loads leave no levels behind.
img::Status Load(const Bytes& file, const img::TextureLoadOptions& options, img::TextureImage& out) {
    return img::LoadTextureImage(file.data(), file.size(), options, out);
}

TEST(TextureLoad, FileSizeIsKeptWhileTheTextureIsPaddedToPowersOfTwo) {
    const img::Picture picture = Gradient(300, 200);
    img::TextureImage texture;
    // With default options the picture is padded, not stretched: 300 rounds up to 512 and 200 to
    // 256, and pixels keep their coordinates.
    ASSERT_EQ(Load(Encode(picture, FileFormat::PNG), {}, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.width, 300u);
    EXPECT_EQ(texture.info.height, 200u);
    EXPECT_EQ(texture.info.format, Format::A8R8G8B8);
    ASSERT_EQ(texture.levels.size(), 1u);
    const img::Picture& level = texture.levels[0];
    EXPECT_EQ(level.width, 512u);
    EXPECT_EQ(level.height, 256u);
    EXPECT_EQ(level.GetArgb(0, 0), picture.GetArgb(0, 0));
    EXPECT_EQ(level.GetArgb(299, 199), picture.GetArgb(299, 199));
    // Columns from 300 and rows from 200 are the first ones outside the picture, so these reads
    // catch an off-by-one in the copied area.
    EXPECT_EQ(level.GetArgb(300, 0), 0u);
    EXPECT_EQ(level.GetArgb(0, 200), 0u);
    EXPECT_EQ(level.GetArgb(511, 255), 0u);
}

TEST(TextureLoad, PowerOfTwoFilesAreTakenAsTheyAre) {
    const img::Picture picture = Gradient(64, 32, Format::X8R8G8B8);
    img::TextureImage texture;
    ASSERT_EQ(Load(Encode(picture, FileFormat::BMP), {}, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.format, Format::R8G8B8);
    // With no format asked for, the texture takes the file's own, here the 24-bit format that an
    // opaque BMP decodes to.
    EXPECT_EQ(texture.levels[0].format, Format::R8G8B8);
    EXPECT_EQ(Argb(texture.levels[0]), Argb(picture));
}

TEST(TextureLoad, AGivenSizeWithPointFilteringScalesThePicture) {
    const img::Picture picture = Gradient(512, 64);
    img::TextureLoadOptions options;
    // An explicit size overrides the rounding, and the filter has to be set as well, because the
    // default would crop or pad instead of scaling.
    options.width = options.height = 256;
    options.filter = Filter::Point;
    img::TextureImage texture;
    ASSERT_EQ(Load(Encode(picture, FileFormat::TGA), options, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.width, 512u);
    EXPECT_EQ(texture.info.height, 64u);
    EXPECT_EQ(texture.levels[0].width, 256u);
    EXPECT_EQ(texture.levels[0].height, 256u);
    // Across, the centre of target pixel 0 is 0.5 * 512 / 256 = 1.0, so source column 1 is taken;
    // down, 0.5 * 64 / 256 = 0.125 gives row 0. At the far corner the centres are 511.0 and
    // 63.875, giving column 511 and row 63.
    EXPECT_EQ(texture.levels[0].GetArgb(0, 0), picture.GetArgb(1, 0));
    EXPECT_EQ(texture.levels[0].GetArgb(255, 255), picture.GetArgb(511, 63));
}

TEST(TextureLoad, FullChainIsMadeWithTheBoxFilter) {
    img::TextureLoadOptions options;
    options.mipLevels = 0;
    img::TextureImage texture;
    ASSERT_EQ(Load(Encode(Gradient(300, 200), FileFormat::PNG), options, texture), img::Status::Ok);
    ASSERT_EQ(texture.levels.size(), 10u);  // 512 x 256 down to 1 x 1
    for (size_t i = 1; i < texture.levels.size(); ++i) {
        EXPECT_EQ(texture.levels[i].width, std::max(1u, 512u >> i));
        // The height reaches 1 at level 8, and 256 >> 9 would be 0 at level 9, so the size is held
        // at 1.
        EXPECT_EQ(texture.levels[i].height, std::max(1u, 256u >> i));
        // Each level is checked against the one directly above it, since filtering straight from
        // level 0 could round differently. The box filter is used here although the default
        // options padded the first level.
        EXPECT_EQ(texture.levels[i].pixels,
                  img::Resize(texture.levels[i - 1], texture.levels[i].width, texture.levels[i].height, Filter::Box).pixels);
    }
}

TEST(TextureLoad, TheFilesOwnLevelsAreUsedAndTheRestMade) {
    // Two stored levels whose second is not the box filter of the first.
    std::vector<img::Picture> stored = {Gradient(8, 8), Gradient(4, 4, Format::A8R8G8B8)};
    // Solid green cannot come from averaging the gradient, so it shows which levels were taken
    // from the file.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) stored[1].SetArgb(x, y, 0xFF00FF00);
    Bytes file;
    ASSERT_EQ(img::EncodeImage(stored, FileFormat::DDS, file), img::Status::Ok);

    img::TextureLoadOptions options;
    options.mipLevels = 0;
    img::TextureImage texture;
    ASSERT_EQ(Load(file, options, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.mipLevels, 2u);
    // The sizes are 8, 4, 2 and 1: two levels from the file and two made. The made ones start from
    // the stored 4x4 level, so the last is still green.
    ASSERT_EQ(texture.levels.size(), 4u);
    EXPECT_EQ(texture.levels[1].pixels, stored[1].pixels);
    EXPECT_EQ(texture.levels[3].GetArgb(0, 0), 0xFF00FF00u);

    // Asking for one level drops the file's second, but the info still reports both.
    options.mipLevels = 1;
    ASSERT_EQ(Load(file, options, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.mipLevels, 2u);
    EXPECT_EQ(texture.levels.size(), 1u);
}

TEST(TextureLoad, TextureFormatIsTheFilesOrTheOneAskedFor) {
    // A DXT5 file becomes an A8R8G8B8 texture and still reports DXT5.
    Bytes dxt = {'D', 'D', 'S', ' '};
    // The header is built by hand: the 4-byte mark plus 124 bytes of header makes 128, where the
    // pixel data starts. Height comes before width, and the resize calls zero the fields that are
    // not set here.
    for (uint32_t v : {124u, 0x1007u, 4u, 4u, 0u, 0u, 1u}) Put32(dxt, v);
    dxt.resize(dxt.size() + 44, 0);
    for (uint32_t v : {32u, 4u}) Put32(dxt, v);
    dxt.insert(dxt.end(), {'D', 'X', 'T', '5'});
    dxt.resize(dxt.size() + 20, 0);
    Put32(dxt, 0x1000);
    // A 4x4 picture is a single DXT5 block of 16 bytes: 8 for alpha, then 8 for colour.
    dxt.resize(128 + 16, 0);
    dxt[128] = 0x80;  // alpha end points 128 and 0, all indices 0
    img::TextureImage texture;
    ASSERT_EQ(Load(dxt, {}, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.format, Format::DXT5);
    EXPECT_EQ(texture.levels[0].format, Format::A8R8G8B8);
    // The colour half of the block is all zero, which decodes to black, so any pixel reads as
    // alpha 0x80 over black.
    EXPECT_EQ(texture.levels[0].GetArgb(2, 2), 0x80000000u);

    img::TextureLoadOptions options;
    // Asking for a format converts the levels but does not change the format reported for the
    // file.
    options.format = Format::R5G6B5;
    ASSERT_EQ(Load(Encode(Gradient(4, 4), FileFormat::PNG), options, texture), img::Status::Ok);
    EXPECT_EQ(texture.info.format, Format::A8R8G8B8);
    EXPECT_EQ(texture.levels[0].format, Format::R5G6B5);
}

TEST(TextureLoad, BadFilesLeaveNoTexture) {
    testsupport::LogCapture log;
    const Bytes junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    img::TextureImage texture;
    // A level is put in beforehand so that the check after the failure proves old contents are
    // cleared.
    texture.levels.push_back(Gradient(2, 2));
    EXPECT_EQ(Load(junk, {}, texture), img::Status::InvalidData);
    EXPECT_TRUE(texture.levels.empty());
    EXPECT_TRUE(log.Contains("Image decode failed (unknown): not a picture file"));

    img::TextureLoadOptions options;
    // The file itself is a valid 4x4 picture; it is the requested width that is refused.
    options.width = img::kMaxDimension * 2;
    EXPECT_EQ(Load(Encode(Gradient(4, 4), FileFormat::PNG), options, texture), img::Status::TooLarge);
    EXPECT_TRUE(texture.levels.empty());
}

}  // namespace
