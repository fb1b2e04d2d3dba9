/*
 * Runs FileIO against real files: how flags become fopen modes, how strings are written, how reads
 * move the position, and what a closed object answers. The failure tests provoke real system
 * errors with a missing folder, a folder without write permission and a full device. They pair the
 * returned false with the log line that LogCapture recorded, so each capture is created before the
 * call expected to log.
 */
#include "engine/core/files/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using util::FileIO;

TEST(FileIO, ModeStringFollowsTheFlags) {
    // Append wins over write: 0x100 | 0x002 gives "a". 164 is 128 + 32 + 4, without the 1 found in
    // 5 and 9, and still reads, as 0 does; its 4 adds the b.
    struct Case {
        int32_t flags;
        const char* mode;
    } cases[] = {
        {10, "w"}, {6, "wb"}, {70, "wb"}, {5, "rb"}, {164, "rb"}, {9, "r"}, {260, "ab"},
        {0x400 | 0x004, "r+b"}, {0x100 | 0x002, "a"}, {0, "r"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileIO::ModeFromFlags(c.flags), c.mode) << c.flags;
}

TEST(FileIO, StringsCarryTheirZeroOnlyInBinaryFiles) {
    TempDir dir;
    // The explicit length 3 keeps the zero in the expected string; built from the pointer alone it
    // would end after ab.
    for (auto [flags, expected] : {std::pair{util::FILE_WRITE | util::FILE_BINARY, std::string("ab\0", 3)},
                                   std::pair{util::FILE_WRITE | util::FILE_TEXT, std::string("ab")}}) {
        FileIO f;
        ASSERT_TRUE(f.Open(dir.File("s.bin"), flags));
        EXPECT_TRUE(f.WriteString("ab"));
        EXPECT_TRUE(f.WriteText(nullptr));
        EXPECT_TRUE(f.Close());
        std::string bytes = TempDir::Read(dir.File("s.bin"));
        EXPECT_EQ(bytes.substr(0, expected.size()), expected);
        EXPECT_EQ(bytes.size(), flags & util::FILE_BINARY ? 4u : 2u);  // a null text is an empty string
    }
}

TEST(FileIO, ReadsSizePositionAndSeeks) {
    TempDir dir;
    std::string path = dir.Write("data.bin", "0123456789");
    FileIO f;
    ASSERT_TRUE(f.Open(path, util::FILE_READ | util::FILE_BINARY));
    EXPECT_EQ(f.GetSize(), 10u);
    f.SetPos(4);
    EXPECT_EQ(f.Tell(), 4u);
    char buf[4] = {};
    EXPECT_TRUE(f.Read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "456");
    // Asking for the size must not disturb the position: it stands at 4 + 3 = 7 before this call
    // and after it.
    EXPECT_EQ(f.GetSize(), 10u);
    EXPECT_EQ(f.Tell(), 7u);
    EXPECT_FALSE(f.Read(buf, 4));  // only three bytes left
    EXPECT_TRUE(f.Read(buf, 0));
}

TEST(FileIO, ClosedFileDoesNothing) {
    FileIO f;
    char c;
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_FALSE(f.WriteString("x"));
    EXPECT_FALSE(f.Read(&c, 1));
    EXPECT_EQ(f.GetSize(), 0u);
    EXPECT_EQ(f.Tell(), 0u);
    EXPECT_TRUE(f.Flush());
    EXPECT_TRUE(f.Close());
}

TEST(FileIO, OpenFailureIsLoggedWithTheSystemReason) {
    TempDir dir;
    testsupport::LogCapture capture;
    FileIO f;
    EXPECT_FALSE(f.Open(dir.File("no/such/folder/x.txt"), util::FILE_READ));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(capture.Contains("fopen failed for " + dir.File("no/such/folder/x.txt") +
                                 " with error code: 2 : No such file or directory  [MSG_ERROR]"));
}

TEST(FileIO, WritingIntoAnUnwritableFolderFails) {
    TempDir dir;
    // 0500 lets the owner list and enter the folder but not create anything in it.
    chmod(dir.Path().c_str(), 0500);
    // Root ignores folder permissions; no one may create files in /proc.
    std::string path = geteuid() == 0 ? std::string("/proc/wv-test.txt") : dir.File("x.txt");
    testsupport::LogCapture capture;
    FileIO f;
    EXPECT_FALSE(f.Open(path, util::FILE_WRITE));
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_TRUE(capture.Contains("fopen failed for " + path));
}

TEST(FileIO, FullDeviceReportsTheLostData) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // A large write fails at once; a small one only when the stream is closed.
    std::string block(1 << 20, 'x');
    FileIO big;
    ASSERT_TRUE(big.Open("/dev/full", util::FILE_WRITE | util::FILE_BINARY));
    EXPECT_FALSE(big.Write(block.data(), static_cast<uint32_t>(block.size())));
    // Closed before the capture starts, so the close message checked below can only come from the
    // small file.
    big.Close();

    testsupport::LogCapture capture;
    FileIO small;
    ASSERT_TRUE(small.Open("/dev/full", util::FILE_WRITE | util::FILE_BINARY));
    // Three bytes stay in the stream's buffer, so success here means only that they were taken. A
    // caller who must know that the data arrived has to check Close as well.
    EXPECT_TRUE(small.Write("abc", 3));
    EXPECT_FALSE(small.Close());
    // A stream can't be used after fclose, even a failed one, so the object must count as closed.
    EXPECT_FALSE(small.IsOpen());
    EXPECT_TRUE(capture.Contains("Failed to close stream: /dev/full"));
}

}  // namespace
