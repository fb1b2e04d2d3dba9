// The achievement stores as Lua tables in real files, as the import/export string, and the
// log dump.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "tests/engine/gameflow/achievements/achievement_test_values.h"
#include "tests/engine/gameflow/keywords/keywords_fixture.h"

namespace {

using namespace gameflow;
using achtest::Fill;
using achtest::Filled;
using achtest::Values;

// Checks the achievement stores against text: Lua tables saved to and read from real files, the
// compact import/export string, and the log dump. The tests fill the shared store object through
// Fill or direct Set calls, turn it into text or text into it, and compare values per scope. The
// fixture makes two profiles and selects the first, so scope 0 is the current profile, 1 is a
// profile without entries and -1 is the global scope. The base SetUp has to run before the
// profiles are added.
class AchievementText : public kwtest::StoreFixture<savetest::LegacyStore> {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        AddProfiles(2);
        m_store.SetProfile(0);
    }
    AchievementStore m_achievements;
};

TEST_F(AchievementText, LuaTablesRoundTripAtTheTopAndInsideATable) {
    // The two scopes get different bases, so a value that lands in the wrong scope shows up:
    // global coins is 2 while the profile's coins is 12.
    Fill(m_achievements, false, 0);
    Fill(m_achievements, true, 10);
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inside a table" : "at the top");
        const std::string path = m_dir.File(nested ? "nested.lua" : "top.lua");
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(path));
        // SaveToProfile writes at the writer's current position, so the same call serves a file of
        // its own or a table inside another. The reader has to enter the same table before
        // loading.
        if (nested) writer.BeginTable("Profile");
        EXPECT_TRUE(m_achievements.SaveToProfile(writer));
        if (nested) writer.EndTable(false);
        ASSERT_TRUE(writer.Close());
        const std::string text = testsupport::TempDir::Read(path);
        EXPECT_LT(text.find("Achievement_HiddenAchievementsTriggered"), text.find("Achievement_InactiveTimers"));

        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(path));
        if (nested) {
            ASSERT_TRUE(reader.BeginTable("Profile"));
        }
        // Loading into a fresh object proves that the values come from the file and not from the
        // stores that were just saved.
        AchievementStore loaded;
        EXPECT_TRUE(loaded.LoadFromProfile(reader));
        EXPECT_EQ(Values(loaded, false), Filled(0));
        EXPECT_EQ(Values(loaded, true), Filled(10));
    }
}

TEST_F(AchievementText, AbsentLuaTablesCountAsRead) {
    const std::string path =
        m_dir.Write("part.lua", "Achievement_Counters = { Globals = { { Name = 'coins', Val = 1e12 } } }\n");
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(m_achievements.LoadFromProfile(reader));
    // Only the second slot is filled, because the file has just the counters table. Its value 1e12
    // does not fit an int32_t and is held at INT_MAX; the five absent tables read as 0 without
    // failing the load.
    EXPECT_EQ(Values(m_achievements, false), (std::vector<int32_t>{0, INT_MAX, 0, 0, 0, 0}));
}

TEST_F(AchievementText, ExportWritesTokenAndListPairsOfNonEmptyStores) {
    std::string out = "old";
    m_achievements.CounterStore().Set("coins", false, 5, false);
    EXPECT_TRUE(m_achievements.ExportToString(out, -1, false));
    // The export replaces the old content of the string instead of appending to it.
    EXPECT_EQ(out, "Counters|coins[5]");

    m_achievements.CounterStore().Set("apples", false, 1, false);
    Fill(m_achievements, true, 0);
    EXPECT_TRUE(m_achievements.ExportToString(out, 0, true));
    // Pairs follow the saved order of the stores. A value of 1 is written as the bare name, so kw
    // with 1 has no brackets while coins with 2 becomes coins[2].
    EXPECT_EQ(out,
              "Keywords|kw|Counters|coins[2]|ActiveTimers|run[3]|AchievementsTriggered|Rich[4]|"
              "HiddenAchievementsTriggered|Whisper[5]|InactiveTimers|paused[6]");
    EXPECT_TRUE(m_achievements.ExportToString(out, -1, true));
    // Only the global entries appear, although the profile's six stores are filled as well. apples
    // stands before coins even though it was set later.
    EXPECT_EQ(out, "Counters|apples,coins[5]");
    // Profile 1 exists but holds nothing, so the export succeeds with an empty string. Index 7
    // names no profile: the result is also empty, but the call returns false.
    EXPECT_TRUE(m_achievements.ExportToString(out, 1, false));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(m_achievements.ExportToString(out, 7, false));
    EXPECT_EQ(out, "");
}

TEST_F(AchievementText, ExportedTextImportsIntoAnotherScope) {
    Fill(m_achievements, true, 0);
    std::string out;
    ASSERT_TRUE(m_achievements.ExportToString(out, 0, false));
    // The text carries no scope, so what came from profile 0 can go to the global one. kw travels
    // without a number and must come back as 1 for the comparison with Filled(0) to hold.
    EXPECT_TRUE(m_achievements.ImportFromString(out, -1, true));
    EXPECT_EQ(Values(m_achievements, false), Filled(0));
}

TEST_F(AchievementText, ImportMergesClearsAndClampsNumbers) {
    m_achievements.CounterStore().Set("coins", true, 7, false);
    m_achievements.KeywordStore().Set("kept", true, 1, false);
    m_achievements.CounterStore().Set("global", false, 3, false);
    // Token names match in any case. 99999999999 is above INT_MAX and is clamped to it, and -5 is
    // raised to 0.
    EXPECT_TRUE(m_achievements.ImportFromString("counters|big[99999999999],low[-5],coins[2]", 0, false));
    EXPECT_EQ(m_achievements.CounterStore().Get("big", true, false), INT_MAX);
    EXPECT_EQ(m_achievements.CounterStore().Get("low", true, false), 0);
    EXPECT_TRUE(m_achievements.KeywordStore().IsSet("kept", true, false)) << "merged, not cleared";

    EXPECT_TRUE(m_achievements.ImportFromString("Keywords|fresh", 0, true));
    EXPECT_EQ(m_achievements.CounterStore().Get("coins", true, false), 0) << "profile scope 0 was emptied";
    EXPECT_FALSE(m_achievements.KeywordStore().IsSet("kept", true, false));
    EXPECT_TRUE(m_achievements.KeywordStore().IsSet("fresh", true, false));
    EXPECT_EQ(m_achievements.CounterStore().Get("global", false, true), 3) << "the global scope stays";

    // An empty string with the clear flag is a valid way to empty a scope: zero tokens pass the
    // pair check, then the clearing removes global's 3.
    EXPECT_TRUE(m_achievements.ImportFromString("", -1, true)) << "no tokens: an even count";
    EXPECT_EQ(m_achievements.CounterStore().Get("global", false, true), 0);
}

TEST_F(AchievementText, BadImportsAreLoggedAsBadData) {
    testsupport::LogCapture log;
    m_achievements.CounterStore().Set("coins", true, 7, false);
    // Three tokens leave Keywords without a list. The count is checked before anything is cleared
    // or set, which is why coins keeps its 7 despite the clear flag.
    EXPECT_FALSE(m_achievements.ImportFromString("Counters|a|Keywords", 0, true));
    EXPECT_TRUE(log.Contains("Imported achievement tokens not formatted in pairs!!"));
    EXPECT_EQ(m_achievements.CounterStore().Get("coins", true, false), 7) << "nothing changes, even with clear first";
    EXPECT_FALSE(m_achievements.KeywordStore().IsSet("Counters", true, false));

    log.Clear();
    // An unknown token costs only its own pair: the import goes on with the next one and still
    // returns false at the end.
    EXPECT_FALSE(m_achievements.ImportFromString("Counters|a[2]|Bogus|x|Keywords|k", 0, false));
    EXPECT_TRUE(log.Contains("Unknown TokenID: Bogus"));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().level, util::MSG_BADDATA);
    EXPECT_EQ(m_achievements.CounterStore().Get("a", true, false), 2) << "the pair before";
    EXPECT_TRUE(m_achievements.KeywordStore().IsSet("k", true, false)) << "the pair after";

    log.Clear();
    EXPECT_TRUE(m_achievements.ImportFromString("Counters|b[4|x]", 0, false)) << "a bar in brackets does not split";
    EXPECT_FALSE(log.Contains("pairs"));
}

TEST_F(AchievementText, OutputLogDumpsTheStoresUnderBannersInLogOrder) {
    Fill(m_achievements, false, 0);
    testsupport::LogCapture log;
    m_achievements.OutputLog();
    const std::string text = log.Text();
    // The log has its own order: inactive timers follow the active ones here, while the saved form
    // puts them last.
    const std::vector<std::string> order = {
        "ACHIEVEMENT KEYWORDS",   "kw",   "ACHIEVEMENT COUNTERS",          "coins",
        "ACHIEVEMENT TIMERS",     "run",  "ACHIEVEMENT INACTIVE TIMERS",   "paused",
        "ACHIEVEMENTS TRIGGERED", "Rich", "HIDDEN ACHIEVEMENTS TRIGGERED", "Whisper"};
    size_t at = 0;
    for (const std::string& piece : order) {
        const size_t found = text.find(piece, at);
        // This has to stop the test, since adding a length to npos would wrap around and restart
        // the search near the beginning of the text.
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    EXPECT_NE(log.Entries().back().text.find(std::string(75, '=') + " "), std::string::npos) << "the closing line";
    EXPECT_EQ(log.Entries().back().level, util::MSG_COMMENT);
}

}  // namespace
