/*
 * Packs a small folder tree into archives, both through the writer class and through the
 * command-line packer run as a child process, then reads the results back with the engine's own
 * reader. One table supplies the files written under src/ and the keys and bytes expected back, so
 * packing and checking cannot drift apart. The process-wide file system is mounted once as well,
 * to show that the packed keys match the ones its lookups compute.
 */
#include "tools/arcpack/archive_writer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "engine/core/names/name_hash.h"
#include "engine/core/vfs/archive.h"
#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// The data folder packed in every test: a path inside it, the key it gets, its content.
struct PackedFile {
    const char* path;
    const char* key;
    std::string bytes;
};

std::vector<PackedFile> DataFolder() {
    std::string text;
    // Two thousand copies of a short line deflate well, which makes this the one file that
    // Storage::Smaller is expected to compress. The other contents are a few bytes long, where
    // zlib's own header and checksum outweigh any gain.
    for (int i = 0; i < 2000; ++i) text += "Title = \"line\",\n";
    // The font's explicit length of 11 (4 + 6 + 1) keeps its zero bytes; read as a plain C string
    // it would be empty, because it starts with one.
    return {
        {"config.ini", "config.ini", "Config = {}"},
        {"fonts/dejavu.ttf", "fonts/dejavu.ttf", std::string("\0\1\2\3binary\0", 11)},
        {"ui/fonts/ui.lua", "fonts/ui.lua", text},
        {"Data/Pics/Logo.PNG", "pics/logo.png", "png"},
        {"data/d.lua", "data/d.lua", "return 4"},
        {"empty.bin", "empty.bin", ""},
    };
}

void WriteFolder(const TempDir& dir, const std::vector<PackedFile>& files) {
    for (const PackedFile& f : files) dir.Write(std::string("src/") + f.path, f.bytes);
}

// Every file reads back under its key with its bytes.
void ExpectReadsBack(const std::string& archivePath, const std::vector<PackedFile>& files) {
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(archivePath));
    // The count catches surplus entries, which the lookups by key below would not notice.
    EXPECT_EQ(archive.GetEntryCount(), files.size());
    for (const PackedFile& f : files) {
        vfs::VFSFile file;
        ASSERT_TRUE(archive.GetFile(names::NameHash(f.key, true), file)) << f.key;
        // The string is built from pointer and size, so embedded zero bytes are compared too.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), f.bytes) << f.key;
    }
}

// Runs the packer through the shell and returns its exit code, or -1 if it did not exit normally.
// The arguments are shell text, so callers put paths in single quotes.
int RunArcpack(const std::string& arguments) {
    int status = std::system((std::string(WV_ARCPACK_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ArcPack, RoundTripsAFolderStoredCompressedOrWhicheverIsSmaller) {
    std::vector<PackedFile> files = DataFolder();
    TempDir dir;
    WriteFolder(dir, files);
    struct Case {
        arcpack::Storage storage;
        const char* name;
    } cases[] = {{arcpack::Storage::Stored, "stored.arc"},
                 {arcpack::Storage::Zlib, "zlib.arc"},
                 {arcpack::Storage::Smaller, "smaller.arc"}};
    for (const Case& c : cases) {
        arcpack::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddFolder(dir.File("src"), c.storage)) << writer.GetError();
        ASSERT_TRUE(writer.Write(dir.File(c.name))) << writer.GetError();
        ExpectReadsBack(dir.File(c.name), files);

        for (const arcpack::ArchiveWriter::Entry& entry : writer.GetEntries()) {
            bool zlib = entry.flags & vfs::kArcFlagZlib;
            // Zlib sets the flag even on the empty file, Stored on none.
            bool expected = c.storage == arcpack::Storage::Zlib ||
                            (c.storage == arcpack::Storage::Smaller && entry.name == "fonts/ui.lua");
            EXPECT_EQ(zlib, expected) << c.name << " " << entry.name;
        }
    }

    // The keys are the ones the file system asks for.
    vfs::VFS& vfs = vfs::VFS::Instance();
    ASSERT_TRUE(vfs.AddArchive(dir.File("smaller.arc"), false));
    vfs::VFSFile file;
    // No file was packed from this path; it is found because the lookup shortens it to
    // fonts/ui.lua.
    EXPECT_TRUE(vfs.GetFile("data/ui/fonts/ui.lua", file));
    EXPECT_TRUE(vfs.GetFile("data/pics/logo.png", file));
    EXPECT_TRUE(vfs.FileExists("config.ini"));
    // The file system outlives this test and its temporary folder, so the archive must not stay
    // mounted.
    vfs.UnmountAll();
}

TEST(ArcPack, RefusesNamesTheReaderCouldNotTellApart) {
    TempDir dir;
    dir.Write("src/ui/fonts/a.ttf", "one");
    dir.Write("src/menu/fonts/a.ttf", "two");
    arcpack::ArchiveWriter writer;
    // Both files shorten to fonts/a.ttf, so the whole folder is refused and not even the first of
    // the two is kept.
    EXPECT_FALSE(writer.AddFolder(dir.File("src"), arcpack::Storage::Zlib));
    EXPECT_EQ(writer.GetError(), "menu/fonts/a.ttf and ui/fonts/a.ttf would both be stored as fonts/a.ttf");
    EXPECT_TRUE(writer.GetEntries().empty());

    EXPECT_TRUE(writer.AddFile("fonts/a.ttf", "x", arcpack::Storage::Zlib));
    // Differs from the entry just added only in case, which counts as the same name.
    EXPECT_FALSE(writer.AddFile("Fonts/A.TTF", "y", arcpack::Storage::Zlib));
    EXPECT_FALSE(writer.AddFile("", "y", arcpack::Storage::Zlib));
    // Names may be 1 to 255 characters long: 256 is refused here and 255 accepted below.
    EXPECT_FALSE(writer.AddFile(std::string(256, 'n'), "y", arcpack::Storage::Zlib));
    EXPECT_TRUE(writer.AddFile(std::string(255, 'n'), "y", arcpack::Storage::Zlib));
    EXPECT_EQ(writer.GetEntries().size(), 2u);
    EXPECT_FALSE(writer.AddFolder(dir.File("missing"), arcpack::Storage::Zlib));
}

TEST(ArcPack, CommandLinePacksAFolder) {
    std::vector<PackedFile> files = DataFolder();
    TempDir dir;
    WriteFolder(dir, files);
    EXPECT_EQ(RunArcpack("'" + dir.File("src") + "' '" + dir.File("default.arc") + "'"), 0);
    ExpectReadsBack(dir.File("default.arc"), files);
    EXPECT_EQ(RunArcpack("--store '" + dir.File("src") + "' '" + dir.File("store.arc") + "'"), 0);
    ExpectReadsBack(dir.File("store.arc"), files);
    EXPECT_EQ(RunArcpack("--zlib '" + dir.File("src") + "' '" + dir.File("zlib.arc") + "'"), 0);
    ExpectReadsBack(dir.File("zlib.arc"), files);

    // Exit code 2 answers a missing output argument; 1 answers a run that fails on its source or
    // output folder.
    EXPECT_EQ(RunArcpack("'" + dir.File("src") + "'"), 2);
    EXPECT_EQ(RunArcpack("'" + dir.File("missing") + "' '" + dir.File("x.arc") + "'"), 1);
    EXPECT_EQ(RunArcpack("'" + dir.File("src") + "' '" + dir.File("no/such/folder/x.arc") + "'"), 1);
}

}  // namespace
