/*
 * Checks a file buffer filled from disk: loading, failed loads, sequential reads and release. Each
 * test loads into one object several times or reads on from it, so later steps depend on the state
 * that earlier ones left.
 */
#include "engine/core/vfs/vfs_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(VFSFile, LoadsADiskFileWithAZeroByteAfterIt) {
    TempDir dir;
    vfs::VFSFile file;
    ASSERT_TRUE(file.LoadFromDisk(dir.Write("a.txt", "abc")));
    EXPECT_EQ(file.GetName(), dir.File("a.txt"));
    EXPECT_EQ(file.GetSize(), 3u);
    // The size leaves out this extra byte, which lets text content be used as a C string.
    EXPECT_EQ(file.GetData()[3], 0);

    ASSERT_TRUE(file.LoadFromDisk(dir.Write("empty.txt", "")));
    EXPECT_EQ(file.GetSize(), 0u);
    ASSERT_NE(file.GetData(), nullptr);
    EXPECT_EQ(file.GetData()[0], 0);
}

TEST(VFSFile, LeavesItselfUntouchedWhenTheDiskFileCannotBeRead) {
    TempDir dir;
    vfs::VFSFile file;
    ASSERT_TRUE(file.LoadFromDisk(dir.Write("a.txt", "abc")));
    // Set by hand so that a failed load which reset the flag would show.
    file.SetTrusted(false);
    EXPECT_FALSE(file.LoadFromDisk(dir.File("missing.txt")));
    EXPECT_FALSE(file.LoadFromDisk(dir.Path()));
    EXPECT_EQ(file.GetName(), dir.File("a.txt"));
    EXPECT_EQ(file.GetSize(), 3u);
    EXPECT_FALSE(file.IsTrusted());
}

TEST(VFSFile, ReadsSequentiallyAndStopsAtTheEnd) {
    TempDir dir;
    vfs::VFSFile file;
    ASSERT_TRUE(file.LoadFromDisk(dir.Write("a.txt", "abcdef")));
    char buffer[8] = {};
    EXPECT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.GetPosition(), 4u);
    buffer[0] = 'x';
    // Only 6 - 4 = 2 bytes remain, so a read of 3 fails as a whole, yet the position still moves
    // to the end.
    EXPECT_FALSE(file.Read(buffer, 3));
    EXPECT_EQ(buffer[0], 'x');  // nothing copied
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_TRUE(file.Read(buffer, 0));

    file.Release();
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetData(), nullptr);
}

}  // namespace
