// Damaged framework saves whose checksum matches: every good profile is kept or comes back
// from the backup, nothing of a damaged profile is loaded, the player is told whose progress
// was hit, and values out of their ranges are held to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/wvh/data/profile/profile_fixture.h"

namespace {

using namespace savetest;
using testsupport::TempDir;
using wvhtest::GameRMSTest;
using wvhtest::ImageLayout;
using wvhtest::kRecordSize;

// Where the framework block begins inside a profile's chunk: after the chunk's tag and size,
// the record and the empty chunk block.
constexpr size_t kFrameworkBlock = 8 + kRecordSize + 16;
// The block opens with one byte, four tag bytes and a word, nine bytes together. The length of the
// profile's text comes next and the text itself four bytes later.
constexpr size_t kTextLength = kFrameworkBlock + 9;
constexpr size_t kText = kFrameworkBlock + 13;

// The box text is compared whole, so labels must list the profiles in file order, joined by a
// comma and a blank, as in "Bert, player 3".
std::u16string LostText(const std::u16string& labels) {
    return u"The progress of " + labels +
           u" was damaged and could not be restored. The damaged save file has been kept.";
}

std::u16string RestoredText(const std::u16string& labels) {
    return u"The progress of " + labels + u" was damaged and has been restored from the backup.";
}

// Cuts a good image into header, three chunks and tail, so that a test can swap one piece and join
// the others unchanged. WriteImage then sets a matching checksum, which leaves the loader to find
// the damage by itself.
class GameRMSDamageTest : public GameRMSTest {
protected:
    // Anna, Bert and Cleo saved twice: the backup holds money 100, 101 and 102, the save file
    // 200, 201 and 202.
    void SetUp() override {
        GameRMSTest::SetUp();
        SaveProfiles({"Anna", "Bert", "Cleo"});
        // The amounts differ between the two saves, so the money alone tells later which file a
        // profile was loaded from.
        for (int32_t i = 0; i < 3; ++i) List().GetProfile(i)->m_Money = 200 + i;
        ASSERT_TRUE(Store().Save());
        m_Image = ReadImage();
        // The backup is kept as the raw bytes of its file because it is put back unchanged, while
        // m_Image is the inflated form that can be edited.
        m_backup = TempDir::Read(SavePath() + "_");
        const ImageLayout layout = Layout(m_Image);
        for (size_t i = 0; i < 3; ++i) {
            // The last chunk has no next start to end at, so Cleo's runs up to the global block.
            const size_t end = i + 1 < 3 ? layout.profileStarts[i + 1] : layout.globalBlock;
            m_chunks.push_back(m_Image.substr(layout.profileStarts[i], end - layout.profileStarts[i]));
        }
        m_tail = m_Image.substr(layout.globalBlock);
    }

    std::string Head() const { return m_Image.substr(0, wvhtest::kFirstProfile); }

    // The saved image with profile `index`'s chunk replaced.
    std::string WithChunk(size_t index, const std::string& chunk) const {
        std::string image = Head();
        for (size_t i = 0; i < 3; ++i) image += i == index ? chunk : m_chunks[i];
        return image + m_tail;
    }

    // Bert's chunk with his profile text replaced, the chunk's size following it.
    std::string BertWithText(const std::string& text) const {
        const std::string& bert = m_chunks[1];
        // The key scope begins where the old text ends. Finding it through the stated length lets
        // the new text have any size while the scope is carried over as it was.
        const size_t scope = kText + ReadU32(bert, kTextLength);
        std::string chunk = bert.substr(0, kTextLength);
        AppendU32(chunk, uint32_t(text.size()));
        chunk += text + bert.substr(scope);
        // The size word counts the whole chunk, its tag and the word itself included. With the old
        // value the loader would look for Cleo in the wrong place.
        WriteU32(chunk, 4, uint32_t(chunk.size()));
        return chunk;
    }

    // Puts the damaged image in place of the save file, with the backup or without, and
    // loads it.
    void LoadDamaged(const std::string& image, bool withBackup) {
        // Files left by an earlier load would otherwise decide the outcome of this one.
        for (const char* name : {"save/wvhtest.crc", "save/wvhtest.crc_", "save/wvhtest.rms_"})
            std::filesystem::remove(m_dir.File(name));
        if (withBackup) m_dir.Write("save/wvhtest.rms_", m_backup);
        WriteImage(image);
        // Read back from disk because WriteImage sets the checksum in its own copy, so the file
        // can differ from image.
        m_damaged = TempDir::Read(SavePath());
        m_host->boxes.clear();
        OpenStore();
    }

    std::vector<int32_t> Money() {
        std::vector<int32_t> money;
        for (int32_t i = 0; i < List().GetCount(); ++i) money.push_back(List().GetProfile(i)->m_Money);
        return money;
    }

    std::string CrcPath() const { return m_dir.File("save/wvhtest.crc"); }

    std::string m_Image, m_backup, m_tail, m_damaged;
    std::vector<std::string> m_chunks;
};

struct Damage {
    const char* what;
    std::string image;
    std::vector<std::string> kept;
    std::vector<int32_t> keptMoney;
    std::u16string labels;
};

TEST_F(GameRMSDamageTest, DamagedProfilesAreRestoredFromTheBackupOrKeptAsideAndNamed) {
    std::string wrongTag = m_chunks[1];
    wrongTag[kFrameworkBlock + 1] = 'X';
    std::string countBelowZero = m_Image, countTooLow = m_Image;
    // The profile count stands 300 bytes into the header, which itself follows eight bytes.
    WriteU32(countBelowZero, 8 + 300, 0xFFFFFFFF);
    WriteU32(countTooLow, 8 + 300, 2);
    std::string oneByteShort = m_chunks[1], oneByteLong = m_chunks[0];
    // Here the size word alone is wrong. One too few on Bert's makes Cleo's chunk seem to start a
    // byte early, so she can be called no more than player 3. One too many on Anna's makes Bert's
    // start a byte late, so neither he nor Cleo is named, while Anna still loads.
    WriteU32(oneByteShort, 4, uint32_t(oneByteShort.size() - 1));
    WriteU32(oneByteLong, 4, uint32_t(oneByteLong.size() + 1));
    std::string blankName = m_chunks[1], longName = m_chunks[1];
    // The name starts right after the chunk's tag and size. Both changes leave the framework block
    // good but the name unusable, so the message falls back to Bert's place in the file, player 2.
    std::memcpy(blankName.data() + 8, "  \0", 3);
    std::memset(longName.data() + 8, 'B', 249);

    const Damage damages[] = {
        {"one bad profile block", WithChunk(1, wrongTag), {"Anna", "Cleo"}, {200, 202}, u"Bert"},
        {"profile count -1", countBelowZero, {}, {}, u"Anna, Bert, Cleo"},
        {"profile count 2", countTooLow, {"Anna", "Bert"}, {200, 201}, u"Cleo"},
        {"a chunk one byte short", WithChunk(1, oneByteShort), {"Anna"}, {200}, u"Bert, player 3"},
        {"a chunk one byte long", WithChunk(0, oneByteLong), {"Anna"}, {200}, u"player 2, player 3"},
        {"a name of blanks", WithChunk(1, blankName), {"Anna", "Cleo"}, {200, 202}, u"player 2"},
        {"a name of 249 characters", WithChunk(1, longName), {"Anna", "Cleo"}, {200, 202}, u"player 2"},
    };
    for (const Damage& d : damages) {
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(std::string(d.what) + (withBackup ? ", with backup" : ", without backup"));
            LoadDamaged(d.image, withBackup);
            EXPECT_FALSE(Store().WasRecreated());
            const std::vector<std::string> names =
                withBackup ? std::vector<std::string>{"Anna", "Bert", "Cleo"} : d.kept;
            EXPECT_EQ(ListNames(), names);
            EXPECT_EQ(EngineNames(), names);
            // A restore takes all three profiles from the backup. In the first case Anna is
            // undamaged at 200, yet with a backup she is expected at 100; without one the good
            // profiles keep their newer amounts.
            const std::vector<int32_t> money = withBackup ? std::vector<int32_t>{100, 101, 102} : d.keptMoney;
            EXPECT_EQ(Money(), money);
            // One box covers the whole load, even when it names three profiles. The assertion also
            // keeps boxes[0] from being read when there is none.
            ASSERT_EQ(m_host->boxes.size(), 1u);
            EXPECT_EQ(m_host->boxes[0].first, u"Saved Game Damaged");
            EXPECT_EQ(m_host->boxes[0].second, withBackup ? RestoredText(d.labels) : LostText(d.labels));
            EXPECT_EQ(TempDir::Read(CrcPath()), m_damaged);
            // Saving fails when the engine holds a profile that the list lacks, so this shows the
            // two are in step after the load.
            EXPECT_TRUE(Store().Save());
        }
    }
}

TEST_F(GameRMSDamageTest, TheLostProfileStaysRecoverableAfterTwoSaves) {
    std::string wrongTag = m_chunks[1];
    wrongTag[kFrameworkBlock + 1] = 'X';
    for (bool withBackup : {false, true}) {
        SCOPED_TRACE(withBackup ? "restored" : "kept aside");
        LoadDamaged(WithChunk(1, wrongTag), withBackup);
        // Each save turns the previous save file into the backup. After two of them neither file
        // can still be the damaged one, which leaves the copy kept aside as the source for Bert.
        ASSERT_TRUE(Store().Save());
        ASSERT_TRUE(Store().Save());
        EXPECT_EQ(TempDir::Read(CrcPath()), m_damaged);
        m_host->boxes.clear();
        OpenStore();
        EXPECT_TRUE(m_host->boxes.empty());
        const std::vector<std::string> names =
            withBackup ? std::vector<std::string>{"Anna", "Bert", "Cleo"} : std::vector<std::string>{"Anna", "Cleo"};
        EXPECT_EQ(ListNames(), names);
        // Bert's bytes are still in the file kept aside: with the tag mended, he loads from it.
        std::string kept = TempDir::Read(CrcPath());
        // Bert's chunk follows Anna's, and this puts back the first byte of his tag. The amounts
        // 200 to 202 checked below then prove that the data came from this file and not from the
        // older backup.
        kept[wvhtest::kFirstProfile + m_chunks[0].size() + kFrameworkBlock + 1] = 'h';
        LoadDamaged(kept, false);
        EXPECT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
        EXPECT_EQ(Money(), (std::vector<int32_t>{200, 201, 202}));
        EXPECT_TRUE(m_host->boxes.empty());
    }
}

// Values no game writes are held to their ranges; the profile loads and nobody is told.
TEST_F(GameRMSDamageTest, ValuesOutOfRangeAreHeldToTheirRanges) {
    const std::string huge(200 * 1024, 'x');
    // The fixture's upgrade table knows FastShoes and BigTray but not Wings, so two of the 3,002
    // entries are to remain, in the order they first appear.
    std::string upgrades;
    for (int i = 0; i < 3000; ++i) upgrades += "{ Name = 'FastShoes' }, ";
    // The fields are spliced into Bert's table after his name; what a row leaves out is expected
    // as money 0, stage 1, no level and no upgrades. Money 2147483647 is held to 999999999 and
    // stage -5 to 1. A level must be in the stage table, letter case aside: 'day3' stays as
    // written, while 'Day9' is dropped.
    struct Case {
        const char* what;
        std::string fields;
        int32_t money, stage;
        std::string level;
        std::vector<std::string> upgrades;
    } cases[] = {
        {"lowest money", "m_Money = -2147483648", 0, 1, "", {}},
        {"highest money and stage", "m_Money = 2147483647, m_HighestStageUnlocked = 2147483647", 999999999,
         wvh::WVHGameRMS::kMaxStage + 1, "", {}},
        {"stage below one", "m_HighestStageUnlocked = -5", 0, 1, "", {}},
        {"a 200 KB level name", "m_LastVisitedLevel = '" + huge + "'", 0, 1, "", {}},
        {"an unknown level", "m_LastVisitedLevel = 'Day9'", 0, 1, "", {}},
        {"a known level", "m_LastVisitedLevel = 'day3', m_HighestStageUnlocked = 3", 0, 3, "day3", {}},
        {"3,000 duplicate upgrades", "Upgrades = { " + upgrades + "{ Name = 'BigTray' }, { Name = 'Wings' } }", 0, 1,
         "", {"FastShoes", "BigTray"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // There is no backup to fall back on, so a Bert taken for damaged would be missing from
        // the list instead of being quietly replaced.
        LoadDamaged(WithChunk(1, BertWithText("Profile = { m_Name = 'Bert', " + c.fields + " }")), false);
        ASSERT_EQ(ListNames(), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
        const wvh::WVHProfile& bert = *List().GetProfile(1);
        EXPECT_EQ(bert.m_Money, c.money);
        EXPECT_EQ(bert.m_HighestStageUnlocked, c.stage);
        EXPECT_EQ(bert.m_LastVisitedLevel, c.level);
        EXPECT_EQ(bert.m_Upgrades, c.upgrades);
        EXPECT_TRUE(m_host->boxes.empty());
        EXPECT_TRUE(Store().GetDamagedProfiles().empty());
    }
}

}  // namespace
