/*
 * Drives ReadLua, a cursor over nested Lua tables, against a small script written to a temporary
 * folder. BeginTable and BeginTableIndex go one level down and EndTable goes back up, so calls
 * must pair; reads apply to the table the cursor stands on. StartTableIteration enters an element
 * itself, NextTableElement moves on to the next table, and EndTableIteration returns to the
 * iterated table. The last tests cover a reader without a state and one attached to a state made
 * elsewhere.
 */
#include "engine/core/script/read_lua.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using script::ReadLua;

class ReadLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = m_dir.Write("level.lua",
                                             "Level = {\n"
                                             "  Name = 'one', Width = 12, Ratio = 0.75, Digits = '12',\n"
                                             "  Three = { {Name='a'}, {Name='b'}, {Name='c'} },\n"
                                             "  Mixed = { {Name='a'}, 5, 'x', {Name='d'} },\n"
                                             "  NumberFirst = { 5, {Name='b'} },\n"
                                             "  Empty = {},\n"
                                             "  Deep = { Inner = { Value = 3 } },\n"
                                             "}\n"
                                             "Top = { Value = 1 }\n");
        ASSERT_TRUE(m_reader.Open(path));
    }

    std::string Name() {
        std::string name;
        m_reader.ReadString("Name", name, "");
        return name;
    }
    // Names of the elements an iteration from start index 0 visits.
    std::vector<std::string> Visit(const char* table) {
        std::vector<std::string> names;
        EXPECT_TRUE(m_reader.BeginTable(table));
        // The start already enters an element, hence the do-while: a plain while would lose the
        // first name. When the start fails, no iteration is open and EndTableIteration must be
        // left out.
        if (m_reader.StartTableIteration(0)) {
            do names.push_back(Name());
            while (m_reader.NextTableElement());
            // Running off the end does not close the iteration: a further step still returns
            // false, and EndTableIteration is still needed to get back to the table.
            EXPECT_FALSE(m_reader.NextTableElement());
            EXPECT_TRUE(m_reader.EndTableIteration());
        }
        EXPECT_TRUE(m_reader.EndTable());
        return names;
    }

    testsupport::TempDir m_dir;
    ReadLua m_reader;
};

TEST_F(ReadLuaTest, ReadsTypedFieldsWithDefaults) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    std::string s;
    int32_t i = 0;
    float f = 0;
    m_reader.ReadString("Width", s, "");
    EXPECT_EQ(s, "12");  // a number reads as its text
    m_reader.ReadInt("Digits", i, -1);
    EXPECT_EQ(i, -1);  // a string of digits is no int
    m_reader.ReadFloat("Ratio", f, 0);
    EXPECT_FLOAT_EQ(f, 0.75f);
    m_reader.ReadString("Missing", s, "dflt");
    EXPECT_EQ(s, "dflt");
    // Counts the direct fields only, Name to Deep; the contents of nested tables are not added.
    EXPECT_EQ(m_reader.GetTableCount(), 9);
}

TEST_F(ReadLuaTest, EntersAndLeavesTables) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    ASSERT_TRUE(m_reader.BeginTable("Deep"));
    ASSERT_TRUE(m_reader.BeginTable("Inner"));
    EXPECT_EQ(m_reader.GetDepth(), 3u);
    int32_t value = 0;
    m_reader.ReadInt("Value", value, 0);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(m_reader.EndTable());
    EXPECT_TRUE(m_reader.EndTable());
    EXPECT_TRUE(m_reader.EndTable());
    // Three tables were entered, so the fourth call finds none to leave.
    EXPECT_FALSE(m_reader.EndTable());
    // Back on the globals: another top-level table can be entered.
    ASSERT_TRUE(m_reader.BeginTable("Top"));
    m_reader.ReadInt("Value", value, 0);
    EXPECT_EQ(value, 1);
}

TEST_F(ReadLuaTest, FailedEnterLeavesTheReaderWhereItStood) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    EXPECT_FALSE(m_reader.BeginTable("Width"));  // a number
    EXPECT_FALSE(m_reader.BeginTable("Nothing"));
    EXPECT_EQ(Name(), "one");
    ASSERT_TRUE(m_reader.BeginTable("Three"));
    // Indexes start at 0, unlike Lua's own: 2 enters the third element, c, and 3 is already past
    // the end.
    EXPECT_FALSE(m_reader.BeginTableIndex(3));
    EXPECT_FALSE(m_reader.BeginTableIndex(-1));
    EXPECT_EQ(m_reader.GetTableCount(), 3);
    ASSERT_TRUE(m_reader.BeginTableIndex(2));
    EXPECT_EQ(Name(), "c");
    EXPECT_TRUE(m_reader.EndTable());
    EXPECT_EQ(m_reader.GetTableCount(), 3);
}

TEST_F(ReadLuaTest, IterationVisitsTableElementsInOrder) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    EXPECT_EQ(Visit("Three"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ReadLuaTest, IterationCases) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    // 5 and 'x' are stepped over between a and d, but NumberFirst gives nothing although its
    // second element is a table: the element at the start index must itself be a table.
    EXPECT_EQ(Visit("Mixed"), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(Visit("NumberFirst"), std::vector<std::string>{});
    EXPECT_EQ(Visit("Empty"), std::vector<std::string>{});
    EXPECT_EQ(Name(), "one");  // every iteration returned to Level
    EXPECT_FALSE(m_reader.NextTableElement());
    EXPECT_FALSE(m_reader.EndTableIteration());
}

TEST_F(ReadLuaTest, StartBeyondTheTableIsLogged) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    ASSERT_TRUE(m_reader.BeginTable("Three"));
    testsupport::LogCapture log;
    // A failed start leaves the cursor on Three, so a new start can follow without EndTable or
    // EndTableIteration.
    EXPECT_FALSE(m_reader.StartTableIteration(5));
    EXPECT_TRUE(log.Contains("Invalid StartIndex 5 for table iteration"));
    EXPECT_EQ(m_reader.GetTableCount(), 3);  // still on Three
    ASSERT_TRUE(m_reader.StartTableIteration(1));
    EXPECT_EQ(Name(), "b");
    EXPECT_TRUE(m_reader.NextTableElement());
    EXPECT_EQ(Name(), "c");
    EXPECT_TRUE(m_reader.EndTableIteration());
}

TEST_F(ReadLuaTest, IterationEndsWhenTheTableChangesUnderIt) {
    ASSERT_TRUE(m_reader.BeginTable("Level"));
    ASSERT_TRUE(m_reader.BeginTable("Three"));
    ASSERT_TRUE(m_reader.StartTableIteration(0));
    // GetState gives the very state being read, so the script removes the three elements and adds
    // 191 number keys, enough to make Lua rebuild the table. The loop must still end and the
    // iteration must still close.
    ASSERT_TRUE(script::ScriptHelper::DoString(m_reader.GetState(),
                                               "Level.Three[1] = nil Level.Three[2] = nil Level.Three[3] = nil"
                                               " for i = 10, 200 do Level.Three[i] = i end"));
    while (m_reader.NextTableElement()) {
    }
    EXPECT_TRUE(m_reader.EndTableIteration());
}

TEST_F(ReadLuaTest, ReaderWithoutStateGivesDefaults) {
    ReadLua empty;
    testsupport::LogCapture log;
    EXPECT_FALSE(empty.Open(m_dir.File("missing.lua")));
    EXPECT_TRUE(log.Contains("\t Error loading script file " + m_dir.File("missing.lua")));
    EXPECT_FALSE(empty.BeginTable("Level"));
    EXPECT_EQ(empty.GetTableCount(), 0);
    // 5 differs from the default 7, so the read must have written the default rather than left the
    // variable alone.
    int32_t i = 5;
    empty.ReadInt("x", i, 7);
    EXPECT_EQ(i, 7);
    std::string s = "old";
    empty.ReadString("x", s, "d");
    EXPECT_EQ(s, "d");
    EXPECT_FALSE(empty.StartTableIteration(0));
}

TEST_F(ReadLuaTest, AttachedStateIsClosedOnlyWhenOwned) {
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), "Top = { Value = 4 }"));
    {
        // The reader goes out of scope with Top still entered and without owning the state, which
        // must stay open for the read after the block.
        ReadLua reader;
        EXPECT_TRUE(reader.Attach(state.get(), false));
        ASSERT_TRUE(reader.BeginTable("Top"));
    }
    EXPECT_EQ(script::ScriptHelper::GetGlobalFloat(state.get(), "Top", "Value", 0.0f), 4.0f);
    ReadLua owner;
    // release gives up the pointer, so StatePtr does not close the state a second time.
    owner.Attach(state.release(), true);  // closed by the reader
}

}  // namespace
