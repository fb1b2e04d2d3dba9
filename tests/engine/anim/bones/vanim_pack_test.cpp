// The pack format: building from sources, the bytes written, reading back, and refusing
// damaged packs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_file.h"
#include "engine/core/files/file_io.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using bones::VAnimData;
using bones::VAnimFile;
using vanimtest::FigureTest;
using vanimtest::Object;

// Copies the bytes out, so the offset needn't be aligned. Nothing checks the range: the caller
// must make sure that at + 4 lies within the vector.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

// Overwrites four bytes in place and never grows the vector, so the field must already exist.
void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// Fixture for tests that need a pack as bytes. They write sources first, then call BuildImage, and
// can damage the returned bytes before loading them.
class VAnimPackTest : public FigureTest {
protected:
    // Builds the pack image of the sources written so far.
    std::vector<uint8_t> BuildImage() {
        // A new VAnimFile each time, so entries from an earlier build can't slip into the image.
        // The folder is the one WriteSource saves to.
        VAnimFile file;
        file.AddFolder("vanim");
        std::vector<uint8_t> image;
        file.BuildImage(image);
        return image;
    }
};

// Writes a figure with awkward values, packs it to disk and reads it back, allowing for the
// precision lost in storage.
TEST_F(VAnimPackTest, SourceRoundTripKeepsGeometryWithinItsUnits) {
    Object arm = vanimtest::MovingSquare("Arm", "arm.png", 1.9999f, 12.34f, -56.78f, 7.05f, 3, 1.25f, -0.5f);
    arm.type = "limb";
    // Mixed separators and uneven spacing on purpose: the list must come back as "left, front,
    // soft".
    arm.properties = "left | front,  soft";
    arm.frames[1].visible = false;
    arm.frames[2].vertices[2].u = 0.123456f;
    arm.frames[2].vertices[2].v = -0.75f;
    Object head = vanimtest::Square("head", "head.png", -2.5f, 0.0f, -100.0f, 10.0f);
    WriteSource("walk", {arm, head});
    // The builder is a temporary and a second VAnimFile does the loading, so whatever is checked
    // below has passed through the file.
    ASSERT_TRUE(VAnimFile().BuildFromFolder("vanim/out.p2k", "vanim"));

    VAnimFile pack;
    ASSERT_TRUE(pack.Load("vanim/out.p2k"));
    // The source is called "walk"; asking for "WALK" shows that lookup ignores case, while the
    // stored name keeps its spelling.
    std::unique_ptr<VAnimData> data = pack.GetAnimation("WALK");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name.name, "walk");
    EXPECT_EQ(data->frameCount, 3);
    EXPECT_FLOAT_EQ(data->frameTime, 1.0f / 29.0f);
    ASSERT_EQ(data->GetObjectCount(), 2);

    const bones::VAnimObject& decoded = data->objects[0];
    EXPECT_EQ(decoded.name.name, "Arm");
    EXPECT_EQ(decoded.name.hash, names::HashedNameKey("arm"));
    EXPECT_EQ(decoded.type.name, "limb");
    EXPECT_EQ(decoded.properties.ToString(), "left, front, soft");
    // Sources count vertices from 1 and the pack from 0, so 1, 2, 3, 1, 3, 4 becomes this list.
    EXPECT_EQ(decoded.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(decoded.GetFrameCount(), 3);
    EXPECT_FALSE(decoded.frames[1].visible);
    EXPECT_TRUE(decoded.frames[2].visible);
    EXPECT_EQ(decoded.frames[0].texture, "arm.png");
    // Sort values are stored as thousandths truncated toward zero.
    EXPECT_FLOAT_EQ(decoded.frames[0].sort, 1.999f);
    EXPECT_FLOAT_EQ(data->objects[1].frames[0].sort, -2.5f);
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 4; ++i) {
            const vanimtest::Vertex& want = arm.frames[f].vertices[i];
            const bones::VAnimVertex& got = decoded.frames[f].vertices[i];
            // Positions are held in tenths of a pixel and texture coordinates in 1/4096 steps, so
            // each may be off by up to one unit. For example, u = 0.123456 is about 505.7 steps,
            // and either neighbouring whole number passes.
            EXPECT_NEAR(got.x * 0.1f, want.x, 0.1f) << f << "/" << i;
            EXPECT_NEAR(got.y * 0.1f, want.y, 0.1f) << f << "/" << i;
            EXPECT_NEAR(got.u / 4096.0f, want.u, 1.0f / 4096.0f) << f << "/" << i;
            EXPECT_NEAR(got.v / 4096.0f, want.v, 1.0f / 4096.0f) << f << "/" << i;
        }
    }
    EXPECT_EQ(pack.GetAnimation("run"), nullptr);
}

// Pins the byte layout: a 12-byte file header, one 156-byte header per animation, then the
// compressed blocks. A change to any offset here means that packs already written no longer read
// the same way.
TEST_F(VAnimPackTest, HeaderBytesAndBlockLayout) {
    WriteSource("a_idle", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 5.0f)});
    WriteSource("b_walk", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 5.0f),
                           vanimtest::Square("head", "head.png", 1.0f, 0.0f, -9.0f, 4.0f)});
    const std::vector<uint8_t> image = BuildImage();
    ASSERT_GE(image.size(), 12u + 2u * 156u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 4), (std::vector<uint8_t>{0x31, 0x7A, 0x61, 0x76}));
    EXPECT_EQ(U32At(image, 4), 1u);
    EXPECT_EQ(U32At(image, 8), 2u);

    // The first block starts right after the header table: 12 + 2 * 156 = 324.
    uint32_t expectedOffset = 12 + 2 * 156;
    const char* names[] = {"a_idle", "b_walk"};
    const uint32_t objects[] = {1, 2};
    for (size_t i = 0; i < 2; ++i) {
        const size_t header = 12 + i * 156;
        // Comparing as a C string also requires the name to be zero-terminated inside its field.
        // The order matters too: a_idle has to come before b_walk.
        EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + header), names[i]);
        EXPECT_EQ(U32At(image, header + 128), objects[i]);
        EXPECT_EQ(U32At(image, header + 132), 1u);   // frame count
        EXPECT_EQ(U32At(image, header + 136), 29u);  // the default frame time, truncated
        EXPECT_EQ(U32At(image, header + 140), expectedOffset);
        EXPECT_EQ(U32At(image, header + 152), 0u);
        const uint32_t packed = U32At(image, header + 144);
        const uint32_t unpacked = U32At(image, header + 148);
        // 396-byte records, 6 indices, one frame of 136 bytes and 4 vertices per object.
        EXPECT_EQ(unpacked, objects[i] * (396 + 12 + 136 + 32));
        std::vector<uint8_t> block(unpacked);
        // zlib reads this as the room available and overwrites it with the size produced, hence
        // the second check below.
        uLongf length = unpacked;
        ASSERT_EQ(uncompress(block.data(), &length, image.data() + expectedOffset, packed), Z_OK);
        EXPECT_EQ(length, unpacked);
        // Blocks lie back to back, so the next one must start where this one ends.
        expectedOffset += packed;
    }
    // After the last block nothing may follow, neither padding nor a trailer.
    EXPECT_EQ(expectedOffset, image.size());
}

TEST_F(VAnimPackTest, StoredFrameRateIsWhatPlays) {
    WriteSource("idle", {vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 5.0f, 4, 1.0f, 0.0f)});
    std::vector<uint8_t> image = BuildImage();
    // Patches the rate field of the first animation header from 29 to 30; the compressed block
    // stays as it was.
    SetU32(image, 12 + 136, 30);
    VAnimFile pack;
    ASSERT_TRUE(pack.LoadFromMemory(image.data(), image.size(), "memory"));
    std::unique_ptr<VAnimData> data = pack.GetAnimation("idle");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->frameTime, 1.0f / 30.0f);
    // Written again, the same frame time is stored as 29: the integer part of 1 / frame time.
    EXPECT_EQ(static_cast<uint32_t>(1.0f / data->frameTime), 29u);
}

// Names of 200 and 150 characters both come back as their first 127, and the overlong text must
// not spoil the rest of the record.
TEST_F(VAnimPackTest, LongNamesAreCutToTheField) {
    const std::string longName(200, 'n');
    WriteSource("long", {vanimtest::Square(longName, std::string(150, 't'), 0.0f, 0.0f, 0.0f, 5.0f)});
    const std::vector<uint8_t> image = BuildImage();
    VAnimFile pack;
    ASSERT_TRUE(pack.LoadFromMemory(image.data(), image.size(), "memory"));
    std::unique_ptr<VAnimData> data = pack.GetAnimation("long");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->objects[0].name.name, std::string(127, 'n'));
    EXPECT_EQ(data->objects[0].frames[0].texture, std::string(127, 't'));
}

// Each bad object breaks one rule of the source geometry. None of them may stop the build or harm
// the good object beside it.
TEST_F(VAnimPackTest, IncompleteSourceGeometryIsDroppedWholly) {
    Object fine = vanimtest::Square("fine", "a.png", 0.0f, 0.0f, 0.0f, 5.0f);
    Object shortIndices = fine;
    shortIndices.name = "short_indices";
    // Claims nine indices while only six are listed.
    shortIndices.indexCount = 9;
    Object shortFrame = vanimtest::MovingSquare("short_frame", "a.png", 0.0f, 0.0f, 0.0f, 5.0f, 2, 1.0f, 0.0f);
    // The vertex count is taken from the first frame, which has four, so the second frame is now
    // one short.
    shortFrame.frames[1].vertices.pop_back();
    Object badIndex = fine;
    badIndex.name = "bad_index";
    badIndex.indices[4] = 5;  // one past the four vertices
    Object zeroIndex = fine;
    zeroIndex.name = "zero_index";
    zeroIndex.indices[0] = 0;  // the source counts from 1
    Object noFrames = fine;
    noFrames.name = "no_frames";
    noFrames.frames.clear();
    // Set by hand because the writer would otherwise derive 0 from the empty frame list, and the
    // missing frames would not be the only oddity.
    noFrames.vertexCount = 4;
    WriteSource("mixed", {fine, shortIndices, shortFrame, badIndex, zeroIndex, noFrames});

    testsupport::LogCapture log;
    const std::vector<uint8_t> image = BuildImage();
    // One message for each of the five bad objects, and none for the good one.
    EXPECT_EQ(log.Count("has no complete geometry"), 5);
    VAnimFile pack;
    ASSERT_TRUE(pack.LoadFromMemory(image.data(), image.size(), "memory"));
    std::unique_ptr<VAnimData> data = pack.GetAnimation("mixed");
    ASSERT_NE(data, nullptr);
    // Bad objects stay in the list as empty entries, so the positions of the others don't shift.
    ASSERT_EQ(data->GetObjectCount(), 6);
    EXPECT_EQ(data->objects[0].GetFrameCount(), 1);
    for (int i = 1; i < 6; ++i) {
        const bones::VAnimObject& object = data->objects[i];
        EXPECT_EQ(object.indexCount, 0) << object.name.name;
        EXPECT_EQ(object.vertexCount, 0) << object.name.name;
        EXPECT_EQ(object.GetFrameCount(), 0) << object.name.name;
    }
}

// Separates a source that can't be parsed, which fails, from one that has no objects, which
// succeeds and adds nothing.
TEST_F(VAnimPackTest, SourceFailuresAndEmptySources) {
    VAnimFile file;
    testsupport::LogCapture log;
    // The table is never closed, so the Lua text doesn't parse.
    WriteFile("vanim/broken.va1", "VA1Objects = {");
    EXPECT_FALSE(file.AddLua("vanim/broken.va1"));
    EXPECT_TRUE(log.Contains("Unable to load vertex animatino data vanim/broken.va1!"));
    WriteFile("vanim/empty.va1", "VA1Objects = {}");
    WriteFile("vanim/none.va1", "Other = 1");
    EXPECT_TRUE(file.AddLua("vanim/empty.va1"));
    EXPECT_TRUE(file.AddLua("vanim/none.va1"));
    // Neither the failed source nor the two empty ones may leave an entry waiting to be packed.
    EXPECT_TRUE(file.GetAwaiting().empty());

    EXPECT_FALSE(file.Save("no_such_folder/out.p2k"));
    EXPECT_TRUE(log.Contains("Unable to open file no_such_folder/out.p2k for exporting vertex animations"));
}

// Damaged packs: each is refused (null, logged) without reading past anything.
TEST_F(VAnimPackTest, DamagedPacksAreRefused) {
    WriteSource("fig", {vanimtest::MovingSquare("body", "body.png", 0.0f, 0.0f, 0.0f, 5.0f, 2, 1.0f, 0.0f)});
    const std::vector<uint8_t> good = BuildImage();
    const uint32_t offset = U32At(good, 12 + 140);
    const uint32_t packed = U32At(good, 12 + 144);
    const uint32_t unpacked = U32At(good, 12 + 148);
    // Unpacks the intact block once, so that cases can edit its contents and compress it again.
    std::vector<uint8_t> block(unpacked);
    uLongf length = unpacked;
    ASSERT_EQ(uncompress(block.data(), &length, good.data() + offset, packed), Z_OK);

    // Replaces the block with a re-compressed, edited one.
    const auto withBlock = [&](const std::function<void(std::vector<uint8_t>&)>& edit) {
        std::vector<uint8_t> changed = block;
        edit(changed);
        // compressBound gives the worst-case output size; compress2 then lowers size to the bytes
        // really used, and only those are copied.
        std::vector<uint8_t> out(compressBound(changed.size()));
        uLongf size = out.size();
        compress2(out.data(), &size, changed.data(), changed.size(), 9);
        // Keeps everything before the block. With a single animation the block is the last thing
        // in the image, so a new length moves no other offset.
        std::vector<uint8_t> image(good.begin(), good.begin() + offset);
        image.insert(image.end(), out.begin(), out.begin() + size);
        // Both sizes are updated so that decompression succeeds and the reader gets as far as the
        // edited contents.
        SetU32(image, 12 + 144, static_cast<uint32_t>(size));
        SetU32(image, 12 + 148, static_cast<uint32_t>(changed.size()));
        return image;
    };
    const auto edited = [&](const std::function<void(std::vector<uint8_t>&)>& edit) {
        // Edits the raw image without recompressing, for damage to header fields.
        std::vector<uint8_t> image = good;
        edit(image);
        return image;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* message;
    };
    // In the unpacked block the object record holds the index, vertex and frame counts at 384, 388
    // and 392, and the indices start at 396. Byte 396 + 4 is the third index, set to 4 where 3 is
    // the highest allowed. The huge counts probe the size arithmetic: 0x40000000 vertices of 8
    // bytes make 2^33 bytes, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"truncated block", std::vector<uint8_t>(good.begin(), good.end() - 5), "Unable to decompress file fig"},
        {"block cut short inside", edited([&](auto& b) { SetU32(b, 12 + 144, packed - 4); }),
         "Unable to decompress file fig"},
        {"unpacked size too small", edited([&](auto& b) { SetU32(b, 12 + 148, unpacked - 1); }),
         "Unable to decompress file fig"},
        {"absurd unpacked size", edited([&](auto& b) { SetU32(b, 12 + 148, 0xFFFFFFF0u); }),
         "Unable to decompress file fig"},
        {"offset past the end", edited([&](auto& b) { SetU32(b, 12 + 140, 0xFFFFFF00u); }),
         "Unable to decompress file fig"},
        {"index beyond the vertices", withBlock([](auto& b) { b[396 + 4] = 4; }), "index beyond the vertex count"},
        {"object count overflows", edited([](auto& b) { SetU32(b, 12 + 128, 1000); }), "object count overflows"},
        {"negative object count", edited([](auto& b) { SetU32(b, 12 + 128, 0x80000000u); }),
         "object count overflows"},
        {"index count overflows", withBlock([](auto& b) { SetU32(b, 384, 0x7FFFFFFF); }), "indices run past"},
        {"frame count overflows", withBlock([](auto& b) { SetU32(b, 392, 0x7FFFFFFF); }), "frames run past"},
        {"vertex count overflows", withBlock([](auto& b) { SetU32(b, 388, 0x40000000); }), "frames run past"},
        {"negative vertex count", withBlock([](auto& b) { SetU32(b, 388, 0xFFFFFFFFu); }), "negative count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        VAnimFile pack;
        // Loading still succeeds with a damaged animation; the refusal shows only when that
        // animation is requested.
        ASSERT_TRUE(pack.LoadFromMemory(c.image.data(), c.image.size(), "memory"));
        EXPECT_EQ(pack.GetAnimation("fig"), nullptr);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

// Damage to the file header or table. Wrong magic or version makes loading fail, whereas a file
// cut short loads with no animations.
TEST_F(VAnimPackTest, DamagedFilesAreRefusedOrEmpty) {
    WriteSource("fig", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, 0.0f, 5.0f)});
    const std::vector<uint8_t> good = BuildImage();
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool loads;
        size_t animations;
        const char* message;
    };
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 0x32;
    std::vector<uint8_t> badVersion = good;
    SetU32(badVersion, 4, 2);
    std::vector<uint8_t> manyAnimations = good;
    // The count promises far more animations than the image holds; the one real entry must still
    // load.
    SetU32(manyAnimations, 8, 0xFFFFFFFFu);
    // 11 bytes is one short of the file header, and 12 + 100 ends inside the first 156-byte
    // animation header.
    const Case cases[] = {
        {"too short for the header", std::vector<uint8_t>(good.begin(), good.begin() + 11), true, 0, ""},
        {"wrong magic", badMagic, false, 0, "Wrong Magic# in pack"},
        {"wrong version", badVersion, false, 0, "Wrong Version# in pack"},
        {"header table cut", std::vector<uint8_t>(good.begin(), good.begin() + 12 + 100), true, 0, ""},
        {"count beyond the table", manyAnimations, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        VAnimFile pack;
        EXPECT_EQ(pack.LoadFromMemory(c.image.data(), c.image.size(), "pack"), c.loads);
        EXPECT_EQ(pack.GetAnimationCount(), c.animations);
        if (*c.message) {
            EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        }
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(VAnimFile().Load("vanim/missing.p2k"));
    EXPECT_TRUE(log.Contains("Unable to open file vanim/missing.p2k for importing vertex animations"));
}

TEST_F(VAnimPackTest, DuplicateNamesKeepTheFirst) {
    WriteSource("walk", {vanimtest::Square("first", "a.png", 0.0f, 0.0f, 0.0f, 5.0f)});
    WriteSource("walk2", {vanimtest::Square("second", "a.png", 0.0f, 0.0f, 0.0f, 5.0f)});
    std::vector<uint8_t> image = BuildImage();
    // Two sources can't share a file name, so the clash is made in the image. The five bytes
    // include the terminator, which lands on the "2" of "walk2". Upper case shows that duplicates
    // are found regardless of case.
    std::memcpy(image.data() + 12 + 156, "WALK\0", 5);  // the second header renamed
    testsupport::LogCapture log;
    VAnimFile pack;
    ASSERT_TRUE(pack.LoadFromMemory(image.data(), image.size(), "memory"));
    EXPECT_EQ(pack.GetAnimationCount(), 1u);
    EXPECT_TRUE(log.Contains("Duplicate named set entry: WALK"));
    std::unique_ptr<VAnimData> data = pack.GetAnimation("walk");
    ASSERT_NE(data, nullptr);
    // The object name tells which of the two entries survived.
    EXPECT_EQ(data->objects[0].name.name, "first");
}

}  // namespace
