// The achievement tables: the records of "infos/achievements.lua" with their defaults and
// load ids, the triggers of "infos/achievementtriggers.lua" in load order, and the lists.

#include "engine/gameflow/achievements/achievement_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace achievement_data_test {

using namespace gameflow;

// Writes small Lua tables into a temporary directory, loads them through the two table classes and
// checks the parsed records, triggers and item lists. Achievement records are unique by name in
// any letter case and get ids in load order, while triggers may repeat a name and are kept in file
// order. Several tests load twice, because a reload must replace the old contents, the ids and the
// counter index. The last test calls the list parser directly with odd separators and values.
constexpr const char* kAchievements = R"(
Achievements = {
    { Name = "FirstStep", Levels = 3, Header = "ACH_FIRST", Body = "ACH_FIRST_BODY",
      Icon = "first[a|b]", Sound = "ding", GoogleID = "g1", Priority = 5, Hidden = true,
      Group = "story", Reward = "coins", Loot = "hat[2], shoe|ring[7]", Points = 10 },
    { Name = "Bare" },
    { Name = "firststep", Priority = 9 },
    { Name = "Third" },
}
)";

// Three rows share the name "FirstStep" on purpose: a repeated trigger name is kept, unlike a
// repeated achievement name.
constexpr const char* kTriggers = R"(
AchievementTriggers = {
    { Name = "FirstStep[2]", Achievement = "Bare[4], Third", KeywordsInc = "won, !lost",
      KeywordsEx = "cheat|quit", CounterAbove = "coins[100]", CounterBelow = "deaths[3]",
      TimerAbove = "play[60]", TimerBelow = "level[30]", TriggerIncCounter = "a,b",
      TriggerDecCounter = "c", TriggerSetKeyword = "done", Reward = "gold" },
    { Name = "FirstStep" },
    { Name = "Bare[0]" },
    { Name = "FirstStep[-3]" },
}
)";

class AchievementDataTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so files written by one test are not seen
    // by another.
    testsupport::TempDir m_dir;
};

TEST_F(AchievementDataTest, ReadsEveryFieldAndDefaults) {
    AchievementData data(m_dir.Write("infos/achievements.lua", kAchievements));
    // Capturing has to start before Load, which is when the duplicate row is reported.
    testsupport::LogCapture log;
    data.Load();
    // Four rows are in the table, but "firststep" matches "FirstStep" when letter case is ignored,
    // so three remain.
    EXPECT_EQ(data.GetRecords().Count(), 3u);
    EXPECT_GT(log.Entries().size(), 0u) << "the refused duplicate is logged";

    const AchievementInfo* first = data.Find("FIRSTSTEP");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "FirstStep");
    EXPECT_EQ(first->priority, 5) << "the duplicate does not replace the first entry";
    EXPECT_EQ(first->levels, 3);
    EXPECT_EQ(first->header, "ACH_FIRST");
    EXPECT_EQ(first->body, "ACH_FIRST_BODY");
    // The bar inside the icon text stays as written. It separates items in list fields such as
    // Loot, not here.
    EXPECT_EQ(first->icon, "first[a|b]");
    EXPECT_EQ(first->sound, "ding");
    EXPECT_EQ(first->googleId, "g1");
    EXPECT_TRUE(first->hidden);
    EXPECT_EQ(first->group, "story");
    EXPECT_EQ(first->reward, "coins");
    EXPECT_EQ(first->points, 10);
    // "hat[2], shoe|ring[7]" mixes both separators and still gives three items, with the bracketed
    // number split from the name.
    ASSERT_EQ(first->loot.size(), 3u);
    EXPECT_EQ(first->loot[0].name, "hat");
    EXPECT_EQ(first->loot[0].value, 2);
    EXPECT_EQ(first->loot[1].name, "shoe");
    EXPECT_EQ(first->loot[2].value, 7);

    const AchievementInfo* bare = data.Find("Bare");
    ASSERT_NE(bare, nullptr);
    // A row with just a name gets 1 level and priority -1, so neither default is the zero a plain
    // integer might suggest.
    EXPECT_EQ(bare->levels, 1);
    EXPECT_EQ(bare->priority, -1);
    EXPECT_FALSE(bare->hidden);
    EXPECT_EQ(bare->points, 0);
    EXPECT_TRUE(bare->loot.empty());
}

TEST_F(AchievementDataTest, LoadIdsCountKeptRecordsAndRestartOnReload) {
    AchievementData data(m_dir.Write("infos/achievements.lua", kAchievements));
    data.Load();
    // The first round checks the initial load and the second checks the reload made at the end of
    // the first. The refused duplicate uses up no id, so "Third" is 2 and not 3, and id 3 finds
    // nothing.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(data.FindById(0), nullptr);
        EXPECT_EQ(data.FindById(0)->name, "FirstStep");
        ASSERT_NE(data.FindById(1), nullptr);
        EXPECT_EQ(data.FindById(1)->name, "Bare");
        ASSERT_NE(data.FindById(2), nullptr);
        EXPECT_EQ(data.FindById(2)->name, "Third");
        EXPECT_EQ(data.FindById(3), nullptr);
        data.Load();
    }
    EXPECT_EQ(data.GetRecords().Count(), 3u);
}

TEST_F(AchievementDataTest, MissingFileOrTableLeavesNoRecords) {
    // File gives a path without writing anything there, so this covers a missing file. The trigger
    // case below has a readable file that lacks the expected table.
    AchievementData missing(m_dir.File("infos/none.lua"));
    missing.Load();
    EXPECT_EQ(missing.GetRecords().Count(), 0u);
    AchievementTriggerData noTable(m_dir.Write("infos/achievementtriggers.lua", "Other = {}"));
    noTable.Load();
    EXPECT_TRUE(noTable.Triggers().empty());
}

TEST_F(AchievementDataTest, TriggersKeepLoadOrderLevelsAndLists) {
    AchievementTriggerData data(m_dir.Write("infos/achievementtriggers.lua", kTriggers));
    data.Load();
    data.Load();  // a reload replaces the triggers instead of adding to them
    const auto& triggers = data.Triggers();
    ASSERT_EQ(triggers.size(), 4u);
    // A name without brackets also counts as level 1, as the second row shows, so no trigger here
    // ends up with a level below 1.
    const int levels[] = {2, 1, 1, 1};  // "[0]" and "[-3]" count 1
    const char* names[] = {"FirstStep", "FirstStep", "Bare", "FirstStep"};
    for (size_t i = 0; i < triggers.size(); ++i) {
        EXPECT_EQ(triggers[i]->name, names[i]) << i;
        EXPECT_EQ(triggers[i]->level, levels[i]) << i;
    }
    const AchievementTriggerInfo& t = *triggers[0];
    ASSERT_EQ(t.achievement.size(), 2u);
    // The names come out without their brackets, so "Bare[4]" can be matched to the record "Bare".
    EXPECT_EQ(t.achievement[0].name, "Bare");
    EXPECT_EQ(t.achievement[1].name, "Third");
    // The "!" stays part of the string: the parser keeps the negation mark for whoever evaluates
    // the keyword.
    EXPECT_EQ(t.keywordsInc, (std::vector<std::string>{"won", "!lost"}));
    EXPECT_EQ(t.keywordsEx, (std::vector<std::string>{"cheat", "quit"}));
    ASSERT_EQ(t.counterAbove.size(), 1u);
    EXPECT_EQ(t.counterAbove[0].name, "coins");
    EXPECT_EQ(t.counterAbove[0].value, 100);
    EXPECT_EQ(t.counterBelow[0].value, 3);
    EXPECT_EQ(t.timerAbove[0].name, "play");
    EXPECT_EQ(t.timerBelow[0].value, 30);
    EXPECT_EQ(t.incCounters, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.decCounters, (std::vector<std::string>{"c"}));
    EXPECT_EQ(t.setKeywords, (std::vector<std::string>{"done"}));
    EXPECT_EQ(t.reward, "gold");
}

TEST_F(AchievementDataTest, CounterTriggersListEachTriggerOnceAndFollowReloads) {
    const std::string path = m_dir.Write("infos/achievementtriggers.lua", R"(
AchievementTriggers = {
    { Name = "A", CounterAbove = "Coins[5]", CounterBelow = "coins[50]" },
    { Name = "B", CounterBelow = "gems[1]" },
    { Name = "C", CounterAbove = "COINS[9]" },
})");
    AchievementTriggerData data(path);
    data.Load();
    // The second load would list each trigger twice if the index were not emptied first.
    data.Load();
    // Asks for the list anew on each call and copies the names, so no trigger pointer is held
    // across the reload further down.
    auto names = [&](const std::string& counter) {
        std::vector<std::string> found;
        for (const AchievementTriggerInfo* trigger : data.CounterTriggers(counter)) found.push_back(trigger->name);
        return found;
    };
    // "A" names the counter in both its above and below conditions, as "Coins" and "coins", and
    // must still appear once.
    EXPECT_EQ(names("coins"), (std::vector<std::string>{"A", "C"})) << "any letter case, load order, A once";
    EXPECT_EQ(names("GEMS"), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(names("lives").empty());

    // Written to the same path that data was built with, so the next Load reads the new table.
    m_dir.Write("infos/achievementtriggers.lua", "AchievementTriggers = { { Name = \"D\", CounterAbove = \"gems[2]\" } }");
    data.Load();
    EXPECT_TRUE(names("coins").empty()) << "a reload drops the old triggers from the index";
    EXPECT_EQ(names("gems"), (std::vector<std::string>{"D"}));
}

TEST(AchievementItemsTest, SplitsAtCommaAndBarAndSkipsEmptyItems) {
    // Splitting gives " a ", an empty part, " b[3] ", " c[x]" and an empty tail. The empty parts
    // are dropped, spaces are trimmed, and a bracket without a number counts as 0.
    const AchievementItems items = ParseAchievementItems(" a ,, b[3] | c[x]|");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "a");
    EXPECT_EQ(items[0].value, 0);
    EXPECT_EQ(items[1].name, "b");
    EXPECT_EQ(items[1].value, 3);
    EXPECT_EQ(items[2].name, "c");
    EXPECT_EQ(items[2].value, 0);
    EXPECT_TRUE(ParseAchievementItems("").empty());
    // The number does not fit in 32 bits, so it is held at the largest value instead of wrapping
    // round.
    EXPECT_EQ(ParseAchievementItems("big[99999999999]")[0].value, INT32_MAX);
}

}  // namespace achievement_data_test
