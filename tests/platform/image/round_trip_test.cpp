// Pictures written in every file format and read back; the information each file reports.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/image/image_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace imagetest;
using img::FileFormat;
using img::Format;

// Encodes generated pictures into the supported file formats and decodes them again, checking both
// the pixels and the information reported about the file. Lossless formats must match exactly,
// while JPEG is held to error bounds. DDS is also tested with whole mip chains and with levels
// that do not belong together. The remaining tests cover reading information without decoding,
// saving to disk, refusing empty pictures and choosing a format from a file extension. Encode and
// Decode come from the shared test support, and tests that expect failures capture the log.
TEST(ImageRoundTrip, LosslessFormatsGiveBackEveryPixel) {
    // The odd width matters for BMP: 13 pixels of 3 bytes make 39, and rows are padded to a
    // multiple of 4, so 40 are stored. A decoder that ignored the padding would shift the later
    // rows.
    const img::Picture opaque = Gradient(13, 7, Format::X8R8G8B8);
    const img::Picture translucent = Gradient(13, 7, Format::A8R8G8B8);
    const struct {
        FileFormat file;
        const img::Picture* picture;
        // This can differ from the source format: opaque pictures come back from BMP and TGA as
        // 24-bit R8G8B8, without the unused fourth byte.
        Format decodedAs;
    } cases[] = {
        {FileFormat::PNG, &opaque, Format::X8R8G8B8},     {FileFormat::PNG, &translucent, Format::A8R8G8B8},
        {FileFormat::BMP, &opaque, Format::R8G8B8},       {FileFormat::BMP, &translucent, Format::A8R8G8B8},
        {FileFormat::TGA, &opaque, Format::R8G8B8},       {FileFormat::TGA, &translucent, Format::A8R8G8B8},
        {FileFormat::DDS, &opaque, Format::X8R8G8B8},     {FileFormat::DDS, &translucent, Format::A8R8G8B8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.file) << " " << img::FormatName(c.picture->format));
        const Bytes file = Encode(*c.picture, c.file);
        img::DecodedImage decoded;
        ASSERT_EQ(Decode(file, decoded), img::Status::Ok);
        EXPECT_EQ(decoded.info.fileFormat, c.file);
        EXPECT_EQ(decoded.info.width, 13u);
        EXPECT_EQ(decoded.info.height, 7u);
        EXPECT_EQ(decoded.info.depth, 1u);
        EXPECT_EQ(decoded.info.mipLevels, 1u);
        EXPECT_EQ(decoded.info.format, c.decodedAs);
        ASSERT_EQ(decoded.surfaces.size(), 1u);
        // Compared as ARGB values because the byte layouts may differ between the source and the
        // decoded surface.
        EXPECT_EQ(Argb(decoded.surfaces[0]), Argb(*c.picture));
    }
}

TEST(ImageRoundTrip, DdsKeepsEachUncompressedFormatExactly) {
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8, Format::R8G8B8, Format::R5G6B5, Format::A8}) {
        SCOPED_TRACE(img::FormatName(format));
        const img::Picture picture = Gradient(5, 3, format);
        img::DecodedImage decoded;
        ASSERT_EQ(Decode(Encode(picture, FileFormat::DDS), decoded), img::Status::Ok);
        EXPECT_EQ(decoded.info.format, format);
        // The raw bytes are compared here, so a conversion through another format on the way would
        // be noticed even if the colours looked alike.
        EXPECT_EQ(decoded.surfaces[0].pixels, picture.pixels);
    }
}

TEST(ImageRoundTrip, DdsWritesAndReadsAWholeMipChain) {
    const std::vector<img::Picture> chain = img::MakeMipChain(Gradient(8, 4), 0);
    // The levels are 8x4, 4x2, 2x1 and 1x1.
    ASSERT_EQ(chain.size(), 4u);
    Bytes file;
    ASSERT_EQ(img::EncodeImage(chain, FileFormat::DDS, file), img::Status::Ok);
    img::DecodedImage decoded;
    ASSERT_EQ(Decode(file, decoded), img::Status::Ok);
    EXPECT_EQ(decoded.info.mipLevels, 4u);
    ASSERT_EQ(decoded.surfaces.size(), 4u);
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(decoded.Surface(0, uint32_t(i)).pixels, chain[i].pixels) << i;
}

TEST(ImageRoundTrip, DdsRefusesLevelsThatAreNotAChain) {
    testsupport::LogCapture log;
    Bytes file;
    // Below 8x8 the next level has to be 4x4, so a width of 3 is refused. The second call has the
    // right size but a different pixel format, which is refused as well.
    EXPECT_EQ(img::EncodeImage(std::vector<img::Picture>{Gradient(8, 8), Gradient(3, 4)}, FileFormat::DDS, file),
              img::Status::InvalidData);
    EXPECT_EQ(img::EncodeImage(std::vector<img::Picture>{Gradient(8, 8), Gradient(4, 4, Format::R5G6B5)},
                               FileFormat::DDS, file),
              img::Status::InvalidData);
    EXPECT_TRUE(file.empty());
    // One log line for each of the two refused calls.
    EXPECT_EQ(log.Count("Image encode failed (DDS)"), 2);
}

TEST(ImageRoundTrip, JpegComesBackCloseAndOpaque) {
    // Smooth colours: what a lossy format keeps well.
    img::Picture picture(64, 48, Format::A8R8G8B8);
    // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so neither channel spills into the
    // next. Alpha is 0x80 on purpose: JPEG does not store it, and the decoded pixels must read
    // 0xFF.
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x) picture.SetArgb(x, y, 0x80000000 | (x * 4) << 16 | (y * 5) << 8 | 0x60);
    img::DecodedImage decoded;
    ASSERT_EQ(Decode(Encode(picture, FileFormat::JPG), decoded), img::Status::Ok);
    EXPECT_EQ(decoded.info.fileFormat, FileFormat::JPG);
    EXPECT_EQ(decoded.info.format, Format::X8R8G8B8);
    const std::vector<uint32_t> expected = Argb(picture), actual = Argb(decoded.surfaces[0]);
    ASSERT_EQ(actual.size(), expected.size());
    double total = 0;
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i] >> 24, 0xFFu);
        // Shifts 0, 8 and 16 pick blue, green and red. Alpha is left out because it is meant to
        // differ from the source.
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(int((actual[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF));
            total += d;
            worst = std::max(worst, d);
        }
    }
    // The average error runs over 64 * 48 * 3 = 9216 channel values and must stay below 3, while a
    // single value may be off by up to 47.
    EXPECT_LT(total / (actual.size() * 3), 3.0);
    EXPECT_LT(worst, 48);
}

TEST(ImageRoundTrip, ReadImageInfoAgreesWithTheDecoder) {
    const img::Picture picture = Gradient(9, 6);
    for (FileFormat file : {FileFormat::PNG, FileFormat::JPG, FileFormat::BMP, FileFormat::TGA, FileFormat::DDS}) {
        SCOPED_TRACE(int(file));
        const Bytes bytes = Encode(picture, file);
        img::ImageInfo info;
        img::DecodedImage decoded;
        // The information is read from the bytes on its own, without the decoded result, so the
        // two code paths can be held against each other.
        ASSERT_EQ(img::ReadImageInfo(bytes.data(), bytes.size(), info), img::Status::Ok);
        ASSERT_EQ(Decode(bytes, decoded), img::Status::Ok);
        EXPECT_EQ(info.width, decoded.info.width);
        EXPECT_EQ(info.height, decoded.info.height);
        EXPECT_EQ(info.format, decoded.info.format);
        EXPECT_EQ(info.fileFormat, file);
    }
}

TEST(ImageRoundTrip, SaveImageFileWritesTheEncodedBytes) {
    testsupport::TempDir dir;
    const std::vector<img::Picture> levels = {Gradient(4, 4)};
    const std::string path = dir.File("shot.png");
    ASSERT_EQ(img::SaveImageFile(path, levels, FileFormat::PNG), img::Status::Ok);
    const std::string written = testsupport::TempDir::Read(path);
    // Encoding the same picture a second time must give identical bytes, so this check relies on
    // the encoder being deterministic.
    EXPECT_EQ(Bytes(written.begin(), written.end()), Encode(levels[0], FileFormat::PNG));

    testsupport::LogCapture log;
    // The parent folders do not exist and saving does not create them, so the write fails and is
    // logged.
    EXPECT_EQ(img::SaveImageFile(dir.File("missing/folder/shot.png"), levels, FileFormat::PNG),
              img::Status::WriteFailed);
    EXPECT_TRUE(log.Contains("Unable to write picture file "));
}

TEST(ImageRoundTrip, EncodersRefuseEmptyPictures) {
    testsupport::LogCapture log;
    Bytes out;
    for (FileFormat file : {FileFormat::PNG, FileFormat::JPG, FileFormat::BMP, FileFormat::TGA, FileFormat::DDS})
        EXPECT_EQ(img::EncodeImage(img::Picture(), file, out), img::Status::InvalidData) << int(file);
    // The five refused calls share this buffer, and none of them may leave partial output in it.
    EXPECT_TRUE(out.empty());
}

TEST(ImageFileFormat, ExtensionChoosesTheFormatIgnoringCase) {
    const struct {
        const char* extension;
        FileFormat format;
    } cases[] = {{"tga", FileFormat::TGA}, {"JPG", FileFormat::JPG}, {"Dds", FileFormat::DDS},
                 {"bmp", FileFormat::BMP}, {"png", FileFormat::PNG}, {"gif", FileFormat::PNG},
                 {"jpeg", FileFormat::PNG}, {"", FileFormat::PNG}};
    // Unrecognised extensions fall back to PNG, including the empty one and "jpeg": "jpg" is the
    // spelling that selects JPEG.
    for (const auto& c : cases) EXPECT_EQ(img::FileFormatForExtension(c.extension), c.format) << c.extension;
}

}  // namespace
