// Damaged profiles inside save files whose checksum matches: nothing of them is loaded, the
// backup gives them back when it holds them and every profile that did load, and otherwise
// the good profiles stay, the damaged file is kept, and the player is told which were lost.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/files/file_system.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

const std::u16string kCaption = u"Saved Game Damaged";

std::u16string LostText(const std::u16string& labels) {
    return u"The progress of " + labels +
           u" was damaged and could not be restored. The damaged save file has been kept.";
}

std::u16string RestoredText(const std::u16string& labels) {
    return u"The progress of " + labels + u" was damaged and has been restored from the backup.";
}

// Which file a loaded record came from: the first entry's first word.
constexpr uint32_t kFromSave = 2;
constexpr uint32_t kFromBackup = 1;

save::GameRMSProfile Record(const std::string& name, uint32_t from) {
    save::GameRMSProfile record = MakeRecord(name);
    record.entries[0][0] = from;
    return record;
}

std::vector<std::string> Chunks(const std::vector<std::string>& names, uint32_t from) {
    std::vector<std::string> chunks;
    for (const std::string& name : names) chunks.push_back(ProfileChunk(Record(name, from)));
    return chunks;
}

std::string Image(const std::vector<std::string>& chunks, int32_t count = 3) {
    return ChunkedImage(ResetHeader(true, count, 0), chunks);
}

std::string WithSizeWord(std::string chunk, int32_t change) {
    WriteU32(chunk, 4, uint32_t(int64_t(ReadU32(chunk, 4)) + change));
    return chunk;
}

// A save of Anna, Bert and Cleo with one kind of damage, what must load from it, and how the
// player is told about the rest.
struct Damage {
    const char* what;
    std::string image;
    std::vector<std::string> kept;
    std::u16string labels;
};

std::vector<Damage> Damages() {
    const std::vector<std::string> good = Chunks({"Anna", "Bert", "Cleo"}, kFromSave);
    const std::string brokenBlock = ProfileChunk(Record("Bert", kFromSave), Block("not a chunk at all"));
    return {
        {"a profile block that is no block", Image({good[0], brokenBlock, good[2]}), {"Anna", "Cleo"}, u"Bert"},
        {"profile count -1", Image(good, -1), {}, u"Anna, Bert, Cleo"},
        {"a count the file cannot hold", Image(good, 0x7FFFFFFF), {}, u"Anna, Bert, Cleo"},
        {"a count below the profiles", Image(good, 2), {"Anna", "Bert"}, u"Cleo"},
        {"a chunk one byte short", Image({good[0], WithSizeWord(good[1], -1), good[2]}), {"Anna"}, u"Bert, player 3"},
        {"a chunk one byte long", Image({WithSizeWord(good[0], 1), good[1], good[2]}), {"Anna"}, u"player 2, player 3"},
        {"a name of blanks",
         Image({good[0], ProfileChunk(Record(" \t ", kFromSave)), good[2]}),
         {"Anna", "Cleo"},
         u"player 2"},
        {"a name that fills its field",
         Image({good[0], ProfileChunk(Record(std::string(249, 'B'), kFromSave)), good[2]}),
         {"Anna", "Cleo"},
         u"player 2"},
        {"an empty name",
         Image({good[0], ProfileChunk(Record("", kFromSave)), good[2]}),
         {"Anna", "Cleo"},
         u"player 2"},
    };
}

Damage DamageNamed(const std::string& what) {
    for (const Damage& d : Damages())
        if (what == d.what) return d;
    ADD_FAILURE() << "no damage " << what;
    return {};
}

class SaveDamagedProfiles : public ::testing::Test {
protected:
    std::string SavePath() const { return m_dir.File("mabelsthimbles.rms"); }
    std::string CrcPath() const { return m_dir.File("mabelsthimbles.crc"); }

    // The damaged save, and a backup of those profiles (none for an empty list).
    void PutFiles(const std::string& damaged, const std::vector<std::string>& backup) {
        for (const char* name : {"mabelsthimbles.rms_", "mabelsthimbles.crc", "mabelsthimbles.crc_"})
            std::filesystem::remove(m_dir.File(name));
        m_saved = Container(damaged);
        m_dir.Write("mabelsthimbles.rms", m_saved);
        if (!backup.empty())
            m_dir.Write("mabelsthimbles.rms_", Container(Image(Chunks(backup, kFromBackup), int32_t(backup.size()))));
        m_host.boxes.clear();
    }

    // Names of the loaded profiles, each checked to come whole from one file.
    static std::vector<std::string> Loaded(ChunkedStore& store, uint32_t from) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < store.GetProfileCount(); ++i) {
            names.push_back(store.GetProfileName(i));
            store.SetProfile(i);
            EXPECT_EQ(store.GetCurrentProfile()->entries[0][0], from) << names.back();
            EXPECT_EQ(store.GetCurrentProfile()->entries[1][2], savefmt::kEntryResetValue) << names.back();
        }
        return names;
    }

    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
    std::string m_saved;
};

TEST_F(SaveDamagedProfiles, WithoutABackupTheGoodProfilesStayAndTheLostAreNamed) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        PutFiles(d.image, {});
        ChunkedStore store(m_host);
        LogCapture log;
        store.Load();
        EXPECT_FALSE(store.WasRecreated());
        EXPECT_EQ(Loaded(store, kFromSave), d.kept);
        ASSERT_EQ(m_host.boxes.size(), 1u);
        EXPECT_EQ(m_host.boxes[0].first, kCaption);
        EXPECT_EQ(m_host.boxes[0].second, LostText(d.labels));
        EXPECT_TRUE(store.HasError(save::GameRMS::kErrorBadData));
        EXPECT_FALSE(store.GetDamagedProfiles().empty());
        // The damaged file stays the save file until the next save, and is kept aside.
        EXPECT_EQ(TempDir::Read(SavePath()), m_saved);
        EXPECT_EQ(TempDir::Read(CrcPath()), m_saved);
    }
}

TEST_F(SaveDamagedProfiles, ABackupHoldingThemIsRestored) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        PutFiles(d.image, {"Anna", "Bert", "Cleo"});
        ChunkedStore store(m_host);
        store.Load();
        EXPECT_FALSE(store.WasRecreated());
        EXPECT_EQ(Loaded(store, kFromBackup), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
        ASSERT_EQ(m_host.boxes.size(), 1u);
        EXPECT_EQ(m_host.boxes[0].first, kCaption);
        EXPECT_EQ(m_host.boxes[0].second, RestoredText(d.labels));
        EXPECT_EQ(TempDir::Read(CrcPath()), m_saved);
        EXPECT_FALSE(util::FileExists(SavePath() + "_"));
    }
}

// A backup is restored only when it also holds every profile that loaded: here it lacks
// Cleo, who is whole in the damaged file.
TEST_F(SaveDamagedProfiles, ABackupWithoutAGoodProfileIsNotRestored) {
    const Damage d = DamageNamed("a profile block that is no block");
    PutFiles(d.image, {"Anna", "Bert"});
    const std::string backup = TempDir::Read(SavePath() + "_");
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_EQ(Loaded(store, kFromSave), d.kept);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].second, LostText(u"Bert"));
    EXPECT_EQ(TempDir::Read(SavePath() + "_"), backup);
}

// The backup gives back Bert but has no third profile: the message says both, in the
// string table's words.
TEST_F(SaveDamagedProfiles, TheMessageTellsWhatCameBackAndWhatDidNot) {
    m_host.texts = {{"DAMAGED_PROFILE_HEADER", u"H"},
                    {"DAMAGED_PROFILE_RESTORED_MSG", u"back: %PARAM%"},
                    {"DAMAGED_PROFILE_LOST_MSG", u"lost: %PARAM%"},
                    {"DAMAGED_PROFILE_POSITION", u"#%PARAM%"}};
    PutFiles(DamageNamed("a chunk one byte short").image, {"Anna", "Bert"});
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_EQ(Loaded(store, kFromBackup), (std::vector<std::string>{"Anna", "Bert"}));
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].first, u"H");
    EXPECT_EQ(m_host.boxes[0].second, u"back: Bert\nlost: #3");
}

// A backup whose profiles can be read but whose global block is broken does not load: the
// damaged file is loaded again rather than losing its good profiles.
TEST_F(SaveDamagedProfiles, ABackupThatFailsToLoadLeavesTheDamagedFileLoaded) {
    const Damage d = DamageNamed("a profile block that is no block");
    PutFiles(d.image, {});
    const std::string broken = ChunkedImage(ResetHeader(true, 3, 0), Chunks({"Anna", "Bert", "Cleo"}, kFromBackup),
                                            Block("not a chunk at all"));
    m_dir.Write("mabelsthimbles.rms_", Container(broken));
    ChunkedStore store(m_host);
    store.Load();
    EXPECT_FALSE(store.WasRecreated());
    EXPECT_EQ(Loaded(store, kFromSave), d.kept);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].second, LostText(u"Bert"));
    EXPECT_EQ(TempDir::Read(SavePath()), m_saved);
    EXPECT_EQ(TempDir::Read(CrcPath()), m_saved);
}

TEST_F(SaveDamagedProfiles, TheLostProfileStaysRecoverableAfterTwoSaves) {
    for (bool withBackup : {false, true}) {
        SCOPED_TRACE(withBackup ? "restored" : "kept aside");
        PutFiles(DamageNamed("a profile block that is no block").image,
                 withBackup ? std::vector<std::string>{"Anna", "Bert", "Cleo"} : std::vector<std::string>{});
        {
            ChunkedStore store(m_host);
            store.Load();
            ASSERT_TRUE(store.Save());
            ASSERT_TRUE(store.Save());
        }
        EXPECT_EQ(TempDir::Read(CrcPath()), m_saved);
        ChunkedStore again(m_host);
        again.Load();
        EXPECT_TRUE(again.GetDamagedProfiles().empty());
        const std::vector<std::string> expected =
            withBackup ? std::vector<std::string>{"Anna", "Bert", "Cleo"} : std::vector<std::string>{"Anna", "Cleo"};
        EXPECT_EQ(Loaded(again, withBackup ? kFromBackup : kFromSave), expected);
        // What was kept aside still holds the lost profile.
        vfs::VFSFile kept;
        std::vector<std::string> names;
        ASSERT_TRUE(kept.LoadFromDisk(CrcPath()));
        ASSERT_TRUE(again.DecompressFile(kept));
        ASSERT_TRUE(again.ReadProfileNames(kept, names));
        EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
    }
}

}  // namespace
