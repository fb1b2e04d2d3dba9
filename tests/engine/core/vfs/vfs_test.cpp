/*
 * Exercises the process-wide file system: turning requested paths into archive keys, searching
 * mounted archives before the disk, mounting and removing archives, and reading from two threads
 * at once. The fixture empties the singleton around each test, builds archives in a temporary
 * folder and turns a lookup into one string of name and content. A short key as the name means
 * that an archive answered, a full path that the disk did. The threaded tests extend this fixture
 * with generated bytes in which a mix-up would show.
 */
#include "engine/core/vfs/vfs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "engine/core/vfs/background_loader.h"
#include "tests/engine/core/vfs/archive_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;
using vfstest::Content;
using vfstest::LoggedError;

// The start of the correction message; the tests append the path as requested and the path it
// became.
const char* const kCaseMessage =
    "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : ";

// The process-wide file system, empty before and after each test.
class VFSTest : public testing::Test {
protected:
    void SetUp() override { vfs::VFS::Instance().UnmountAll(); }
    // Runs before m_dir is destroyed, so archives are unmounted while their files still exist.
    void TearDown() override { vfs::VFS::Instance().UnmountAll(); }

    // Writes an archive of the files into the temporary folder; returns its path.
    std::string MakeArchive(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> files) {
        return m_dir.Write(name, vfstest::BuildWith(files));
    }

    // What GetFile answers: "<missing>", or the file's name and content.
    std::string Get(const std::string& path) {
        vfs::VFSFile file;
        if (!m_vfs.GetFile(path, file)) return "<missing>";
        return file.GetName() + "=" + Content(file);
    }

    vfs::VFS& m_vfs = vfs::VFS::Instance();
    TempDir m_dir;
};

TEST(VFSPaths, ArchiveKeyKeepsTheLastFolderAndFileName) {
    // A last folder named data is dropped, in either case, unless the path starts with it:
    // x/data/a.png gives a.png, but data/a.png stays whole. Backslashes become slashes. In a//b
    // the last folder is empty, which leaves /b.
    struct Case {
        const char* path;
        const char* key;
    } cases[] = {
        {"a.png", "a.png"},
        {"fonts/a.ttf", "fonts/a.ttf"},
        {"fonts\\a.ttf", "fonts/a.ttf"},
        {"data/a.png", "data/a.png"},
        {"data/ui/fonts/a.ttf", "fonts/a.ttf"},
        {"x/data/a.png", "a.png"},
        {"ui/DATA/a.png", "a.png"},
        {"ui/data/a.png", "a.png"},
        {"a//b", "/b"},
        {"/a.png", "/a.png"},
        {"c:\\game\\ui\\main.ui", "ui/main.ui"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(vfs::VFS::ToArchivePath(c.path), c.key) << c.path;
}

TEST(VFSPaths, CorrectsCaseExceptAbsolutePathsAndDriveLetters) {
    EXPECT_EQ(vfs::VFS::CorrectCase("Fonts/A.TTF"), "fonts/a.ttf");
    EXPECT_EQ(vfs::VFS::CorrectCase("C:/Game/Data/x.png"), "C:/game/data/x.png");
    // A path from the root is left alone, because on a case-sensitive disk another spelling would
    // name another file.
    EXPECT_EQ(vfs::VFS::CorrectCase("/Home/A.png"), "/Home/A.png");
    EXPECT_EQ(vfs::VFS::CorrectCase("fonts/a.ttf"), "fonts/a.ttf");
}

TEST_F(VFSTest, CorrectsAnUpperCaseRequestAndLogsIt) {
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("a.arc", {{"fonts/a.ttf", "font"}, {"x.png", "x"}}), false));
    LogCapture log;
    EXPECT_EQ(Get("Fonts/A.TTF"), "fonts/a.ttf=font");
    EXPECT_TRUE(LoggedError(log, std::string(kCaseMessage) + "Fonts/A.TTF corrected to fonts/a.ttf")) << log.Text();
    EXPECT_EQ(log.Entries().size(), 1u);

    log.Clear();
    // The path is first corrected to C:/game/data/x.png and then shortened to x.png, since data is
    // its last folder. The message shows the corrected path before it is shortened.
    EXPECT_EQ(Get("C:/Game/Data/x.png"), "x.png=x");
    EXPECT_TRUE(LoggedError(log, std::string(kCaseMessage) + "C:/Game/Data/x.png corrected to C:/game/data/x.png"))
        << log.Text();

    log.Clear();
    EXPECT_EQ(Get("fonts/a.ttf"), "fonts/a.ttf=font");
    // Shortening a path to its key is normal use and logs nothing; only a change of case does.
    EXPECT_EQ(Get("data/ui/fonts/a.ttf"), "fonts/a.ttf=font");
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(VFSTest, LeavesAPathFromTheRootAsItIs) {
    // The upper case letters matter: a lower-cased path would miss this file on a case-sensitive
    // disk.
    std::string path = m_dir.Write("Upper/File.TXT", "disk");
    LogCapture log;
    EXPECT_EQ(Get(path), path + "=disk");
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(VFSTest, SearchesArchivesInMountOrderThenTheDisk) {
    // This full path ends in fonts/a.ttf, so it shortens to the key that all three archives hold.
    // One request can therefore be answered from four places, and the content tells which.
    std::string disk = m_dir.Write("fonts/a.ttf", "disk");
    std::string first = MakeArchive("first.arc", {{"fonts/a.ttf", "first"}});
    std::string second = MakeArchive("second.arc", {{"fonts/a.ttf", "second"}, {"fonts/b.ttf", "only second"}});
    std::string front = MakeArchive("front.arc", {{"fonts/a.ttf", "front"}});

    EXPECT_EQ(Get(disk), disk + "=disk");
    ASSERT_TRUE(m_vfs.AddArchive(first, false));
    ASSERT_TRUE(m_vfs.AddArchive(second, false));
    EXPECT_EQ(Get(disk), "fonts/a.ttf=first");
    EXPECT_EQ(Get("fonts/b.ttf"), "fonts/b.ttf=only second");
    // Passing true mounts at the front, so the order becomes front, first, second. Index 3 is then
    // past the end and gives null.
    ASSERT_TRUE(m_vfs.AddArchive(front, true));
    EXPECT_EQ(Get(disk), "fonts/a.ttf=front");
    EXPECT_EQ(m_vfs.GetArchive(0)->GetPath(), front);
    EXPECT_EQ(m_vfs.GetArchive(2)->GetPath(), second);
    EXPECT_EQ(m_vfs.GetArchive(3), nullptr);

    EXPECT_TRUE(m_vfs.RemoveArchive(front));
    EXPECT_EQ(Get(disk), "fonts/a.ttf=first");
    m_vfs.UnmountAll();
    EXPECT_EQ(m_vfs.GetArchiveCount(), 0u);
    // With the archives gone the disk answers again, so no earlier archive answer was kept for
    // this path.
    EXPECT_EQ(Get(disk), disk + "=disk");
}

TEST_F(VFSTest, GoesOnPastAnArchiveWhoseEntryIsDamaged) {
    arcpack::ArchiveWriter writer;
    // The entry is flagged as zlib but its bytes do not inflate. The archive's table is still
    // sound, so mounting succeeds and the failure shows only when the entry is read.
    writer.AddRawEntry({"fonts/a.ttf", "not zlib", 100, vfs::kArcFlagZlib});
    std::string damaged = m_dir.Write("damaged.arc", vfstest::Build(writer));
    ASSERT_TRUE(m_vfs.AddArchive(damaged, false));
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("good.arc", {{"fonts/a.ttf", "good"}}), false));
    LogCapture log;
    EXPECT_EQ(Get("fonts/a.ttf"), "fonts/a.ttf=good");
    EXPECT_TRUE(LoggedError(log, "Unable to CacheEntry from archive " + damaged)) << log.Text();
}

TEST_F(VFSTest, AnswersFalseWithoutAMessageForAMissingFile) {
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("a.arc", {{"fonts/a.ttf", "font"}}), false));
    LogCapture log;
    vfs::VFSFile file;
    // Three kinds of miss: a key in no archive, a path absent from the disk and an empty path. The
    // return value alone reports them.
    EXPECT_FALSE(m_vfs.GetFile("fonts/missing.ttf", file));
    EXPECT_FALSE(m_vfs.GetFile(m_dir.File("missing.txt"), file));
    EXPECT_FALSE(m_vfs.GetFile("", file));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(VFSTest, FileExistsLooksInArchivesIgnoringCaseAndOnDiskAsGiven) {
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("a.arc", {{"fonts/a.ttf", "font"}}), false));
    std::string disk = m_dir.Write("sub/disk.txt", "d");
    LogCapture log;
    // Unlike GetFile, this accepts the wrong case without logging a correction.
    EXPECT_TRUE(m_vfs.FileExists("FONTS/A.TTF"));
    EXPECT_TRUE(m_vfs.FileExists("data/ui/fonts/a.ttf"));
    EXPECT_TRUE(m_vfs.FileExists(disk));
    // A folder does not count as a file.
    EXPECT_FALSE(m_vfs.FileExists(m_dir.File("sub")));
    // On disk the case has to match, so this expectation needs a case-sensitive file system.
    EXPECT_FALSE(m_vfs.FileExists(m_dir.File("sub/DISK.TXT")));
    EXPECT_FALSE(m_vfs.FileExists("fonts/b.ttf"));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(VFSTest, MountsOnlyArchivesThatLoadAndRemovesThemByExactPath) {
    std::string good = MakeArchive("good.arc", {{"a.txt", "a"}});
    std::string bad = m_dir.Write("bad.arc", "not an archive");
    LogCapture log;
    // An archive that fails to load gives null and is not mounted, so the count stays at 0 after
    // both attempts.
    EXPECT_EQ(m_vfs.AddArchive(bad, false), nullptr);
    EXPECT_TRUE(LoggedError(log, "Unable to load archive " + bad + ": illegal version number"));
    EXPECT_EQ(m_vfs.AddArchive(m_dir.File("missing.arc"), true), nullptr);
    EXPECT_EQ(m_vfs.GetArchiveCount(), 0u);
    EXPECT_FALSE(m_vfs.HasArchive(bad));

    vfs::Archive* added = m_vfs.AddArchive(good, false);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetPath(), good);
    EXPECT_TRUE(m_vfs.HasArchive(good));
    std::string upper = good;
    // The path ends in good.arc, eight characters, so this rewrites just the four letters of the
    // name. The result differs from the mounted path only in case and must not match it.
    upper.replace(upper.size() - 8, 4, "GOOD");
    EXPECT_FALSE(m_vfs.HasArchive(upper));
    EXPECT_FALSE(m_vfs.RemoveArchive(upper));
    EXPECT_TRUE(m_vfs.RemoveArchive(good));
    EXPECT_FALSE(m_vfs.RemoveArchive(good));
    EXPECT_EQ(m_vfs.GetArchiveCount(), 0u);
}

TEST_F(VFSTest, FindsFilesOverEveryArchiveInOrder) {
    std::vector<std::string> out;
    // With nothing mounted, both searches answer 0.
    EXPECT_EQ(m_vfs.FindFiles(out, "fonts", "ttf"), 0);
    EXPECT_EQ(m_vfs.FindFilesEx(out, "sprites", "lua"), 0);
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("one.arc", {{"fonts/a.ttf", "1"}, {"sprites/s.lua", "1"}}), false));
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("two.arc", {{"fonts/b.ttf", "2"}, {"fonts/a.ttf", "2"}}), false));

    // Names are not merged across archives: one match in the first and two in the second make 3,
    // with fonts/a.ttf listed twice.
    EXPECT_EQ(m_vfs.FindFiles(out, "fonts", "ttf"), 3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], "fonts/a.ttf");  // the first archive's names come first
    out.clear();
    EXPECT_EQ(m_vfs.FindFilesEx(out, "sprites", "lua"), 1);
    EXPECT_EQ(out, std::vector<std::string>{"sprites/s.lua"});
    // Shutdown unmounts the archives as well.
    m_vfs.Shutdown();
    EXPECT_EQ(m_vfs.GetArchiveCount(), 0u);
}

TEST_F(VFSTest, FilesFromUntrustedArchivesSaySo) {
    std::string disk = m_dir.Write("scripts/d.lua", "return 1");
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("shipped.arc", {{"scripts/a.luac", "a"}}), false));
    // The last argument clears the archive's trust flag; where it is left out, as for shipped.arc,
    // the flag is set.
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("download.arc", {{"scripts/b.luac", "b"}}), false, false));
    // One object receives all three files, so each read has to write the flag anew: true, false,
    // then true again.
    vfs::VFSFile file;
    ASSERT_TRUE(m_vfs.GetFile("scripts/a.luac", file));
    EXPECT_TRUE(file.IsTrusted());
    ASSERT_TRUE(m_vfs.GetFile("scripts/b.luac", file));
    EXPECT_FALSE(file.IsTrusted());
    ASSERT_TRUE(m_vfs.GetFile(disk, file));
    EXPECT_TRUE(file.IsTrusted());
}

TEST_F(VFSTest, SearchesLeaveNoPriorityScopeOpen) {
    vfs::BackgroundLoader& loader = vfs::BackgroundLoader::Instance();
    Get("anything.txt");
    EXPECT_EQ(loader.GetPriorityScopeDepth(), 0);
    loader.BeginPriorityScope();
    loader.BeginPriorityScope();
    EXPECT_EQ(loader.GetPriorityScopeDepth(), 2);
    Get("anything.txt");
    loader.EndPriorityScope();
    loader.EndPriorityScope();
    // One end more than there were begins: the depth stops at 0 and does not go negative.
    loader.EndPriorityScope();
    EXPECT_EQ(loader.GetPriorityScopeDepth(), 0);

    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 7;
    // Looking a file up does not leave an asset waiting in the loader.
    EXPECT_FALSE(loader.TakeAsset("anything.txt", data, size));
}

// The loading screen's worker reads through the file system while the main thread does.
// The bytes are made so that a copy taken from a half-filled or freed cache, or read from
// a shared archive file at the other thread's position, differs from them.
std::string Pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    // Letter number (i * 7 + i / 97 + seed) % 26: with seed 1, byte 0 is 'b' and byte 1 is (7 + 0
    // + 1) = 8, 'i'. The i / 97 term shifts the 26-letter cycle every 97 bytes, so data from a
    // wrong offset tends to differ. Seeds that differ by less than 26 differ in every byte.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 97 + size_t(seed)) % 26);
    return bytes;
}

class VFSThreads : public VFSTest {
protected:
    // Reads every path `rounds` times; the number of answers that were missing or wrong.
    int ReadAll(const std::map<std::string, std::string>& files, int rounds) {
        int wrong = 0;
        // Local to the call, so each thread fills its own object; only the file system is shared.
        vfs::VFSFile file;
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [path, bytes] : files) {
                // Failures are counted, not asserted, so the caller can check the worker's total
                // after joining it.
                if (!m_vfs.GetFile(path, file) || Content(file) != bytes) ++wrong;
            }
        }
        return wrong;
    }
};

TEST_F(VFSThreads, TwoThreadsReadArchiveEntriesAndLooseFilesAtOnce) {
    // Small entries are cached on first use, larger ones read again (and inflated) on every
    // request; both kinds compressed and stored, and two loose files on disk.
    const std::map<std::string, std::string> archived = {
        {"fonts/small.ttf", Pattern(900, 1)},
        {"fonts/big.ttf", Pattern(40000, 2)},
        {"fonts/plain.ttf", Pattern(1200, 3)},
        {"fonts/plainbig.ttf", Pattern(30000, 4)},
    };
    arcpack::ArchiveWriter writer;
    for (const auto& [key, bytes] : archived) {
        // The key's name picks the storage: the two with "plain" in them are stored, the other two
        // deflated.
        const bool plain = key.find("plain") != std::string::npos;
        ASSERT_TRUE(writer.AddFile(key, bytes, plain ? arcpack::Storage::Stored : arcpack::Storage::Zlib));
    }
    ASSERT_TRUE(m_vfs.AddArchive(m_dir.Write("a.arc", vfstest::Build(writer)), false));
    std::map<std::string, std::string> files = archived;
    for (int i = 0; i < 2; ++i) {
        const std::string bytes = Pattern(5000 + size_t(i) * 3000, 10 + i);
        // Loose files are keyed by full path, which no archive key matches, so these lookups fall
        // through to the disk.
        files[m_dir.Write("loose/file" + std::to_string(i) + ".txt", bytes)] = bytes;
    }

    std::atomic<int> workerWrong{0};
    // The worker borrows files by reference. That holds because the map is complete by now,
    // neither thread changes it, and the join comes before it goes out of scope.
    std::thread worker([&] { workerWrong = ReadAll(files, 150); });
    const int mainWrong = ReadAll(files, 150);
    worker.join();
    EXPECT_EQ(mainWrong, 0);
    EXPECT_EQ(workerWrong.load(), 0);
    // The entries of 900 and 1200 bytes stay cached; those of 30000 and 40000 do not, however
    // often they are read.
    EXPECT_EQ(m_vfs.GetArchive(0)->GetCachedEntries(), 2u);  // the two small entries
}

TEST_F(VFSThreads, MountingAndUnmountingWhileAnotherThreadReads) {
    // The worker reads a key that the main thread keeps mounting in front of the shipped
    // archive and taking away again: every answer is whole, from one archive or the other.
    const std::string shipped = Pattern(30000, 1);
    // Same length but another seed, so a buffer mixing both archives' bytes matches neither
    // string.
    const std::string update = Pattern(30000, 2);
    ASSERT_TRUE(m_vfs.AddArchive(MakeArchive("shipped.arc", {{"ui/main.ui", shipped}, {"ui/a.lua", "a"}}), false));
    const std::string front = MakeArchive("update.arc", {{"ui/main.ui", update}});

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        vfs::VFSFile file;
        while (!done) {
            if (!m_vfs.GetFile("ui/main.ui", file)) {
                ++wrong;
                continue;
            }
            const std::string bytes = Content(file);
            if (bytes != update && bytes != shipped) ++wrong;
        }
    });
    std::vector<std::string> found;
    for (int i = 0; i < 200; ++i) {
        // EXPECT, not ASSERT, inside this loop: an early return would destroy the std::thread
        // while it is still joinable, which terminates the program.
        EXPECT_NE(m_vfs.AddArchive(front, true), nullptr);
        EXPECT_TRUE(m_vfs.FileExists("ui/main.ui"));
        found.clear();
        // Both archives hold ui/main.ui, and a.lua has the wrong extension, so 2 names are found.
        EXPECT_EQ(m_vfs.FindFiles(found, "ui", "ui"), 2);
        EXPECT_TRUE(m_vfs.RemoveArchive(front));
        // A large entry's bytes are held only inside a read.
        uint32_t entries = 1, bytes = 1;
        // Both totals start at 1, so the zeros can only have been written by this call.
        m_vfs.GetCacheTotals(entries, bytes);
        EXPECT_EQ(entries, 0u);
        EXPECT_EQ(bytes, 0u);
    }
    // Must come before the join, because the worker loops until it sees this.
    done = true;
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(m_vfs.GetArchiveCount(), 1u);
}

}  // namespace
