/*
 * Checks how a StateDataAbstract table turns a Lua file into records. LoadFromFile runs the file,
 * looks up the named global and passes its table entries to LoadObject, which ItemTable implements
 * to build an Item and add it to m_records. Its result tells whether that call added records, and
 * its last argument whether earlier ones are dropped first. ProgressCounter and LogCapture watch
 * the side effects. The Lua state stays with the table until Close, while the records last beyond
 * it.
 */
#include "engine/core/script/state_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/script/load_progress.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using script::LuaRef;
namespace SH = script::ScriptHelper;

struct Item {
    std::string name;
    int32_t cost = 0;
};

// A data table as the game's tables are written: one record per named entry.
class ItemTable : public script::StateDataAbstract<Item> {
public:
    explicit ItemTable(std::string fileName) : m_fileName(std::move(fileName)) {}

    void Load() override { LoadFromFile(m_fileName, "Items", true); }

    // Notes the name in seen before any check, so seen lists what the loader handed over while
    // m_records holds only what was kept.
    void LoadObject(const LuaRef& entry) override {
        auto item = std::make_unique<Item>();
        item->name = SH::GetTableString(entry, "Name", "");
        item->cost = SH::GetTableInt(entry, "Cost", 0);
        seen.push_back(item->name);
        if (item->name.empty()) return;
        // Add takes over the pointer only when it returns true; on a duplicate name the unique_ptr
        // still owns the item and frees it.
        if (m_records.Add(item->name, item.get())) item.release();
    }

    std::vector<std::string> seen;

private:
    std::string m_fileName;
};

// Counts progress reports for the life of the object; the switches go back off at the end.
class ProgressCounter {
public:
    ProgressCounter(bool loadProgress, bool entryProgress) {
        script::LoadProgress::SetCallback(&ProgressCounter::Tick, this);
        script::LoadProgress::SetLoadProgressOn(loadProgress);
        script::LoadProgress::SetEntryProgressOn(entryProgress);
    }
    ~ProgressCounter() {
        // The callback holds a pointer to this object, so it must be removed before the object
        // goes, or a later load could call Tick on a dead counter.
        script::LoadProgress::SetCallback(nullptr, nullptr);
        script::LoadProgress::SetLoadProgressOn(false);
        script::LoadProgress::SetEntryProgressOn(false);
    }
    int count = 0;

private:
    static void Tick(void* user) { ++static_cast<ProgressCounter*>(user)->count; }
};

class StateDataTest : public ::testing::Test {
protected:
    std::string Write(const std::string& body) { return m_dir.Write("items.lua", body); }
    testsupport::TempDir m_dir;
};

// The number of pairs sets how far integer keys are tried, starting from 1. In the second case
// three pairs mean keys 1 to 3: 2 is absent and skipped, 3 is read, and x only adds to the count.
// In the third, two pairs mean keys 1 and 2, so key 3 is not reached.
TEST_F(StateDataTest, EntryCountCoversEveryPairButOnlyIntegerKeysAreRead) {
    struct Case {
        const char* name;
        const char* lua;
        std::vector<std::string> seen;
    } cases[] = {
        {"three and a named key", "Items = { {Name='a'}, {Name='b'}, {Name='c'}, x = 1 }", {"a", "b", "c"}},
        {"hash entry stretches the count",
         "Items = { {Name='a'}, x = {Name='x'}, [3] = {Name='c'} }", {"a", "c"}},
        {"gap cuts the count", "Items = { [1] = {Name='a'}, [3] = {Name='c'} }", {"a"}},
        {"non-tables skipped", "Items = { 'text', 5, {Name='a'}, true }", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemTable table(Write(c.lua));
        testsupport::LogCapture log;
        table.Load();
        EXPECT_EQ(table.seen, c.seen);
        EXPECT_EQ(table.GetRecords().Count(), c.seen.size());
        EXPECT_EQ(log.Count("MSG_ERROR"), 0);
    }
}

TEST_F(StateDataTest, RecordsAreFoundByNameIgnoringCaseAndDuplicatesAreLogged) {
    ItemTable table(Write("Items = { {Name='Apple', Cost=3}, {Name='APPLE', Cost=9} }"));
    testsupport::LogCapture log;
    table.Load();
    ASSERT_NE(table.Find("apple"), nullptr);
    // Cost 3 shows that the first entry stays and the later one, with 9, is dropped.
    EXPECT_EQ(table.Find("apple")->cost, 3);
    EXPECT_TRUE(log.Contains("Duplicate named set entry: APPLE"));
}

TEST_F(StateDataTest, LoadReportsProgressPerTableAndPerEntry) {
    const std::string five = Write("Items = { {Name='a'}, {Name='b'}, {Name='c'}, {Name='d'}, {Name='e'} }");
    // Six reports are one for the table plus one for each of the five entries. Entry reports need
    // the load switch as well, so the entry switch alone gives none.
    struct Case {
        bool loadProgress;
        bool entryProgress;
        int reports;
    } cases[] = {{true, true, 6}, {true, false, 1}, {false, true, 0}};
    for (const Case& c : cases) {
        ItemTable table(five);
        ProgressCounter progress(c.loadProgress, c.entryProgress);
        table.Load();
        EXPECT_EQ(progress.count, c.reports) << c.loadProgress << c.entryProgress;
    }
}

TEST_F(StateDataTest, MissingFileGivesNoRecordsOneReportAndFalse) {
    ItemTable table(m_dir.File("absent.lua"));
    ProgressCounter progress(true, true);
    testsupport::LogCapture log;
    EXPECT_FALSE(table.LoadFromFile(m_dir.File("absent.lua"), "Items", true));
    // A file that cannot be loaded still counts as one report, unlike an absent global, which
    // gives none.
    EXPECT_EQ(progress.count, 1);
    EXPECT_EQ(table.GetRecords().Count(), 0u);
    EXPECT_EQ(table.GetState(), nullptr);
    EXPECT_TRUE(log.Contains("Unable to load Script from " + m_dir.File("absent.lua") + "!"));
}

TEST_F(StateDataTest, AbsentGlobalGivesFalseWithoutReport) {
    ItemTable table(Write("Other = { {Name='a'} }"));
    ProgressCounter progress(true, true);
    EXPECT_FALSE(table.LoadFromFile(Write("Other = { {Name='a'} }"), "Items", true));
    EXPECT_EQ(progress.count, 0);
    EXPECT_EQ(table.GetRecords().Count(), 0u);
}

TEST_F(StateDataTest, SecondFileWithoutClearingCountsOnlyNewRecords) {
    ItemTable table(Write("Items = { {Name='a'} }"));
    ASSERT_TRUE(table.LoadFromFile(m_dir.Write("one.lua", "Items = { {Name='a'} }"), "Items", true));
    EXPECT_TRUE(table.LoadFromFile(m_dir.Write("two.lua", "Items = { {Name='b'} }"), "Items", false));
    // 'A' matches the stored 'a' when case is ignored, so nothing is added and the result is
    // false, though the table still has two records.
    EXPECT_FALSE(table.LoadFromFile(m_dir.Write("three.lua", "Items = { {Name='A'} }"), "Items", false));
    EXPECT_EQ(table.GetRecords().Count(), 2u);
    EXPECT_TRUE(table.LoadFromFile(m_dir.File("one.lua"), "Items", true));
    EXPECT_EQ(table.GetRecords().Count(), 1u);
}

TEST_F(StateDataTest, StateStaysHeldUntilClosed) {
    ItemTable table(Write("Items = { {Name='a'} }\nConfig = { Title = 'Shop', Windowed = true }"));
    table.Load();
    ASSERT_NE(table.GetState(), nullptr);
    EXPECT_EQ(table.GetString("Config", "Title", ""), "Shop");
    EXPECT_TRUE(table.GetBool("Config", "Windowed", false));
    EXPECT_EQ(table.GetString("Config", "Missing", "d"), "d");
    table.Close();
    EXPECT_EQ(table.GetState(), nullptr);
    EXPECT_EQ(table.GetString("Config", "Title", "d"), "d");
    EXPECT_EQ(table.Find("a")->name, "a");  // records outlive the state
}

TEST_F(StateDataTest, GlobalOfAHolderWithoutStateIsLoggedAndEmpty) {
    script::StateHolder holder;
    testsupport::LogCapture log;
    EXPECT_TRUE(holder.GetTable("Config").IsEmpty());
    EXPECT_TRUE(log.Contains("Unable to find Object Config : Invalid script file"));
}

TEST_F(StateDataTest, TablesJoinTheRegistryAndReloadFromChangedFiles) {
    const std::string path = Write("Items = { {Name='old'} }");
    // Declared outside the block so that the address can be looked up after the table is
    // destroyed.
    const script::StateHolder* gone = nullptr;
    {
        ItemTable table(path);
        gone = &table;
        EXPECT_TRUE(script::StateHolder::IsRegistered(&table));
        table.Load();
        table.Close();
        Write("Items = { {Name='new'}, {Name='newer'} }");
        // The table was closed, yet ReloadAll reads its file again; "old" vanishing shows that
        // records are replaced, not added to.
        script::StateHolder::ReloadAll();
        EXPECT_EQ(table.Find("old"), nullptr);
        EXPECT_NE(table.Find("newer"), nullptr);
    }
    EXPECT_FALSE(script::StateHolder::IsRegistered(gone));
}

}  // namespace
