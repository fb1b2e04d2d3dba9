// The store on disk: first start, round trips, backups, recovery with its messages,
// conversion of legacy files, and saves that fail part way.
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/files/file_system.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

// These texts are expected when the host has no text of its own for the message keys.
const std::u16string kFallbackCaption = u"Saved Game Corrupted";
const std::u16string kRestoredText = u"Your profile has been corrupted and successfully restored from backup.";
const std::u16string kResetText = u"Your profile has been corrupted, and is being reset.";

// Lists the names in index order, so comparing the result checks the order and the number of
// profiles too.
std::vector<std::string> Names(const save::GameRMS& store) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < store.GetProfileCount(); ++i) names.push_back(store.GetProfileName(i));
    return names;
}

class SaveStore : public ::testing::Test {
protected:
    std::string SavePath() const { return m_dir.File("mabelsthimbles.rms"); }
    // The backup adds an underscore to the full file name, while the companion files replace the
    // extension.
    std::string BackupPath() const { return SavePath() + "_"; }
    std::string Companion(const std::string& extension) const { return m_dir.File("mabelsthimbles" + extension); }

    // Loads whatever is on disk and saves it with these profiles.
    template <typename Store = ChunkedStore>
    void SaveProfiles(const std::vector<std::string>& names) {
        // The store type decides the format written. The load is required, because a store that
        // has not loaded refuses to save. Since each call saves once over what is there, two calls
        // leave the first call's profiles in the backup and the second's in the save file.
        Store store(m_host);
        store.Load();
        while (store.GetProfileCount() > 0) store.DeleteProfile(0);
        for (const std::string& name : names) ASSERT_TRUE(store.AddProfile(name, "english", ""));
        ASSERT_TRUE(store.Save());
    }

    // Flips one byte of the compressed payload: the container no longer inflates.
    void DamageSaveFile() {
        std::string bytes = TempDir::Read(SavePath());
        // Flipping a bit with XOR changes the byte whatever its value was, so the damage cannot
        // turn out to be no change.
        bytes[40] ^= 0x20;
        m_dir.Write("mabelsthimbles.rms", bytes);
    }

    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
};

TEST_F(SaveStore, FirstStartIsFreshAndWritesNothingUntilSaved) {
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_TRUE(store.IsLoaded());
    // A missing file with no backup beside it is a normal first start: the store counts as
    // recreated, but there is no message and no error.
    EXPECT_TRUE(store.WasRecreated());
    EXPECT_TRUE(m_host.boxes.empty());
    EXPECT_TRUE(store.errors.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));

    ASSERT_TRUE(store.AddProfile("Anna", "english", ""));
    ASSERT_TRUE(store.Save());
    // A second store is used so that the names can only have come from the disk.
    ChunkedStore again(m_host);
    again.Load();
    EXPECT_FALSE(again.WasRecreated());
    EXPECT_EQ(Names(again), std::vector<std::string>{"Anna"});
}

TEST_F(SaveStore, SettingsAndProfilesSurviveARoundTrip) {
    for (bool chunked : {true, false}) {
        // Each pass starts without a save file. A pass saves once, so there is no backup either
        // from which the next load could restore the other format.
        std::filesystem::remove(SavePath());
        std::unique_ptr<LegacyStore> store =
            chunked ? std::make_unique<ChunkedStore>(m_host) : std::make_unique<LegacyStore>(m_host);
        store->Load();
        store->SetLanguage("russian");
        store->SetHints(true);
        store->GetHeader().musicVolume = 35.5f;
        store->AddProfile("Anna", "english", "loc");
        store->AddProfile("Bert", "", "");
        // Bert was added last and is therefore current, so the value goes into his record.
        // Selecting profile 0 afterwards makes the saved selection differ from the last one added.
        store->GetCurrentProfile()->entries[10][1] = 99;
        store->SetProfile(0);
        ASSERT_TRUE(store->Save());

        std::unique_ptr<LegacyStore> loaded =
            chunked ? std::make_unique<ChunkedStore>(m_host) : std::make_unique<LegacyStore>(m_host);
        loaded->Load();
        ASSERT_FALSE(loaded->WasRecreated());
        EXPECT_EQ(loaded->GetLanguage(), "russian");
        EXPECT_TRUE(loaded->GetHints());
        EXPECT_EQ(loaded->GetHeader().musicVolume, 35.5f);
        EXPECT_EQ(Names(*loaded), (std::vector<std::string>{"Anna", "Bert"}));
        EXPECT_EQ(loaded->GetCurrentProfileIndex(), 0);
        // The file was saved with Anna selected, so Bert has to be selected before his entry can
        // be read.
        loaded->SetProfile(1);
        EXPECT_EQ(loaded->GetCurrentProfile()->entries[10][1], 99u);
        EXPECT_EQ(std::string(loaded->GetCurrentProfile()->text2), "");
        // The first four bytes tell the two formats apart and prove that each store type wrote its
        // own.
        EXPECT_EQ(TempDir::Read(SavePath()).substr(0, 4), chunked ? "FCLV" : "tlfd");
    }
}

TEST_F(SaveStore, EachSaveKeepsThePreviousFileAsBackup) {
    SaveProfiles({"Anna"});
    std::string first = TempDir::Read(SavePath());
    SaveProfiles({"Anna", "Bert"});
    // The backup is the previous file byte for byte, not the old profiles written again.
    EXPECT_EQ(TempDir::Read(BackupPath()), first);
    EXPECT_NE(TempDir::Read(SavePath()), first);
    // A save goes to the temporary file first, and a successful one leaves nothing under that
    // name.
    EXPECT_FALSE(util::FileExists(Companion(".tmp")));
}

// Texts are looked up in steps: the keys for a recovered save win, then the general keys, then the
// built-in English. The second row offers both sets of keys and must show the first.
TEST_F(SaveStore, DamagedFileIsKeptAsideAndTheBackupRestored) {
    struct Case {
        const char* what;
        bool damageContainer;  // else an uncompressed image with a wrong checksum
        std::map<std::string, std::u16string> texts;
        std::u16string caption, text;
    } cases[] = {
        {"fallback texts", true, {}, kFallbackCaption, kRestoredText},
        {"recovered keys", false,
         {{"CORRUPT_SAVE_RECOVERED_HEADER", u"RH"}, {"CORRUPT_SAVE_RECOVERED_MSG", u"RM"},
          {"CORRUPT_SAVE_HEADER", u"H"}, {"CORRUPT_SAVE_MSG", u"M"}},
         u"RH", u"RM"},
        {"only the general keys", true, {{"CORRUPT_SAVE_HEADER", u"H"}, {"CORRUPT_SAVE_MSG", u"M"}}, u"H", u"M"},
    };
    for (const Case& c : cases) {
        // Removes what the previous row left, so that after the two saves below the backup holds
        // Anna alone. Bert is only in the damaged file and is lost by the restore.
        std::filesystem::remove(BackupPath());
        SaveProfiles({"Anna"});
        SaveProfiles({"Anna", "Bert"});
        std::string damaged;
        if (c.damageContainer) {
            DamageSaveFile();
            damaged = TempDir::Read(SavePath());
        } else {
            damaged = LegacyImage(ResetHeader(false, 1, 0), {MakeRecord("Zed")});
            // The bit is flipped after the image was built, so its checksum no longer fits. Zed
            // exists only in this image and must not turn up among the restored names.
            damaged[5000] ^= 1;
            m_dir.Write("mabelsthimbles.rms", damaged);
        }
        m_host.texts = c.texts;
        // The host keeps all the boxes it was asked to show, so those of earlier rows are cleared
        // before counting.
        m_host.boxes.clear();
        LogCapture log;
        ChunkedStore store(m_host);
        store.Load();
        EXPECT_FALSE(store.WasRecreated()) << c.what;
        EXPECT_EQ(Names(store), std::vector<std::string>{"Anna"}) << c.what;
        EXPECT_TRUE(store.HasError(save::GameRMS::kErrorDamagedFile)) << c.what;
        EXPECT_TRUE(log.Contains("Invalid CRC32! Trying to restore from backup")) << c.what;
        EXPECT_TRUE(log.Contains("Savegame successfully restored from backup")) << c.what;
        ASSERT_EQ(m_host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(m_host.boxes[0].first, c.caption) << c.what;
        EXPECT_EQ(m_host.boxes[0].second, c.text) << c.what;
        // The damaged file is moved aside unchanged, and each row replaces the one kept by the row
        // before.
        EXPECT_EQ(TempDir::Read(Companion(".crc")), damaged) << c.what;
        EXPECT_FALSE(util::FileExists(BackupPath())) << c.what;  // it became the save file
    }
}

TEST_F(SaveStore, DamagedFileWithoutBackupResetsTheStore) {
    // One save only, so no backup exists yet.
    SaveProfiles({"Anna"});
    DamageSaveFile();
    std::string damaged = TempDir::Read(SavePath());
    LogCapture log;
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_TRUE(store.WasRecreated());
    EXPECT_EQ(store.GetProfileCount(), 0);
    EXPECT_TRUE(log.Contains("Cannot find backup file"));
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], std::make_pair(kFallbackCaption, kResetText));
    // The bad file has left its place, so the next start finds no save and is a plain first start,
    // not a second recovery.
    EXPECT_FALSE(util::FileExists(SavePath()));
    EXPECT_EQ(TempDir::Read(Companion(".crc")), damaged);

    ASSERT_TRUE(store.Save());  // a fresh file; the damaged one stays aside
    EXPECT_TRUE(util::FileExists(SavePath()));
    EXPECT_EQ(TempDir::Read(Companion(".crc")), damaged);
}

TEST_F(SaveStore, DamagedBackupTooResetsWithOneMessage) {
    SaveProfiles({"Anna"});
    // The second save makes Anna's file the backup, and then both files are damaged in the same
    // way.
    SaveProfiles({"Bert"});
    DamageSaveFile();
    std::string backup = TempDir::Read(BackupPath());
    backup[40] ^= 0x20;
    m_dir.Write("mabelsthimbles.rms_", backup);
    LogCapture log;
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_TRUE(store.WasRecreated());
    EXPECT_TRUE(log.Contains("Restoring savegame from backup failed"));
    // The failed restore shows no box of its own; the player hears once that the profile is reset.
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].second, kResetText);
    EXPECT_TRUE(util::FileExists(Companion(".crc")));
    // Each damaged file is kept under its own name, the backup with the underscore again, so
    // neither overwrites the other.
    EXPECT_EQ(TempDir::Read(Companion(".crc_")), backup);
}

TEST_F(SaveStore, MissingSaveWithBackupIsRestored) {
    // What an interrupted save could leave: the previous file under the backup name only.
    SaveProfiles({"Anna"});
    SaveProfiles({"Anna", "Bert"});
    std::filesystem::remove(SavePath());
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_FALSE(store.WasRecreated());
    // The restored state is one save old: Bert was only in the removed file.
    EXPECT_EQ(Names(store), std::vector<std::string>{"Anna"});
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].second, kRestoredText);
}

TEST_F(SaveStore, CheckedButUnparsableSaveIsRestoredFromItsBackup) {
    // Each passes its checksum but cannot be parsed: a header version one higher, and a
    // global block whose size word is below 8.
    std::string newer = ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(MakeRecord("Anna"))});
    WriteU32(newer, 12, 137);
    // The checksum is set again after the change. Otherwise the load would already stop at the
    // checksum and never reach the version.
    SetChecksum(newer, 20);
    std::string garbledBlock;
    AppendU32(garbledBlock, FourCC("CHNK"));
    AppendU32(garbledBlock, 3);
    AppendU32(garbledBlock, 0);
    std::string garbled = ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(MakeRecord("Anna"))}, garbledBlock);
    for (const std::string& image : {newer, garbled}) {
        std::filesystem::remove(BackupPath());
        // Saving Bert twice puts him in both files. The image then written over the save file
        // holds Anna, so finding Bert proves that the backup was read.
        SaveProfiles({"Bert"});
        SaveProfiles({"Bert"});
        m_dir.Write("mabelsthimbles.rms", image);
        m_host.boxes.clear();

        ChunkedStore store(m_host);
        store.Load();
        EXPECT_FALSE(store.WasRecreated());
        EXPECT_EQ(Names(store), std::vector<std::string>{"Bert"});
        ASSERT_EQ(m_host.boxes.size(), 1u);
        EXPECT_EQ(m_host.boxes[0].second, kRestoredText);
        EXPECT_EQ(TempDir::Read(Companion(".crc")), image);
        // Two saves later the player's profiles are still in both files.
        ASSERT_TRUE(store.Save());
        // The first save may still leave the restored file as the backup; after the second, the
        // backup is a file this store wrote itself.
        ASSERT_TRUE(store.Save());
        ChunkedStore fromBackup(m_host);
        // Puts the backup in the save file's place, so that it is read by an ordinary load.
        m_dir.Write("mabelsthimbles.rms", TempDir::Read(BackupPath()));
        fromBackup.Load();
        EXPECT_EQ(Names(fromBackup), std::vector<std::string>{"Bert"});
    }
}

TEST_F(SaveStore, CheckedButUnparsableSaveWithoutBackupStartsAfreshAndSaysSo) {
    std::string image = ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(MakeRecord("Anna"))});
    WriteU32(image, 12, 137);
    SetChecksum(image, 20);
    m_dir.Write("mabelsthimbles.rms", image);
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_TRUE(store.WasRecreated());
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].second, kResetText);
    // A file that passes its checksum but cannot be parsed is kept aside like a damaged one, so
    // the player's data is not thrown away.
    EXPECT_EQ(TempDir::Read(Companion(".crc")), image);
    EXPECT_FALSE(util::FileExists(SavePath()));
}

TEST_F(SaveStore, LegacyFileIsKeptAsOldWhenFirstSavedChunked) {
    SaveProfiles<LegacyStore>({"Anna"});
    std::string legacy = TempDir::Read(SavePath());
    ASSERT_EQ(legacy.substr(0, 4), "tlfd");

    ChunkedStore store(m_host);
    store.Load();
    // Loading a legacy file only marks the store as converting; the file on disk changes with the
    // first successful save.
    EXPECT_TRUE(store.IsConverting());
    EXPECT_EQ(Names(store), std::vector<std::string>{"Anna"});
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsConverting());
    // The legacy file goes to its own name instead of the backup's. In the backup's place it would
    // be replaced by the next save.
    EXPECT_EQ(TempDir::Read(Companion(".old")), legacy);
    EXPECT_FALSE(util::FileExists(BackupPath()));
    std::string chunked = TempDir::Read(SavePath());
    // From the second save on the usual backup applies, and the kept legacy file is not touched
    // again.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(TempDir::Read(BackupPath()), chunked);
    EXPECT_EQ(TempDir::Read(Companion(".old")), legacy);
}

TEST_F(SaveStore, FailedWriteKeepsThePreviousFiles) {
    // /dev/full takes buffered bytes and then fails: a large image fails in the write, a
    // small one when it is flushed and closed.
    for (bool chunked : {false, true}) {
        // Without this the chunked pass would find the legacy files of the first pass and start a
        // conversion instead of an ordinary save.
        std::filesystem::remove(SavePath());
        std::filesystem::remove(BackupPath());
        if (chunked) {
            SaveProfiles({"Anna"});
            SaveProfiles({"Anna"});
        } else {
            SaveProfiles<LegacyStore>({"Anna"});
            SaveProfiles<LegacyStore>({"Anna"});
        }
        std::string save = TempDir::Read(SavePath()), backup = TempDir::Read(BackupPath());
        std::unique_ptr<LegacyStore> store =
            chunked ? std::make_unique<ChunkedStore>(m_host) : std::make_unique<LegacyStore>(m_host);
        store->Load();
        // The extra profile makes the new image differ from the one on disk, so equal bytes below
        // mean that the old file really stayed.
        store->AddProfile("Bert", "", "");
        // The link stands where the store opens its temporary file, so all that it writes ends up
        // in the full device.
        ASSERT_EQ(symlink("/dev/full", Companion(".tmp").c_str()), 0);
        EXPECT_FALSE(store->Save()) << chunked;
        EXPECT_TRUE(store->HasError(save::GameRMS::kErrorCannotWrite)) << chunked;
        EXPECT_EQ(TempDir::Read(SavePath()), save) << chunked;
        EXPECT_EQ(TempDir::Read(BackupPath()), backup) << chunked;
        // The failed save has to remove the link itself, so the check looks at the link and not at
        // its target. A link left behind would also make the symlink call of the next pass fail.
        EXPECT_FALSE(std::filesystem::is_symlink(Companion(".tmp"))) << chunked;
    }
}

TEST_F(SaveStore, TemporaryFileThatCannotBeOpenedIsError10) {
    SaveProfiles({"Anna"});
    std::string save = TempDir::Read(SavePath());
    // A folder under the temporary name cannot be opened for writing, so this save fails before a
    // single byte is written.
    std::filesystem::create_directory(Companion(".tmp"));
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasError(save::GameRMS::kErrorCannotOpen));
    EXPECT_EQ(TempDir::Read(SavePath()), save);
    // There was one save, so no backup existed, and the failed save made none: the previous file
    // is moved only after the new one is complete.
    EXPECT_FALSE(util::FileExists(BackupPath()));
}

TEST_F(SaveStore, NothingIsSavedBeforeALoad) {
    ChunkedStore store(m_host);
    store.Reset();
    store.AddProfile("Anna", "", "");
    // A store that has not read the disk knows nothing of the progress there, and saving it could
    // replace the player's file with less.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(SaveStore, CompanionFilesStayInAFolderWithCapitals) {
    std::string folder = m_dir.File("Saves/MyGame");
    std::filesystem::create_directories(folder);
    TestHost host(folder);
    host.fileName = "MabelsThimbles.RMS";
    ChunkedStore store(host);
    // Only the file name is put in lower case. Changing the folder too would point to another
    // place on a file system that tells case apart.
    EXPECT_EQ(store.GetCompanionBase(), folder + "/mabelsthimbles");
    store.Load();
    store.AddProfile("Anna", "", "");
    ASSERT_TRUE(store.Save());
    // The backup appears only with the second save, and it keeps the host's spelling, as the save
    // file does.
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(util::FileExists(folder + "/MabelsThimbles.RMS"));
    EXPECT_TRUE(util::FileExists(folder + "/MabelsThimbles.RMS_"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("saves")));

    host.fileName = "noextension";
    ChunkedStore plain(host);
    // With no extension to cut off, the whole file name serves as the base.
    EXPECT_EQ(plain.GetCompanionBase(), folder + "/noextension");
}

TEST(SaveStoreWithoutFolder, KeepsProgressInMemoryAndWritesNothingToTheWorkingFolder) {
    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // A path built from an empty folder would be relative and land in the working folder, so that
    // is set to the empty test folder, where any stray file shows up.
    std::filesystem::current_path(dir.Path());
    TestHost host(dir.Path());
    host.folder.clear();  // the save folder could not be made
    ChunkedStore store(host);
    store.Load();
    ASSERT_TRUE(store.AddProfile("Mabel", "english", ""));
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasError(save::GameRMS::kErrorCannotWrite));
    EXPECT_TRUE(log.Contains("No save folder"));
    // The refused save does not cost the player the session: the profile is still in memory.
    EXPECT_EQ(store.GetProfileCount(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // The working folder belongs to the whole process, so it is put back for later tests, and
    // before the test folder goes away.
    std::filesystem::current_path(previous);
}

}  // namespace
