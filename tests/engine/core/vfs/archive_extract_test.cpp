/*
 * Checks that unpacking an archive writes its entries below the chosen folder and nowhere else.
 * The tests build an archive in a temporary folder, load it, call ExtractAll, and then compare the
 * files on disk and the captured log with what is expected. Entries whose names or links lead
 * elsewhere are skipped with a message, and the call still succeeds. It returns false when the
 * target folder itself cannot be made.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/vfs/archive.h"
#include "tests/engine/core/vfs/archive_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::TempDir;

// Every file below the folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code overloads end the loop instead of throwing, so a folder that does not exist
    // gives an empty list. Links to directories are neither entered nor listed, because
    // is_directory looks at their target.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_directory()) files.push_back(it->path().lexically_relative(folder).generic_string());
    // Directory iteration has no fixed order, so the paths are sorted to be comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// The target folder does not exist beforehand, and subfolders come from the entry names. A
// backslash separates folders too: ui\main.ui ends up as ui/main.ui.
TEST(ArchiveExtract, WritesEveryEntryBelowTheFolder) {
    std::string big(20000, 'b');
    arcpack::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("fonts/a.ttf", "font", arcpack::Storage::Zlib));
    ASSERT_TRUE(writer.AddFile("b.png", "picture", arcpack::Storage::Stored));
    ASSERT_TRUE(writer.AddFile("ui\\main.ui", "panel", arcpack::Storage::Stored));
    ASSERT_TRUE(writer.AddFile("sounds/big.ogg", big, arcpack::Storage::Zlib));
    TempDir dir;
    std::string path = dir.Write("pack.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    std::string out = dir.File("download");
    LogCapture log;
    EXPECT_TRUE(archive.ExtractAll(out));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"b.png", "fonts/a.ttf", "sounds/big.ogg", "ui/main.ui"}));
    EXPECT_EQ(TempDir::Read(out + "/fonts/a.ttf"), "font");
    EXPECT_EQ(TempDir::Read(out + "/b.png"), "picture");
    EXPECT_EQ(TempDir::Read(out + "/ui/main.ui"), "panel");
    EXPECT_EQ(TempDir::Read(out + "/sounds/big.ogg"), big);

    // Extracting again overwrites what is there.
    EXPECT_TRUE(archive.ExtractAll(out));
    EXPECT_EQ(TempDir::Read(out + "/fonts/a.ttf"), "font");
}

TEST(ArchiveExtract, SkipsEntriesWhoseNamesLeadOutsideTheFolder) {
    TempDir dir;
    std::string absolute = dir.File("absolute.txt");
    // Covers parent steps with both kinds of slash, rooted names, drive prefixes, and names that
    // leave no file name at the end, such as "fonts/" or the empty one. "fonts/../../escaped.txt"
    // enters one folder but climbs two, so it ends beside the target.
    const char* unsafe[] = {
        "../escaped.txt", "fonts/../../escaped.txt", "..\\escaped.txt", "fonts\\..\\..\\escaped.txt", "..",
        "/tmp/wv-arc-absolute.txt", "\\escaped.txt", "C:escaped.txt", "c:/escaped.txt", "fonts/", "fonts/.", "",
    };
    arcpack::ArchiveWriter writer;
    // A raw entry is given as name, stored bytes, unpacked size and flags; 4 is the length of the
    // data and flags 0 means stored.
    for (const char* name : unsafe) writer.AddRawEntry({name, "evil", 4, 0});
    writer.AddRawEntry({absolute, "evil", 4, 0});
    writer.AddRawEntry({"fonts/good.ttf", "good", 4, 0});
    std::string path = dir.Write("pack.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    // The target lies two levels down, so a file escaping by one level would land in "a", where
    // the listing of the whole temporary folder shows it.
    std::string out = dir.File("a/b");
    fs::create_directories(dir.File("a"));
    LogCapture log;
    EXPECT_TRUE(archive.ExtractAll(out));
    // Only the good entry was written, and nothing around the target folder.
    EXPECT_EQ(FilesBelow(dir.Path()), (std::vector<std::string>{"a/b/fonts/good.ttf", "pack.arc"}));
    EXPECT_FALSE(fs::exists("/tmp/wv-arc-absolute.txt"));
    // One message for each of the 12 listed names, plus one for the absolute path added
    // separately.
    EXPECT_EQ(log.Count("its name leads outside the folder it is extracted to"), int(std::size(unsafe)) + 1)
        << log.Text();
    EXPECT_TRUE(log.Contains("Skipped the entry ../escaped.txt of archive " + path));
}

TEST(ArchiveExtract, DoesNotFollowSymbolicLinksOutOfTheFolder) {
    TempDir dir;
    std::string out = dir.File("out");
    std::string elsewhere = dir.File("elsewhere");
    fs::create_directories(out);
    fs::create_directories(elsewhere);
    fs::create_directories(out + "/x");
    fs::create_directory_symlink(elsewhere, out + "/fonts");
    // The target of this link does not exist, so opening the link for writing would create the
    // file outside the folder.
    fs::create_symlink(elsewhere + "/new.txt", out + "/x/dangling.txt");
    // This link points back into the target folder, so inside/ok.txt is written and appears as
    // x/ok.txt.
    fs::create_directory_symlink(out + "/x", out + "/inside");

    arcpack::ArchiveWriter writer;
    writer.AddRawEntry({"fonts/a.ttf", "evil", 4, 0});
    writer.AddRawEntry({"x/dangling.txt", "evil", 4, 0});
    writer.AddRawEntry({"inside/ok.txt", "fine", 4, 0});
    std::string path = dir.Write("pack.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    LogCapture log;
    EXPECT_TRUE(archive.ExtractAll(out));
    EXPECT_TRUE(FilesBelow(elsewhere).empty());
    EXPECT_FALSE(fs::exists(elsewhere + "/new.txt"));
    EXPECT_EQ(TempDir::Read(out + "/x/ok.txt"), "fine");  // a link that stays inside is fine
    EXPECT_EQ(log.Count("its name leads outside the folder it is extracted to"), 2) << log.Text();
}

TEST(ArchiveExtract, FailsOnlyWhenTheFolderCannotBeMade) {
    TempDir dir;
    std::string path = dir.Write("pack.arc", vfstest::BuildWith({{"a.txt", "a"}}));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));
    // A plain file stands where a folder is needed, so neither it nor a path below it can become
    // the target.
    dir.Write("file", "x");
    EXPECT_FALSE(archive.ExtractAll(dir.File("file/below")));
    EXPECT_FALSE(archive.ExtractAll(dir.File("file")));
    EXPECT_TRUE(archive.ExtractAll(dir.File("new")));
    EXPECT_EQ(TempDir::Read(dir.File("new/a.txt")), "a");
}

}  // namespace
