/*
 * Exercises a file kept in memory: a growing byte buffer with a capacity, a position, and a
 * content mark that GetSize reports. Open or FromFile has to come before other use. Writes move
 * position and mark forward, so a test that reads its data back first returns to the start with
 * SetPos(0). Compress packs the content wherever the position stands, and the last test unpacks it
 * again to compare.
 */
#include "engine/core/files/memory_file.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include "engine/core/files/file_io.h"
#include "engine/core/math/byte_hash.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using util::MemoryFile;

TEST(MemoryFile, FailsUntilOpened) {
    MemoryFile m;
    char c = 0;
    EXPECT_FALSE(m.Write("x", 1));
    EXPECT_FALSE(m.Read(&c, 1));
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.GetName(), "memory");
    EXPECT_EQ(m.GetFlags(), 16);
    EXPECT_EQ(m.GetCapacity(), 65536u);
    EXPECT_EQ(m.GetSize(), 0u);
    m.Close();
    EXPECT_FALSE(m.Write("x", 1));
}

TEST(MemoryFile, GrowsByHalfAgainPlusTheWrite) {
    // A write that would fill the buffer exactly already makes it grow, to one and a half times
    // the sum of old capacity and write: (65536 + 65536) * 3 / 2 = 196608, and (65536 + 100000) *
    // 3 / 2 = 248304. One byte less, 65535, still fits.
    struct Case {
        uint32_t firstWrite;
        uint32_t capacity;
    } cases[] = {{65535, 65536}, {65536, 196608}, {100000, 248304}};
    for (const Case& c : cases) {
        MemoryFile m;
        m.Open();
        std::vector<uint8_t> bytes(c.firstWrite, 7);
        ASSERT_TRUE(m.Write(bytes.data(), c.firstWrite));
        EXPECT_EQ(m.GetCapacity(), c.capacity) << c.firstWrite;
        EXPECT_EQ(m.GetSize(), c.firstWrite);
        EXPECT_EQ(m.Tell(), c.firstWrite);
        EXPECT_EQ(m.GetData()[c.firstWrite - 1], 7);
    }
}

TEST(MemoryFile, ManySmallWritesKeepEveryByte) {
    MemoryFile m;
    m.Open();
    for (uint32_t i = 0; i < 100000; ++i) {
        // The product wraps modulo 2^32, and as the factor is odd, each i gives a different word.
        // Bytes lost or moved when the buffer grows past its first 65536 therefore show up on
        // reading.
        uint32_t v = i * 2654435761u;
        ASSERT_TRUE(m.Write(&v, 4));
    }
    EXPECT_EQ(m.GetSize(), 400000u);
    m.SetPos(0);
    for (uint32_t i = 0; i < 100000; ++i) {
        uint32_t v = 0;
        ASSERT_TRUE(m.Read(&v, 4));
        ASSERT_EQ(v, i * 2654435761u);
    }
}

TEST(MemoryFile, PositionsStayInsideTheBuffer) {
    MemoryFile m;
    m.Open();
    // The limit is the capacity less one, 65535, and not the content, which is still empty.
    m.SetPos(70000);
    EXPECT_EQ(m.Tell(), 65535u);
    EXPECT_EQ(m.GetSize(), 65535u);  // moving the position raises the content mark
    char buf[2];
    EXPECT_FALSE(m.Read(buf, 2));  // past the capacity
    EXPECT_EQ(m.Tell(), 65535u);
    EXPECT_TRUE(m.Read(buf, 1));

    // Reserve can also shrink the buffer. The position is an index and drops to 99, the last valid
    // one; the mark is a count and may equal the capacity.
    m.Reserve(100);
    EXPECT_EQ(m.GetCapacity(), 100u);
    EXPECT_EQ(m.Tell(), 99u);
    EXPECT_EQ(m.GetSize(), 100u);  // the old mark, limited to the new capacity
}

TEST(MemoryFile, StringsAndZeros) {
    MemoryFile m;
    m.Open();
    // No string brings its closing zero here, unlike in a binary FileIO, so the sizes add up to 2
    // + 2 + 0 + 3 = 7.
    EXPECT_TRUE(m.WriteString("ab"));
    EXPECT_TRUE(m.WriteText("cd"));
    EXPECT_TRUE(m.WriteText(nullptr));
    EXPECT_TRUE(m.WriteZeros(3));
    EXPECT_EQ(m.GetSize(), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetData()), 7), std::string("abcd\0\0\0", 7));
}

TEST(MemoryFile, CachesAWholeFile) {
    testsupport::TempDir dir;
    std::string path = dir.Write("f.bin", "hello file");
    util::FileIO f;
    ASSERT_TRUE(f.Open(path, util::FILE_READ | util::FILE_BINARY));
    MemoryFile m;
    ASSERT_TRUE(m.FromFile(f));
    EXPECT_EQ(m.GetSize(), 10u);
    EXPECT_EQ(m.GetCapacity(), 10u);
    EXPECT_EQ(m.Tell(), 0u);
    char buf[10];
    ASSERT_TRUE(m.Read(buf, 10));
    EXPECT_EQ(std::string(buf, 10), "hello file");

    testsupport::LogCapture capture;
    util::FileIO closed;
    f.SetPos(5);  // the rest is shorter than the size
    // FromFile wants all 10 bytes from the current position, where 5 remain, so the load fails and
    // m must offer nothing to read.
    EXPECT_FALSE(m.FromFile(f));
    EXPECT_TRUE(capture.Contains("Unable to cache data!"));
    EXPECT_FALSE(m.Read(buf, 1));
}

TEST(MemoryFile, CompressesWithZlibAndHashesTheResult) {
    MemoryFile m;
    m.Open();
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "profile line " + std::to_string(i) + "\n";
    m.WriteString(text);
    std::vector<uint8_t> packed;
    uint32_t length = 0, hash = 0;
    ASSERT_TRUE(m.Compress(packed, length, hash));
    EXPECT_LT(length, text.size() / 3);
    // The hash covers the packed bytes, so it can be checked before unpacking.
    EXPECT_EQ(hash, ByteHash(packed.data(), length));
    std::string back(text.size(), 0);
    // uncompress reads the available room from this variable and stores the unpacked size in it.
    uLongf backLength = back.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backLength, packed.data(), length), Z_OK);
    EXPECT_EQ(back, text);
}

}  // namespace
