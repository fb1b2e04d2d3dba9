/*
 * Checks the behaviour that the data tables share, mostly through the deco table: which entries
 * become records, how they are found again, and what is logged when the data is bad. A test hands
 * Lua text to LoadTable, or rewrites the file with WriteTable and calls Load again on the same
 * object. Log captures and progress counters are set up just before the load they watch, so they
 * see nothing of earlier ones. The prop table stands in where fields of several types are needed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/state_holder.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/object_tables.h"

namespace {

using wvh::WVHDecoData;
using wvh::WVHDecoInfo;
using wvh::WVHPropData;

class DataTableTest : public wvhtest::TableFolderTest {};

// Walks the table with ForEach, while NamesByIndex goes through GetByIndex. The order test
// compares both with the file, so the two ways of reading cannot drift apart.
std::vector<std::string> NamesInOrder(const WVHDecoData& table) {
    std::vector<std::string> names;
    table.ForEach([&names](const WVHDecoInfo& info) { names.push_back(info.name.name); });
    return names;
}

std::vector<std::string> NamesByIndex(const WVHDecoData& table) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < table.GetCount(); ++i) names.push_back(table.GetByIndex(i)->name.name);
    return names;
}

TEST_F(DataTableTest, FilesEntryTablesAndSkipsEverythingElse) {
    testsupport::LogCapture log;
    const auto table = LoadTable<WVHDecoData>(
        "Decos = {\n"
        "  { Name = 'a', Sprite = 'a.png' },\n"
        "  'a plain string',\n"
        "  { Name = 'b' },\n"
        "  42,\n"
        "  { Sprite = 'no name' },\n"
        "  { Name = '', Sprite = 'empty name' },\n"
        "}\n");
    // Of seven entries two are kept: the string, the number, the table without a name and the one
    // with an empty name are passed over.
    EXPECT_EQ(NamesInOrder(*table), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(table->FindByName("a"), nullptr);
    EXPECT_EQ(table->FindByName("a")->sprite, "a.png");
    // Entries without a name vanish without a word.
    EXPECT_EQ(wvhtest::Problems(log), "");
    // The Lua state lives only for the load.
    EXPECT_EQ(table->GetState(), nullptr);
    EXPECT_TRUE(script::StateHolder::IsRegistered(table.get()));
}

// The name is matched without regard to case, yet the record keeps the spelling it was first
// written with.
TEST_F(DataTableTest, NamesDifferingInCaseAreOneKeyAndTheFirstStays) {
    testsupport::LogCapture log;
    const auto table = LoadTable<WVHDecoData>(
        "Decos = { { Name = 'Oven', Sprite = 'first' }, { Name = 'OVEN', Sprite = 'second' } }");
    ASSERT_EQ(table->GetCount(), 1);
    const WVHDecoInfo* oven = table->FindByName("oven");
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->name.name, "Oven");
    EXPECT_EQ(oven->sprite, "first");
    // The key is hashed from a third spelling and must lead to the very same record, not to an
    // equal one.
    EXPECT_EQ(table->FindByHash(names::HashedNameKey("OvEn")), oven);

    // The message carries the spelling of the entry that was dropped, which helps to find it in
    // the file.
    ASSERT_EQ(log.Count("Duplicate named set entry: OVEN"), 1) << log.Text();
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Duplicate") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }
}

TEST_F(DataTableTest, GetByIndexEndsAtTheCount) {
    const auto table = LoadTable<WVHDecoData>("Decos = { { Name = 'a' }, { Name = 'b' } }");
    ASSERT_EQ(table->GetCount(), 2);
    EXPECT_NE(table->GetByIndex(1), nullptr);
    // Both ends are covered: the count itself and a negative index give null instead of a record.
    EXPECT_EQ(table->GetByIndex(2), nullptr);
    EXPECT_EQ(table->GetByIndex(-1), nullptr);
    EXPECT_EQ(table->FindByName("c"), nullptr);
}

TEST_F(DataTableTest, RecordsKeepTheFileOrderAlsoAfterAReload) {
    // Names whose hashes sort in a very different order from the file's.
    const std::vector<std::string> first = {"zeta", "Alpha", "m", "counter", "b2", "B1", "sink",
                                            "x", "Oven", "table", "seat", "cashier"};
    // With noise on, each name brings three extra entries: one with an empty name, a plain string
    // and a duplicate. The 12 names then make 48 entries, of which 12 must remain in order.
    auto lua = [](const std::vector<std::string>& names, bool withNoise) {
        std::string text = "Decos = {\n";
        for (const std::string& name : names) {
            text += "  { Name = '" + name + "' },\n";
            if (withNoise) text += "  { Name = '' }, 'skip', { Name = '" + name + "' },\n";
        }
        return text + "}\n";
    };
    const auto table = LoadTable<WVHDecoData>(lua(first, true));
    EXPECT_EQ(NamesInOrder(*table), first);
    EXPECT_EQ(NamesByIndex(*table), first);

    const std::vector<std::string> second = {"m", "x", "zeta", "q", "Alpha", "counter"};
    // Replaces the file under the loaded table, so the next Load works on an object that already
    // holds records.
    WriteTable<WVHDecoData>(lua(second, false));
    table->Load();
    EXPECT_EQ(NamesInOrder(*table), second);
    EXPECT_EQ(NamesByIndex(*table), second);
    // Only the first file named it. Finding it here would mean that Load had added to the old
    // records instead of replacing them.
    EXPECT_EQ(table->FindByName("oven"), nullptr);
}

TEST_F(DataTableTest, LoadingTwiceGivesTheSameRecords) {
    const auto table = LoadTable<WVHDecoData>(
        "Decos = { { Name = 'a', Scale = 2 }, { Name = 'b', Scale = 3 } }");
    // If the old records were still in place, the second pass would meet each name as a duplicate.
    table->Load();
    EXPECT_EQ(NamesInOrder(*table), (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(table->FindByName("b")->scale, 3.0f);
}

TEST_F(DataTableTest, AMissingFileEmptiesTheTableWithOneMessageAndOneTick) {
    const auto table = LoadTable<WVHDecoData>("Decos = { { Name = 'a' } }");
    // Makes sure there is a record to lose, since an empty result proves nothing about a table
    // that never had one.
    ASSERT_EQ(table->GetCount(), 1);

    // From here on the load has no file to read. The old record must not survive that, and
    // progress is still reported once.
    ASSERT_EQ(std::remove(WVHDecoData::kFileName), 0);
    testsupport::LogCapture log;
    wvhtest::ProgressCounter progress(true);
    table->Load();
    EXPECT_EQ(table->GetCount(), 0);
    EXPECT_EQ(table->FindByName("a"), nullptr);
    EXPECT_EQ(progress.count, 1);
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/decos.lua!")) << log.Text();
}

// An absent global and an empty one say nothing; a global of another type is bad data.
TEST_F(DataTableTest, AMissingGlobalEmptiesTheTable) {
    struct Case {
        const char* name;
        const char* lua;
        const char* problem;  // null: nothing to say
        int ticks;            // an empty table is walked, so it ends with a tick
    } cases[] = {
        {"no global", "Other = { { Name = 'a' } }", nullptr, 0},
        {"global not a table", "Decos = 'a'", "infos/decos.lua: Decos is a string, not a table", 0},
        {"empty global", "Decos = { }", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a table with one record, so a load that returned early without
        // clearing would show in the count.
        const auto table = LoadTable<WVHDecoData>("Decos = { { Name = 'a' } }");
        WriteTable<WVHDecoData>(c.lua);
        testsupport::LogCapture log;
        wvhtest::ProgressCounter progress(true);
        table->Load();
        EXPECT_EQ(table->GetCount(), 0);
        EXPECT_EQ(progress.count, c.ticks);
        if (!c.problem) {
            EXPECT_EQ(wvhtest::Problems(log), "");
            continue;
        }
        EXPECT_EQ(wvhtest::ProblemCount(log), 1) << log.Text();
        EXPECT_EQ(log.Count(c.problem), 1) << log.Text();
    }
}

// Unlike an entry that merely lacks a name, a table with nothing in it is reported. The position
// counts from 1 as Lua does, so the second entry is Decos[2].
TEST_F(DataTableTest, AnEmptyEntryIsBadDataNamedByFileAndPosition) {
    testsupport::LogCapture log;
    const auto table = LoadTable<WVHDecoData>("Decos = { { Name = 'a' }, { }, { Name = 'b' } }");
    EXPECT_EQ(table->GetCount(), 2);
    EXPECT_EQ(wvhtest::ProblemCount(log), 1) << log.Text();
    ASSERT_EQ(log.Count("infos/decos.lua: entry Decos[2] is empty"), 1) << log.Text();
}

// A bad field falls back on its default without costing the entry its record.
TEST_F(DataTableTest, FieldsOfAnotherTypeAreBadDataNamedByFileAndKey) {
    struct Case {
        const char* field;
        const char* problem;  // null: nothing to say
    } cases[] = {
        {"Slot = { 4 }", "infos/props.lua: Slot of entry 'p' is a table where a number is expected"},
        {"Scale = { }", "infos/props.lua: Scale of entry 'p' is a table where a number is expected"},
        {"IsFlipped = 'yes'", "infos/props.lua: IsFlipped of entry 'p' is a string where a boolean is expected"},
        {"BaseAnim = 5", "infos/props.lua: BaseAnim of entry 'p' is a number where text is expected"},
        {"ActiveLogic = { 'walk' }", "infos/props.lua: ActiveLogic of entry 'p' is a table where text is expected"},
        {"Slot = 3, Scale = 0.5, IsFlipped = 1, BaseAnim = 'idle'", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        testsupport::LogCapture log;
        // Name and state are valid in each case, so the field under test is the only thing that
        // can be reported. The last case is the counterpart with acceptable values, among them the
        // number 1 for a boolean.
        const auto table = LoadTable<WVHPropData>(std::string("Props = { { Name = 'p', States = 'idle', ") +
                                                  c.field + " } }");
        // The record must exist even when its field is bad.
        ASSERT_NE(table->FindByName("p"), nullptr);
        if (!c.problem) {
            EXPECT_EQ(wvhtest::Problems(log), "");
            continue;
        }
        EXPECT_EQ(wvhtest::ProblemCount(log), 1) << log.Text();
        EXPECT_EQ(log.Count(c.problem), 1) << log.Text();
        for (const auto& entry : log.Entries()) {
            if (entry.text.find(c.problem) != std::string::npos) {
                EXPECT_EQ(entry.level, util::MSG_BADDATA);
            }
        }
    }
}

TEST_F(DataTableTest, AnEndlessTableFailsWithItsFileNamed) {
    const auto table = LoadTable<WVHDecoData>("Decos = { { Name = 'a' } }");
    // The global is filled before the loop begins, yet the count below must be 0: a script that
    // does not finish leaves no records, even if its data was complete.
    WriteTable<WVHDecoData>("Decos = { { Name = 'a' } }\nwhile true do end\n");
    testsupport::LogCapture log;
    table->Load();
    EXPECT_EQ(table->GetCount(), 0);
    EXPECT_TRUE(log.Contains("Stopped script file infos/decos.lua: it ran past its instruction budget")) << log.Text();
    EXPECT_TRUE(log.Contains("Unable to load Script from infos/decos.lua!"));
}

TEST_F(DataTableTest, ProgressTicksPerEntryTableWhenAskedAndOnceAtTheEnd) {
    // Five values, of which three are tables: the first a, its duplicate and the empty one. The
    // string and the number under a named key cause no tick.
    WriteTable<WVHDecoData>("Decos = { { Name = 'a' }, 'skip', { Name = 'a' }, { }, x = 1 }");
    struct Case {
        bool perEntry;
        int ticks;
    } cases[] = {{false, 1}, {true, 4}};  // three entry tables (dropped ones count) + the end
    for (const Case& c : cases) {
        // A new table for each round keeps the records of one round from becoming duplicates in
        // the next.
        WVHDecoData table;
        wvhtest::ProgressCounter progress(c.perEntry);
        table.Load();
        EXPECT_EQ(progress.count, c.ticks) << "per entry: " << c.perEntry;
        EXPECT_EQ(table.GetCount(), 1);
    }
}

}  // namespace
