// The achievement stores' binary blocks on real files and a real save store keeping a block
// per profile: round trips, the version-0 form, damaged blocks, and the profile operations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files/file_io.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/engine/gameflow/achievements/achievement_test_values.h"
#include "tests/engine/gameflow/keywords/keywords_fixture.h"

namespace {

using namespace gameflow;
using namespace kwtest;
using achtest::Fill;
using achtest::Filled;
using achtest::Values;

// Builds the expected bytes of an achievement block by hand and compares them with what the stores
// write to a real file, then feeds good and damaged bytes back through the loader. A block is a
// header word with the version in its low byte, one keyword block per store, and an end word. The
// fixture's save store supplies the current profile, and profile-scoped values are written and
// read under it, so the order of SetProfile, Fill and Values calls matters. The later fixture adds
// tables, three filled profiles and a queued pop-up to test clearing and removing profiles.
std::string Header(uint32_t version = 1) { return U32(AchievementStore::kBlockTag | version); }
std::string EndWord() { return U32(AchievementStore::kEndMarker); }
// An empty store still takes its opening word, a count of 0 and its closing word, so the stores
// behind it keep their place in the block.
std::string EmptyKeywordBlock() { return Tag() + U32(0) + End(); }
std::string OneEntryBlock(const std::string& name, int32_t value) {
    return Tag() + U32(1) + EntryV2(name, value) + End();
}

class AchievementBlocks : public StoreFixture<savetest::ChunkedStore> {
protected:
    // The base fixture has to be set up first, because Save is called on the store it prepares.
    void SetUp() override {
        StoreFixture::SetUp();
        ASSERT_TRUE(m_store.Save());  // from now on the store keeps a block per profile
    }
    // What SaveGlobalBlock (index -1) or SaveProfileBlock writes into a real file.
    std::string Saved(const AchievementStore& achievements, int32_t index, bool* ok = nullptr) {
        const std::string path = m_dir.File("achievements.bin");
        util::FileIO file;
        EXPECT_TRUE(file.Open(path, util::FILE_WRITE | util::FILE_BINARY));
        // The result is kept instead of asserted, so a test can also ask for an index that must be
        // refused. The EXPECT macros around it are needed because a gtest ASSERT can only return
        // from a void function.
        const bool written =
            index == -1 ? achievements.SaveGlobalBlock(file) : achievements.SaveProfileBlock(file, index);
        // Closed before the path is read back, so that no bytes are still waiting in a buffer.
        EXPECT_TRUE(file.Close());
        if (ok) *ok = written;
        return testsupport::TempDir::Read(path);
    }
    // Only -1 selects the global block. Any other index, -2 included, goes to LoadProfileBlock,
    // which lets tests pass indices that are out of range.
    bool Load(AchievementStore& achievements, const std::string& bytes, int32_t index = -1) {
        vfs::VFSFile file;
        EXPECT_TRUE(file.LoadFromDisk(m_dir.Write("load.bin", bytes)));
        return index == -1 ? achievements.LoadGlobalBlock(file) : achievements.LoadProfileBlock(file, index);
    }
    AchievementStore m_achievements;
};

TEST_F(AchievementBlocks, GlobalBlockHasTheSixStoresInOrderAndRoundTrips) {
    // A base of 10 gives the six stores 11 to 16 in block order, so two swapped stores would show
    // up in the bytes.
    Fill(m_achievements, false, 10);
    bool ok = false;
    const std::string bytes = Saved(m_achievements, -1, &ok);
    EXPECT_TRUE(ok);
    // The header and end word are spelled out as bytes here, not built with Header() and
    // EndWord(). A changed constant or byte order in the store would change both helpers with it,
    // but not these literals.
    EXPECT_EQ(bytes, std::string("\x01\x68\x63\x61", 4) + OneEntryBlock("kw", 11) + OneEntryBlock("coins", 12) +
                         OneEntryBlock("run", 13) + OneEntryBlock("Rich", 14) + OneEntryBlock("Whisper", 15) +
                         OneEntryBlock("paused", 16) + std::string("\x3C\x77\x56\x01", 4));

    AchievementStore loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(Values(loaded, false), Filled(10));
}

TEST_F(AchievementBlocks, ProfileBlockCarriesOnlyThatProfile) {
    AddProfiles(3);
    // The global scope gets 101 to 106 first, so any global value that slipped into the profile
    // block would differ from the expected 21 to 26.
    Fill(m_achievements, false, 100);
    // Fill writes profile values into the current profile, so the switch must come before it.
    m_store.SetProfile(1);
    Fill(m_achievements, true, 20);

    const std::string bytes = Saved(m_achievements, 1);
    EXPECT_EQ(bytes, Header() + OneEntryBlock("kw", 21) + OneEntryBlock("coins", 22) + OneEntryBlock("run", 23) +
                         OneEntryBlock("Rich", 24) + OneEntryBlock("Whisper", 25) + OneEntryBlock("paused", 26) +
                         EndWord());
    // Profile 0 was never filled, yet its block still holds six keyword blocks, each with a count
    // of 0.
    std::string empty = Header();
    for (int i = 0; i < 6; ++i) empty += EmptyKeywordBlock();
    EXPECT_EQ(Saved(m_achievements, 0), empty + EndWord());

    AchievementStore loaded;
    // Saved from profile 1 and loaded as profile 2: the bytes name no profile, so the index passed
    // to the loader alone decides where the values go.
    ASSERT_TRUE(Load(loaded, bytes, 2));
    m_store.SetProfile(2);
    EXPECT_EQ(Values(loaded, true), Filled(20));
    EXPECT_EQ(loaded.CounterStore().Get("coins", false, true), 0) << "the global scope is not in a profile block";

    EXPECT_FALSE(Load(loaded, bytes, 7)) << "profile indices are 0..6";
    EXPECT_FALSE(Load(loaded, bytes, -2));
    // Starts as true, so the check below passes only if Saved really reports the refused index 7,
    // the first one past the range.
    bool ok = true;
    Saved(m_achievements, 7, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(AchievementBlocks, VersionZeroHasNoInactiveTimerBlock) {
    // Stored before the load, because a fresh 0 could not show whether a version-0 block leaves
    // the inactive timers alone or clears them.
    m_achievements.InactiveTimerStore().Set("paused", false, 4, false);
    std::string bytes = Header(0) + OneEntryBlock("kw", 1);
    // One filled and four empty blocks make five, and the end word follows where version 1 would
    // have its sixth.
    for (int i = 0; i < 4; ++i) bytes += EmptyKeywordBlock();
    ASSERT_TRUE(Load(m_achievements, bytes + EndWord()));
    EXPECT_EQ(m_achievements.KeywordStore().Get("kw", false, true), 1);
    EXPECT_EQ(m_achievements.InactiveTimerStore().Get("paused", false, true), 4) << "left as it was";
}

TEST_F(AchievementBlocks, DamagedBlocksFailAndKeepWhatWasRead) {
    // Six empty blocks form a valid body, so in the header cases below the header is the only
    // thing wrong. Where the filled keyword block comes first, substr drops one empty block to
    // keep the total at six.
    std::string sixGood;
    for (int i = 0; i < 6; ++i) sixGood += EmptyKeywordBlock();
    const std::string first = OneEntryBlock("kw", 1);
    // The huge counts have few or no entries behind them, so the loader must stop at the end of
    // the data. The wrong end word is one higher than the real one. In the last case version 0
    // reads five blocks and then meets the opening word of a sixth where the end word is due.
    const struct {
        const char* label;
        std::string bytes;
        bool keepsFirst;  // the keyword block came before the damage
    } cases[] = {
        {"empty", "", false},
        {"short header", std::string("\x01\x68", 2), false},
        {"wrong tag", U32(0x61636901) + sixGood + EndWord(), false},
        {"version 2", Header(2) + sixGood + EndWord(), false},
        {"version 255", Header(255) + sixGood + EndWord(), false},
        {"keyword block refused", Header() + Tag(3) + U32(0) + End(), false},
        {"ends after the keyword block", Header() + first, true},
        {"huge count", Header() + first + Tag() + U32(0xFFFFFFFF) + EntryV2("coins", 1), true},
        {"huge count with no entries", Header() + first + Tag() + U32(0x7FFFFFFF), true},
        {"short value", Header() + first + Tag() + U32(1) + Byte(5) + "coins" + std::string(2, '\0'), true},
        {"no end word", Header() + first + sixGood.substr(EmptyKeywordBlock().size()), true},
        {"wrong end word", Header() + first + sixGood.substr(EmptyKeywordBlock().size()) + U32(0x0156773D), true},
        {"version 0 with a sixth block", Header(0) + first + sixGood.substr(EmptyKeywordBlock().size()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store for each case, so a value of 1 for "kw" can only come from that case's own
        // bytes.
        AchievementStore loaded;
        EXPECT_FALSE(Load(loaded, c.bytes));
        // A failed load is not rolled back: stores read before the damage keep their new values. A
        // caller must not take false to mean that nothing changed.
        EXPECT_EQ(loaded.KeywordStore().Get("kw", false, true), c.keepsFirst ? 1 : 0);
    }
}

// Where the store keeps no profile chunks the global block carries every scope and a
// profile block is the header and end word alone.
TEST(AchievementLegacyBlocks, ProfileScopesTravelInTheGlobalBlock) {
    testsupport::TempDir dir;
    savetest::TestHost host{dir.Path()};
    savetest::LegacyStore store{host};
    store.Load();
    save::GameRMS::SetInstance(&store);
    // Resets the global pointer even when an ASSERT leaves the test early. It is declared after
    // the store and so destroyed before it, which keeps the pointer from outliving the store.
    struct Unset {
        ~Unset() { save::GameRMS::SetInstance(nullptr); }
    } unset;
    ASSERT_TRUE(store.AddProfile("P0", "", ""));
    store.SetProfile(0);
    AchievementStore achievements;
    achievements.CounterStore().Set("coins", true, 9, false);

    const std::string path = dir.File("profile.bin");
    util::FileIO out;
    ASSERT_TRUE(out.Open(path, util::FILE_WRITE | util::FILE_BINARY));
    EXPECT_TRUE(achievements.SaveProfileBlock(out, 0));
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(testsupport::TempDir::Read(path), Header() + EndWord());
    vfs::VFSFile in;
    ASSERT_TRUE(in.LoadFromDisk(path));
    // Loading a block without any stores in it succeeds and must not clear the profile, so the 9
    // set above survives.
    EXPECT_TRUE(achievements.LoadProfileBlock(in, 0));
    EXPECT_EQ(achievements.CounterStore().Get("coins", true, false), 9) << "left alone";

    const std::string global = dir.File("global.bin");
    ASSERT_TRUE(out.Open(global, util::FILE_WRITE | util::FILE_BINARY));
    EXPECT_TRUE(achievements.SaveGlobalBlock(out));
    ASSERT_TRUE(out.Close());
    AchievementStore loaded;
    vfs::VFSFile globalIn;
    ASSERT_TRUE(globalIn.LoadFromDisk(global));
    EXPECT_TRUE(loaded.LoadGlobalBlock(globalIn));
    // Profile 0 is still current, so this reads the profile value that came back through the
    // global block into a store that started empty.
    EXPECT_EQ(loaded.CounterStore().Get("coins", true, false), 9);
}

class AchievementProfiles : public AchievementBlocks {
protected:
    void SetUp() override {
        AchievementBlocks::SetUp();
        m_data = std::make_unique<AchievementData>(
            m_dir.Write("infos/achievements.lua", "Achievements = { { Name = 'Rich' } }"));
        m_data->Load();
        m_triggers = std::make_unique<AchievementTriggerData>(
            m_dir.Write("infos/achievementtriggers.lua", "AchievementTriggers = {}"));
        m_triggers->Load();
        m_game = std::make_unique<AchievementStore>(m_data.get(), m_triggers.get());
        AddProfiles(3);
        // Bases of 0 for the global scope and 10, 20 and 30 for the profiles give 1 to 6, 11 to
        // 16, 21 to 26 and 31 to 36. No two scopes share a value, so each one can be recognised
        // after a move.
        Fill(*m_game, false, 0);
        for (int p = 0; p < 3; ++p) {
            m_store.SetProfile(p);
            Fill(*m_game, true, 10 * (p + 1));
        }
        m_game->Award(m_data->Find("Rich"), 1);  // queues a pop-up
        // Profile 2 is current after the loop, and Award has just stored level 1 for "Rich" there.
        // This puts back the 34 that Fill had written, the fourth value of base 30.
        m_game->AwardedStore().Set("Rich", true, 34, false);
        ASSERT_EQ(m_game->PopupQueue().size(), 1u);
    }
    // Leaves p as the current profile, so later profile-scoped reads in the same test follow it.
    std::vector<int32_t> InProfile(int32_t p) {
        m_store.SetProfile(p);
        return Values(*m_game, true);
    }

    // The store is built with raw pointers to these tables. Members are destroyed in reverse
    // order, so m_game must stay declared last.
    std::unique_ptr<AchievementData> m_data;
    std::unique_ptr<AchievementTriggerData> m_triggers;
    std::unique_ptr<AchievementStore> m_game;
};

TEST_F(AchievementProfiles, ClearProfileEmptiesOneProfileAndTheQueue) {
    // Profile 2 is current at this point, so the test also shows that the argument, not the
    // current profile, picks what is cleared.
    m_game->ClearProfile(1);
    EXPECT_EQ(InProfile(1), std::vector<int32_t>(6, 0));
    EXPECT_EQ(InProfile(0), Filled(10));
    EXPECT_EQ(Values(*m_game, false), Filled(0));
    EXPECT_TRUE(m_game->PopupQueue().empty());
}

TEST_F(AchievementProfiles, RemoveProfileMovesTheLaterProfilesDown) {
    // Only the achievement stores shift here. The save store still has three profiles, so index 2
    // can be selected below and must read as six zeros.
    m_game->RemoveProfile(0);
    EXPECT_EQ(InProfile(0), Filled(20)) << "the former profile 1's values";
    EXPECT_EQ(InProfile(1)[3], 34) << "the former profile 2's awards";
    EXPECT_EQ(InProfile(2), std::vector<int32_t>(6, 0));
    EXPECT_EQ(Values(*m_game, false), Filled(0));
    EXPECT_TRUE(m_game->PopupQueue().empty());
}

TEST_F(AchievementProfiles, ClearAllEmptiesEveryScope) {
    m_game->ClearAll();
    // The global values started as 1 to 6, not 0, so the zeros checked after this loop prove that
    // scope was cleared too.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(InProfile(p), std::vector<int32_t>(6, 0)) << p;
    EXPECT_EQ(Values(*m_game, false), std::vector<int32_t>(6, 0));
}

}  // namespace
