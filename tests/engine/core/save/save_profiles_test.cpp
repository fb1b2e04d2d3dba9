// Profiles and the settings in the header.
#include <gtest/gtest.h>

#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace savetest;
using testsupport::LogCapture;
using testsupport::TempDir;

// Counts what the store tells its chunk objects.
class CountingChunk : public save::GameRMSChunk {
public:
    // The store finds a chunk by this ID, so the factory registration in SetUpTestSuite and the
    // lookup in SetUp must use the same four letters.
    uint32_t GetID() const override { return FourCC("CNTR"); }
    uint32_t GetVersion() const override { return 0; }
    void OnProfileAdded(int32_t profile) override { events.push_back("added " + std::to_string(profile)); }
    void OnProfileDeleted(int32_t profile) override { events.push_back("deleted " + std::to_string(profile)); }
    void OnProfileSelected(int32_t profile) override { events.push_back("selected " + std::to_string(profile)); }
    static std::vector<std::string> events;
};
// The list is static because the factory creates the chunk and the store reports to it, so the
// tests hold no object of their own to ask. Every instance appends here, in the order of the
// calls.
std::vector<std::string> CountingChunk::events;

class SaveProfiles : public ::testing::Test {
protected:
    // Registration has to come before a store loads, or SetUp would not find the chunk. Doing it
    // once for the suite is enough, since the factory is reached through one shared instance.
    static void SetUpTestSuite() {
        save::GameRMSChunkFactory::Instance().Register(
            FourCC("CNTR"), []() -> std::unique_ptr<save::GameRMSChunk> { return std::make_unique<CountingChunk>(); });
    }

    void SetUp() override {
        m_store.Load();
        ASSERT_NE(m_store.FindChunk(FourCC("CNTR")), nullptr);
        // The list outlives each test, so whatever earlier tests or the load added is dropped and
        // a test sees just its own events.
        CountingChunk::events.clear();
    }

    void AddProfiles(int count) {
        // Every add makes the new profile current, so after AddProfiles(5) the names run from P0
        // to P4 and index 4 is selected. A failed assertion here leaves this helper, not the
        // calling test.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(m_store.AddProfile("P" + std::to_string(i), "", ""));
    }

    // Members are built in this order: the host needs the folder's path and the store needs the
    // host. They are destroyed the other way round, so the folder outlasts both.
    TempDir m_dir;
    TestHost m_host{m_dir.Path()};
    ChunkedStore m_store{m_host};
};

TEST_F(SaveProfiles, AddingMakesTheNewProfileCurrentAndTellsTheChunks) {
    LogCapture log;
    ASSERT_TRUE(m_store.AddProfile("Anna", "english", "loc"));
    EXPECT_EQ(m_store.GetProfileCount(), 1);
    EXPECT_EQ(m_store.GetCurrentProfileIndex(), 0);
    EXPECT_EQ(std::string(m_store.GetCurrentProfile()->text3), "loc");
    // Adding selects the profile without an OnProfileSelected call; a chunk that needs to follow
    // the current profile has to react to both events.
    EXPECT_EQ(CountingChunk::events, std::vector<std::string>{"added 0"});
    EXPECT_TRUE(log.Contains("Adding profile Anna [ english] to index 0"));
}

TEST_F(SaveProfiles, EighthProfileIsRefused) {
    AddProfiles(7);
    LogCapture log;
    EXPECT_FALSE(m_store.AddProfile("Eighth", "", ""));
    EXPECT_EQ(m_store.GetProfileCount(), 7);
    EXPECT_TRUE(log.Contains("Unable to add a profile.. delete one first!"));
}

// The name and the second text may have up to 249 characters, the third up to 250. Each refused
// row goes one over in a single text, and the last row meets all three limits exactly.
TEST_F(SaveProfiles, TooLongTextsAreRefusedWithoutAnyChange) {
    AddProfiles(2);
    // Selects index 0 because the last add left index 1 current; a refused add that still touched
    // the selection would then show.
    m_store.SetProfile(0);
    CountingChunk::events.clear();
    struct Case {
        size_t name, text2, text3;
        bool accepted;
    } cases[] = {
        {250, 1, 1, false}, {1, 250, 1, false}, {1, 1, 251, false}, {249, 249, 250, true},
    };
    for (const Case& c : cases) {
        bool added = m_store.AddProfile(std::string(c.name, 'n'), std::string(c.text2, 't'), std::string(c.text3, 'u'));
        EXPECT_EQ(added, c.accepted) << c.name << " " << c.text2 << " " << c.text3;
        if (c.accepted) {
            EXPECT_EQ(m_store.GetProfileName(2), std::string(249, 'n'));
            // The length is given explicitly so that the comparison covers exactly 250 characters
            // and does not depend on a terminator after them.
            EXPECT_EQ(std::string(m_store.GetCurrentProfile()->text3, 250), std::string(250, 'u'));
            continue;
        }
        EXPECT_EQ(m_store.GetProfileCount(), 2);
        EXPECT_EQ(m_store.GetCurrentProfileIndex(), 0);
        EXPECT_TRUE(CountingChunk::events.empty());
    }
}

// The flag is bit 0 of the profile flags. It is set when the name starts with the whole keyword in
// any case: "tester" matches "TESTER1", but "we_love" is shorter than its keyword and does not
// match.
TEST_F(SaveProfiles, CheatFlagFollowsTheKeywordSetting) {
    struct Case {
        const char* keyword;
        const char* name;
        bool cheater;
    } cases[] = {
        {"we_love_tulips", "We_Love_Tulips_Anna", true},
        {"we_love_tulips", "we_love", false},
        {"we_love_tulips", "Anna", false},
        {"", "we_love_tulips", false},  // an empty setting turns it off
        {"tester", "TESTER1", true},
    };
    for (const Case& c : cases) {
        m_host.cheatKeyword = c.keyword;
        // Frees a slot when the seven places are taken, so a longer table would not have its adds
        // refused.
        if (m_store.GetProfileCount() == 7) m_store.DeleteProfile(0);
        ASSERT_TRUE(m_store.AddProfile(c.name, "", ""));
        EXPECT_EQ(m_store.GetCurrentProfile()->profileFlags & 1, c.cheater ? 1u : 0u) << c.keyword << " " << c.name;
    }
}

// The longest valid name here has 248 characters, one fewer than AddProfile itself accepts, so
// passing AddProfile does not mean that a name is valid.
TEST_F(SaveProfiles, NamesAreValidatedWithTheirErrorCodes) {
    ASSERT_TRUE(m_store.AddProfile("anna", "", ""));
    struct Case {
        std::string name;
        int32_t code;  // 0: valid
    } cases[] = {
        {"", save::GameRMS::kErrorNameEmpty},
        {std::string(249, 'x'), save::GameRMS::kErrorNameTooLong},
        {std::string(248, 'x'), 0},
        {"  ", save::GameRMS::kErrorNameBlank},
        {"\t\n\xFF", save::GameRMS::kErrorNameBlank},
        {" Anna ", save::GameRMS::kErrorNameUsed},
        {"ANNA", save::GameRMS::kErrorNameUsed},
        {"Annabel", 0},
    };
    for (const Case& c : cases) {
        // The store collects error codes over calls, so they are cleared to show that each bad
        // name yields exactly one code and a good name none.
        m_store.errors.clear();
        EXPECT_EQ(m_store.IsProfileNameValid(c.name), c.code == 0) << c.name;
        EXPECT_EQ(m_store.errors, c.code ? std::vector<int32_t>{c.code} : std::vector<int32_t>{}) << c.name;
    }
    // The wide version trims and ignores case in the same way, so " ANNA" collides with the stored
    // "anna".
    EXPECT_FALSE(m_store.IsProfileNameValidW(u" ANNA"));
    EXPECT_TRUE(m_store.IsProfileNameValidW(u"Zo\u00EB"));
    EXPECT_TRUE(m_store.HasProfileNamed(u"AnNa"));
    // The whole name has to match; the start of a stored name is not enough.
    EXPECT_FALSE(m_store.HasProfileNamed(u"Ann"));
    // One profile is stored, so index 1 is just past the end. An index out of range gives an empty
    // name.
    EXPECT_EQ(m_store.GetProfileName(1), "");
    EXPECT_EQ(m_store.GetProfileName(-1), "");
}

// A name is the same player's whatever its case and the blanks at its ends, on both sides:
// the stored name too may carry blanks (a save written before names were trimmed).
TEST_F(SaveProfiles, ANameInUseIsRefusedWhateverItsCaseAndEndBlanks) {
    const struct {
        const char* stored;
        const char* candidate;
        bool used;
    } cases[] = {
        {"Anna", " anna ", true},   {"Anna", "ANNA", true},   {"Anna", "Anna\t", true},   {" Anna ", "Anna", true},
        {" anna\t", "ANNA ", true}, {"Anna", "Anna2", false}, {" Anna ", "An na", false}, {"Anna", "Ann", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.stored + "' then '" + c.candidate + "'");
        while (m_store.GetProfileCount() > 0) m_store.DeleteProfile(0);
        ASSERT_TRUE(m_store.AddProfile(c.stored, "", ""));
        m_store.errors.clear();
        EXPECT_EQ(m_store.IsProfileNameValid(c.candidate), !c.used);
        EXPECT_EQ(m_store.errors,
                  c.used ? std::vector<int32_t>{save::GameRMS::kErrorNameUsed} : std::vector<int32_t>{});
    }
}

// With P0 to P4 stored and P4 current at index 4, deleting index 2 moves P3 to 2 and P4 to 3. The
// current index drops from 4 to 3 so that it still means P4.
TEST_F(SaveProfiles, DeletingMovesLaterProfilesDownAndKeepsTheCurrentOne) {
    AddProfiles(5);
    m_store.SetProfile(4);
    CountingChunk::events.clear();
    LogCapture log;
    m_store.DeleteProfile(2);
    EXPECT_EQ(m_store.GetProfileCount(), 4);
    EXPECT_EQ(m_store.GetCurrentProfileIndex(), 3);
    EXPECT_EQ(m_store.GetProfileName(3), "P4");
    EXPECT_EQ(m_store.GetProfileName(2), "P3");
    // The shifted index is not announced as a selection. A chunk that keeps data per profile has
    // to move its own entries down when it is told of the deletion.
    EXPECT_EQ(CountingChunk::events, std::vector<std::string>{"deleted 2"});
    EXPECT_TRUE(log.Contains("Deleting profile 2, 4 profiles left"));

    // Index 4 was valid before the first deletion, but with four profiles left the last one is 3.
    m_store.DeleteProfile(4);
    EXPECT_TRUE(log.Contains("Invalid profile ID 4"));
    EXPECT_EQ(m_store.GetProfileCount(), 4);

    // Deleting the current profile selects no neighbour: the index becomes -1 and the profile
    // pointer null, which callers must check.
    m_store.SetProfile(0);
    m_store.DeleteProfile(0);
    EXPECT_EQ(m_store.GetCurrentProfileIndex(), -1);
    EXPECT_EQ(m_store.GetCurrentProfile(), nullptr);
}

TEST_F(SaveProfiles, SelectingChecksTheIndex) {
    AddProfiles(2);
    CountingChunk::events.clear();
    LogCapture log;
    m_store.SetProfile(0);
    // With two profiles, index 2 is one too high: the selection stays at 0 and the chunks hear
    // nothing.
    m_store.SetProfile(2);
    EXPECT_EQ(m_store.GetCurrentProfileIndex(), 0);
    EXPECT_EQ(CountingChunk::events, std::vector<std::string>{"selected 0"});
    EXPECT_TRUE(log.Contains("Setting profile 0"));
    EXPECT_TRUE(log.Contains("Invalid profile ID 2"));
}

TEST_F(SaveProfiles, CheaterFlagNeedsCheatsAllowedAndAProfile) {
    EXPECT_FALSE(m_store.SetCheater(true));
    struct CheatingStore : ChunkedStore {
        using ChunkedStore::ChunkedStore;
        bool AreCheatsAllowed() const override { return true; }
    } cheating(m_host);
    // Nothing has been saved to the shared folder yet, so this store starts without profiles.
    cheating.Load();
    EXPECT_FALSE(cheating.SetCheater(true));  // no profile yet
    cheating.AddProfile("Anna", "", "");
    EXPECT_TRUE(cheating.SetCheater(true));
    EXPECT_EQ(cheating.GetCurrentProfile()->profileFlags, 1u);
    EXPECT_TRUE(cheating.SetCheater(false));
    EXPECT_EQ(cheating.GetCurrentProfile()->profileFlags, 0u);
}

// Reset alone does not count as a load. The profile is stored and its name can be read, but the
// current profile stays null until the store has loaded.
TEST_F(SaveProfiles, ProfilesNeedALoadedStore) {
    ChunkedStore unloaded(m_host);
    unloaded.Reset();
    unloaded.AddProfile("Anna", "", "");
    EXPECT_EQ(unloaded.GetCurrentProfile(), nullptr);
    EXPECT_EQ(unloaded.GetProfileName(0), "Anna");
}

TEST(SaveSettings, ResetValuesAndFlagBits) {
    TempDir dir;
    TestHost host(dir.Path());
    struct PerProfileStore : ChunkedStore {
        using ChunkedStore::ChunkedStore;
        // With this switched on, the fullscreen getter answers from the current profile if there
        // is one, and from the header otherwise.
        bool UsesProfileSettings() const override { return true; }
    } store(host);
    store.Load();
    // A reference, not a copy, so the checks below see each later change to the header.
    const save::GameRMSHeader& header = store.GetHeader();
    EXPECT_EQ(header.flags, 0xAu);
    EXPECT_EQ(header.soundVolume, 100.0f);
    EXPECT_EQ(header.voiceVolume, 100.0f);
    EXPECT_TRUE(store.GetFullscreen());
    EXPECT_FALSE(store.GetHints());

    store.SetHints(true);
    // The flags go from 0xA to 0xE, so hints are bit 0x4. Fullscreen is bit 0x2, as clearing it
    // further down leaves 0xC.
    EXPECT_EQ(header.flags, 0xEu);
    store.AddProfile("Anna", "", "");
    EXPECT_FALSE(store.GetFullscreen());  // the new profile's own copy
    // The setter writes the bit to the profile and to the header alike, which is why turning it
    // off below clears it in both.
    store.SetFullscreen(true);
    EXPECT_EQ(store.GetCurrentProfile()->profileFlags, 2u);
    store.SetFullscreen(false);
    EXPECT_EQ(header.flags, 0xCu);
    EXPECT_EQ(store.GetCurrentProfile()->profileFlags, 0u);
}

TEST(SaveSettings, LanguageKeepsItsFirst249Characters) {
    TempDir dir;
    TestHost host(dir.Path());
    LegacyStore store(host);
    store.Reset();
    std::string name(300, 'r');
    store.SetLanguage(name);
    EXPECT_EQ(store.GetLanguage(), std::string(249, 'r'));
    // The host is handed the full 300 characters; only the stored copy is cut.
    EXPECT_EQ(host.languages, std::vector<std::string>{name});
    store.SetLanguage("english");
    EXPECT_EQ(store.GetLanguage(), "english");
}

}  // namespace
