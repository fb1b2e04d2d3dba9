// The download manager over real files: look-ups and statuses, the queue (the visible limit,
// one hidden download, companions fetched first), the proof of a finished file (by its
// ".crc" companion or a SHA-256 digest, failing closed), the resume cut, packages mounted
// untrusted or unpacked, updates beside the old file, Delete confined to the folder, the
// notifications and the listed downloads that start after the last file-time answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/web/download/download_check.h"
#include "engine/web/download/download_names.h"
#include "engine/core/files/memory_file.h"
#include "tests/engine/web/download/download_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/arcpack/archive_writer.h"

namespace {

using downloadtest::CheckText;
using downloadtest::DownloadTest;
using downloadtest::WriteBytes;
using web::DownloadData;

// Records the file names an event reports, in order, so a test can check both how often and for
// which records it fired. Each Counter lives on a test's stack and is subscribed by address, while
// the manager belongs to the fixture and lives longer. Every Subscribe therefore needs an
// Unsubscribe with the same pointer before the Counter leaves its scope.
struct Counter {
    std::vector<std::string> names;
    // Static because the event hands back the subscriber as a plain pointer in self. The name is
    // copied out, so the list stays valid whatever later happens to the record.
    static void On(DownloadData* record, void* self, uint32_t) {
        static_cast<Counter*>(self)->names.push_back(record->Filename);
    }
};

// Builds a one-file archive in memory and returns its raw bytes. A test can then use the same
// string twice: once to make the companion's proof and once as the delivered body.
std::string PackageBytes(const std::string& entry, const std::string& text) {
    arcpack::ArchiveWriter writer;
    writer.AddFile(entry, text, arcpack::Storage::Stored);
    std::string bytes;
    writer.Build(bytes);
    return bytes;
}

// Follows one record from unknown to done. Unknown names give the default status and zero progress
// rather than an error, and an empty name finds nothing.
TEST_F(DownloadTest, LookUpsAnswerByFileNameOrPathAndDefaultWithoutARecord) {
    EXPECT_EQ(m_manager->GetStatus("none.dat"), web::kDownloadDefault);
    EXPECT_EQ(m_manager->GetProgress("none.dat"), 0.0f);
    EXPECT_EQ(m_manager->FindEntry(""), nullptr);
    StartProven("clip.dat", "bytes");
    m_manager->Progress("clip.dat", 0.5f);
    EXPECT_EQ(m_manager->GetStatus("clip.dat"), web::kDownloadDownloading);
    // The full path of the target finds the same record as the bare file name.
    EXPECT_EQ(m_manager->GetStatus(InFolder("clip.dat")), web::kDownloadDownloading);
    EXPECT_FLOAT_EQ(m_manager->GetProgress("clip.dat"), 0.5f);
    m_manager->Deliver("clip.dat", "bytes");
    EXPECT_TRUE(m_manager->IsDone("clip.dat"));
    EXPECT_EQ(m_manager->GetProgress("clip.dat"), 1.0f);
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("clip.dat")), "bytes");
    // The bytes are collected in the ".tmp" file, which must be gone once the target has its final
    // name.
    EXPECT_FALSE(std::filesystem::exists(InFolder("clip.dat.tmp")));
}

// With a limit of one, a.dat takes the visible place and b.dat waits, while h.dat takes the
// separate hidden place and i.dat waits behind it.
TEST_F(DownloadTest, QueueRunsTheVisibleLimitOneHiddenAndCompanionsTogether) {
    m_manager->SetMaxDownloads(1);
    StartProven("a.dat", "A");
    StartProven("b.dat", "B");
    for (const char* name : {"h.dat", "i.dat"}) {
        // Giving a digest means no companion is fetched, so these two add at most their own names
        // to the started list. Neither is delivered here, so the digest is never compared.
        web::DownloadRequest hidden = downloadtest::Request(std::string("https://example.test/") + name, name,
                                                            std::string(64, '0'));
        hidden.IsHidden = true;
        m_manager->StartDownload(hidden);
    }
    // Each file's companion ran first, outside the queue; then one visible and one hidden.
    EXPECT_EQ(m_manager->started, (std::vector<std::string>{"a.dat.crc", "a.dat", "b.dat.crc", "h.dat"}));
    EXPECT_EQ(m_manager->GetStatus("b.dat"), web::kDownloadWait);
    EXPECT_EQ(m_manager->GetStatus("i.dat"), web::kDownloadWait);
    // Finishing the visible download frees only the visible place: b.dat moves up, while h.dat
    // still holds the hidden one, so both counts are 1.
    m_manager->Deliver("a.dat", "A");
    EXPECT_EQ(m_manager->GetStatus("b.dat"), web::kDownloadDownloading);
    EXPECT_EQ(m_manager->CountActiveVisible(), 1);
    EXPECT_EQ(m_manager->CountActiveHidden(), 1);
}

// Here the companion is delivered by hand, which makes the wait visible: the request first starts
// only late.dat.crc, and the file itself follows once that has arrived.
TEST_F(DownloadTest, AFileWaitsUntilItsCompanionIsDone) {
    web::DownloadRequest request = downloadtest::Request("https://example.test/late.dat", "late.dat");
    m_manager->StartDownload(request);
    EXPECT_EQ(m_manager->started, std::vector<std::string>{"late.dat.crc"});
    EXPECT_EQ(m_manager->GetStatus("late.dat"), web::kDownloadWait);
    m_manager->Deliver("late.dat.crc", CheckText("late"));
    EXPECT_EQ(m_manager->started.back(), "late.dat");
    m_manager->Deliver("late.dat", "late");
    EXPECT_TRUE(m_manager->IsDone("late.dat"));
}

// What the companion holds against the proof of the delivered bytes "payload". A record with
// RetryOnError is started again at once (it announces the retry); one without stays in
// "error", reported, and leaves the active count.
TEST_F(DownloadTest, TheCheckFailsClosed) {
    struct Case {
        const char* label;
        // Written to disk exactly as given, so the rows can vary white space, length and content
        // around the one accepted text.
        std::string companion;  // "<missing>" leaves no companion file
        bool retry;
        int32_t status;  // after the delivery
        // Defaults to false, so only the last row has to set it. That row checks that a failed
        // proof without a listener call still ends in the error status.
        bool hidden = false;
    };
    const std::string good = CheckText("payload");
    // Only the exact text passes. A single trailing line break or leading space is enough to
    // refuse it, as are an empty companion, one of 65 characters, and a number that is the hash of
    // other bytes.
    const Case cases[] = {
        {"exact", good, false, web::kDownloadDone},
        {"line break", good + "\n", false, web::kDownloadError},
        {"spaces", " " + good, true, web::kDownloadDownloading},
        {"empty", "", false, web::kDownloadError},
        {"65 bytes", std::string(65, '1'), false, web::kDownloadError},
        {"an error page", "<html>404 Not Found</html>", false, web::kDownloadError},
        {"another hash", std::to_string(ByteHash("other", 5)), true, web::kDownloadDownloading},
        {"<missing>", "<missing>", false, web::kDownloadError},
        {"hidden, another hash", std::to_string(ByteHash("other", 5)), false, web::kDownloadError, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh name per row keeps the records apart, so no row finds the status or files an
        // earlier one left behind.
        const std::string name = "f" + std::to_string(index++) + ".dat";
        Counter errors, retried;
        m_manager->OnDownloadError.Subscribe(&errors, &Counter::On, 0);
        m_manager->OnDownloadRetried.Subscribe(&retried, &Counter::On, 0);
        web::DownloadRequest request = downloadtest::Request("https://example.test/" + name, name);
        request.RetryOnError = c.retry;
        request.IsHidden = c.hidden;
        m_manager->StartDownload(request);
        // The companion has to be delivered even in the "<missing>" row, because the file does not
        // start before it is done. The next line then removes it from disk, so the proof finds no
        // companion when the payload arrives.
        m_manager->Deliver(name + ".crc", c.companion == "<missing>" ? "" : c.companion);
        if (c.companion == "<missing>") std::filesystem::remove(InFolder(name + ".crc"));
        m_manager->Deliver(name, "payload");
        EXPECT_EQ(m_manager->GetStatus(name), c.status);
        // The target may exist only after a passed proof. Bytes that failed must show up neither
        // under the final name nor, as the next check shows, as a leftover ".tmp" file.
        EXPECT_EQ(std::filesystem::exists(InFolder(name)), c.status == web::kDownloadDone);
        EXPECT_FALSE(std::filesystem::exists(InFolder(name + ".tmp")));
        // Hidden records fail quietly.
        EXPECT_EQ(errors.names.size(), c.status == web::kDownloadError && !c.hidden ? 1u : 0u);
        EXPECT_EQ(retried.names.size(), c.retry ? 1u : 0u);
        if (c.status == web::kDownloadError) {
            EXPECT_EQ(m_manager->CountActiveVisible(), 0);
            EXPECT_EQ(m_manager->CountActiveHidden(), 0);
        }
        // Both Counters end with this pass of the loop, so they have to be unsubscribed here and
        // not after it.
        m_manager->OnDownloadError.Unsubscribe(&errors);
        m_manager->OnDownloadRetried.Unsubscribe(&retried);
        // A retried record is still downloading and holds the visible place. Without the Delete,
        // the "spaces" row would leave the count at 1 and the "empty" row after it, which expects
        // 0, would fail.
        if (c.retry) m_manager->Delete(name);
    }
}

// With a digest in the request the delivered bytes are checked directly. Upper and lower case hex
// are equal, and "abd", one letter away from "abc", is refused.
TEST_F(DownloadTest, ADigestProvesTheFileWithoutACompanion) {
    // SHA-256 of "abc".
    const std::string digest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    struct Case {
        const char* name;
        std::string digest;
        std::string bytes;
        int32_t status;
    };
    const Case cases[] = {
        {"right.dat", digest, "abc", web::kDownloadDone},
        {"upper.dat", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", "abc", web::kDownloadDone},
        {"changed.dat", digest, "abd", web::kDownloadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web::DownloadRequest request = downloadtest::Request(std::string("https://example.test/") + c.name, c.name, c.digest);
        // Keeps the refused file in "error". With a retry it would be downloading again by the
        // time the status is read.
        request.RetryOnError = false;
        m_manager->StartDownload(request);
        // No record for a ".crc" file may appear, which shows that the digest takes the
        // companion's place instead of adding to it.
        EXPECT_EQ(m_manager->FindEntry(std::string(c.name) + ".crc"), nullptr);
        m_manager->Deliver(c.name, c.bytes);
        EXPECT_EQ(m_manager->GetStatus(c.name), c.status);
    }
}

// Fails the same visible record twice with different codes, then a hidden one. The listeners must
// hear of v.dat both times and of h.dat not at all, although its jump to 0.5 is far above the
// reporting step.
TEST_F(DownloadTest, TransferFailuresReportDownloadErrorsExceptForHiddenRecords) {
    testsupport::LogCapture log;
    Counter errors, progress;
    m_manager->OnDownloadError.Subscribe(&errors, &Counter::On, 0);
    m_manager->OnDownloadProgress.Subscribe(&progress, &Counter::On, 0);
    StartProven("v.dat", "v");
    m_manager->Progress("v.dat", 0.005f);  // under one step: not reported
    // Only this value is reported, so the progress list ends up with one entry for v.dat although
    // Progress was called twice for it.
    m_manager->Progress("v.dat", 0.02f);
    m_manager->Fail("v.dat", 2);
    EXPECT_EQ(m_manager->GetLastError(), "RESULT_FAILURE_TRANSMISSION");
    EXPECT_TRUE(log.Contains("DOWNLOAD: RESULT_FAILURE_TRANSMISSION"));
    // The queue starts an errored record again at once.
    EXPECT_EQ(m_manager->GetStatus("v.dat"), web::kDownloadDownloading);
    // The second failure hits the restarted transfer. Code 1 gives the generic error where code 2
    // gave the transmission error, so the last error follows the newest failure.
    m_manager->Fail("v.dat", 1);
    EXPECT_EQ(m_manager->GetLastError(), "RESULT_FAILURE_GENERIC");

    StartProven("h.dat", "h", true);
    m_manager->Progress("h.dat", 0.5f);
    m_manager->Fail("h.dat", 2);
    EXPECT_EQ(errors.names, (std::vector<std::string>{"v.dat", "v.dat"}));
    EXPECT_EQ(progress.names, std::vector<std::string>{"v.dat"});
    EXPECT_GE(m_manager->saves, 3);
    m_manager->OnDownloadError.Unsubscribe(&errors);
    m_manager->OnDownloadProgress.Unsubscribe(&progress);
}

// StartProven has set up the proof for "good", so delivering "bad" fails the check. The restart
// must be announced exactly once, and the record is downloading again when Deliver returns.
TEST_F(DownloadTest, ARetriedRecordAnnouncesItsRestart) {
    Counter retried;
    m_manager->OnDownloadRetried.Subscribe(&retried, &Counter::On, 0);
    StartProven("r.dat", "good");
    m_manager->Deliver("r.dat", "bad");  // RetryOnError by default: back to "retry", restarted
    EXPECT_EQ(retried.names, std::vector<std::string>{"r.dat"});
    EXPECT_EQ(m_manager->GetStatus("r.dat"), web::kDownloadDownloading);
    m_manager->OnDownloadRetried.Unsubscribe(&retried);
}

TEST_F(DownloadTest, TheFinalRenameReplacesTheTargetOrEndsInError) {
    // A record restored from a save points at a file that exists: the new bytes replace it.
    StartProven("swap.dat", "new");
    // Written after the start, so the request itself meets no earlier file and the replacing is
    // left to the final rename.
    WriteBytes(InFolder("swap.dat"), "old");
    m_manager->Deliver("swap.dat", "new");
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("swap.dat")), "new");
    EXPECT_TRUE(m_manager->IsDone("swap.dat"));

    // A folder in the way cannot be replaced: "error", not "done".
    StartProven("blocked.dat", "x");
    // The inner folder matters: an empty directory could simply be removed, but one with content
    // cannot be replaced by a file.
    std::filesystem::create_directories(InFolder("blocked.dat") + "/inside");
    Counter errors;
    m_manager->OnDownloadError.Subscribe(&errors, &Counter::On, 0);
    m_manager->Deliver("blocked.dat", "x");
    EXPECT_EQ(errors.names, std::vector<std::string>{"blocked.dat"});
    // The bytes are right and retrying is on by default, yet the record stays in "error". A failed
    // rename is not restarted at once the way a failed transfer or proof is.
    EXPECT_EQ(m_manager->GetStatus("blocked.dat"), web::kDownloadError);
    m_manager->OnDownloadError.Unsubscribe(&errors);
}

// Checks PrepareResume, which shortens a partial file in place and returns the offset to continue
// from. A missing file gives 0, the same as an empty one.
TEST_F(DownloadTest, ResumeCutsAPartialFileBackToWholeBlocks) {
    struct Case {
        int64_t size;
        int64_t resume;
    };
    // Blocks are 65536 bytes. Sizes up to two blocks (131072) restart from 0. Above that, an exact
    // multiple is kept whole, so 196608 stays. Any other size loses its incomplete block and one
    // whole block before it: 200000 holds three whole blocks and resumes at 131072, and 131073
    // holds two and resumes at 65536.
    const Case cases[] = {{200000, 131072}, {196608, 196608}, {100000, 0}, {131072, 0}, {131073, 65536}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = InFolder("part.tmp");
        std::string bytes(static_cast<size_t>(c.size), '\0');
        // Varying bytes let the comparison below tell kept content from a file that was merely
        // resized and filled with zeros.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        WriteBytes(path, bytes);
        EXPECT_EQ(web::PrepareResume(path), c.resume);
        if (c.resume > 0) {
            // The file on disk must match the returned offset, since new bytes are appended there.
            // A longer or altered file would end up with mixed content.
            EXPECT_EQ(testsupport::TempDir::Read(path), bytes.substr(0, c.resume));
        }
        // No helper file with an added underscore may stay beside the partial one, whatever the
        // size was.
        EXPECT_FALSE(std::filesystem::exists(path + "_"));
    }
    EXPECT_EQ(web::PrepareResume(InFolder("missing.tmp")), 0);
}

// The two name checks are independent. "../pack.arc" counts as a package by its ending but is not
// a plain name, while "clip.ogv" is plain but no package, so passing one says nothing about the
// other.
TEST(DownloadNames, PlainNamesPackagesAndStatusNames) {
    struct Case {
        const char* name;
        bool plain;
        bool package;
    };
    // Plain names hold no slash, backslash, colon or control character and are not empty, "." or
    // "..". The package check looks at the end of the name, which is why "pack.arc.crc" is not a
    // package.
    const Case cases[] = {
        {"pack.arc", true, true},      {"search.txt", true, true},  {"clip.ogv", true, false},
        {"pack.arc.crc", true, false}, {"../pack.arc", false, true}, {"a/b.arc", false, true},
        {"a\\b.dat", false, false},    {"..", false, false},         {".", false, false},
        {"", false, false},            {"c:pack.arc", false, true},  {"tab\there", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::IsPlainFileName(c.name), c.plain);
        EXPECT_EQ(web::IsPackageName(c.name), c.package);
    }
    // Length counts too: 201 harmless letters are refused.
    EXPECT_FALSE(web::IsPlainFileName(std::string(201, 'a')));
    // Status names are read without regard to case, and an unknown word gives -1 instead of
    // falling back to some valid status.
    EXPECT_EQ(web::DownloadStatusFromName("DONE"), web::kDownloadDone);
    EXPECT_EQ(web::DownloadStatusFromName("finished"), -1);
    EXPECT_STREQ(web::DownloadStatusName(web::kDownloadRetry), "retry");
}

// Tries parent steps, an absolute path, a path that climbs out after entering a folder, and a
// backslash. Each is refused both as a download target and as a name to delete.
TEST_F(DownloadTest, NamesThatLeaveTheFolderMakeNoRecordAndDeleteNothing) {
    const std::string outside = m_dir.Write("outside.txt", "keep");
    const char* names[] = {"../outside.txt", "/etc/passwd", "a/../../outside.txt", "..", "sub\\x.dat"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        web::DownloadRequest request = downloadtest::Request("https://example.test/x", name);
        m_manager->StartDownload(request);
        m_manager->Delete(name);
    }
    // Only an address is given here, so the name has to come from its last part, "..". A derived
    // name must be refused like a given one.
    m_manager->Download("https://example.test/files/..");
    EXPECT_TRUE(m_manager->GetDownloads().empty());
    EXPECT_TRUE(m_manager->started.empty());
    // Proves that Delete left the file alone, which the empty record list alone would not show.
    EXPECT_EQ(testsupport::TempDir::Read(outside), "keep");
}

TEST_F(DownloadTest, DeleteRemovesARecordsFilesOrAPlainNameInTheFolder) {
    StartProven("gone.dat", "g");
    m_manager->Deliver("gone.dat", "g");
    const int saves = m_manager->saves;
    m_manager->Delete("gone.dat");
    // The record outlives its file and answers "deleted", which differs from the default status of
    // a name that was never known.
    EXPECT_EQ(m_manager->GetStatus("gone.dat"), web::kDownloadDeleted);
    EXPECT_FALSE(std::filesystem::exists(InFolder("gone.dat")));
    // One Delete writes the state exactly once, so the deletion is kept without a separate save by
    // the caller.
    EXPECT_EQ(m_manager->saves, saves + 1);

    // No record exists for this file. Delete still removes it, because a plain name can only mean
    // a file inside the folder.
    WriteBytes(InFolder("loose.dat"), "l");
    m_manager->Delete("loose.dat");
    EXPECT_FALSE(std::filesystem::exists(InFolder("loose.dat")));
}

// Delivers the same archive bytes twice, first visibly and then hidden, so the flag alone decides
// whether the finished package is mounted.
TEST_F(DownloadTest, AFinishedPackageIsMountedUntrustedAndAHiddenOneIsNot) {
    const std::string pack = PackageBytes("pack/readme.txt", "inside");
    StartProven("pack.arc", pack);
    m_manager->Deliver("pack.arc", pack);
    ASSERT_TRUE(vfs::VFS::Instance().HasArchive(InFolder("pack.arc")));
    // The archive mounted last has the highest index, so count minus one is the package just
    // delivered.
    EXPECT_FALSE(vfs::VFS::Instance().GetArchive(vfs::VFS::Instance().GetArchiveCount() - 1)->IsTrusted());

    StartProven("quiet.arc", pack, true);
    m_manager->Deliver("quiet.arc", pack);
    EXPECT_TRUE(m_manager->IsDone("quiet.arc"));
    EXPECT_FALSE(vfs::VFS::Instance().HasArchive(InFolder("quiet.arc")));
}

// Puts two good packages, one broken one and a text file into the folder. The broken one must
// neither stop the scan nor count, so exactly two archives are added.
TEST_F(DownloadTest, DownloadedPackagesAreMountedUntrustedAndBrokenOnesSkipped) {
    std::filesystem::create_directories(Folder());
    WriteBytes(InFolder("a.arc"), PackageBytes("a/one.txt", "1"));
    WriteBytes(InFolder("b.arc"), PackageBytes("b/two.txt", "2"));
    WriteBytes(InFolder("broken.arc"), "not an archive");
    WriteBytes(InFolder("notes.txt"), "text");
    // The file system object is shared by the whole process and may already hold archives. The
    // test therefore compares against this count, and the new ones start at this index.
    const size_t before = vfs::VFS::Instance().GetArchiveCount();
    m_manager->MountDownloadedArchives();
    ASSERT_EQ(vfs::VFS::Instance().GetArchiveCount(), before + 2);
    for (size_t i = before; i < before + 2; ++i) EXPECT_FALSE(vfs::VFS::Instance().GetArchive(i)->IsTrusted());
    EXPECT_TRUE(vfs::VFS::Instance().HasArchive(InFolder("a.arc")));
    EXPECT_TRUE(vfs::VFS::Instance().HasArchive(InFolder("b.arc")));
}

// With retrying off, a failed proof leaves the record in "error" and the queue does not pick it up
// again by itself. It also must not block others, so other.dat starts while held.dat stays put.
TEST_F(DownloadTest, AHeldRecordWaitsUntilItIsRequestedAgain) {
    web::DownloadRequest request = downloadtest::Request("https://example.test/held.dat", "held.dat");
    request.RetryOnError = false;
    m_manager->StartDownload(request);
    m_manager->Deliver("held.dat.crc", CheckText("good"));
    m_manager->Deliver("held.dat", "bad");
    StartProven("other.dat", "o");  // the queue passes the held record by
    EXPECT_EQ(m_manager->GetStatus("held.dat"), web::kDownloadError);
    EXPECT_EQ(m_manager->GetStatus("other.dat"), web::kDownloadDownloading);
    m_manager->Deliver("other.dat", "o");
    // A new request releases the held record and fetches its companion afresh, so the companion
    // has to be delivered again before the file.
    m_manager->StartDownload(request);
    m_manager->Deliver("held.dat.crc", CheckText("good"));
    m_manager->Deliver("held.dat", "good");
    EXPECT_TRUE(m_manager->IsDone("held.dat"));
}

TEST_F(DownloadTest, ExtractWhenDoneUnpacksIntoTheFolderNamedAfterThePackage) {
    const std::string pack = PackageBytes("level/map.txt", "map");
    // The empty file name makes the manager take "maps.arc" from the end of the address.
    web::DownloadRequest request = downloadtest::Request("https://example.test/maps.arc", "");
    request.ExtractWhenDone = true;
    m_manager->StartDownload(request);
    m_manager->Deliver("maps.arc.crc", CheckText(pack));
    m_manager->Deliver("maps.arc", pack);
    // The path has two parts: "maps" is the package name without its ending, and "level/map.txt"
    // is the entry's own path inside the archive.
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("maps/level/map.txt")), "map");
    EXPECT_FALSE(vfs::VFS::Instance().HasArchive(InFolder("maps.arc")));
    // The flag is cleared once the unpacking is done, so the same package is not unpacked a second
    // time.
    EXPECT_FALSE(m_manager->FindEntry("maps.arc")->ExtractWhenDone);
}

// Goes through both halves of an update: the download, which must leave the existing file
// untouched, and the next start, which swaps the new file in.
TEST_F(DownloadTest, AnUpdateArrivesBesideTheOldFileAndReplacesItAtTheNextStart) {
    ASSERT_TRUE(m_list.LoadText(R"(Downloads = { { Name = "pack", DownloadURL = "https://example.test/pack.arc" } })"));
    WriteBytes(InFolder("pack.arc"), "old");
    WriteBytes(InFolder("pack.arc.crc"), CheckText("old"));  // the old file's proof, replaced first
    const std::string pack = PackageBytes("pack/new.txt", "new");
    web::DownloadRequest request = downloadtest::Request("https://example.test/pack.arc", "pack.arc");
    request.CheckUpdates = true;
    m_manager->StartDownload(request);
    const DownloadData* record = m_manager->FindEntry("pack.arc");
    EXPECT_TRUE(record->IsUpdate);
    // The update has its own target, "pack.arc.new", and the ".tmp" ending is added to that, so
    // the partial bytes never touch the old file.
    EXPECT_EQ(record->TmpPath, InFolder("pack.arc.new.tmp"));
    // An old companion is already on disk, but it proves the old bytes. The record must wait for
    // the new one, or the update would be checked against the wrong hash.
    EXPECT_EQ(m_manager->GetStatus("pack.arc"), web::kDownloadWait);
    m_manager->Deliver("pack.arc.crc", CheckText(pack));  // the fresh companion proves the update
    m_manager->Deliver("pack.arc", pack);
    EXPECT_TRUE(m_manager->IsDone("pack.arc"));
    // "Done" speaks of the new file only: the old bytes are still under the plain name, and the
    // update waits beside them.
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("pack.arc")), "old");
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("pack.arc.new")), pack);

    // The next start: restoring (here an empty saved state) applies the update.
    downloadtest::TestDownloads restarted(Folder(), m_list);
    // An empty state restores no records, so the swap has to work from what lies in the folder and
    // the list, not from a remembered download.
    util::MemoryFile empty;
    empty.Open();
    EXPECT_TRUE(restarted.LoadCustom(empty));
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("pack.arc")), pack);
    EXPECT_FALSE(std::filesystem::exists(InFolder("pack.arc.new")));
    // The swap comes before the mounting, so the archive now mounted under the plain name is the
    // new one.
    EXPECT_TRUE(vfs::VFS::Instance().HasArchive(InFolder("pack.arc")));
}

// Restores a hand-written state in which a finished package still has its unpacking ahead of it,
// and expects LoadCustom to do that work itself.
TEST_F(DownloadTest, APackageWaitingForARestartIsUnpackedWhenTheStateIsRestored) {
    WriteBytes(InFolder("later.arc"), PackageBytes("later/data.txt", "data"));
    util::MemoryFile saved;
    saved.Open();
    const std::string text = "DownloadData = { { URL = 'https://example.test/later.arc', Filename = 'later.arc', "
                             "ExtractOnRestart = 1, Status = 'done' } }";
    // The explicit length 9 is needed because the literal holds zero bytes, where a plain C string
    // would end. The text length follows as four bytes, lowest first: the 124 characters fit in
    // the first byte and the other three are zero. A text of 256 characters or more would need the
    // higher bytes filled in.
    const std::string header = std::string("\nnwod\x01\0\0\0", 9) + std::string(1, static_cast<char>(text.size())) +
                               std::string(3, '\0');
    saved.Write(header.data(), static_cast<uint32_t>(header.size()));
    saved.Write(text.data(), static_cast<uint32_t>(text.size()));
    // Writing leaves the position at the end, so it must go back to the start before the state can
    // be read.
    saved.SetPos(0);
    ASSERT_TRUE(m_manager->LoadCustom(saved));
    // The first "later" is the folder named after the package, the second belongs to the entry's
    // path inside it.
    EXPECT_EQ(testsupport::TempDir::Read(InFolder("later/later/data.txt")), "data");
    EXPECT_FALSE(m_manager->FindEntry("later.arc")->ExtractOnRestart);
    EXPECT_TRUE(m_manager->IsDone("later.arc"));
}

// Drives the list by a hand-set clock. The first Tick asks for the file time of each entry with an
// address, so "nothing" causes no question.
TEST_F(DownloadTest, ListedDownloadsStartFiveSecondsAfterTheLastFileTimeAnswer) {
    ASSERT_TRUE(m_list.LoadText(R"(Downloads = {
        { Name = "one", DownloadURL = "https://example.test/one.dat" },
        { Name = "two", DownloadURL = "https://example.test/two.dat", DownloadDest = "second.dat", IsHidden = true,
          CheckUpdates = false },
        { Name = "nothing" },
        { Name = "again", DownloadURL = "https://example.test/one-mirror.dat", DownloadDest = "second.dat" },
    })"));
    m_manager->now = 10.0f;
    m_manager->Tick(0.0f);
    EXPECT_EQ(m_manager->probes, (std::vector<std::string>{"https://example.test/one.dat", "https://example.test/two.dat",
                                                           "https://example.test/one-mirror.dat"}));
    m_manager->now = 12.0f;
    m_manager->Answer("https://example.test/one.dat", 1700000000);
    // The answer came at 12.0, so the wait ends at 17.0. Nothing may start at 16.5, although more
    // than five seconds have passed since the questions went out at 10.0, and at 17.5 the
    // downloads begin. Two questions are still unanswered then, so a silent server does not hold
    // up the list.
    m_manager->now = 16.5f;
    m_manager->Tick(0.0f);
    EXPECT_TRUE(m_manager->started.empty());
    m_manager->now = 17.5f;
    m_manager->Tick(0.0f);
    EXPECT_EQ(m_manager->started, (std::vector<std::string>{"one.dat.crc", "second.dat.crc"}));
    // Listed downloads do not retry by themselves, unlike requests with the default settings.
    EXPECT_FALSE(m_manager->FindEntry("one.dat")->RetryOnError);
    // Two entries with one destination share a record: the later one finds it started and,
    // with no changed file time for its address, leaves it alone.
    EXPECT_EQ(m_manager->GetDownloads().size(), 4u);
    // The four records are the two files and their companions. The first entry's address stays, so
    // the mirror has not taken over the shared record.
    EXPECT_EQ(m_manager->FindEntry("second.dat")->URL, "https://example.test/two.dat");
}

TEST_F(DownloadTest, AListedRecordIsFetchedAgainOnlyWhenItsFileTimeChanged) {
    ASSERT_TRUE(m_list.LoadText(R"(Downloads = {
        { Name = "same", DownloadURL = "https://example.test/same.dat", DownloadDest = "same.dat" },
        { Name = "newer", DownloadURL = "https://example.test/newer.dat", DownloadDest = "newer.dat" },
    })"));
    for (const char* name : {"same.dat", "newer.dat"}) {
        StartProven(name, name);
        m_manager->Deliver(name, name);
        // Gives both finished records a known file time, so the answers below are one equal (100)
        // and one changed (200).
        m_manager->FindEntry(name)->FileTime = 100;
    }
    // Forgets the starts made while preparing the files, so the list below holds only what the
    // file-time answers caused.
    m_manager->started.clear();
    m_manager->Tick(0.0f);
    m_manager->Answer("https://example.test/same.dat", 100);
    m_manager->Answer("https://example.test/newer.dat", 200);
    m_manager->now = 6.0f;
    m_manager->Tick(0.0f);
    EXPECT_EQ(m_manager->started, (std::vector<std::string>{"newer.dat.crc"}));
    // The finished file is still in place, so the changed one is fetched as an update under the
    // ".new" name, companion first.
    EXPECT_EQ(m_manager->FindEntry("newer.dat")->Path, InFolder("newer.dat.new"));
}

// Of five entries two remain. "A" repeats "a" when case is ignored and the first one wins, "b" has
// no address, and the bare string is not a table. None of these makes the load fail.
TEST(DownloadLists, EntriesDefaultsAndRefusals) {
    web::DownloadList list;
    ASSERT_TRUE(list.LoadText(R"(Downloads = {
        { Name = "a", DownloadURL = "u1" },
        { Name = "A", DownloadURL = "u2" },
        { Name = "b" },
        "not a table",
        { Name = "c", DownloadURL = "u3", DownloadDest = "c.arc", IsHidden = true, CheckUpdates = false,
          ExtractWhenDone = true, ExtractOnRestart = true, SHA256 = "ab" },
    })"));
    ASSERT_EQ(list.GetEntries().size(), 2u);
    const web::DownloadFileInfo& first = list.GetEntries()[0];
    EXPECT_EQ(first.DownloadURL, "u1");
    EXPECT_TRUE(first.CheckUpdates);
    EXPECT_FALSE(first.IsHidden);
    // Index 1 is "c", since the refused entries leave no gaps.
    const web::DownloadFileInfo& last = list.GetEntries()[1];
    EXPECT_EQ(last.DownloadDest, "c.arc");
    EXPECT_TRUE(last.IsHidden && !last.CheckUpdates && last.ExtractWhenDone && last.ExtractOnRestart);
    EXPECT_EQ(last.Sha256, "ab");

    // The list is Lua text that gets executed, so a call into the operating system must make the
    // load fail, even with a valid Downloads table after it.
    EXPECT_FALSE(list.LoadText("os.execute('touch /tmp/x') Downloads = {}"));
    // An endless loop must be stopped and reported as a failed load; otherwise this call would
    // never return.
    EXPECT_FALSE(list.LoadText("while true do end"));
}

}  // namespace
