/*
 * Checks the small text formats that turn a line into a list of names, optionally with an index, a
 * key or some floats in brackets. Each format splits and trims in its own way, so the expected
 * values spell out which empty items and spaces survive. Lookups go by a hash that ignores case,
 * and the indexed and keyed lists answer with the later of two equal names. The random pickers
 * draw from the C library's rand, so their tests seed it first and replay the same draws.
 */
#include "engine/core/names/hashed_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Names(const names::HashedNameList& list) {
    std::vector<std::string> names;
    for (const names::HashedName& entry : list) names.push_back(entry.name);
    return names;
}

TEST(HashedNameList, ParsesTrimmedItemsAndDropsEmptyOnes) {
    names::HashedNameList list;
    // Both ',' and '|' separate items. The gap in "||" and the end after the last comma are empty
    // and dropped.
    list.Parse("a, b||c,");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list[1].hash, names::HashedName("B").hash);

    // Trimming covers tabs at the ends, but the space inside the item stays. Each Parse replaces
    // the earlier content.
    list.Parse("\tonly one\t");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"only one"}));
    list.Parse("");
    EXPECT_TRUE(list.empty());
}

TEST(HashedNameList, KeepsTheHashOfTheWholeText) {
    names::HashedNameList list;
    EXPECT_EQ(list.sourceHash, 17);  // the hash of an empty text
    list.Parse(" a , ,b|c ");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    // The hash covers the raw text, with its spaces, separators and empty item, but not its case.
    EXPECT_EQ(list.sourceHash, static_cast<int32_t>(names::NameHash(" A , ,B|C ", true)));
    // Same names, written differently: a different source hash.
    names::HashedNameList other;
    other.Parse("a,b,c");
    EXPECT_NE(other.sourceHash, list.sourceHash);
    // Parsing an empty text also resets the hash, so nothing of the earlier text remains.
    list.Parse("");
    EXPECT_EQ(list.sourceHash, 17);
}

TEST(HashedNameList, LooksUpByHashIgnoringCase) {
    names::HashedNameList list;
    list.Parse("Chair, table");
    EXPECT_TRUE(list.ContainsName("CHAIR"));
    EXPECT_TRUE(list.Contains(names::HashedName("Table")));
    // Parse trims items but a lookup does not trim its argument, so the trailing space makes this
    // a different name.
    EXPECT_FALSE(list.ContainsName("chair "));
    EXPECT_FALSE(list.ContainsName(""));
    // An empty name is never reported as present in this list.
    EXPECT_FALSE(list.Contains(names::HashedName()));
}

TEST(HashedNameList, IntersectsWhenSomeNameIsShared) {
    names::HashedNameList ab, b, c, none;
    ab.Parse("a, b");
    b.Parse("B");
    c.Parse("c");
    EXPECT_TRUE(ab.Intersects(b));
    EXPECT_TRUE(b.Intersects(ab));
    EXPECT_FALSE(ab.Intersects(c));
    EXPECT_FALSE(ab.Intersects(none));
    EXPECT_FALSE(none.Intersects(ab));
    // Two empty lists share no name, so they do not intersect even though they are equal.
    EXPECT_FALSE(none.Intersects(none));
}

TEST(HashedNameList, ToStringAndJoinGiveNamesWithCommas) {
    names::HashedNameList list;
    list.Parse("a |B| c");
    // The original separators and spaces are not kept; names come out in their own case, joined by
    // a comma and a space.
    EXPECT_EQ(list.ToString(), "a, B, c");
    EXPECT_EQ(list.Join(), "a, B, c");
    EXPECT_EQ(names::HashedNameList().ToString(), "");
}

TEST(IndexedNameList, ParsesIndexOrZero) {
    names::IndexedNameList list;
    // A missing index and one that is not a number both read as 0, so the two cannot be told apart
    // afterwards; negative values are kept.
    list.Parse("a[1],b,c[x] | d[-4]");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name.name, "a");
    EXPECT_EQ(list[0].index, 1);
    EXPECT_EQ(list[1].name.name, "b");
    EXPECT_EQ(list[1].index, 0);
    EXPECT_EQ(list[2].name.name, "c");
    EXPECT_EQ(list[2].index, 0);
    EXPECT_EQ(list[3].index, -4);
}

TEST(IndexedName, KeepsUnusualItemsAsTheyAre) {
    names::IndexedName item;
    item.Parse("[3]");  // a bracket in first place is part of the name
    EXPECT_EQ(item.name.name, "[3]");
    EXPECT_EQ(item.index, 0);

    item.Parse("chair [2]");
    // The name is cut right at the bracket and the space before it remains, so its hash differs
    // from that of "chair".
    EXPECT_EQ(item.name.name, "chair ");
    EXPECT_EQ(item.index, 2);
    EXPECT_NE(item.name, names::HashedName("chair"));
}

TEST(IndexedNameList, FindAnswersWithLaterEntryOfSameName) {
    names::IndexedNameList list;
    list.Parse("a[1], b[5], A[2]");
    ASSERT_NE(list.Find(names::HashedName("a")), nullptr);
    // "a" and "A" have the same hash, and the later entry with index 2 hides the earlier one with
    // index 1.
    EXPECT_EQ(list.Find(names::HashedName("a"))->index, 2);
    ASSERT_NE(list.FindByName("B"), nullptr);
    EXPECT_EQ(list.FindByName("B")->index, 5);
    EXPECT_EQ(list.FindByName("c"), nullptr);
    EXPECT_EQ(list.FindByName(""), nullptr);
}

TEST(IndexedName, ToStringWritesWholeNameOfAnyLength) {
    names::IndexedName item;
    item.Parse("chair[12]");
    EXPECT_EQ(item.ToString(), "chair[12]");

    // Long enough to show that the text is not cut to a short fixed length.
    const std::string longName(1000, 'n');
    item.Parse(longName + "[-3]");
    EXPECT_EQ(item.ToString(), longName + "[-3]");
}

using NameAndKey = std::pair<std::string, std::string>;

// Flattens the entries to pairs so that whole lists can be compared with ==, leaving the hashes
// out.
std::vector<NameAndKey> NamesAndKeys(const names::KeyedNameList& list) {
    std::vector<NameAndKey> out;
    for (const names::KeyedName& entry : list) out.emplace_back(entry.name.name, entry.key);
    return out;
}

TEST(KeyedNameList, ParsesWithItsOwnScanner) {
    struct Case {
        const char* text;
        std::vector<NameAndKey> expected;
    };
    // In "t[a,b]" the comma splits the item first, so neither half has a complete pair of brackets
    // and each stays a plain name. In " x [k]" the leading space goes but the one before the
    // bracket stays.
    const Case cases[] = {
        // Inside brackets '|' belongs to the key, but ',' still ends the item.
        {"t[a|b],u", {{"t", "a|b"}, {"u", ""}}},
        {" x [k] | y[intro_key] ", {{"x ", "k"}, {"y", "intro_key"}}},
        {"t[a,b]", {{"t[a", ""}, {"b]", ""}}},
        // Empty items between separators are kept; a trailing empty one is not.
        {"a,,b", {{"a", ""}, {"", ""}, {"b", ""}}},
        {",a", {{"", ""}, {"a", ""}}},
        {"a, ", {{"a", ""}}},
        {"a|", {{"a", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        names::KeyedNameList list;
        list.Parse(c.text);
        EXPECT_EQ(NamesAndKeys(list), c.expected) << "text: " << c.text;
    }
}

TEST(KeyedNameList, EmptyItemHasEmptyHash) {
    names::KeyedNameList list;
    list.Parse("a,,b");
    ASSERT_EQ(list.size(), 3u);
    // An empty item carries the hash -1, unlike the source hash of an empty text, which is 17.
    EXPECT_EQ(list[1].name.hash, -1);
    EXPECT_TRUE(list[1].key.empty());
}

TEST(KeyedNameList, FindAndToString) {
    names::KeyedNameList list;
    list.Parse("tip[first], other[x], TIP[second]");
    ASSERT_NE(list.Find(names::HashedName("tip")), nullptr);
    // The later "TIP" answers for "tip", as in the indexed list.
    EXPECT_EQ(list.Find(names::HashedName("tip"))->key, "second");
    EXPECT_EQ(list.Find(names::HashedName("none")), nullptr);
    EXPECT_EQ(list.ToString(), "tip[first], other[x], TIP[second]");
}

TEST(KeyedName, ToStringWritesLongTextsWhole) {
    names::KeyedName item;
    const std::string name(1500, 'n');
    const std::string key(1500, 'k');
    item.Parse(name + "[" + key + "]");
    EXPECT_EQ(item.ToString(), name + "[" + key + "]");
}

TEST(NamedFloatList, ReadsItemsClosedByBrackets) {
    names::NamedFloatList list;
    // An item ends at its closing bracket, so the ',' and '|' inside only separate values. Space
    // and ';' are both accepted between items.
    list.Parse("arm[0.5, 1] leg[2];tail[1|2]");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name.name, "arm");
    EXPECT_EQ(list[0].values, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(list[1].name.name, "leg");
    EXPECT_EQ(list[1].values, (std::vector<float>{2.0f}));
    EXPECT_EQ(list[2].name.name, "tail");
    EXPECT_EQ(list[2].values, (std::vector<float>{1.0f, 2.0f}));
}

TEST(NamedFloatList, SkipsSeparatorOnlyPiecesAndKeepsPlainNames) {
    names::NamedFloatList list;
    // The piece before the first ']' holds only separators and is dropped. "head[]" stays with no
    // values. In the last item "x" reads as 0 while the blank value is skipped, leaving 0 and
    // -1.5.
    list.Parse(" , ;] ,head[] ; neck[x, ,-1.5]");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name.name, "head");
    EXPECT_TRUE(list[0].values.empty());
    EXPECT_EQ(list[1].values, (std::vector<float>{0.0f, -1.5f}));

    // Without a closing bracket the rest of the text still becomes an item.
    list.Parse("plain");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name.name, "plain");
    EXPECT_TRUE(list[0].values.empty());
}

TEST(ParseLists, IntAndStringListsClearAndConvert) {
    // Starts with an old value to show that the output is cleared, not appended to.
    std::vector<int> numbers{99};
    // "x" is converted to 0, but the empty item between the two commas adds nothing.
    names::ParseIntList("1, 2|x,,-3 ", numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0, -3}));

    std::vector<std::string> texts{"old"};
    names::ParseStringList(" a , b c|d,", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b c", "d"}));
    names::ParseStringList("", texts);
    EXPECT_TRUE(texts.empty());
}

TEST(ParseVersion, ReadsMajorAndMinorWithDefaults) {
    struct Case {
        const char* text;
        int major;
        int minor;
    };
    // Missing parts default to 1 for major and 0 for minor, and a third part is ignored. Text that
    // is present but not a number gives 0, not the default, as "x.y" shows.
    const Case cases[] = {
        {"1.0.3", 1, 0}, {"", 1, 0}, {"2", 2, 0}, {"3.14", 3, 14}, {" 4 . 7 ", 4, 7}, {"x.y", 0, 0},
    };
    for (const Case& c : cases) {
        // Impossible start values, so a case in which either output is left unwritten fails.
        int major = -9, minor = -9;
        names::ParseVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << "text: " << c.text;
        EXPECT_EQ(minor, c.minor) << "text: " << c.text;
    }
}

TEST(PickRandomHashedName, UsesCRandModuloCount) {
    // An empty list has nothing to pick and must not reach the modulo by its size, which would
    // divide by zero.
    EXPECT_TRUE(names::PickRandomHashedName(names::HashedNameList()).IsEmpty());

    names::HashedNameList list;
    list.Parse("a, b, c, d, e");
    std::srand(1234);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(list[std::rand() % 5].name);
    // Seeding again replays the same values, so the picks match only if each call uses exactly one
    // rand().
    std::srand(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(names::PickRandomHashedName(list).name, expected[i]);
}

}  // namespace

namespace {

// How often each name of the list is picked in n draws from a fixed seed.
std::vector<int> PickCounts(const names::IndexedNameList& list, int draws) {
    std::srand(1234);
    std::vector<int> counts(list.size(), 0);
    for (int i = 0; i < draws; ++i) {
        const names::IndexedName* picked = list.PickWeighted();
        // The result points into the list itself, so subtracting the start of the list gives the
        // entry's position.
        if (picked) ++counts[static_cast<size_t>(picked - list.data())];
    }
    return counts;
}

}  // namespace

TEST(IndexedNameList, PickWeightedFollowsTheWeights) {
    names::IndexedNameList empty;
    // With no entries the answer is null, which callers must check.
    EXPECT_EQ(empty.PickWeighted(), nullptr);

    // In the first case the weights add up to 4, so a gets 1/4 of the draws, c gets 3/4 and b
    // none.
    const struct {
        const char* text;
        std::vector<double> share;  // expected share of the draws per entry
    } cases[] = {
        {"a[1], b[0], c[3]", {0.25, 0.0, 0.75}},
        {"plain, weighted[2]", {0.0, 1.0}},        // no weight is never chosen beside a weight
        {"a, b, c, d", {0.25, 0.25, 0.25, 0.25}},  // no weights: uniform
        {"a[-2], b[1]", {0.5, 0.5}},               // the sum is not positive: uniform
        {"only[5]", {1.0}},
    };
    // With this many draws a share of 0.5 has a standard deviation of about 0.006, so the
    // tolerance of 0.03 is wide enough for chance yet still tells the cases apart.
    constexpr int kDraws = 8000;
    for (const auto& c : cases) {
        names::IndexedNameList list;
        list.Parse(c.text);
        const std::vector<int> counts = PickCounts(list, kDraws);
        for (size_t i = 0; i < counts.size(); ++i)
            EXPECT_NEAR(counts[i] / static_cast<double>(kDraws), c.share[i], 0.03) << c.text << " entry " << i;
    }
}

// Callers replay a seed and expect the same choices: the uniform fallback is drawn first,
// then the weighted draw.
TEST(IndexedNameList, PickWeightedDrawsTheFallbackBeforeTheWeightedValue) {
    names::IndexedNameList list;
    list.Parse("a[1], b[2], c[3]");
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        // This value is used up even though the weights are valid; without it the next draw would
        // be out of step.
        std::rand();  // the fallback's draw
        // The weights add up to 6. The loop below takes them off in list order: r = 0 gives a, 1
        // and 2 give b, 3 to 5 give c. For r = 4 it goes 4 - 1 = 3, 3 - 2 = 1, and 1 is below 3,
        // so c is expected.
        int r = std::rand() % 6;
        size_t expected = 0;
        while (r >= list[expected].index) r -= list[expected++].index;
        std::srand(seed);
        EXPECT_EQ(list.PickWeighted(), &list[expected]) << seed;
    }
}
