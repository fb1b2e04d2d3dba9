/*
 * Checks loading an archive, reading its entries, caching and searching by name. Most tests build
 * the archive bytes in memory, sometimes patch header fields or add raw entries with false sizes,
 * write them to a temporary folder and load them from there. Loading checks the header and then
 * the directory, whereas faults in a single entry show up when GetFile reads it. Failures are
 * judged by the exact log text as well as the return value, so a LogCapture must exist before the
 * call being checked.
 */
#include "engine/core/vfs/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/names/name_hash.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/engine/core/vfs/archive_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;
using vfstest::LoggedError;

using vfstest::Content;

// Reads the entry of that name; "<failed>" when the archive cannot give it.
std::string ReadEntry(vfs::Archive& archive, const std::string& name) {
    vfs::VFSFile file;
    // The marker keeps a failed read apart from an empty entry, which reads as "".
    if (!archive.GetFile(names::NameHash(name, true), file)) return "<failed>";
    return Content(file);
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    // Takes the names by value, so the caller's list keeps its order; the tests thereby do not
    // depend on the order in which a search returns names.
    std::sort(names.begin(), names.end());
    return names;
}

// Loading the bytes fails with "Unable to load archive <path>: <error>" alone, or followed
// by the zlib message naming `zlibResult`.
void ExpectRejected(const std::string& what, const std::string& bytes, const std::string& error,
                    const char* zlibResult = nullptr) {
    // A rejected archive must hold no entries and log its load error exactly once. Without a
    // zlibResult, any "Uncompress error" line also fails the check, so a case passes only if it
    // was turned down at the expected stage.
    TempDir dir;
    std::string path = dir.Write("bad.arc", bytes);
    LogCapture log;
    vfs::Archive archive;
    EXPECT_FALSE(archive.LoadArchive(path)) << what;
    EXPECT_EQ(archive.GetEntryCount(), 0u) << what;
    EXPECT_TRUE(LoggedError(log, "Unable to load archive " + path + ": " + error)) << what << "\n" << log.Text();
    EXPECT_EQ(log.Count("Unable to load archive"), 1) << what;
    if (zlibResult)
        EXPECT_TRUE(LoggedError(log, "Uncompress error reading archive " + path +
                                         ": uncompressed returned non-zerro result: " + zlibResult))
            << what << "\n" << log.Text();
    else
        EXPECT_FALSE(log.Contains("Uncompress error")) << what;
}

// The version is checked before the magic, which is why a header with both wrong reports the
// version. Input shorter than the 36-byte header gives the version message as well, whether it has
// 0 or 35 bytes. The text file is 46 bytes long, so it fills a header but holds no valid version.
TEST(Archive, RejectsBadHeadersWithTheirMessages) {
    std::string good = vfstest::BuildWith({{"fonts/a.ttf", "font"}});
    std::string version2 = good;
    vfstest::PutU32(version2, vfs::kArcHeaderVersion, 2);
    std::string badMagic = good;
    // Changes one byte and leaves the version valid, so the load gets as far as the magic check.
    badMagic[0] = 'X';
    std::string bothBad = version2;
    bothBad[0] = 'X';
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty file", "", "illegal version number"},
        {"header cut at 35 bytes", good.substr(0, 35), "illegal version number"},
        {"text file", "return { a = 1 } -- a Lua file, not an archive", "illegal version number"},
        {"version 2", version2, "illegal version number"},
        {"magic and version wrong", bothBad, "illegal version number"},
        {"magic wrong", badMagic, "illegal magic number"},
    };
    for (const Case& c : cases) ExpectRejected(c.what, c.bytes, c.error);
}

TEST(Archive, ReportsAMissingFile) {
    TempDir dir;
    std::string path = dir.File("missing.arc");
    LogCapture log;
    vfs::Archive archive;
    EXPECT_FALSE(archive.LoadArchive(path));
    // The match is exact, so a file that cannot be opened is reported without the ": <error>" part
    // that other load failures carry. The path is remembered even though the load failed.
    EXPECT_TRUE(LoggedError(log, "Unable to load archive " + path)) << log.Text();
    EXPECT_EQ(archive.GetPath(), path);
}

TEST(Archive, ReportsDirectoryReadAndUncompressErrors) {
    std::string good = vfstest::BuildWith({{"fonts/a.ttf", "font"}, {"b.png", "picture"}});
    uint32_t dirOffset = vfstest::GetU32(good, vfs::kArcHeaderDirOffset);
    uint32_t dirPacked = vfstest::GetU32(good, vfs::kArcHeaderDirPackedSize);

    std::string pastEnd = good;
    // The offset equals the file size, so not a single directory byte is left to read.
    vfstest::PutU32(pastEnd, vfs::kArcHeaderDirOffset, uint32_t(good.size()));
    std::string hugePacked = good;
    // This size is 16 below 2^32. Added to the offset in 32 bits it would wrap to the offset minus
    // 16, which lies inside the file, so a wrapped sum would pass as a valid range.
    vfstest::PutU32(hugePacked, vfs::kArcHeaderDirPackedSize, 0xFFFFFFF0u);
    // The directory is the last part of the file, so dropping one byte cuts it.
    std::string cutDirectory = good.substr(0, good.size() - 1);
    std::string notZlib = good;
    // 0xFF bytes do not form a valid zlib header, so the read succeeds and inflating fails.
    std::fill(notZlib.begin() + dirOffset, notZlib.begin() + dirOffset + dirPacked, '\xff');
    std::string shortPacked = good;
    // Half of the packed bytes are present and readable, but the stream stops before its end,
    // which zlib's uncompress reports as a data error when output room remains.
    vfstest::PutU32(shortPacked, vfs::kArcHeaderDirPackedSize, dirPacked / 2);

    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
        const char* zlibResult;  // null when no zlib message follows
    } cases[] = {
        {"directory past the end", pastEnd, "read error", nullptr},
        {"directory size beyond the file", hugePacked, "read error", nullptr},
        {"directory cut short", cutDirectory, "read error", nullptr},
        {"directory not a zlib stream", notZlib, "uncompress error", "Z_DATA_ERROR"},
        {"directory stream incomplete", shortPacked, "uncompress error", "Z_DATA_ERROR"},
    };
    for (const Case& c : cases) ExpectRejected(c.what, c.bytes, c.error, c.zlibResult);
}

// The unpacked directory size must equal the entry count times the record size. The archive has
// two entries, so sizes of three records or one record contradict the count.
TEST(Archive, RejectsADirectoryWhoseSizeDisagreesWithItsCount) {
    std::string good = vfstest::BuildWith({{"fonts/a.ttf", "font"}, {"b.png", "picture"}});
    std::string largerSize = good;
    vfstest::PutU32(largerSize, vfs::kArcHeaderDirUnpackedSize, 3 * vfs::kArcRecordSize);
    std::string smallerSize = good;
    vfstest::PutU32(smallerSize, vfs::kArcHeaderDirUnpackedSize, vfs::kArcRecordSize);
    // Count and size agree but the stream holds only two records.
    std::string moreRecordsClaimed = good;
    // The header agrees with itself here, so the mismatch shows only once the stream is inflated
    // and yields two records instead of three. No zlib error may be logged, since the stream
    // itself is sound.
    vfstest::PutU32(moreRecordsClaimed, vfs::kArcHeaderEntryCount, 3);
    vfstest::PutU32(moreRecordsClaimed, vfs::kArcHeaderDirUnpackedSize, 3 * vfs::kArcRecordSize);
    // Sizes that agree but could never come out of a few dozen packed bytes.
    std::string hugeCount = good;
    vfstest::PutU32(hugeCount, vfs::kArcHeaderEntryCount, 15000000);
    // Deflate expands data by a factor of roughly 1000 at most, so the claim can be refused from
    // the packed size.
    vfstest::PutU32(hugeCount, vfs::kArcHeaderDirUnpackedSize, 15000000u * vfs::kArcRecordSize);
    std::string wrappingCount = good;
    // Only the count changes; multiplied by the record size it no longer fits in 32 bits, so the
    // comparison needs a wider type.
    vfstest::PutU32(wrappingCount, vfs::kArcHeaderEntryCount, 0xFFFFFFFFu);

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"size too large", largerSize},
                 {"size too small", smallerSize},
                 {"fewer records than counted", moreRecordsClaimed},
                 {"huge count", hugeCount},
                 {"count times size passes 32 bits", wrappingCount}};
    for (const Case& c : cases) ExpectRejected(c.what, c.bytes, "directory size does not match the entry count");
}

// The values 3 and -7 lie just outside zlib's range of -6 to 2 and must give the fallback name,
// not read past a table or return null.
TEST(Archive, NamesEveryZlibResult) {
    struct Case {
        int32_t result;
        const char* name;
    } cases[] = {{0, "Z_OK"},           {1, "Z_STREAM_END"},   {2, "Z_NEED_DICT"},
                 {-1, "Z_ERRNO"},       {-2, "Z_STREAM_ERROR"}, {-3, "Z_DATA_ERROR"},
                 {-4, "Z_MEM_ERROR"},   {-5, "Z_BUF_ERROR"},   {-6, "Z_VERSION_ERROR"},
                 {3, "Z_UNKNOWN_RESULT"}, {-7, "Z_UNKNOWN_RESULT"}};
    for (const Case& c : cases) EXPECT_STREQ(vfs::Archive::ZlibResultName(c.result), c.name) << c.result;

    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::BuildWith({{"a.txt", "a"}}));
    vfs::Archive archive;
    // The message contains the archive's path, so an archive is loaded before LogErrorMessage is
    // called.
    ASSERT_TRUE(archive.LoadArchive(path));
    LogCapture log;
    archive.LogErrorMessage(-3);
    EXPECT_TRUE(LoggedError(log, "Uncompress error reading archive " + path +
                                     ": uncompressed returned non-zerro result: Z_DATA_ERROR"))
        << log.Text();
}

// Names are compared without regard to case, so three records become two entries and the later
// duplicate is dropped. GetEntryCount therefore gives the number of distinct names, not the count
// in the header.
TEST(Archive, KeepsTheFirstOfTwoNamesThatDifferOnlyInCaseSilently) {
    arcpack::ArchiveWriter writer;
    writer.AddRawEntry({"Fonts/A.png", "first", 5, 0});
    writer.AddRawEntry({"fonts/a.png", "second", 6, 0});
    writer.AddRawEntry({"fonts/b.png", "third", 5, 0});
    TempDir dir;
    std::string path = dir.Write("dup.arc", vfstest::Build(writer));

    LogCapture log;
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(archive.GetEntryCount(), 2u);
    EXPECT_TRUE(archive.Contains("FONTS/A.PNG"));
    EXPECT_EQ(ReadEntry(archive, "fonts/a.png"), "first");
    EXPECT_EQ(ReadEntry(archive, "fonts/b.png"), "third");
    EXPECT_FALSE(archive.Contains("fonts/c.png"));
    EXPECT_EQ(ReadEntry(archive, "fonts/c.png"), "<failed>");
}

TEST(Archive, RefusesAStoredEntryWhoseTwoSizesDiffer) {
    // Either size would serve bytes that are not the entry's: a shorter stored size reaches
    // into the next entry, a longer one cuts the entry.
    struct Case {
        uint32_t unpacked;
        const char* stored;
    } cases[] = {{5, "abcdefgh"}, {8, "abc"}};
    for (const Case& c : cases) {
        arcpack::ArchiveWriter writer;
        writer.AddRawEntry({"a.txt", c.stored, c.unpacked, 0});
        writer.AddRawEntry({"b.txt", "next entry", 10, 0});
        TempDir dir;
        std::string path = dir.Write("a.arc", vfstest::Build(writer));
        vfs::Archive archive;
        // Loading accepts the archive, as the sizes of an entry are compared when it is read. One
        // bad entry thus does not block its neighbours, which the read of b.txt below confirms.
        ASSERT_TRUE(archive.LoadArchive(path));
        LogCapture log;
        vfs::VFSFile file;
        EXPECT_FALSE(archive.GetFile(names::NameHash("a.txt", true), file)) << c.stored;
        EXPECT_TRUE(log.Contains("stored bytes for")) << log.Text();
        EXPECT_EQ(ReadEntry(archive, "b.txt"), "next entry");
    }
}

TEST(Archive, ReadsAStoredEntryWithAZeroByteAfterIt) {
    arcpack::ArchiveWriter writer;
    writer.AddRawEntry({"a.txt", "abcde", 5, 0});
    writer.AddRawEntry({"b.txt", "", 0, 0});
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));
    vfs::VFSFile file;
    ASSERT_TRUE(archive.GetFile(names::NameHash("a.txt", true), file));
    EXPECT_EQ(Content(file), "abcde");
    // Index 5 is one past the reported size. The buffer carries an extra zero byte there that
    // GetSize does not count.
    EXPECT_EQ(file.GetData()[5], 0);
    EXPECT_EQ(ReadEntry(archive, "b.txt"), "");
}

TEST(Archive, FailsAnEntryWhoseBytesAreNotAllThere) {
    arcpack::ArchiveWriter writer;
    // The data has 16 bytes but the entry claims 1000000. As the first entry it starts right
    // behind the header, hence offset 36 in the message.
    writer.AddRawEntry({"stored.txt", "only a few bytes", 1000000, 0});
    // Marked as zlib although "xyz" is no zlib stream, so this entry fails while inflating and not
    // in the size comparison.
    writer.AddRawEntry({"packed.txt", "xyz", 3, vfs::kArcFlagZlib});
    std::string bytes = vfstest::Build(writer);
    TempDir dir;
    std::string path = dir.Write("a.arc", bytes);
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    vfs::VFSFile file;
    // Gives the file some content first; otherwise a size of 0 after the failed read would prove
    // nothing.
    file.Adopt(std::unique_ptr<uint8_t[]>(new uint8_t[4]()), 3, "held");
    LogCapture log;
    EXPECT_FALSE(archive.GetFile(names::NameHash("stored.txt", true), file));
    EXPECT_TRUE(LoggedError(log, "Stored entry at offset 36 of archive " + path +
                                     " claims 16 stored bytes for 1000000"))
        << log.Text();
    EXPECT_TRUE(LoggedError(log, "Unable to CacheEntry from archive " + path));
    EXPECT_EQ(file.GetSize(), 0u);  // what `file` held is released first
    EXPECT_EQ(archive.GetCachedEntries(), 0u);

    // Both entries log the same CacheEntry message, so the first one has to be cleared or it would
    // satisfy the check for the second.
    log.Clear();
    EXPECT_EQ(ReadEntry(archive, "packed.txt"), "<failed>");
    EXPECT_TRUE(LoggedError(log, "Unable to CacheEntry from archive " + path)) << log.Text();
    EXPECT_TRUE(LoggedError(log, "Uncompress error reading archive " + path +
                                     ": uncompressed returned non-zerro result: Z_DATA_ERROR"));
    // A failed read must leave no trace in the cache, neither an entry nor a byte count.
    EXPECT_EQ(archive.GetCachedEntries(), 0u);
    EXPECT_EQ(archive.GetCachedBytes(), 0u);
}

// For a zlib entry the size in the directory is an upper limit, not the result: claims of 50000 or
// almost 4 GiB still give the 3000 bytes the stream holds. A claim of 2999 is one byte too small
// and ends in Z_BUF_ERROR.
TEST(Archive, ZlibEntryTakesTheSizeItInflatesTo) {
    std::string text(3000, 'q');
    arcpack::ArchiveWriter packer;
    ASSERT_TRUE(packer.AddFile("x", text, arcpack::Storage::Zlib));
    // Takes a valid compressed stream from the packer so that raw entries can pair it with false
    // sizes.
    std::string packed = packer.GetEntries()[0].stored;

    arcpack::ArchiveWriter writer;
    writer.AddRawEntry({"claims.more", packed, 50000, vfs::kArcFlagZlib});
    writer.AddRawEntry({"claims.less", packed, 2999, vfs::kArcFlagZlib});
    writer.AddRawEntry({"claims.absurd", packed, 0xFFFFFFF0u, vfs::kArcFlagZlib});
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    EXPECT_EQ(ReadEntry(archive, "claims.more"), text);
    EXPECT_EQ(ReadEntry(archive, "claims.absurd"), text);
    // Two entries of 3000 bytes each are cached, counted by their real size and not by the claimed
    // one.
    EXPECT_EQ(archive.GetCachedBytes(), 6000u);
    LogCapture log;
    EXPECT_EQ(ReadEntry(archive, "claims.less"), "<failed>");
    EXPECT_TRUE(LoggedError(log, "Uncompress error reading archive " + path +
                                     ": uncompressed returned non-zerro result: Z_BUF_ERROR"))
        << log.Text();
}

// The limit includes 16384 itself, so small.bin is cached and large.bin, one byte longer, is not.
TEST(Archive, KeepsEntriesUpTo16KiBCachedAndRereadsLargerOnes) {
    std::string small(16384, 's');
    std::string large(16385, 'l');
    // Repeated letters pack into far fewer bytes than the limit, yet the entry is not cached: the
    // unpacked size of 40000 decides.
    std::string packedLarge(40000, 'p');
    arcpack::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("small.bin", small, arcpack::Storage::Stored));
    ASSERT_TRUE(writer.AddFile("large.bin", large, arcpack::Storage::Stored));
    ASSERT_TRUE(writer.AddFile("packed.bin", packedLarge, arcpack::Storage::Zlib));
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    EXPECT_EQ(ReadEntry(archive, "small.bin"), small);
    EXPECT_EQ(ReadEntry(archive, "large.bin"), large);
    EXPECT_EQ(ReadEntry(archive, "packed.bin"), packedLarge);
    EXPECT_EQ(archive.GetCachedEntries(), 1u);
    EXPECT_EQ(archive.GetCachedBytes(), 16384u);

    // Change both data areas under the open archive: only the large entry is read again.
    {
        // Opening for both reading and writing keeps the existing content, while out alone would
        // truncate the file. The inner block closes the stream, so the new bytes are written
        // before the archive reads again.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(vfs::kArcHeaderSize);
        // The two data areas lie one after the other from the end of the header. The replacements
        // have the same lengths, so the directory offsets stay valid.
        file << std::string(small.size(), 'S') << std::string(large.size(), 'L');
    }
    // Lower-case letters show that the cached copy is served; the upper-case ones below come from
    // the changed file.
    EXPECT_EQ(ReadEntry(archive, "small.bin"), small);
    EXPECT_EQ(ReadEntry(archive, "large.bin"), std::string(large.size(), 'L'));
    EXPECT_EQ(archive.GetCachedEntries(), 1u);
}

// The folder must match as a whole and without regard to case. Subfolders are not searched, so
// ui/fonts/c.ttf is not found, and neither is the entry named just "fonts". An empty extension
// accepts any name in the folder, including readme, which has none.
TEST(Archive, FindFilesMatchesFolderAndExtension) {
    arcpack::ArchiveWriter writer;
    for (const char* name : {"fonts/a.ttf", "FONTS/B.TTF", "fonts/readme", "a.ttf", "ui/fonts/c.ttf", "/d.ttf",
                             "fonts/e.png", "fonts", "menus/f.ttf"})
        writer.AddRawEntry({name, "x", 1, 0});
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    // The search appends to the list and returns how many names it added: 2 here, although the
    // list then holds 3.
    std::vector<std::string> out = {"kept"};
    EXPECT_EQ(archive.FindFiles(out, "fonts", "ttf"), 2);
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"FONTS/B.TTF", "fonts/a.ttf", "kept"}));
    out.clear();
    EXPECT_EQ(archive.FindFiles(out, "Fonts", ""), 4);
    EXPECT_EQ(Sorted(out), (std::vector<std::string>{"FONTS/B.TTF", "fonts/a.ttf", "fonts/e.png", "fonts/readme"}));
    out.clear();
    EXPECT_EQ(archive.FindFiles(out, "sounds", ""), 0);
    EXPECT_TRUE(out.empty());
}

// The pattern may occur anywhere in the path and is case-sensitive: "sprite" also finds
// infos/spritelist.lua, and "Sprites" finds just ui/Sprites.lua. Extensions ignore case, may be
// separated by ";" or "|", and may have spaces around them. An empty extension list accepts all
// files, but an empty pattern finds nothing.
TEST(Archive, FindFilesExMatchesPatternAndExtensionList) {
    arcpack::ArchiveWriter writer;
    for (const char* name :
         {"sprites/sprites.lua", "sprites/b.LUA", "sprites/a.png", "infos/spritelist.lua", "ui/Sprites.lua"})
        writer.AddRawEntry({name, "x", 1, 0});
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::Build(writer));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));

    struct Case {
        const char* pattern;
        const char* extensions;
        std::vector<std::string> found;
    } cases[] = {
        {"sprites", "lua", {"sprites/b.LUA", "sprites/sprites.lua"}},
        {"sprites", " png ; lua|", {"sprites/a.png", "sprites/b.LUA", "sprites/sprites.lua"}},
        {"sprites", "", {"sprites/a.png", "sprites/b.LUA", "sprites/sprites.lua"}},
        {"sprite", "lua", {"infos/spritelist.lua", "sprites/b.LUA", "sprites/sprites.lua"}},
        {"Sprites", "lua", {"ui/Sprites.lua"}},
        {"", "lua", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(archive.FindFilesEx(out, c.pattern, c.extensions), int32_t(c.found.size())) << c.pattern;
        EXPECT_EQ(Sorted(out), c.found) << c.pattern << " / " << c.extensions;
    }
}

TEST(Archive, FilesOfAnUntrustedArchiveAreUntrusted) {
    TempDir dir;
    std::string path = dir.Write("a.arc", vfstest::BuildWith({{"scripts/a.luac", "\x1bLua"}}));
    vfs::Archive archive;
    ASSERT_TRUE(archive.LoadArchive(path));
    vfs::VFSFile file;
    ASSERT_TRUE(archive.GetFile(names::NameHash("scripts/a.luac", true), file));
    EXPECT_TRUE(file.IsTrusted());
    // The entry has already been read once, so the second read must take the archive's current
    // setting and not one kept from the first read.
    archive.SetTrusted(false);
    ASSERT_TRUE(archive.GetFile(names::NameHash("scripts/a.luac", true), file));
    EXPECT_FALSE(file.IsTrusted());
}

// A corrupted byte in the parts of an archive that carry a check (header fields, directory,
// zlib entries) makes the load or the read fail with a message, or, where deflate ignores
// the bit (padding after a stream's last block), changes nothing: wrong bytes never come
// out silently, and nothing crashes. Bytes of stored entries and the reserved header bytes
// carry no check and are left out.
TEST(Archive, NeverServesWrongBytesFromADamagedArchive) {
    std::string compressible;
    // The line numbers repeat every 17 lines, which gives the zlib entry something to compress.
    for (int i = 0; i < 300; ++i) compressible += "line " + std::to_string(i % 17) + "\n";
    arcpack::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("fonts/a.ttf", "plain bytes", arcpack::Storage::Stored));
    ASSERT_TRUE(writer.AddFile("infos/b.lua", compressible, arcpack::Storage::Zlib));
    std::string good = vfstest::Build(writer);
    const size_t storedBegin = vfs::kArcHeaderSize;
    const size_t storedEnd = storedBegin + writer.GetEntries()[0].stored.size();
    const size_t reservedBegin = 24;

    TempDir dir;
    std::string path = dir.File("damaged.arc");
    enum Outcome { kFailed, kIntact, kWrong };
    // Rewrites the file and opens a new archive on each call, so no cached entry from an earlier
    // variant can hide damage. A refused load and a failed read both count as kFailed; kWrong
    // means that both reads succeeded but some bytes differ.
    auto load = [&](const std::string& bytes) {
        dir.Write("damaged.arc", bytes);
        vfs::Archive archive;
        if (!archive.LoadArchive(path)) return kFailed;
        std::string a = ReadEntry(archive, "fonts/a.ttf");
        std::string b = ReadEntry(archive, "infos/b.lua");
        if (a == "<failed>" || b == "<failed>") return kFailed;
        return a == "plain bytes" && b == compressible ? kIntact : kWrong;
    };

    {
        LogCapture log;
        // The undamaged archive has to load without any message, or the later checks for a
        // non-empty log would mean nothing.
        ASSERT_EQ(load(good), kIntact);
        ASSERT_TRUE(log.Entries().empty()) << log.Text();
    }
    int detected = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        if ((at >= reservedBegin && at < vfs::kArcHeaderSize) || (at >= storedBegin && at < storedEnd)) continue;
        // Flips the lowest bit, the highest bit and then all bits. XOR with a nonzero mask always
        // changes the byte, so no variant equals the original.
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::string bytes = good;
            bytes[at] = char(uint8_t(bytes[at]) ^ mask);
            LogCapture log;
            Outcome outcome = load(bytes);
            EXPECT_NE(outcome, kWrong) << "byte " << at << " mask " << int(mask);
            if (outcome == kFailed) {
                ++detected;
                EXPECT_FALSE(log.Entries().empty()) << "byte " << at << " mask " << int(mask);
            }
        }
    }
    // With three masks per byte, more than two on average must be detected, so that damage without
    // effect stays the exception. The reserved header bytes are skipped above but still count
    // here, which makes the bound a little stricter.
    EXPECT_GT(detected, int(good.size() - (storedEnd - storedBegin)) * 2);
    // Tries every shorter length from 0 up to one byte less than the whole. Each must fail,
    // because the directory at the end of the file is then incomplete or absent.
    for (size_t length = 0; length < good.size(); ++length) {
        LogCapture log;
        EXPECT_EQ(load(good.substr(0, length)), kFailed) << "cut at " << length;
        EXPECT_FALSE(log.Entries().empty()) << "cut at " << length;
    }
}

}  // namespace
