// The bytes the store writes: chunks, both image layouts, the checksum word and the
// compressed container.
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/files/memory_file.h"
#include "engine/core/save/chunk_reader.h"
#include "engine/core/save/chunk_writer.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

// Pins down the stored bytes from the inside out: character codes, chunks, whole images, the
// checksum and finally the compressed container. Expected images come from the test support
// helpers and are compared with what the store writes, so a change of layout shows up even if
// writing and reading change together. An image goes through SaveData, then UpdateChecksum, then
// CompressFile, and DecompressFile must return the same bytes. The refusal tests damage one good
// image or container at a time.
TEST(SaveFormat, FourCharacterCodesAppearReversedOnDisk) {
    struct Case {
        uint32_t code;
        const char* disk;
    } cases[] = {
        {savefmt::kMagicChunked, "FSLV"}, {savefmt::kMagicLegacy, "tlfd"}, {savefmt::kChunkTag, "KNHC"},
        {savefmt::kBlockId, "CSLV"}, {savefmt::kContainerMagic, "FCLV"}, {savefmt::kContainerEnd, "ECLV"},
    };
    // Words are stored low byte first while the code's first character sits in the high byte, so
    // FourCC("VLSC") is read in a file as "CSLV".
    for (const Case& c : cases) {
        std::string bytes;
        AppendU32(bytes, c.code);
        EXPECT_EQ(bytes, c.disk);
    }
}

TEST(ChunkWriter, WritesTheEmptyBlockAndNestedSizes) {
    util::MemoryFile file;
    file.Open();
    save::ChunkWriter block(file);
    ASSERT_TRUE(block.BeginChunk(FourCC("VLSC"), 0));
    ASSERT_TRUE(block.End());
    // The size 0x10 counts the whole chunk: tag, size, id and version at 4 bytes apiece.
    EXPECT_EQ(Bytes(file), std::string("KNHC\x10\0\0\0CSLV\0\0\0\0", 16));
    EXPECT_TRUE(block.End());  // nothing open any more

    util::MemoryFile nested;
    nested.Open();
    save::ChunkWriter outer(nested), inner(nested);
    ASSERT_TRUE(outer.Begin());
    ASSERT_TRUE(inner.BeginChunk(7, 3));
    nested.Write("abc", 3);
    // The inner chunk must end first, because the outer size has to cover it.
    ASSERT_TRUE(inner.End());
    ASSERT_TRUE(outer.End());
    std::string bytes = Bytes(nested);
    EXPECT_EQ(bytes, Chunk(TypedChunk(7, 3, "abc")));
    // The inner chunk takes 16 bytes of header and 3 of data, 19 in all; the outer one adds its
    // own tag and size, 19 + 8 = 27.
    EXPECT_EQ(ReadU32(bytes, 4), 27u);
    EXPECT_EQ(ReadU32(bytes, 12), 19u);
}

TEST(ChunkReader, NextFindsTagsAndLeavesOtherBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        uint32_t position;  // after the call
        uint32_t size;
    } cases[] = {
        {"a chunk", Chunk("payload"), 1, 8, 15},
        {"fewer than 9 bytes", Chunk("").substr(0, 8), 0, 0, 0},
        {"no tag", "XXXX\x10\0\0\0abcdefgh", 0, 0, 0},
        {"size below 8", std::string("KNHC\x07\0\0\0abcd", 12), -1, 8, 0},
    };
    // A found chunk leaves the file after tag and size, at 8, and its size includes those 8 bytes:
    // "payload" gives 7 + 8 = 15. Result 0 leaves the position at 0 so that a caller can read the
    // bytes as something else. A stated size of 7 is less than the chunk's own tag and size, hence
    // -1, with the 8 bytes already consumed.
    for (const Case& c : cases) {
        vfs::VFSFile file;
        Adopt(file, c.bytes);
        save::ChunkReader reader(file);
        EXPECT_EQ(reader.Next(), c.result) << c.what;
        EXPECT_EQ(file.GetPosition(), c.position) << c.what;
        EXPECT_EQ(reader.GetSize(), c.size) << c.what;
    }
}

TEST(ChunkReader, OpenChecksIdAndVersion) {
    struct Case {
        uint32_t storedId, storedVersion, expectedVersion;
        int result;
        uint32_t position;
    } cases[] = {
        {FourCC("VLSC"), 0, 0, 1, 16},
        {FourCC("VLSC"), 1, 0, 2, 16},  // written by a newer program
        {FourCC("VLSC"), 1, 2, 1, 16},
        {FourCC("XXXX"), 0, 0, 2, 12},  // another id: stops after the id
    };
    for (const Case& c : cases) {
        vfs::VFSFile file;
        Adopt(file, TypedChunk(c.storedId, c.storedVersion, "x"));
        save::ChunkReader reader(file);
        // Goes in as the newest version the caller understands and comes back as the stored one.
        // Stored 1 against expected 0 gives result 2, while stored 1 against expected 2 gives 1.
        uint32_t version = c.expectedVersion;
        EXPECT_EQ(reader.Open(FourCC("VLSC"), version), c.result);
        EXPECT_EQ(file.GetPosition(), c.position);
        // With another id, reading stops at 12, before the stored version, so there is no version
        // to compare.
        if (c.storedId == FourCC("VLSC")) {
            EXPECT_EQ(version, c.storedVersion);
        }
        // Skip goes by the chunk's size and not by how far Open got: from 12 or from 16 it lands
        // on 16 + 1 = 17.
        reader.Skip();
        EXPECT_EQ(file.GetPosition(), 17u);
    }
}

class SaveImage : public ::testing::Test {
protected:
    TempDir m_dir;
    // Must stay below m_dir, as members are built in order and the host takes the folder's path.
    TestHost m_host{m_dir.Path()};
};

TEST_F(SaveImage, LegacyLayoutIsHeaderSevenRecordsAndGlobalBlock) {
    LegacyStore store(m_host);
    store.Reset();
    ASSERT_TRUE(store.AddProfile("Anna", "english", "loc"));
    ASSERT_TRUE(store.AddProfile("Bert", "", ""));
    util::MemoryFile image;
    image.Open();
    ASSERT_TRUE(store.SaveData(image));

    save::GameRMSProfile anna = MakeRecord("Anna", true), bert = MakeRecord("Bert", true);
    std::memcpy(anna.text2, "english", 7);
    std::memcpy(anna.text3, "loc", 3);
    // Count 2 and current index 1: the profile added last is the current one.
    std::string expected = LegacyImage(ResetHeader(false, 2, 1), {anna, bert});
    WriteU32(expected, 12, 0);  // the checksum comes with UpdateChecksum
    // The seven record slots are written even though two are in use, so the image size does not
    // depend on the profile count. The last 16 bytes are the empty global block.
    ASSERT_EQ(image.GetSize(), 308u + 7 * 40772u + 16u);
    EXPECT_TRUE(Bytes(image) == expected);
    EXPECT_EQ(Bytes(image).substr(0, 4), "tlfd");
}

TEST_F(SaveImage, ChunkedLayoutHasOneChunkPerProfile) {
    ChunkedStore store(m_host);
    store.Reset();
    ASSERT_TRUE(store.AddProfile("Anna", "", ""));
    util::MemoryFile image;
    image.Open();
    ASSERT_TRUE(store.SaveData(image));

    std::string expected = ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(MakeRecord("Anna", true))});
    // Two size words stand before the header here, which moves the checksum from offset 12 to 8 +
    // 12 = 20.
    WriteU32(expected, 20, 0);
    // The profile chunk is 8 bytes of tag and size, the 40772 byte record and an empty block of
    // 16, together 40796.
    ASSERT_EQ(image.GetSize(), 8u + 308u + 40796u + 16u);
    EXPECT_TRUE(Bytes(image) == expected);
    EXPECT_EQ(Bytes(image).substr(8, 4), "FSLV");
    EXPECT_EQ(ReadU32(Bytes(image), 316 + 4), 40796u);  // tag to end: record and empty block
}

TEST_F(SaveImage, ChecksumWordIgnoresItsOwnValue) {
    for (bool chunked : {true, false}) {
        std::unique_ptr<LegacyStore> store =
            chunked ? std::make_unique<ChunkedStore>(m_host) : std::make_unique<LegacyStore>(m_host);
        store->Reset();
        size_t offset = chunked ? 20 : 12;
        uint32_t first = 0;
        // An old value left in the checksum word must not change the new sum, or saving the same
        // data twice would give different images.
        for (uint32_t previous : {0u, 0xDEADBEEFu}) {
            util::MemoryFile image;
            image.Open();
            ASSERT_TRUE(store->SaveData(image));
            std::memcpy(image.GetData() + offset, &previous, 4);
            ASSERT_TRUE(store->UpdateChecksum(image));
            std::string bytes = Bytes(image);
            uint32_t stored = ReadU32(bytes, offset);
            std::string recomputed = bytes;
            SetChecksum(recomputed, offset);
            EXPECT_EQ(stored, ReadU32(recomputed, offset));
            if (previous == 0) first = stored;
            EXPECT_EQ(stored, first);
            vfs::VFSFile file;
            Adopt(file, bytes);
            EXPECT_TRUE(store->IsImageValid(file));
        }
        util::MemoryFile tiny;
        tiny.Open();
        // One byte less than the checksum word needs: 23 bytes for the chunked layout, 15 for the
        // legacy one. UpdateChecksum must refuse instead of writing past the end.
        tiny.WriteZeros(uint32_t(offset + 3));
        EXPECT_FALSE(store->UpdateChecksum(tiny));
    }
}

TEST_F(SaveImage, ValidationNeedsKnownMagicAndMatchingChecksum) {
    LegacyStore store(m_host);
    std::string legacy = LegacyImage(ResetHeader(false), {});
    std::string chunked = ChunkedImage(ResetHeader(true), {});
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"legacy", legacy, true},
        {"chunked", chunked, true},
        {"eleven bytes", chunked.substr(0, 11), false},
        {"no magic", std::string(400, 'x'), false},
        {"chunked magic, too short for the checksum", chunked.substr(0, 23), false},
        {"one byte changed", legacy.substr(0, 200) + "?" + legacy.substr(201), false},
    };
    // Either layout passes here although the store is a legacy one; which of them it can load is
    // decided later, in LoadData. The chunked magic ends at byte 12 and its checksum at byte 24,
    // so 11 and 23 bytes are each one too few.
    for (const Case& c : cases) {
        vfs::VFSFile file;
        Adopt(file, c.bytes);
        EXPECT_EQ(store.IsImageValid(file), c.valid) << c.what;
    }
}

TEST_F(SaveImage, ContainerWrapsTheImage) {
    ChunkedStore store(m_host);
    store.Reset();
    store.AddProfile("Anna", "", "");
    util::MemoryFile image;
    image.Open();
    ASSERT_TRUE(store.SaveData(image));
    store.UpdateChecksum(image);
    std::string plain = Bytes(image);
    ASSERT_TRUE(store.CompressFile(image));

    std::string file = Bytes(image);
    uint32_t compressedLength = ReadU32(file, 24);
    // A header of 32 bytes stands before the payload and the 4 byte end marker after it.
    ASSERT_EQ(file.size(), compressedLength + 36u);
    EXPECT_EQ(file.substr(0, 4), "FCLV");
    EXPECT_EQ(file.substr(8, 16), std::string(16, '\0'));  // method 0, reserved
    EXPECT_EQ(ReadU32(file, 28), plain.size());
    EXPECT_EQ(file.substr(file.size() - 4), "ECLV");
    std::string payload = file.substr(32, compressedLength);
    // The hash is worked out here on its own, over the compressed payload, so that an error in the
    // store's version cannot hide. The header words lie outside it.
    uint32_t hash = 17;
    for (unsigned char b : payload) hash = hash * 65599u ^ b;
    EXPECT_EQ(ReadU32(file, 4), hash);
    std::string inflated(plain.size(), '\0');
    uLongf length = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                         reinterpret_cast<const Bytef*>(payload.data()), payload.size()), Z_OK);
    EXPECT_TRUE(inflated == plain);

    vfs::VFSFile loaded;
    Adopt(loaded, file);
    ASSERT_TRUE(store.DecompressFile(loaded));
    EXPECT_TRUE(Bytes(loaded) == plain);
    // The inflated image must be left at its start, ready to be read.
    EXPECT_EQ(loaded.GetPosition(), 0u);
}

TEST_F(SaveImage, DamagedContainersAreRefusedUnchanged) {
    ChunkedStore store(m_host);
    const std::string good = Container(ChunkedImage(ResetHeader(true), {}));
    // Changes one word of the good container and leaves its hash as it was.
    auto with = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        WriteU32(bytes, offset, value);
        return bytes;
    };
    // A payload that holds fewer bytes than its header states, with a correct hash.
    std::string shortStream = Container(std::string(100, 'a'));
    // The length word is outside the hash, and the stream itself inflates without error to 100
    // bytes. The shortfall against 101 shows only when the two lengths are compared.
    WriteU32(shortStream, 28, 101);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // null: refused without a message
    } cases[] = {
        {"below 32 bytes", good.substr(0, 31), "Invalid compressed file size!!"},
        {"wrong magic", with(0, FourCC("VLCX")), "Invalid compressed file magic number!!"},
        {"one byte too long", good + "x", "Unexpected compressed file size!!"},
        {"one byte short", good.substr(0, good.size() - 1), "Unexpected compressed file size!!"},
        {"zero length stated", with(28, 0), nullptr},
        {"payload changed", with(40, ReadU32(good, 40) ^ 1), "Invalid compressed file checksum!!"},
        {"unknown method", with(8, 1), "Failed to uncompress data!!"},
        {"states fewer bytes", with(28, ReadU32(good, 28) - 1), "Failed to uncompress data!!"},
        {"states more bytes", shortStream, "holds fewer bytes than it states"},
        {"states an impossible size", with(28, 0xFFFFFFF0u), "Invalid uncompressed file size!!"},
    };
    // The cases fail at different steps. Offset 40 lies 8 bytes into the payload, so changing it
    // breaks the hash, whereas a changed method or length word passes the hash and fails when
    // inflating or at the size check.
    for (const Case& c : cases) {
        LogCapture log;
        vfs::VFSFile file;
        Adopt(file, c.bytes);
        EXPECT_FALSE(store.DecompressFile(file)) << c.what;
        // A refused file keeps its original bytes, so the caller still has them to keep or
        // examine.
        EXPECT_TRUE(Bytes(file) == c.bytes) << c.what;
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << log.Text();
        else
            EXPECT_TRUE(log.Entries().empty()) << c.what << ": " << log.Text();
    }
}

TEST_F(SaveImage, DamagedEndMarkerIsReportedButTheVerifiedImageIsKept) {
    ChunkedStore store(m_host);
    const std::string image = ChunkedImage(ResetHeader(true), {});
    // Offset 12 is a reserved header word. Offset 0 stands for the end marker, whose place depends
    // on the container's length and is worked out below.
    for (size_t offset : {size_t(12), size_t(0)}) {
        std::string bytes = Container(image);
        WriteU32(bytes, offset ? offset : bytes.size() - 4, 0x12345678);
        LogCapture log;
        vfs::VFSFile file;
        Adopt(file, bytes);
        // Neither word is needed to find, hash or inflate the payload, so the damage is logged and
        // loading goes on.
        ASSERT_TRUE(store.DecompressFile(file));
        EXPECT_TRUE(Bytes(file) == image);
        EXPECT_TRUE(log.Contains("damaged header or end marker")) << log.Text();
    }
}

}  // namespace
