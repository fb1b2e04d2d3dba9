// Progress toward the counter goals of an achievement's triggers: the texts, the fraction a
// progress bar shows, and the entry record of the achievements screen with its levels.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/gameflow/achievements/achievements_test_support.h"

namespace achtest {
namespace {

// Collector has two levels on one counter; Mixed two counters in one trigger; Quiet no goal.
constexpr const char* kProgressAchievements = R"(
    { Name = "Collector", Levels = 2 },
    { Name = "Mixed" },
    { Name = "Quiet" },
)";
constexpr const char* kProgressTriggers = R"(
    { Name = "Collector", CounterAbove = "coins[10]" },
    { Name = "Collector[2]", CounterAbove = "COINS[20]" },
    { Name = "Mixed", CounterAbove = "a[4], b[6]" },
    { Name = "Quiet", KeywordsInc = "hush" },
)";

class AchievementsProgressTest : public AchievementsTest {
protected:
    void SetUp() override {
        AchievementsTest::SetUp();
        UseData(kProgressAchievements, kProgressTriggers);
        Ach().SetPopupsOn(false);
    }
    // Counters set without running triggers, so that no level changes under the test.
    void Counter(const std::string& name, int32_t value) { Ach().CounterStore().Set(name, true, value, false); }
};

TEST_F(AchievementsProgressTest, ProgressTextsAndFractionFollowTheCounters) {
    struct Case {
        const char* record;
        int32_t coins, a, b;
        const char* text;
        float fraction;
    };
    const Case cases[] = {
        // coins is named by both levels' triggers (in two spellings) and counts once: 3 of 20.
        {"Collector", 3, 0, 0, "3/10 3/20 ", 0.15f},
        {"Collector", 0, 0, 0, "0/10 0/20 ", 0.0f},
        {"Collector", 25, 0, 0, "10/10 20/20 ", 1.0f},  // each text clamped to its goal
        {"Mixed", 0, 2, 3, "2/4 3/6 ", 5.0f / 6.0f},    // two counters add up toward the largest goal
        {"Mixed", 0, 9, 0, "4/4 0/6 ", 1.0f},
        {"Quiet", 7, 7, 7, "", -1.0f},  // no counter goal: no text, and a bar would hide
    };
    for (const Case& c : cases) {
        Counter("coins", c.coins);
        Counter("a", c.a);
        Counter("b", c.b);
        std::string text = "stale";
        float fraction = 99.0f;
        Ach().FormatProgress(text, Record(c.record), &fraction);
        EXPECT_EQ(text, c.text) << c.record << " coins " << c.coins;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.record << " coins " << c.coins;
    }
}

TEST_F(AchievementsProgressTest, EntryRecordNamesTheNextLevelOneStepBeforeIt) {
    struct Case {
        int32_t level;
        int32_t coins;
        int32_t remaining;
        const char* suffix;
        const char* next;
    };
    const Case cases[] = {
        {1, 19, 1, "", "_2"},   // one coin from level 2
        {1, 18, 2, "", ""},     // two coins away: not yet
        {0, 9, 1, "", ""},      // one from level 1, whose suffix is empty
        {2, 19, 1, "_2", ""},   // at the highest level already
        {1, 25, 0, "", ""},     // every goal reached: nothing remains
    };
    for (const Case& c : cases) {
        SetLevel("Collector", c.level);
        Counter("coins", c.coins);
        gameflow::Achievements::EntryRecord entry;
        entry.name = "collector";
        ASSERT_TRUE(Ach().FillEntryRecord(entry));
        EXPECT_EQ(entry.record, Record("Collector"));
        EXPECT_EQ(entry.level, c.level);
        EXPECT_EQ(entry.highestLevel, 2);
        EXPECT_EQ(entry.goal, 20);
        EXPECT_EQ(entry.total, c.coins);
        EXPECT_EQ(entry.remaining, c.remaining) << "level " << c.level << " coins " << c.coins;
        EXPECT_EQ(entry.levelSuffix, c.suffix) << "level " << c.level;
        EXPECT_EQ(entry.nextLevelSuffix, c.next) << "level " << c.level << " coins " << c.coins;
    }

    gameflow::Achievements::EntryRecord entry;
    EXPECT_FALSE(Ach().FillEntryRecord(entry)) << "an empty name";
    entry.name = "Nobody";
    EXPECT_FALSE(Ach().FillEntryRecord(entry)) << "a name without record";
    EXPECT_EQ(entry.record, nullptr);
}

TEST_F(AchievementsProgressTest, ListingAndLevelSuffixes) {
    std::string suffix = "stale";
    for (int32_t level : {0, 1}) {
        Ach().GetLevelSuffix(suffix, level);
        EXPECT_EQ(suffix, "") << level;
    }
    Ach().GetLevelSuffix(suffix, 3);
    EXPECT_EQ(suffix, "_3");

    Record("Quiet")->hidden = true;
    EXPECT_FALSE(Ach().IsListed(Record("Quiet")));
    EXPECT_FALSE(Ach().IsListed(nullptr));
    Ach().SetKeyword("hush");  // awards Quiet
    EXPECT_TRUE(Ach().IsListed(Record("Quiet")));
    EXPECT_TRUE(Ach().IsListed(Record("Mixed")));
}

}  // namespace
}  // namespace achtest
