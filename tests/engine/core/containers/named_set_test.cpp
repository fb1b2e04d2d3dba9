/*
 * Covers two keyed pointer containers: a hash set addressed by name or integer id, and a set kept
 * sorted by key. In both the first non-null value under a key stays, a null value can be filled
 * later, and owned values are deleted on removal, on clearing and at destruction. Deletions are
 * counted through pointers to ints in the tests, so a value that the set deletes needs a counter
 * that is still alive at that moment. The hash set's bucket counts and walking order are checked
 * too, since callers can observe both.
 */
#include "engine/core/containers/named_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/containers/named_tset.h"
#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"

namespace {

// Counts its own deletions, so a test sees a double delete or a leak per object.
struct Tracked {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    virtual ~Tracked() { ++*deaths; }
    int* deaths;
};

std::string Name(int i) { return "entry_" + std::to_string(i); }

// With case ignored, "DOOR" collides with "Door", is refused and finds the first value. With case
// kept, both are stored and each name finds its own value.
TEST(NamedSet, DuplicateRuleFollowsCaseFlag) {
    struct Case {
        bool ignoreCase;
        bool secondStored;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ignoreCase);
        int deaths = 0;
        num::NamedSet<Tracked> set(true, c.ignoreCase);
        Tracked* door = new Tracked(&deaths);
        Tracked* shouted = new Tracked(&deaths);
        EXPECT_TRUE(set.Add("Door", door));
        EXPECT_EQ(set.Add("DOOR", shouted), c.secondStored);
        if (!c.secondStored) delete shouted;  // a refused value stays with the caller
        EXPECT_EQ(set.Find("Door"), door);
        EXPECT_EQ(set.Find("DOOR"), c.secondStored ? shouted : door);
        EXPECT_EQ(set.Count(), c.secondStored ? 2u : 1u);
    }
}

TEST(NamedSet, FirstValueStaysAndInsertIsAdd) {
    // The set does not own its values, because they are on the stack.
    num::NamedSet<Tracked> set(false);
    int deaths = 0;
    Tracked first(&deaths), second(&deaths);
    EXPECT_TRUE(set.Insert("lamp", &first));
    // Insert follows the same rule as Add: a name already present is refused and the first value
    // remains.
    EXPECT_FALSE(set.Insert("LAMP", &second));
    EXPECT_FALSE(set.Add("lamp", &second));
    EXPECT_EQ(set.Find("Lamp"), &first);
    EXPECT_TRUE(set.Add(42, &second));
    EXPECT_FALSE(set.Add(42, &first));
    // The name is hashed with case ignored, matching this set's default, and the hash used as an
    // id reaches the same entry. An id equal to a name's hash therefore collides with that name.
    EXPECT_EQ(set.Find(42), &second);
    // A name's hash and an id key live in the same key space.
    EXPECT_EQ(set.Find(static_cast<int32_t>(names::NameHash("lamp", true))), &first);
}

TEST(NamedSet, LogsRefusedDuplicateOnlyWhenAsked) {
    int deaths = 0;
    Tracked value(&deaths);
    {
        testsupport::LogCapture capture;
        // The third flag turns on logging of refused duplicates; here it is off, and neither the
        // name nor the id refusal may leave a message.
        num::NamedSet<Tracked> quiet(false, true, false);
        quiet.Add("Door", &value);
        EXPECT_FALSE(quiet.Add("DOOR", &value));
        quiet.Add(7, &value);
        EXPECT_FALSE(quiet.Add(7, &value));
        EXPECT_TRUE(capture.Entries().empty());
    }
    testsupport::LogCapture capture;
    num::NamedSet<Tracked> loud(false, true, true);
    loud.Add("Door", &value);
    EXPECT_FALSE(loud.Add("DOOR", &value));
    ASSERT_EQ(capture.Entries().size(), 1u);
    const auto& entry = capture.Entries()[0];
    EXPECT_EQ(entry.level, util::MSG_BADDATA);
    EXPECT_NE(entry.text.find("Duplicate named set entry: DOOR"), std::string::npos) << entry.text;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(entry.text.rfind("named_set(", 0), 0u) << entry.text;

    // Dropping the first message lets the size check below count the id's message alone.
    capture.Clear();
    loud.Add(-5, &value);
    EXPECT_FALSE(loud.Add(-5, &value));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Entries()[0].text.find("Duplicate named set key: -5"), std::string::npos);
}

// Growth comes when an entry is added beyond one per bucket: 8 entries still fit 8 buckets, the
// 9th makes 64, and the 65th makes 512. Entries must stay reachable each time.
TEST(NamedSet, GrowsEightfoldWhenEntriesOutnumberBuckets) {
    num::NamedSet<Tracked> set(false);
    int deaths = 0;
    // The elements are copies sharing one counter, which this test does not read; it needs only 70
    // distinct addresses.
    std::vector<Tracked> values(70, Tracked(&deaths));
    EXPECT_EQ(set.BucketCount(), 8u);
    for (int i = 0; i < 8; ++i) set.Add(Name(i), &values[i]);
    EXPECT_EQ(set.BucketCount(), 8u);
    std::vector<Tracked*> before;
    // Ten lookups with eight entries stored: the last two results are null, which shows that
    // absent names miss before the growth as well.
    for (int i = 0; i < 10; ++i) before.push_back(set.Find(Name(i)));

    set.Add(Name(8), &values[8]);
    EXPECT_EQ(set.BucketCount(), 64u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(set.Find(Name(i)), before[i]) << i;
    EXPECT_EQ(before[8], nullptr);
    EXPECT_EQ(set.Find(Name(8)), &values[8]);
    EXPECT_EQ(set.Find(Name(9)), nullptr);

    for (int i = 9; i < 64; ++i) set.Add(Name(i), &values[i]);
    EXPECT_EQ(set.BucketCount(), 64u);
    set.Add(Name(64), &values[64]);
    EXPECT_EQ(set.BucketCount(), 512u);
    for (int i = 0; i < 65; ++i) EXPECT_EQ(set.Find(Name(i)), &values[i]) << i;
}

TEST(NamedSet, ClearDeletesEachOwnedValueOnceAndResets) {
    // A counter per value, so that a value deleted twice and another leaked cannot even out.
    std::vector<int> deaths(20, 0);
    num::NamedSet<Tracked> set;
    for (int i = 0; i < 20; ++i) set.Add(Name(i), new Tracked(&deaths[i]));
    set.Add("empty", nullptr);
    // The 20 values and the null entry make 21 entries, past the first limit of 8 but below 64.
    EXPECT_EQ(set.BucketCount(), 64u);

    set.Clear();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(deaths[i], 1) << i;
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(set.BucketCount(), 8u);
    EXPECT_EQ(set.Find(Name(3)), nullptr);

    // Usable again, and the destructor deletes what is left.
    int later = 0;
    {
        num::NamedSet<Tracked> scoped;
        scoped.Add("a", new Tracked(&later));
        scoped.Clear();
        scoped.Add("a", new Tracked(&later));
    }
    // One deletion comes from Clear and one from the destructor.
    EXPECT_EQ(later, 2);
}

TEST(NamedSet, NonOwningSetLeavesValuesAlone) {
    int deaths = 0;
    Tracked value(&deaths);
    {
        num::NamedSet<Tracked> set(false);
        set.Add("a", &value);
        // Erase, Clear and the destructor are each given the value once, and none may delete it.
        EXPECT_TRUE(set.Erase("A"));
        set.Add("a", &value);
        set.Clear();
        set.Add("a", &value);
    }
    EXPECT_EQ(deaths, 0);
}

TEST(NamedSet, NullValueCountsAsAbsent) {
    int deaths = 0;
    num::NamedSet<Tracked> set;
    EXPECT_TRUE(set.Add("slot", nullptr));
    EXPECT_EQ(set.Find("slot"), nullptr);
    Tracked* value = new Tracked(&deaths);
    EXPECT_TRUE(set.Add("SLOT", value));
    EXPECT_EQ(set.Find("slot"), value);
    // The null entry was filled in place; a second entry under the same name would give 2.
    EXPECT_EQ(set.Count(), 1u);

    EXPECT_TRUE(set.Add(9, nullptr));
    Tracked* keyed = new Tracked(&deaths);
    EXPECT_TRUE(set.Add(9, keyed));
    EXPECT_EQ(set.Find(9), keyed);
}

TEST(NamedSet, EraseDeletesOwnedValueAndKeepsOthersReachable) {
    std::vector<int> deaths(100, 0);
    num::NamedSet<Tracked> set;
    for (int i = 0; i < 100; ++i) set.Add(Name(i), new Tracked(&deaths[i]));
    EXPECT_FALSE(set.Erase("absent"));
    // Erases 0, 3, ... 99, which is 34 entries, so 66 remain. The others must still be found
    // although their neighbours are gone.
    for (int i = 0; i < 100; i += 3) EXPECT_TRUE(set.Erase(Name(i)));
    for (int i = 0; i < 100; ++i) {
        bool erased = i % 3 == 0;
        EXPECT_EQ(deaths[i], erased ? 1 : 0) << i;
        EXPECT_EQ(set.Find(Name(i)) == nullptr, erased) << i;
    }
    EXPECT_EQ(set.Count(), 66u);
    // Erased keys can be stored again.
    int again = 0;
    EXPECT_TRUE(set.Add(Name(0), new Tracked(&again)));
    EXPECT_NE(set.Find(Name(0)), nullptr);
}

TEST(NamedSet, PositionsAndIterationCoverEveryEntryOnce) {
    int deaths = 0;
    std::vector<Tracked> values(12, Tracked(&deaths));
    num::NamedSet<Tracked> set(false, false);
    for (int i = 0; i < 12; ++i) set.Add(Name(i), &values[i]);

    std::set<Tracked*> byPosition;
    // Collecting into a std::set drops repeats, so 12 distinct pointers from 12 positions mean
    // that no position repeats a value.
    for (size_t i = 0; i < set.Count(); ++i) byPosition.insert(set.At(i));
    EXPECT_EQ(byPosition.size(), 12u);
    EXPECT_EQ(set.At(12), nullptr);

    int visited = 0;
    for (auto [key, value] : set) {
        // The value's distance from the array start gives back its index, from which the expected
        // key is computed with the set's own case flag, here false.
        int index = static_cast<int>(value - values.data());
        EXPECT_EQ(key, names::NameHash(Name(index), false));
        ++visited;
    }
    EXPECT_EQ(visited, 12);
}

TEST(NamedSet, WalksInInsertionOrderThroughGrowthAndClear) {
    std::vector<int> values(70);
    num::NamedSet<int> set(false, true, false);
    // Reads the walk as indices into the values array, so an order can be compared as plain
    // numbers.
    auto order = [&set, &values] {
        std::vector<int> seen;
        for (auto item : set) seen.push_back(static_cast<int>(item.value - values.data()));
        return seen;
    };
    // Inserted backwards, with a refused duplicate: 70 entries grow the buckets twice.
    std::vector<int> expected;
    // Descending insertion tells insertion order apart from name or address order. The buckets
    // grow at the 9th and the 65th entry, and neither may disturb the walk.
    for (int i = 69; i >= 0; --i) {
        set.Add(Name(i), &values[i]);
        expected.push_back(i);
    }
    EXPECT_FALSE(set.Add("ENTRY_5", &values[0]));
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(set.At(0), &values[69]);

    set.Clear();
    set.Add(Name(3), &values[3]);
    set.Add(Name(1), &values[1]);
    EXPECT_EQ(order(), (std::vector<int>{3, 1}));
}

TEST(NamedTSet, KeepsFirstValueInAscendingKeyOrder) {
    std::vector<int> deaths(4, 0);
    testsupport::LogCapture capture;
    {
        num::NamedTSet<int64_t, Tracked> set;
        // Keys are added as 30, -10, 5, so the ascending walk checked below cannot come from
        // insertion order.
        EXPECT_TRUE(set.Add(30, new Tracked(&deaths[0])));
        EXPECT_TRUE(set.Add(-10, new Tracked(&deaths[1])));
        Tracked* refused = new Tracked(&deaths[2]);
        EXPECT_FALSE(set.Add(30, refused));
        delete refused;
        EXPECT_TRUE(capture.Entries().empty());  // refusals are silent here

        EXPECT_TRUE(set.Add(5, nullptr));
        Tracked* overNull = new Tracked(&deaths[3]);
        EXPECT_TRUE(set.Add(5, overNull));
        EXPECT_EQ(set.Find(5), overNull);

        std::vector<int64_t> keys;
        for (const auto& item : set) keys.push_back(item.first);
        EXPECT_EQ(keys, (std::vector<int64_t>{-10, 5, 30}));

        EXPECT_TRUE(set.Remove(-10));
        EXPECT_FALSE(set.Remove(-10));
        EXPECT_EQ(deaths[1], 1);
        EXPECT_EQ(set.Find(-10), nullptr);
    }
    // Each value died once by a different route: 30 and the value that filled 5 with the set, -10
    // in Remove, and the refused one by the caller.
    EXPECT_EQ(deaths, (std::vector<int>{1, 1, 1, 1}));
}

TEST(NamedTSet, ClearDeletesOnlyWhenOwning) {
    int deaths = 0;
    Tracked kept(&deaths);
    num::NamedTSet<int, Tracked> borrowed(false);
    borrowed.Add(1, &kept);
    borrowed.Clear();
    borrowed.Add(1, &kept);
    // Clear and Remove both drop the borrowed value, and the count of 0 shows that neither deletes
    // it.
    borrowed.Remove(1);
    EXPECT_EQ(deaths, 0);

    num::NamedTSet<int, Tracked> owning;
    owning.Add(1, new Tracked(&deaths));
    owning.Add(2, new Tracked(&deaths));
    owning.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(owning.Count(), 0u);
}

}  // namespace
