// The framework save store: the bytes it adds to the save file, what it keeps when those
// bytes are missing or damaged, the list kept in step with the engine's profiles, the refused
// names it reports, and the files a save leaves on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/file_system.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/data/profile/profile_fixture.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_world_map.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;
using wvh::WVHGameRMS;

using wvhtest::GameRMSTest;
using wvhtest::ImageLayout;
using wvhtest::kFirstProfile;
using wvhtest::kRecordSize;

// ---- Bytes ----------------------------------------------------------------------------------------

TEST_F(GameRMSTest, ProfileBlockAndTimestampHaveTheirLayout) {
    AddProfiles({"Anna"});
    List().GetCurrentProfile()->m_Money = 42;
    wvh::SetProfileKeyValue("Day1High", 7);
    // The clock is read on both sides of the save because a second may pass in between; the stored
    // time has to lie within the two.
    const uint32_t before = uint32_t(std::time(nullptr));
    ASSERT_TRUE(Store().Save());
    const uint32_t after = uint32_t(std::time(nullptr));
    const std::string image = ReadImage();
    const ImageLayout layout = Layout(image);
    ASSERT_EQ(layout.profileStarts.size(), 1u);

    // Inside the profile's chunk: the record, the empty chunk block, then the framework block.
    size_t at = kFirstProfile + 8 + kRecordSize + 16;
    EXPECT_EQ(image[at], '\x0A');
    // The zero byte belongs to the tag, so the expected string is built with its length; from the
    // bare literal it would end after three characters.
    EXPECT_EQ(image.substr(at + 1, 4), std::string("hvw\0", 4));
    EXPECT_EQ(ReadU32(image, at + 5), 4u);
    const uint32_t length = ReadU32(image, at + 9);
    const std::string text = image.substr(at + 13, length);
    // A reverse search that starts at position 0 can match nowhere else, so this checks that the
    // text begins with the word.
    EXPECT_EQ(text.rfind("Profile", 0), 0u) << text;
    EXPECT_NE(text.find("m_Money = 42,"), std::string::npos) << text;
    // The key scope: tag, one entry, the end marker, and the chunk ends there.
    at += 13 + length;
    EXPECT_EQ(ReadU32(image, at), 0x6B776402u);
    EXPECT_EQ(ReadU32(image, at + 4), 1u);
    // Tag and count take eight bytes, the one entry and the end marker 18 more, so the whole scope
    // is 26 bytes long and its last four are the marker.
    const size_t scopeEnd = at + 8 + 1 + 8 + 4 + 1 + 4;
    EXPECT_EQ(ReadU32(image, scopeEnd - 4), 0x075DB389u);
    // The chunk's own size word must lead to the same place, which proves that nothing is written
    // behind the scope.
    EXPECT_EQ(scopeEnd, kFirstProfile + ReadU32(image, kFirstProfile + 4));

    // After the global block: "KNHC", 12, the time.
    const size_t stamp = layout.globalBlock + 16;
    // The stamp's 12 bytes are tag, size and time, and the image ends with them.
    ASSERT_EQ(image.size(), stamp + 12);
    EXPECT_EQ(image.substr(stamp, 4), "KNHC");
    EXPECT_EQ(ReadU32(image, stamp + 4), 12u);
    EXPECT_GE(ReadU32(image, stamp + 8), before);
    EXPECT_LE(ReadU32(image, stamp + 8), after);
}

TEST_F(GameRMSTest, SaveAndLoadKeepProfilesTheirValuesAndTheCurrentOne) {
    // The profile is stored as script text, so the quotes, the line break and the control byte in
    // the second name have to survive being written into it and parsed back.
    SaveProfiles({"Anna", "Ann \"Bee\"\nO'Neil\x02"});
    // Adding left the second profile current. Anna is selected first because a key value goes to
    // the profile that is current when it is set.
    Store().SetProfile(0);
    wvh::SetProfileKeyValue("Day1High", 250);
    List().GetProfile(0)->m_LastVisitedLevel = "Day3";
    ASSERT_TRUE(Store().Save());
    const uint32_t saved = Store().GetLastSaveTime();

    OpenStore();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Ann \"Bee\"\nO'Neil\x02"}));
    EXPECT_EQ(List().GetProfile(1)->m_Money, 101);
    EXPECT_EQ(Store().GetLastSaveTime(), saved);
    ASSERT_EQ(Store().GetCurrentProfileIndex(), 0);
    // The store keeps an index and the list a pointer; both must mean the same profile after a
    // load.
    EXPECT_EQ(List().GetCurrentProfile(), List().GetProfile(0));
    // The score is found under the level's name with "High" appended, the key that was set before
    // the save.
    EXPECT_EQ(List().GetCurrentProfile()->GetLevelHighScore("Day1"), 250);

    // Selecting places the world map at the profile's last stage.
    struct Map : wvh::WVHWorldMap {
        void OnStagePassed(int32_t) override {}
        void SetCurrentStage(int32_t stage) override { current = stage; }
        void ClearWalk() override { cleared = true; }
        // The stages are numbered from 1, so a zero left here means that no stage was set.
        int32_t current = 0;
        bool cleared = false;
    } map;
    wvh::WVHWorldMap::SetCurrent(&map);
    Store().SetProfile(1);
    EXPECT_EQ(map.current, 0);  // Bee has visited nothing
    Store().SetProfile(0);
    // Anna's last level is Day3, which has Index 3 in the fixture's stage table.
    EXPECT_EQ(map.current, 3);
    EXPECT_TRUE(map.cleared);
    // The map is a local object, so it is taken out before it goes away and leaves a dangling
    // pointer behind.
    wvh::WVHWorldMap::SetCurrent(nullptr);
}

TEST_F(GameRMSTest, TimeIsReadBareOrTakenAsZeroWhenMissing) {
    SaveProfiles({"Anna", "Bert"});
    const std::string image = ReadImage();
    const size_t stamp = Layout(image).globalBlock + 16;
    // Everything up to the stamp is kept and the four bytes of the time follow directly, without
    // the tag and size that a save writes.
    std::string bare = image.substr(0, stamp);
    AppendU32(bare, 123456789);
    struct Case {
        const char* what;
        std::string image;
        uint32_t time;
    } cases[] = {
        {"bare time", bare, 123456789},
        {"no time", image.substr(0, stamp), 0},
        {"short time", image.substr(0, stamp) + "ab", 0},
    };
    // A time that cannot be read costs nothing but the time: two bytes such as "ab" are too few
    // for the word and give 0, and both profiles must still load without the store being made
    // anew.
    for (const Case& c : cases) {
        WriteImage(c.image);
        OpenStore();
        EXPECT_FALSE(Store().WasRecreated()) << c.what;
        EXPECT_EQ(Store().GetLastSaveTime(), c.time) << c.what;
        EXPECT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Bert"})) << c.what;
        EXPECT_EQ(EngineNames(), ListNames()) << c.what;
    }
}

// The achievements' block stands in front of the profile's own when the saving program had
// achievements; a loading program with or without them keeps the profile either way.
TEST_F(GameRMSTest, ProfilesLoadWhetherOrNotTheAchievementsBlockIsThere) {
    gameflow::AchievementData data("none.lua");
    gameflow::AchievementTriggerData triggers("none.lua");
    struct Case {
        bool savedWith, loadedWith;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.savedWith) + std::to_string(c.loadedWith));
        // Both files go, so each round starts with an empty store. Otherwise the last round's Anna
        // and Bert would be loaded, and adding them again would be refused because the names are
        // used.
        std::filesystem::remove(SavePath());
        std::filesystem::remove(SavePath() + "_");
        OpenStore();
        gameflow::AchievementStore saving(&data, &triggers);
        wvh::SetFrameworkAchievements(c.savedWith ? &saving : nullptr);
        SaveProfiles({"Anna", "Bert"});
        saving.SetCounter("coins", 9);  // in Bert's scope: he is current
        // SaveProfiles wrote the file before the counter was set, so it takes a second save to
        // bring the 9 to disk.
        ASSERT_TRUE(Store().Save());

        gameflow::AchievementStore loading(&data, &triggers);
        wvh::SetFrameworkAchievements(c.loadedWith ? &loading : nullptr);
        OpenStore();
        // The achievements are needed during the load. They are uninstalled here because the
        // object is local to the round; its counter can still be asked directly.
        wvh::SetFrameworkAchievements(nullptr);
        EXPECT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Bert"}));
        EXPECT_EQ(EngineNames(), ListNames());
        EXPECT_EQ(List().GetProfile(1)->m_Money, 101);
        // Counters belong to a profile, so Bert has to be current before his is read.
        Store().SetProfile(1);
        // The 9 comes back when the block was both written and read, which is one round of the
        // four; the others give 0.
        EXPECT_EQ(loading.GetCounter("coins"), c.savedWith && c.loadedWith ? 9 : 0);
    }
}

// ---- Damaged and unexpected files -------------------------------------------------------------------

// One profile's block is changed and there is no backup: the profiles around it load intact,
// the list stays aligned with the engine's records, so the next save works, and the player
// is told whose progress was lost.
TEST_F(GameRMSTest, ADamagedProfileBlockLosesThatProfileOnly) {
    SaveProfiles({"Anna", "Bert", "Cleo"});
    const std::string image = ReadImage();
    const ImageLayout layout = Layout(image);
    const size_t bert = layout.profileStarts[1];
    const size_t bertSize = ReadU32(image, bert + 4);
    const size_t block = bert + 8 + kRecordSize + 16;
    const std::string before = image.substr(0, bert);
    const std::string after = image.substr(bert + bertSize);
    // The size word is made to fit each changed chunk, so Cleo is still found behind it and the
    // damage stays inside Bert's.
    auto withBert = [&](std::string chunk) {
        WriteU32(chunk, 4, uint32_t(chunk.size()));
        return before + chunk + after;
    };
    const std::string bertChunk = image.substr(bert, bertSize);
    const size_t text = block - bert + 13;  // where the text begins inside the chunk
    const uint32_t length = ReadU32(bertChunk, block - bert + 9);

    std::string wrongTag = bertChunk;
    wrongTag[block - bert + 1] = 'X';
    // Half the text and the whole key scope are gone, but the length word before them still states
    // the full text.
    std::string shortText = bertChunk.substr(0, text + length / 2);
    std::string longerLength = bertChunk;
    WriteU32(longerLength, block - bert + 9, length + 200);
    std::string badScope = bertChunk;
    // The four bytes right after the text are the key scope's tag.
    WriteU32(badScope, text + length, 0xDEADBEEF);
    std::string brokenText = bertChunk;
    // Seven bytes replace seven, so the stated length still fits and the script itself is what
    // fails.
    brokenText.replace(text, 7, "Prof  (");
    std::string runaway = bertChunk.substr(0, block - bert + 9);
    // The length is right and the text is valid script, but it never ends. The load has to break
    // it off, or this test would hang.
    const std::string loop = "while true do end";
    AppendU32(runaway, uint32_t(loop.size()));
    runaway += loop;

    struct Case {
        const char* what;
        std::string image;
        std::vector<std::string> names;
    } cases[] = {
        {"trailing bytes after the block", withBert(bertChunk + "trailing"), {"Anna", "Bert", "Cleo"}},
        {"damaged key scope", withBert(badScope), {"Anna", "Cleo"}},
        {"wrong tag", withBert(wrongTag), {"Anna", "Cleo"}},
        {"text cut short", withBert(shortText), {"Anna", "Cleo"}},
        {"stated length past the chunk", withBert(longerLength), {"Anna", "Cleo"}},
        {"text that does not run", withBert(brokenText), {"Anna", "Cleo"}},
        {"text that runs forever", withBert(runaway), {"Anna", "Cleo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save that ends each round can leave a backup, and from it the next round's Bert
        // would be restored instead of lost.
        std::filesystem::remove(SavePath() + "_");
        WriteImage(c.image);
        m_host->boxes.clear();
        OpenStore();
        EXPECT_FALSE(Store().WasRecreated());
        EXPECT_EQ(ListNames(), c.names);
        EXPECT_EQ(EngineNames(), c.names);
        // Cleo is last in each of the lists. Her 102 shows that she got her own block and did not
        // slip into Bert's place.
        EXPECT_EQ(List().GetProfile(int32_t(c.names.size()) - 1)->m_Money, 102);
        const bool lost = c.names.size() < 3;
        ASSERT_EQ(m_host->boxes.size(), lost ? 1u : 0u);
        if (lost) {
            EXPECT_NE(m_host->boxes[0].second.find(u"progress of Bert"), std::u16string::npos);
        }
        EXPECT_TRUE(Store().Save());
    }
}

TEST_F(GameRMSTest, AShortTextIsRefusedWithoutRunningAnyOfIt) {
    SaveProfiles({"Anna"});
    const std::string image = ReadImage();
    const size_t block = kFirstProfile + 8 + kRecordSize + 16;
    // A text that would run (and name a profile) if its first bytes were taken alone.
    const std::string text = "Profile = { m_Name = 'Mallory' }";
    // The copy stops just before the length word, which is then written anew.
    std::string chunk = image.substr(kFirstProfile, block - kFirstProfile + 9);
    // The length claims 100 bytes more than follow. The text is complete as it stands, so a loader
    // that ran whatever bytes it found would produce a profile named Mallory.
    AppendU32(chunk, uint32_t(text.size() + 100));
    chunk += text;
    WriteU32(chunk, 4, uint32_t(chunk.size()));
    WriteImage(image.substr(0, kFirstProfile) + chunk + image.substr(Layout(image).globalBlock));
    LogCapture log;
    OpenStore();
    EXPECT_TRUE(log.Contains("RMS seems to be invalid!"));
    // The header still counts one profile, so both lists are empty because the block was refused
    // and not because none was expected.
    EXPECT_TRUE(ListNames().empty());
    EXPECT_TRUE(EngineNames().empty());
}

TEST_F(GameRMSTest, AFileWithSixProfilesKeepsFiveAligned) {
    SaveProfiles({"A", "B", "C", "D", "E"});
    std::string image = ReadImage();
    const ImageLayout layout = Layout(image);
    const size_t last = layout.profileStarts[4];
    std::string sixth = image.substr(last, layout.globalBlock - last);
    // The copied name is the single letter E, so changing one byte makes it F and the zero behind
    // it still ends it.
    std::memcpy(sixth.data() + 8, "F", 1);
    image.insert(layout.globalBlock, sixth);
    // The count must say six, or the loader would have no reason to read the added chunk as a
    // profile. It lies in the header, ahead of the insertion, so its offset has not moved.
    WriteU32(image, 8 + 300, 6);
    WriteImage(image);
    LogCapture log;
    OpenStore();
    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // The sixth profile must be turned away on both sides; if one of them kept it, the save below
    // would find them out of step.
    EXPECT_EQ(ListNames(), EngineNames());
    EXPECT_TRUE(log.Contains("Too many profiles"));
    Store().errors.clear();
    EXPECT_TRUE(Store().Save());
}

// ---- Profiles through the store -------------------------------------------------------------------

TEST_F(GameRMSTest, AddingMakesTheProfileCurrentWithHintsOnAndStopsAtFive) {
    // Hints are switched off first, so that finding them on afterwards can be put down to adding a
    // profile.
    Store().SetHints(false);
    AddProfiles({"Anna", "Bert"});
    EXPECT_TRUE(Store().GetHints());
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 1);
    EXPECT_EQ(List().GetCurrentProfile(), List().GetProfile(1));
    EXPECT_EQ(List().GetCurrentProfile()->m_Name, "Bert");

    AddProfiles({"Cleo", "Dora", "Emil"});
    EXPECT_FALSE(Store().AddProfile("Fred", "", ""));
    EXPECT_EQ(Store().GetProfileCount(), 5);
    EXPECT_FALSE(Store().AddProfile("", "", ""));

    // Bert stands before the current Emil, so Emil stays current while his index drops from 4 to
    // 3.
    Store().DeleteProfile(1);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Cleo", "Dora", "Emil"}));
    EXPECT_EQ(EngineNames(), ListNames());
    EXPECT_EQ(List().GetCurrentProfile()->m_Name, "Emil");
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 3);
    // Deleting the current profile selects the one before it in both.
    Store().DeleteProfile(3);
    EXPECT_EQ(List().GetCurrentProfile()->m_Name, "Dora");
    EXPECT_EQ(Store().GetCurrentProfileIndex(), 2);
}

// Each refused name reaches the owner's listener once, with its reason; a name the store
// takes, and the other errors, report nothing.
TEST_F(GameRMSTest, RefusedNamesAreReportedWithTheirReason) {
    using Refusal = WVHGameRMS::NameRefusal;
    AddProfiles({"Anna"});
    // Names are compared without outer blanks and letter case, so " anna " and "ANNA" both clash
    // with Anna. An empty name and one of blanks alone have reasons of their own.
    const struct Case {
        std::string name;
        Refusal reason;
    } cases[] = {
        {"", Refusal::Empty},
        {std::string(300, 'x'), Refusal::TooLong},
        {"  \t", Refusal::Blank},
        {" anna ", Refusal::Used},
        {"ANNA", Refusal::Used},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the record emptied first, comparing it to a list of one proves both the reason and
        // that it was reported once.
        Store().refusals.clear();
        EXPECT_FALSE(Store().IsProfileNameValid(c.name));
        EXPECT_EQ(Store().refusals, std::vector<Refusal>{c.reason});
    }
    Store().refusals.clear();
    EXPECT_TRUE(Store().IsProfileNameValid("Bert"));
    // This goes through the store's general error path, which must not reach the listener for
    // names.
    Store().SetError(save::GameRMS::kErrorCannotWrite);
    EXPECT_TRUE(Store().refusals.empty());

    // Without a listener a refusal is only refused.
    Store().SetNameRefusedListener({});
    EXPECT_FALSE(Store().IsProfileNameValid(""));
}

TEST_F(GameRMSTest, MenuQueriesReadTheListsProfiles) {
    AddProfiles({"Anna", "Bert", "Cleo"});
    List().GetProfile(0)->m_ProfileImage = "face_2";
    // The values are set straight in the list, past the limits applied on loading, so the query
    // has to hold them itself: 99 is answered as 60 and -3 as 1.
    List().GetProfile(1)->m_HighestStageUnlocked = 99;
    List().GetProfile(2)->m_HighestStageUnlocked = -3;
    EXPECT_EQ(Store().GetProfileImage(0), "face_2");
    // Index 4 has no profile among three. The menu gets an empty image for it, as it gets stage 1
    // for index -1 below.
    EXPECT_EQ(Store().GetProfileImage(4), "");
    EXPECT_EQ(Store().GetProfileStage(0), 1);
    EXPECT_EQ(Store().GetProfileStage(1), 60);
    EXPECT_EQ(Store().GetProfileStage(2), 1);
    EXPECT_EQ(Store().GetProfileStage(-1), 1);
}

// ---- Files on disk ---------------------------------------------------------------------------------

TEST_F(GameRMSTest, SaveLeavesTheBackupAndNoTemporaryFile) {
    SaveProfiles({"Anna"});
    const std::string first = TempDir::Read(SavePath());
    // Anna is still in the store, so this adds Bert beside her and saves a second time, which
    // turns the first file into the backup.
    SaveProfiles({"Bert"});
    EXPECT_EQ(TempDir::Read(SavePath() + "_"), first);
    EXPECT_FALSE(util::FileExists(m_dir.File("save/wvhtest.tmp")));
    EXPECT_FALSE(util::FileExists(m_dir.File("save/wvhtest.old")));
}

TEST_F(GameRMSTest, FailedSerialisationLeavesSaveAndBackupUntouched) {
    SaveProfiles({"Anna", "Bert"});
    // This adds nobody but saves again, so that a backup exists to be compared.
    SaveProfiles({});
    const std::string save = TempDir::Read(SavePath());
    const std::string backup = TempDir::Read(SavePath() + "_");
    // The engine holds a profile the list has lost: its block cannot be written.
    List().DeleteProfile(1);
    // The list was shortened behind the store's back and the engine still counts two profiles. The
    // save must fail before it touches either file, since a half-written one could cost the player
    // both copies.
    EXPECT_FALSE(Store().Save());
    EXPECT_TRUE(Store().HasError(save::GameRMS::kErrorCannotWrite));
    EXPECT_EQ(TempDir::Read(SavePath()), save);
    EXPECT_EQ(TempDir::Read(SavePath() + "_"), backup);
    EXPECT_FALSE(util::FileExists(m_dir.File("save/wvhtest.tmp")));
}

TEST_F(GameRMSTest, SaveFolderAndNameWithCapitalsWork) {
    // Writing a small file is what creates the folder.
    m_dir.Write("Saved Games/Velmora/keep", "");
    m_host = std::make_unique<TestHost>(m_dir.File("Saved Games/Velmora"));
    m_host->fileName = "WVHTest.RMS";
    OpenStore();
    // The extension alone is exchanged and the capitals stay, because on a case-sensitive file
    // system a lower-cased path would be another place.
    EXPECT_EQ(Store().GetTemporaryPath(), m_dir.File("Saved Games/Velmora/WVHTest.tmp"));
    AddProfiles({"Anna"});
    ASSERT_TRUE(Store().Save());
    // The first save has no earlier file to keep, so it takes a second one to produce the backup
    // checked below.
    ASSERT_TRUE(Store().Save());
    EXPECT_TRUE(util::FileExists(m_dir.File("Saved Games/Velmora/WVHTest.RMS")));
    EXPECT_TRUE(util::FileExists(m_dir.File("Saved Games/Velmora/WVHTest.RMS_")));
    OpenStore();
    EXPECT_EQ(ListNames(), std::vector<std::string>{"Anna"});
}

TEST_F(GameRMSTest, LegacyFileBecomesTheBackupAtTheFirstSave) {
    savetest::LegacyStore legacy(*m_host);
    // The framework's store is uninstalled before the old kind of store works on the same folder;
    // OpenStore below installs a new one.
    save::GameRMS::SetInstance(nullptr);
    legacy.Load();
    ASSERT_TRUE(legacy.AddProfile("Anna", "", ""));
    ASSERT_TRUE(legacy.Save());
    const std::string old = TempDir::Read(SavePath());
    OpenStore();
    EXPECT_EQ(EngineNames(), std::vector<std::string>{"Anna"});
    // The old file had none of the framework's bytes. It must survive this first save byte for
    // byte as the backup, so the player's earlier progress is still there in its old form.
    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(TempDir::Read(SavePath() + "_"), old);
    EXPECT_FALSE(util::FileExists(m_dir.File("save/wvhtest.old")));
}

}  // namespace
