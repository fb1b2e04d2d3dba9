/*
 * Drives a text picker through a real UI manager with simulated clicks and checks what reaches the
 * brush. The fixture loads a hidden panel, and each test then builds a picker that takes over that
 * panel by name. A click on a filled row reports its entry to the brush and the picker closes on
 * its next tick, while an empty row or the exit button closes it at once and finishes the brush.
 * The tests also cover scrolling, the UI flag, a missing panel and filling the list from files.
 */
#include "engine/editor/text_select.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/editor/editor_brush.h"
#include "tests/engine/editor/text_picker_panel.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

// A brush that keeps the entries its pickers report.
class PickingBrush : public editor::EditorBrush {
public:
    void OnPickerSelect(const std::string& entry) override { m_Picked.push_back(entry); }
    std::vector<std::string> m_Picked;
};

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> entries;
    // Starting at 100 keeps the numbers three digits wide, so entry numbers are easy to trace:
    // index 6 is "entry106".
    for (int i = 0; i < count; ++i) entries.push_back("entry" + std::to_string(100 + i));
    return entries;
}

// The picker's panel: the rows down the left, the buttons and the slider on the right.
class TextSelectTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The panel has to be loaded before a test creates its picker, because the picker is
        // expected to use this very widget.
        m_panel = LoadPanel("framework/editor_selection.ui",
                            pickertest::TextPickerPanel("editor_selection",
                                                        "{ Name = 'ArrowUp', Pos = { 0.5, 0.1 }, Size = { 0.1, 0.1 } }, "
                                                        "{ Name = 'ArrowDown', Pos = { 0.5, 0.3 }, Size = { 0.1, 0.1 } }, "
                                                        "{ Name = 'Exit', Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 } }, "));
        ASSERT_NE(m_panel, nullptr);
        // Hidden at the start, so a panel seen as shown later was opened by the picker.
        m_panel->SetVisible(false);
    }

    static float RowY(int row) { return pickertest::RowY(row); }
    // Rows are 0.04 high, so adding 0.02 hits the middle: row 2 is clicked at y 0.09 + 0.02 =
    // 0.11.
    void ClickRow(int row) { Click({0.2f, RowY(row) + 0.02f}); }
    void ClickButton(const char* name) {
        // The name must exist in the panel, as the result is used unchecked. The click lands on
        // the centre, for "ArrowDown" at (0.55, 0.35).
        ui::UIWidget* button = m_panel->FindChild(name);
        Click(button->GetPos() + button->GetSize() * 0.5f);
    }
    // Rows count from 0 here but the widgets from 1, so row 0 is "Entry1".
    std::string RowText(int row) { return m_panel->FindChildF("Entry%i", row + 1)->GetText(); }

    ui::UIWidget* m_panel = nullptr;
    // A fixture member, so it outlives the pickers that the tests hold as locals and that point to
    // it.
    PickingBrush m_brush;
};

TEST_F(TextSelectTest, ClickedRowGoesToTheBrushAndTheNextTickCloses) {
    editor::TextSelect picker(Manager(), &m_brush, "Props");
    // Passing true sorts the list, which puts "stall" in row 1 for the click below.
    picker.SetEntries({"stall", "Table", "apple"}, true);
    EXPECT_EQ(picker.GetPanel(), m_panel);
    EXPECT_TRUE(picker.IsShown());
    EXPECT_EQ(m_panel->GetText(), "Props");
    EXPECT_EQ(RowText(0), "apple");
    EXPECT_EQ(RowText(2), "Table");
    EXPECT_EQ(RowText(3), "");

    ClickRow(1);
    EXPECT_EQ(m_brush.m_Picked, std::vector<std::string>{"stall"});
    // The pick alone does not close the picker; that waits for Tick, and the brush stays
    // unfinished so it can go on using the entry.
    EXPECT_TRUE(picker.IsShown());
    picker.Tick(0.016f);
    EXPECT_FALSE(picker.IsShown());
    EXPECT_TRUE(picker.IsDone());
    EXPECT_FALSE(m_brush.IsFinished());
}

TEST_F(TextSelectTest, ArrowsScrollTwentyFiveEntriesFromZeroToSixAndBack) {
    editor::TextSelect picker(Manager(), &m_brush, "");
    picker.SetEntries(Numbered(25), false);
    // Eight clicks are two more than the 25 - 19 = 6 steps available, so the last two must change
    // nothing. Row 18 then shows index 6 + 18 = 24.
    for (int i = 0; i < 8; ++i) ClickButton("ArrowDown");
    EXPECT_EQ(picker.GetFirstVisible(), 6);
    EXPECT_EQ(RowText(0), "entry106");
    EXPECT_EQ(RowText(18), "entry124");

    // A click on a scrolled row picks the entry it shows.
    ClickRow(2);
    EXPECT_EQ(m_brush.m_Picked, std::vector<std::string>{"entry108"});

    // No Tick has run since the pick, so the panel is still open and the arrows still respond.
    for (int i = 0; i < 8; ++i) ClickButton("ArrowUp");
    EXPECT_EQ(picker.GetFirstVisible(), 0);
    EXPECT_EQ(RowText(0), "entry100");
}

TEST_F(TextSelectTest, EmptyRowAndExitCloseThePickerAndFinishTheBrush) {
    for (const bool byExit : {false, true}) {
        // A fresh brush for each pass, so the finished state of the first cannot make the second
        // succeed.
        PickingBrush brush;
        editor::TextSelect picker(Manager(), &brush, "Files");
        picker.SetEntries(Numbered(3), false);
        if (byExit) {
            ClickButton("Exit");
        } else {
            // Only rows 0 to 2 are filled, so row 9 is empty.
            ClickRow(9);
        }
        EXPECT_FALSE(picker.IsShown()) << byExit;
        EXPECT_TRUE(brush.IsFinished()) << byExit;
        EXPECT_TRUE(brush.m_Picked.empty()) << byExit;
    }
}

TEST_F(TextSelectTest, UIFlagIsOnWhileShownAndRestoredWhenClosed) {
    // Starting with the flag off makes a restored value differ from the one the picker sets.
    Manager().SetEnabled(false);
    {
        editor::TextSelect picker(Manager(), &m_brush, "");
        EXPECT_TRUE(Manager().IsEnabled());
        picker.SetEntries({"a"}, false);
        ClickRow(0);
        picker.Tick(0.016f);
        // Closing already restores the flag while the picker still exists; the check after the
        // block shows that destroying it changes nothing more.
        EXPECT_FALSE(Manager().IsEnabled());
        EXPECT_EQ(m_brush.m_Picked, std::vector<std::string>{"a"});
    }
    EXPECT_FALSE(Manager().IsEnabled());

    // A picker made while the UI was on leaves it on.
    Manager().SetEnabled(true);
    { editor::TextSelect picker(Manager(), &m_brush, ""); }
    EXPECT_TRUE(Manager().IsEnabled());
    EXPECT_FALSE(m_panel->IsVisible());
}

TEST_F(TextSelectTest, DeletedPickerLeavesThePanelLoadedAndDeaf) {
    {
        editor::TextSelect picker(Manager(), &m_brush, "");
        picker.SetEntries({"a"}, false);
    }
    EXPECT_EQ(Manager().GetPanel("editor_selection"), m_panel);
    // Shown by hand so that the clicks below can reach its widgets. They must not call back into
    // the destroyed picker.
    m_panel->SetVisible(true);
    ClickRow(0);
    ClickButton("Exit");
    EXPECT_TRUE(m_brush.m_Picked.empty());
    EXPECT_FALSE(m_brush.IsFinished());
}

TEST_F(TextSelectTest, PickerWithoutAPanelCountsAsHidden) {
    // Both the loaded panel and its file have to go, or the picker could still get a panel from
    // one of them.
    ASSERT_TRUE(Manager().RemovePanel(m_panel, true));
    m_panel = nullptr;
    std::filesystem::remove("framework/editor_selection.ui");
    editor::TextSelect picker(Manager(), &m_brush, "Files");
    picker.SetEntries(Numbered(3), false);
    // Filling and scrolling must both cope with the null panel.
    picker.Scroll(1);
    EXPECT_EQ(picker.GetPanel(), nullptr);
    EXPECT_FALSE(picker.IsShown());
}

}  // namespace

namespace {

TEST_F(TextSelectTest, SliderSetsTheFirstVisibleEntryOverTheHiddenOnes) {
    editor::TextSelect picker(Manager(), &m_brush, "");
    picker.SetEntries(Numbered(25), false);
    // The middle of the track is half of the six hidden entries.
    Press({0.825f, 0.5f});
    Release({0.825f, 0.5f});
    // The press is at (0.5 - 0.1) / 0.8 = 0.5 of the track, and 0.5 * 6 = 3.
    EXPECT_EQ(picker.GetFirstVisible(), 3);
    EXPECT_EQ(RowText(0), "entry103");
}

}  // namespace

namespace {

TEST_F(TextSelectTest, AddFilesListsMatchingFilesWholeOrByBaseName) {
    // Also creates the "levels" folder that the files below need. The folder's own name matches
    // "*.lua", so a listing by name alone would include it.
    std::filesystem::create_directories("levels/old.lua");  // a folder is no file
    for (const char* name : {"levels/stage_2.lua", "levels/Stage_1.lua", "levels/notes.txt"}) {
        std::FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr) << name;
        std::fclose(file);
    }
    editor::TextSelect picker(Manager(), &m_brush, "");
    picker.SetEntries({"kept"}, false);
    picker.AddFiles("levels/*.lua", false, false);
    // The files follow the entry already there, and in sorted order although "stage_2" was created
    // first.
    EXPECT_EQ(picker.GetEntries(), (std::vector<std::string>{"kept", "levels/Stage_1.lua", "levels/stage_2.lua"}));
    picker.AddFiles("levels/*.lua", true, true);
    // With both flags set, the earlier entries are replaced and the names lose their folder and
    // extension.
    EXPECT_EQ(picker.GetEntries(), (std::vector<std::string>{"Stage_1", "stage_2"}));
    EXPECT_EQ(RowText(1), "stage_2");
}

}  // namespace
