// Reading images into the store: both layouts, what a later program may add, damaged
// profiles and blocks, and the error code of every refusal.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

// Builds images in memory, hands them to LoadData and checks the profiles, header settings, noted
// damage and last error code that result. The tests separate two outcomes: damage within the
// profiles still counts as a successful load and leaves an error code and a note behind, while an
// unusable header or global block makes LoadData fail. The chunk kind defined first serves to
// follow data inside a block through the factory into the store and out again. Loading goes
// through one fixture helper that resets the store beforehand.
constexpr uint32_t kTestChunkId = FourCC("TEST");

// A chunk kind with global data: one word.
class WordChunk : public save::GameRMSChunk {
public:
    bool HasGlobalData() const override { return true; }
    bool LoadGlobal(vfs::VFSFile& file, uint32_t storedVersion) override {
        // Kept so that a test can see that the version from the file reaches the chunk.
        loadedVersion = storedVersion;
        return file.Read(&word, 4);
    }
    bool SaveGlobal(util::AbstractFile& file) override { return file.Write(&word, 4); }
    uint32_t GetID() const override { return kTestChunkId; }
    uint32_t GetVersion() const override { return 2; }

    uint32_t word = 0;
    uint32_t loadedVersion = 0;
};

class SaveLoadData : public ::testing::Test {
protected:
    // The factory is one object shared by the whole process, so the kind is registered once for
    // the suite and not before each test.
    static void SetUpTestSuite() {
        save::GameRMSChunkFactory::Instance().Register(
            kTestChunkId, []() -> std::unique_ptr<save::GameRMSChunk> { return std::make_unique<WordChunk>(); });
    }

    bool Load(LegacyStore& store, const std::string& image) {
        // Several tests load one image after another into the same store, so what the previous
        // image left must be cleared first.
        store.Reset();
        vfs::VFSFile file;
        Adopt(file, image);
        return store.LoadData(file);
    }

    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
};

TEST_F(SaveLoadData, LegacyFileLoadsIntoEitherStoreAndMarksConversion) {
    save::GameRMSHeader header = ResetHeader(false, 2, 1);
    std::strcpy(header.language, "english");
    std::string image = LegacyImage(header, {MakeRecord("Anna"), MakeRecord("Bert")});
    // The same legacy image must give the same result in both stores, and both must report that it
    // is being converted.
    for (bool chunked : {false, true}) {
        std::unique_ptr<LegacyStore> store =
            chunked ? std::make_unique<ChunkedStore>(m_host) : std::make_unique<LegacyStore>(m_host);
        ASSERT_TRUE(Load(*store, image));
        EXPECT_TRUE(store->IsConverting());
        EXPECT_EQ(store->GetProfileCount(), 2);
        EXPECT_EQ(store->GetCurrentProfileIndex(), 1);
        EXPECT_EQ(store->GetProfileName(1), "Bert");
        EXPECT_EQ(store->GetLanguage(), "english");
    }
    LegacyStore legacyOnly(m_host);
    // The other direction is refused: a legacy store cannot read the chunked layout.
    EXPECT_FALSE(Load(legacyOnly, ChunkedImage(ResetHeader(true), {})));
    EXPECT_TRUE(legacyOnly.HasError(save::GameRMS::kErrorBadData));
}

TEST_F(SaveLoadData, ChunkedFileClearsConversionAndKeepsTheRecordsBytes) {
    save::GameRMSProfile anna = MakeRecord("Anna");
    // Values deep inside the arrays make the memcmp below fail if part of the record is not
    // carried over.
    anna.entries[1999][0] = 77;
    anna.area2[3999] = 5;
    anna.profileFlags = 1;
    ChunkedStore store(m_host);
    store.Load();  // no file yet: only marks the store loaded
    // The flag must be set before the load, or the check that a chunked image clears it would
    // prove nothing.
    ASSERT_TRUE(store.IsConverting());
    ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(anna)})));
    EXPECT_FALSE(store.IsConverting());
    const save::GameRMSProfile* current = store.GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::memcmp(current, &anna, sizeof(anna)), 0);
}

TEST_F(SaveLoadData, LongerHeaderOfALaterProgramIsReadAsFarAsKnown) {
    std::string image;
    // The stated header size is the known 308 bytes plus the 92 filler bytes appended below. The
    // loader has to step over the filler by this size; going by its own 308 it would look for the
    // first profile chunk inside the filler.
    AppendU32(image, 400);
    AppendU32(image, sizeof(save::GameRMSProfile));
    AppendRaw(image, ResetHeader(true, 1, 0));
    image.append(92, '\x55');
    image += ProfileChunk(MakeRecord("Anna")) + Block();
    SetChecksum(image, 20);
    ChunkedStore store(m_host);
    ASSERT_TRUE(Load(store, image));
    EXPECT_EQ(store.GetProfileName(0), "Anna");
}

TEST_F(SaveLoadData, ProfilesBeyondSevenAreDiscarded) {
    std::vector<std::string> chunks;
    for (int i = 0; i < 9; ++i) chunks.push_back(ProfileChunk(MakeRecord("P" + std::to_string(i))));
    ChunkedStore store(m_host);
    LogCapture log;
    // Count 9 and current index 8, with P0 to P8 in the file: P0 to P6 load, and positions 7 and 8
    // are dropped with one log line each.
    ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 9, 8), chunks)));
    EXPECT_EQ(store.GetProfileCount(), 7);
    EXPECT_EQ(store.GetProfileName(6), "P6");
    // The selected P8 was dropped, so the index becomes the profile count, 7, one past the last
    // valid index 6.
    EXPECT_EQ(store.GetCurrentProfileIndex(), 7);  // past the last: none selected
    EXPECT_TRUE(log.Contains("Too many profiles to load (7 vs 7); discarding extra profile!!"));
    EXPECT_TRUE(log.Contains("Too many profiles to load (8 vs 7); discarding extra profile!!"));
}

TEST_F(SaveLoadData, DamagedProfileIsSkippedAndLaterOnesMoveUp) {
    // The record itself is whole and still carries its name; what cannot be read is the block
    // after it.
    const std::string broken = ProfileChunk(MakeRecord("B"), Block("not a chunk at all"));
    ChunkedStore store(m_host);
    LogCapture log;
    ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 3, 0),
                                         {ProfileChunk(MakeRecord("A")), broken, ProfileChunk(MakeRecord("C"))})));
    EXPECT_EQ(store.GetProfileCount(), 2);
    // C stood at position 2 and closes the gap left by the damaged one, so its index is now 1.
    EXPECT_EQ(store.GetProfileName(1), "C");
    EXPECT_TRUE(log.Contains("Skipping profile 1 because it failed to load!!"));
    EXPECT_EQ(store.errors.back(), save::GameRMS::kErrorBadData);

    // With every profile damaged the settings still load.
    save::GameRMSHeader header = ResetHeader(true, 1, 0);
    std::strcpy(header.language, "french");
    EXPECT_TRUE(Load(store, ChunkedImage(header, {broken})));
    EXPECT_EQ(store.GetProfileCount(), 0);
    EXPECT_EQ(store.GetLanguage(), "french");
    EXPECT_EQ(store.errors.back(), save::GameRMS::kErrorBadData);
}

// Each damaged profile is noted with where it stood and its name where the record still has
// a valid one; nothing is read from where a profile chunk should begin but does not.
TEST_F(SaveLoadData, DamagedProfilesAreNotedWithPositionAndName) {
    using Noted = std::vector<std::pair<int32_t, std::string>>;
    const std::string a = ProfileChunk(MakeRecord("A")), c = ProfileChunk(MakeRecord("C"));
    const std::string badBlock = ProfileChunk(MakeRecord("B"), Block("not a chunk at all"));
    std::string tinyChunk = a;
    // A size of 7 cannot even cover the chunk's own tag and size, so there is no way to tell where
    // the next chunk begins.
    WriteU32(tinyChunk, 4, 7);
    auto withRecordSize = [](std::string image, uint32_t size) {
        // Offset 4 holds the record size, next to the header size at 0. The checksum is redone to
        // match the changed word.
        WriteU32(image, 4, size);
        SetChecksum(image, 20);
        return image;
    };
    // A bare record where the second chunk should be: it is not loaded, however whole.
    std::string bare;
    AppendRaw(bare, MakeRecord("Mallory"));
    struct Case {
        const char* what;
        std::string image;
        std::vector<std::string> loaded;
        Noted noted;
    } cases[] = {
        {"bad block", ChunkedImage(ResetHeader(true, 3, 0), {a, badBlock, c}), {"A", "C"}, {{1, "B"}}},
        {"bare record", ChunkedImage(ResetHeader(true, 3, 0), {a, bare, c}), {"A"}, {{1, ""}, {2, ""}}},
        {"chunk size below 8", ChunkedImage(ResetHeader(true, 2, 0), {tinyChunk, c}), {}, {{0, ""}, {1, ""}}},
        {"profile chunks missing", ChunkedImage(ResetHeader(true, 2, 0), {}, ""), {}, {{0, ""}, {1, ""}}},
        {"count -1", ChunkedImage(ResetHeader(true, -1, 0), {a, c}), {}, {{0, "A"}, {1, "C"}}},
        {"count below the chunks", ChunkedImage(ResetHeader(true, 1, 0), {a, c}), {"A"}, {{1, "C"}}},
        {"record size huge", withRecordSize(ChunkedImage(ResetHeader(true, 1, 0), {a}), 0x7FFFFFFF), {}, {{0, "A"}}},
    };
    // Positions are those in the file, not in the loaded list. Once a chunk's start is lost, the
    // rest up to the stated count are noted without a name: the bare record costs positions 1 and
    // 2. Where the chunks can still be followed, names are recovered even if nothing loads: count
    // -1 gives A and C. A count of 1 with two chunks loads A and notes C at position 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkedStore store(m_host);
        ASSERT_TRUE(Load(store, c.image));
        std::vector<std::string> loaded;
        for (int32_t i = 0; i < store.GetProfileCount(); ++i) loaded.push_back(store.GetProfileName(i));
        EXPECT_EQ(loaded, c.loaded);
        Noted noted;
        for (const save::GameRMS::DamagedProfile& damaged : store.GetDamagedProfiles())
            noted.emplace_back(damaged.position, damaged.name);
        EXPECT_EQ(noted, c.noted);
        // LoadData returned true, so this code and the notes are what tell a caller that something
        // was lost.
        EXPECT_EQ(store.errors.back(), save::GameRMS::kErrorBadData);
        // The next image starts with nothing noted.
        ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 1, 0), {a})));
        EXPECT_TRUE(store.GetDamagedProfiles().empty());
    }
}

TEST_F(SaveLoadData, CurrentProfileFollowsItsProfilePastADamagedOne) {
    const std::string broken = ProfileChunk(MakeRecord("B"), Block("not a chunk at all"));
    struct Case {
        int32_t current, expected;
    } cases[] = {{0, 0}, {1, 2}, {2, 1}, {-1, -1}, {5, 2}};
    // A, B and C stand at 0, 1 and 2, and B does not load. Current 2 means C, which has moved to
    // 1. Current 1 means the lost B and becomes 2, the number of loaded profiles, which selects
    // none; 5 ends there as well. The index -1 stays as it is.
    for (const Case& c : cases) {
        ChunkedStore store(m_host);
        ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 3, c.current),
                                             {ProfileChunk(MakeRecord("A")), broken, ProfileChunk(MakeRecord("C"))})));
        EXPECT_EQ(store.GetCurrentProfileIndex(), c.expected) << c.current;
    }
}

TEST_F(SaveLoadData, DamagedProfileBetweenGoodOnesCannotMoveTheirStart) {
    // Profile B's chunk is damaged so that reading it exactly would end somewhere else than
    // its chunk: the next profile is still found where B's chunk size says.
    std::string overrun = Block();
    // An empty block is 16 bytes long, so this one claims 40 more than there are before the chunk
    // ends.
    WriteU32(overrun, 4, 16 + 40);  // the block claims bytes of the next profile
    struct Case {
        const char* what;
        std::string chunk;
        std::vector<std::string> expected;
    } cases[] = {
        {"bytes after the block", ProfileChunk(MakeRecord("B"), Block() + "trailing bytes"), {"A", "B", "C"}},
        {"block running past the chunk", ProfileChunk(MakeRecord("B"), overrun), {"A", "C"}},
        {"record cut short", Chunk(std::string(100, 'x')), {"A", "C"}},
    };
    // The chunk's size decides where C begins, whatever reading B did. Surplus bytes after a good
    // block do no harm and B loads. A block reaching beyond its chunk, or 100 bytes where a record
    // of 40772 belongs, costs B alone.
    for (const Case& c : cases) {
        ChunkedStore store(m_host);
        ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true, 3, 0),
                                             {ProfileChunk(MakeRecord("A")), c.chunk, ProfileChunk(MakeRecord("C"))})))
            << c.what;
        std::vector<std::string> names;
        for (int32_t i = 0; i < store.GetProfileCount(); ++i) names.push_back(store.GetProfileName(i));
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(SaveLoadData, HeaderSettingsOutOfRangeAreHeldToTheirRanges) {
    struct Case {
        float stored, expected;
    } cases[] = {
        {std::nanf(""), 100.0f}, {150.0f, 100.0f}, {-1.0f, 0.0f}, {42.5f, 42.5f}, {-INFINITY, 0.0f},
    };
    for (bool chunked : {false, true}) {
        for (const Case& c : cases) {
            save::GameRMSHeader header = ResetHeader(chunked);
            // A NaN compares false with both limits, so a clamp made of comparisons would let it
            // through; it is expected to become the full volume of 100. Both infinities and
            // ordinary numbers can be held to 0 to 100 by comparing.
            header.soundVolume = header.musicVolume = header.voiceVolume = c.stored;
            // The upper 24 bits stand for flags this program does not keep; the 5 in the low byte
            // must survive.
            header.flags = 0xFFFFFF05u;
            ChunkedStore store(m_host);
            ASSERT_TRUE(Load(store, chunked ? ChunkedImage(header, {}) : LegacyImage(header, {})));
            EXPECT_EQ(store.GetHeader().soundVolume, c.expected) << c.stored;
            EXPECT_EQ(store.GetHeader().musicVolume, c.expected) << c.stored;
            EXPECT_EQ(store.GetHeader().voiceVolume, c.expected) << c.stored;
            EXPECT_EQ(store.GetHeader().flags, 0x5u);
        }
    }
}

TEST_F(SaveLoadData, BlockOfANewerProgramIsLeftUnread) {
    struct CustomStore : ChunkedStore {
        using ChunkedStore::ChunkedStore;
        // Notes where the store leaves the file when it hands over to the custom data.
        bool LoadCustom(vfs::VFSFile& image) override {
            customAt = image.GetPosition();
            return true;
        }
        uint32_t customAt = 0;
    } store(m_host);
    // Version 1 is newer than the version 0 the store knows for this block. That is no error: the
    // block is not interpreted and the load succeeds.
    std::string image = ChunkedImage(ResetHeader(true), {}, Block("later data", 1));
    ASSERT_TRUE(Load(store, image));
    EXPECT_EQ(store.customAt, 8u + 308u);  // the custom bytes are read from the block's start
}

TEST_F(SaveLoadData, ChunksInsideABlockAreLoadedSkippedOrReported) {
    std::string word, other;
    AppendU32(word, 4242);
    AppendU32(other, 1);
    const uint32_t unknown = FourCC("UNKN");
    // An unknown kind, a known one and a second of the known kind. The unknown chunk must be
    // stepped over by its size or the two behind it would not be found.
    std::string block = Block(TypedChunk(unknown, 0, "zz") + TypedChunk(kTestChunkId, 2, word) +
                              TypedChunk(kTestChunkId, 2, other));
    ChunkedStore store(m_host);
    LogCapture log;
    ASSERT_TRUE(Load(store, ChunkedImage(ResetHeader(true), {}, block)));
    EXPECT_TRUE(log.Contains("Unknown data chunk ID detected: " + std::to_string(unknown)));
    EXPECT_TRUE(log.Contains("Duplicate chunk data found, ID: " + std::to_string(kTestChunkId)));
    auto* loaded = dynamic_cast<WordChunk*>(store.FindChunk(kTestChunkId));
    ASSERT_NE(loaded, nullptr);
    // The first chunk of a kind wins; the duplicate's value 1 is dropped with a log line.
    EXPECT_EQ(loaded->word, 4242u);
    EXPECT_EQ(loaded->loadedVersion, 2u);

    // The object made while loading joined the store: the next image carries its chunk.
    util::MemoryFile image;
    image.Open();
    ASSERT_TRUE(store.SaveData(image));
    std::string bytes = Bytes(image);
    // The last 36 bytes are the block's 16 byte header, the chunk's 16 and its 4 byte word. The
    // unknown chunk is not written back.
    EXPECT_EQ(bytes.substr(bytes.size() - 36), Block(TypedChunk(kTestChunkId, 2, word)));
}

TEST_F(SaveLoadData, RefusalsReportTheirCode) {
    std::string legacy = LegacyImage(ResetHeader(false), {});
    std::string chunked = ChunkedImage(ResetHeader(true, 1, 0), {ProfileChunk(MakeRecord("A"))});
    // Changes one word. The version is the header's second word, so it is at 4 in a legacy image
    // and at 8 + 4 = 12 in a chunked one.
    auto with = [](std::string bytes, size_t offset, uint32_t value) {
        WriteU32(bytes, offset, value);
        return bytes;
    };
    std::string brokenGlobal = ChunkedImage(ResetHeader(true), {}, Block("not a chunk at all"));
    struct Case {
        const char* what;
        std::string bytes;
        int32_t code;
    } cases[] = {
        {"eleven bytes", legacy.substr(0, 11), save::GameRMS::kErrorImageTooShort},
        {"unknown layout", std::string(64, 'x'), save::GameRMS::kErrorBadData},
        {"legacy header cut", legacy.substr(0, 200), save::GameRMS::kErrorShortRead},
        {"legacy version", with(legacy, 4, 134), save::GameRMS::kErrorBadData},
        {"legacy records cut", legacy.substr(0, 308 + 40772), save::GameRMS::kErrorBadData},
        {"chunked version", with(chunked, 12, 137), save::GameRMS::kErrorBadData},
        {"chunked header size huge", with(chunked, 0, 0xFFFFFFFF), save::GameRMS::kErrorShortRead},
        {"global block broken", brokenGlobal, save::GameRMS::kErrorBadData},
    };
    // A header that cannot be read in full is a short read, be it cut off or given an impossible
    // size. Missing legacy records count as bad data instead: 308 + 40772 bytes hold one record of
    // the seven.
    for (const Case& c : cases) {
        ChunkedStore store(m_host);
        EXPECT_FALSE(Load(store, c.bytes)) << c.what;
        // Stops the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(store.errors.empty()) << c.what;
        EXPECT_EQ(store.errors.back(), c.code) << c.what;
    }
}

TEST_F(SaveLoadData, CountsOfALegacyFileAreKeptInRange) {
    struct Case {
        int32_t count, current, expectedCount, expectedCurrent;
    } cases[] = {
        {9, 9, 7, 6},
        {3, 5, 3, 2},
        {-3, 0, 0, 0},
        {2, -40, 2, -1},
    };
    // Unlike the chunked layout, an index that is too high is pulled back to the last profile:
    // count 9 becomes 7 and current 9 becomes 6. Below, -1 is the limit, so -40 becomes -1. A
    // negative count becomes 0, and index 0 then stays 0 although no profile is there.
    for (const Case& c : cases) {
        LegacyStore store(m_host);
        ASSERT_TRUE(Load(store, LegacyImage(ResetHeader(false, c.count, c.current), {})));
        EXPECT_EQ(store.GetProfileCount(), c.expectedCount) << c.count;
        EXPECT_EQ(store.GetCurrentProfileIndex(), c.expectedCurrent) << c.count;
    }
}

}  // namespace
