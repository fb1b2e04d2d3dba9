// Damaged and hostile files: every one gives an error status, one error line and no
// picture, and none makes the decoder read outside the bytes it was given.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/image/image_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using namespace imagetest;
using img::FileFormat;
using img::Status;

// Each test encodes one good picture, then runs a table of small edits over it, each named and
// paired with the status the decoder has to return. ExpectRefused applies an edit to a fresh copy,
// decodes it and checks status, empty output and log, then gives the same bytes to the texture
// loader. ExpectEveryTruncationRefused needs no table, since it passes the same bytes with a
// shorter length each time. The edits write to fixed header offsets, so they depend on the layout
// the encoders produce; only the JPEG offsets are searched for at run time.
struct Damage {
    const char* name;
    // Edits the copy in place and may also shorten it or replace it with a whole new file.
    std::function<void(Bytes&)> apply;
    // Compared exactly for DecodeImage; LoadTextureImage only has to return something other than
    // Ok.
    Status expected;
};

// Writes a big-endian word (PNG and JPEG headers).
void SetBig32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
void SetBig16(Bytes& b, size_t at, uint32_t v) {
    // The upper half of v is dropped: 60000 is 0xEA60 and is stored as EA, 60.
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// Turns a DDS header's pixel format into a four-character code.
void SetFourCC(Bytes& b, const char* code) {
    // Byte 80 holds the pixel format's flags, where 4 says that the code at byte 84 counts.
    // Writing the code alone would leave the file described by its masks.
    Set32(b, 80, 4);
    for (int i = 0; i < 4; ++i) b[84 + i] = uint8_t(code[i]);
}

// The offset of the first JPEG start-of-frame segment.
size_t FindStartOfFrame(const Bytes& b) {
    // Looks at every byte pair after the two-byte start marker, without following segment lengths,
    // and accepts baseline (C0) and progressive (C2) frames. As the search begins at 2, a result
    // of 0 can only mean that nothing was found.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) return i;
    return 0;
}

// Decodes with the damage applied and checks the outcome.
void ExpectRefused(const Bytes& good, const Damage& damage) {
    SCOPED_TRACE(damage.name);
    Bytes file = good;
    damage.apply(file);
    testsupport::LogCapture log;
    img::DecodedImage decoded;
    EXPECT_EQ(img::DecodeImage(file.data(), file.size(), decoded), damage.expected);
    EXPECT_TRUE(decoded.surfaces.empty());
    // Counted before the texture loader runs, because that call may log a failure of its own.
    EXPECT_EQ(log.Count("Image decode failed"), 1) << log.Text();
    img::TextureImage texture;
    EXPECT_NE(img::LoadTextureImage(file.data(), file.size(), {}, texture), Status::Ok);
    EXPECT_TRUE(texture.levels.empty());
}

void ExpectEveryTruncationRefused(const Bytes& good) {
    testsupport::LogCapture log;
    // Runs from an empty file to one byte short of the whole; the full length is left out because
    // it decodes.
    for (size_t length = 0; length < good.size(); ++length) {
        img::DecodedImage decoded;
        EXPECT_NE(img::DecodeImage(good.data(), length, decoded), Status::Ok) << "length " << length;
    }
}

TEST(DamagedFiles, EveryTruncationOfEveryFormatIsRefused) {
    for (FileFormat format : {FileFormat::PNG, FileFormat::JPG, FileFormat::BMP, FileFormat::TGA, FileFormat::DDS}) {
        SCOPED_TRACE(int(format));
        ExpectEveryTruncationRefused(Encode(Gradient(6, 5), format));
    }
    // With a mip chain, some cuts fall exactly between two levels. Those must fail as well,
    // because the header still announces the full number.
    std::vector<img::Picture> chain = img::MakeMipChain(Gradient(8, 8), 0);
    Bytes dds;
    img::EncodeImage(chain, FileFormat::DDS, dds);
    ExpectEveryTruncationRefused(dds);
}

TEST(DamagedFiles, Png) {
    const Bytes good = Encode(Gradient(6, 5), FileFormat::PNG);
    PngSpec huge;
    // 100000 x 100000 is 10,000,000,000 pixels, which no longer fits in 32 bits. BuildPng computes
    // a matching checksum for the header, so the size itself is what gets judged.
    huge.width = huge.height = 100000;
    huge.rows = {Bytes(3, 0)};
    PngSpec lying = huge;  // within the limits, but far more than the file could inflate to
    // At three bytes a pixel plus one filter byte a row this announces 192,008,000 bytes, while
    // the packed data unpacks to 4.
    lying.width = lying.height = 8000;
    PngSpec short3;  // three rows announced, one given
    short3.width = 2;
    short3.height = 3;
    // A row takes 1 + 6 bytes, so 21 are due and 7 arrive. The zlib stream is complete in itself;
    // only the total shows that rows are missing.
    short3.rows = {Bytes(6, 0)};
    // Offsets follow the 8-byte signature and the chunk's length and type: width is at 16, bit
    // depth at 24 and the header's checksum starts at 29.
    const Damage cases[] = {
        {"signature only", [](Bytes& b) { b.resize(8); }, Status::InvalidData},
        {"header CRC", [](Bytes& b) { b[29] ^= 0xFF; }, Status::InvalidData},
        {"zero width", [](Bytes& b) { SetBig32(b, 16, 0); }, Status::InvalidData},
        {"bit depth 7", [](Bytes& b) { b[24] = 7; }, Status::InvalidData},
        {"picture data damaged", [](Bytes& b) { b[45] ^= 0x5A; }, Status::InvalidData},
        {"huge", [&](Bytes& b) { b = BuildPng(huge); }, Status::TooLarge},
        {"lying size", [&](Bytes& b) { b = BuildPng(lying); }, Status::InvalidData},
        {"too few rows", [&](Bytes& b) { b = BuildPng(short3); }, Status::InvalidData},
    };
    for (const Damage& d : cases) ExpectRefused(good, d);
}

TEST(DamagedFiles, Jpeg) {
    const Bytes good = Encode(Gradient(16, 16), FileFormat::JPG);
    const size_t sof = FindStartOfFrame(good);
    // Must stop the test here, or the edits below would write over the start of the file instead
    // of the frame segment.
    ASSERT_NE(sof, 0u);
    // Counted from the frame marker, the height is at 5, the width at 7 and the number of
    // components at 9. The size 4000 x 4000 has to pass the size limit and fail for want of data,
    // hence the different status from 60000 x 60000. The last case cuts off the two-byte end
    // marker.
    const Damage cases[] = {
        {"marker only", [](Bytes& b) { b.resize(3); }, Status::InvalidData},
        {"zero width", [&](Bytes& b) { SetBig16(b, sof + 7, 0); }, Status::InvalidData},
        {"huge", [&](Bytes& b) { SetBig16(b, sof + 5, 60000);
                                  SetBig16(b, sof + 7, 60000); }, Status::TooLarge},
        {"lying size", [&](Bytes& b) { SetBig16(b, sof + 5, 4000);
                                        SetBig16(b, sof + 7, 4000); }, Status::InvalidData},
        {"bad component count", [&](Bytes& b) { b[sof + 9] = 7; }, Status::InvalidData},
        {"no end", [](Bytes& b) { b.resize(b.size() - 2); }, Status::InvalidData},
    };
    for (const Damage& d : cases) ExpectRefused(good, d);
}

TEST(DamagedFiles, Bmp) {
    const Bytes good = Encode(Gradient(6, 5, img::Format::X8R8G8B8), FileFormat::BMP);
    // Width is at 18, height at 22, bit count at 28 and compression at 30. A negative height is
    // legal and means top row first, but 0x80000000 has no positive counterpart in 32 bits. A
    // pixel offset of 0xFFFFFFF0 wraps to 0 once 16 is added, so a 32-bit sum would look as if it
    // lay inside the file.
    const Damage cases[] = {
        {"header size", [](Bytes& b) { Set32(b, 14, 1000); }, Status::Unsupported},
        {"bit count 7", [](Bytes& b) { b[28] = 7; }, Status::Unsupported},
        {"run length", [](Bytes& b) { Set32(b, 30, 1); }, Status::Unsupported},
        {"negative width", [](Bytes& b) { Set32(b, 18, uint32_t(-6)); }, Status::InvalidData},
        {"zero height", [](Bytes& b) { Set32(b, 22, 0); }, Status::InvalidData},
        {"huge", [](Bytes& b) { Set32(b, 18, 100000); }, Status::TooLarge},
        {"most negative height", [](Bytes& b) { Set32(b, 22, 0x80000000u); }, Status::TooLarge},
        {"lying height", [](Bytes& b) { Set32(b, 22, 6); }, Status::InvalidData},
        {"pixels past the end", [](Bytes& b) { Set32(b, 10, 0xFFFFFFF0u); }, Status::InvalidData},
        {"palette past the end", [](Bytes& b) { b[28] = 8; }, Status::InvalidData},
        {"bit fields on 8 bits", [](Bytes& b) { b[28] = 8;
                                             Set32(b, 30, 3); }, Status::InvalidData},
    };
    for (const Damage& d : cases) ExpectRefused(good, d);
}

TEST(DamagedFiles, Tga) {
    const Bytes good = Encode(Gradient(6, 5), FileFormat::TGA);
    const Damage cases[] = {
        {"zero width", [](Bytes& b) { b[12] = b[13] = 0; }, Status::InvalidData},
        {"unknown type", [](Bytes& b) { b[2] = 5; }, Status::InvalidData},
        {"depth 12", [](Bytes& b) { b[16] = 12; }, Status::InvalidData},
        {"huge", [](Bytes& b) { b[12] = b[13] = b[14] = b[15] = 0xFF; }, Status::TooLarge},
        {"lying height", [](Bytes& b) { b[14] = 6; }, Status::InvalidData},
        {"id past the end", [](Bytes& b) { b[0] = 0xFF;
                                        b.resize(100); }, Status::InvalidData},
        // 16000 x 4000 pixels from 120 bytes of packets.
        {"run length claims",
         [](Bytes& b) {
             b[2] = 10;
             // One word covers both sizes, width in the low half and height in the high half. A
             // packet gives at most 128 pixels and takes at least 5 bytes at this depth, so 120
             // bytes can yield 3072 pixels of the 64 million claimed.
             Set32(b, 12, 16000 | (4000u << 16));
         },
         Status::InvalidData},
        // A raw packet of one pixel, cut after its first byte.
        {"run length ends early",
         [](Bytes& b) {
             b[2] = 10;
             b[18] = 0;
             // Keeps the 18-byte header, the packet byte and one of the pixel's four bytes.
             b.resize(20);
         },
         Status::InvalidData},
    };
    for (const Damage& d : cases) ExpectRefused(good, d);
}

TEST(DamagedFiles, Dds) {
    const Bytes good = Encode(Gradient(6, 5), FileFormat::DDS);
    // Flag 0x20000 makes the mip count at byte 28 count. A 6 x 5 picture has three levels at most,
    // so 40 is impossible, while 3 is possible but needs 30 + 6 + 1 pixels where the file holds
    // 30.
    const Damage cases[] = {
        {"header only", [](Bytes& b) { b.resize(100); }, Status::InvalidData},
        {"header size", [](Bytes& b) { Set32(b, 4, 0); }, Status::InvalidData},
        {"zero width", [](Bytes& b) { Set32(b, 16, 0); }, Status::InvalidData},
        {"huge", [](Bytes& b) { Set32(b, 12, 0xFFFFFFFFu); }, Status::TooLarge},
        {"lying width", [](Bytes& b) { Set32(b, 16, 7); }, Status::InvalidData},
        {"lying mip count", [](Bytes& b) { Set32(b, 8, Get32(b, 8) | 0x20000);
                                                 Set32(b, 28, 40); }, Status::InvalidData},
        {"mip count past the data", [](Bytes& b) { Set32(b, 8, Get32(b, 8) | 0x20000);
                                                         Set32(b, 28, 3); },
         Status::InvalidData},
        {"unknown compression", [](Bytes& b) { SetFourCC(b, "ATI2"); }, Status::Unsupported},
        {"bit count 12", [](Bytes& b) { Set32(b, 88, 12); }, Status::Unsupported},
        {"volume", [](Bytes& b) { Set32(b, 112, 0x200000); }, Status::Unsupported},
        {"compressed past the data",
         [](Bytes& b) {
             SetFourCC(b, "DXT5");
             // 64 x 64 in DXT5 is 16 x 16 blocks of 16 bytes, 4096 bytes in all, far more than the
             // small picture left behind.
             Set32(b, 12, 64);
             Set32(b, 16, 64);
         },
         Status::InvalidData},
    };
    for (const Damage& d : cases) ExpectRefused(good, d);
}

TEST(DamagedFiles, UnknownBytesAndNullAreNotPictures) {
    testsupport::LogCapture log;
    img::DecodedImage decoded;
    img::ImageInfo info;
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(img::DecodeImage(text.data(), text.size(), decoded), Status::InvalidData);
    EXPECT_EQ(img::DecodeImage(nullptr, 0, decoded), Status::InvalidData);
    EXPECT_EQ(img::ReadImageInfo(text.data(), text.size(), info), Status::InvalidData);
    // Three calls, three lines: reading only the information logs a failure just as decoding does.
    EXPECT_EQ(log.Count("Image decode failed (unknown): not a picture file"), 3);
}

}  // namespace
