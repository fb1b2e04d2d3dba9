/*
 * Tests the free functions for files, folders and paths, and FileList, which collects directory
 * entries by wildcard. The functions that take paths apart work on the text alone, so tables of
 * made-up paths are enough for them; the others run on real files in a temporary folder. List
 * results are checked by index, which makes their order part of the contract. Scans add to a list
 * until Clear empties it.
 */
#include "engine/core/files/file_system.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/files/file_list.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(FileSystem, ExistsOnlyForFiles) {
    TempDir dir;
    std::string file = dir.Write("a.txt", "x");
    EXPECT_TRUE(util::FileExists(file));
    EXPECT_FALSE(util::FileExists(dir.Path()));
    EXPECT_FALSE(util::FileExists(dir.File("missing.txt")));
    // These two lookups fail for other reasons than a missing name: the first path goes through a
    // regular file as if it were a folder, the second has a name of 5000 characters where Linux
    // file systems commonly allow 255.
    EXPECT_FALSE(util::FileExists(file + "/below"));
    EXPECT_FALSE(util::FileExists(dir.File(std::string(5000, 'n'))));
    EXPECT_TRUE(util::CanOpenFile(file));
    EXPECT_FALSE(util::CanOpenFile(dir.File("missing.txt")));
}

TEST(FileSystem, MakesRenamesAndRemovesWithRealOutcomes) {
    TempDir dir;
    EXPECT_TRUE(util::MakeDirectory(dir.File("sub")));
    EXPECT_TRUE(util::MakeDirectory(dir.File("sub")));  // already there
    EXPECT_FALSE(util::MakeDirectory(dir.File("no/such/parent")));
    std::string file = dir.Write("f.txt", "x");
    EXPECT_FALSE(util::MakeDirectory(file));  // a file is in the way

    EXPECT_TRUE(util::RenameFile(file, dir.File("sub/g.txt")));
    EXPECT_TRUE(util::FileExists(dir.File("sub/g.txt")));
    EXPECT_FALSE(util::RenameFile(file, dir.File("h.txt")));  // gone already
    EXPECT_TRUE(util::RemoveFile(dir.File("sub/g.txt")));
    EXPECT_FALSE(util::RemoveFile(dir.File("sub/g.txt")));
}

TEST(FileSystem, TakesFileNamesApart) {
    // The extension starts at the last dot after the last separator, so the dot in dir.x/file
    // doesn't count. It comes back in lower case, while the name keeps its own. StripFileExtension
    // lowers the whole path, C: becoming c:, and gives an empty string, not the unchanged path,
    // when there is no extension.
    struct Case {
        const char* path;
        const char* withExt;
        const char* withoutExt;
        const char* ext;
        const char* stripped;
    } cases[] = {
        {"data/sub/file.name.LUA", "file.name.LUA", "file.name", "lua", "data/sub/file.name"},
        {"C:\\games\\save.rms", "save.rms", "save", "rms", "c:\\games\\save"},
        {"dir.x/file", "file", "file", "", ""},
        {"plain", "plain", "plain", "", ""},
        {"folder/", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(util::GetFileNameFromPath(c.path, true), c.withExt) << c.path;
        EXPECT_EQ(util::GetFileNameFromPath(c.path, false), c.withoutExt) << c.path;
        EXPECT_EQ(util::GetFileBaseName(c.path), c.withoutExt) << c.path;
        EXPECT_EQ(util::GetFileExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(util::StripFileExtension(c.path), c.stripped) << c.path;
    }
    EXPECT_EQ(util::GetFileName("a/b\\c.txt"), "c.txt");
}

TEST(FileSystem, OverLongNamePartIsRefusedWithALogLine) {
    testsupport::LogCapture capture;
    // The name part has 304 characters. It is refused whole, since a shortened name could denote a
    // different file.
    EXPECT_EQ(util::GetFileNameFromPath("dir/" + std::string(300, 'n') + ".txt", true), "");
    EXPECT_TRUE(capture.Contains("File name too long"));
}

// Gives each test a folder with near misses for its patterns: mixed case, .luac beside .lua, a
// hidden file and a file one level down. Write also creates the folders on the way, as nothing
// else here makes data or data/sub.
class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("data/Alpha.LUA", "12345");
        dir.Write("data/beta.lua", "");
        dir.Write("data/gamma.luac", "");
        dir.Write("data/readme.txt", "");
        dir.Write("data/.hidden.lua", "");
        dir.Write("data/sub/inner.lua", "");
    }
    TempDir dir;
};

TEST_F(FileListTest, MatchesWildcardsIgnoringCase) {
    util::FileList list;
    // The three are .hidden.lua, Alpha.LUA and beta.lua. gamma.luac fails because the pattern must
    // cover the whole name, and sub/inner.lua because a scan stays in its own folder. Reading a
    // directory promises no order, so the list has to establish the one checked below.
    EXPECT_EQ(list.Scan(dir.File("data/*.lua")), 3);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetFileName(0), dir.File("data/.hidden.lua"));
    EXPECT_EQ(list.GetFileName(1), dir.File("data/Alpha.LUA"));
    EXPECT_EQ(list.GetFileName(2), dir.File("data/beta.lua"));
    EXPECT_EQ(list.GetBaseName(1), "Alpha");
    // The case on disk is kept here, unlike in util::GetFileExtension, which would give lua.
    EXPECT_EQ(list.GetExtension(1), "LUA");
    EXPECT_TRUE(list.HasAttribute(0, util::FILE_ATTR_HIDDEN));
    EXPECT_FALSE(list.HasAttribute(1, util::FILE_ATTR_HIDDEN | util::FILE_ATTR_DIRECTORY));
    EXPECT_EQ(list.GetEntry(1)->size, 5u);
    // The time depends on when the test runs, so only the length of its text, 15 characters, is
    // compared.
    EXPECT_EQ(list.GetEntry(1)->time.size(), std::string("14: 8:2016-1405").size());

    // Valid indices are 0 to 2; others give an empty string or false. Passing ~0u asks for every
    // attribute at once, so a false answer can't come from picking the wrong bit.
    EXPECT_EQ(list.GetFileName(3), "");
    EXPECT_EQ(list.GetBaseName(-1), "");
    EXPECT_FALSE(list.HasAttribute(7, ~0u));
}

TEST_F(FileListTest, ListsFoldersAndTheDotEntries) {
    util::FileList list;
    list.Scan(dir.File("data/*"));
    // Five files, the folder sub, and the entries . and .. make 8.
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetFileName(0), dir.File("data/."));
    EXPECT_EQ(list.GetFileName(1), dir.File("data/.."));
    bool sawSub = false;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetBaseName(i) == "sub") sawSub = list.HasAttribute(i, util::FILE_ATTR_DIRECTORY);
    EXPECT_TRUE(sawSub);
}

TEST_F(FileListTest, ScanningTwiceListsTwiceUntilCleared) {
    util::FileList list;
    // The pattern fits beta.lua alone, so two scans give 1 + 1 entries: duplicates are not merged.
    list.Scan(dir.File("data/b?ta.*"));
    list.Scan(dir.File("data/b?ta.*"));
    EXPECT_EQ(list.GetCount(), 2);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Scan(dir.File("missing/*.lua")), 0);
}

TEST_F(FileListTest, MarksReadOnlyFiles) {
    chmod(dir.File("data/readme.txt").c_str(), 0444);
    util::FileList list;
    // A pattern without wildcards finds just the file of that name.
    list.Scan(dir.File("data/readme.txt"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.HasAttribute(0, util::FILE_ATTR_READONLY));
}

TEST(FileList, BaseNamesAndExtensionsOfPaths) {
    TempDir dir;
    dir.Write("file.name.lua", "");
    util::FileList list;
    list.Scan(dir.File("*.lua"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetBaseName(0), "file.name");
    EXPECT_EQ(list.GetExtension(0), "lua");
}

TEST(FileList, WildcardRules) {
    // A star stands for zero or more characters and a question mark for exactly one, so ac fails
    // a?c. As is usual on Windows, *.* also accepts a name without a dot.
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.lua", "*.lua", true},     {"A.LUA", "*.lua", true},   {"a.luac", "*.lua", false},
        {"abc", "a?c", true},         {"ac", "a?c", false},       {"noext", "*.*", true},
        {"x.y.z", "*.z", true},       {"", "*", true},            {"abc", "*b*", true},
        {"aXbXc", "a*b*c", true},     {"abd", "a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(util::FileList::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

}  // namespace
