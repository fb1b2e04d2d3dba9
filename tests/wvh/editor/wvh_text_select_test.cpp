#include "wvh/editor/wvh_text_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/editor/editor_brush.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/text_picker_panel.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using Entries = std::vector<std::string>;

class PickingBrush : public editor::EditorBrush {
public:
    void OnPickerSelect(const std::string& entry) override { m_Picked.push_back(entry); }
    Entries m_Picked;
};

class WVHTextSelectTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        m_panel = LoadPanel("framework/editor_selection_wvh.ui",
                            pickertest::TextPickerPanel("editor_selection_wvh",
                                                        "{ Name = 'Filter', Pos = { 0.5, 0.9 }, Size = { 0.3, 0.05 } }, "
                                                        "{ Name = 'Exit', Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 } }, "));
        ASSERT_NE(m_panel, nullptr);
    }

    static float RowY(int row) { return pickertest::RowY(row); }
    // Rows count from 0 and the widgets from 1, so row 0 is read from Entry1.
    std::string RowText(int row) { return m_panel->FindChildF("Entry%i", row + 1)->GetText(); }
    Entries Rows() {
        Entries rows;
        // The bound is tested first, so no widget past the last row is asked for. Reading ends at
        // the first blank row, so an entry with empty text would hide those below it.
        for (int i = 0; i < editor::TextSelect::kRows && !RowText(i).empty(); ++i) rows.push_back(RowText(i));
        return rows;
    }
    // The developer types the text into the box and presses return.
    void EnterFilter(const std::string& text) {
        ui::UIWidget* box = m_panel->FindChild("Filter");
        box->SetText(text);
        // The text is set before the event fires, so a handler that reads the box finds the new
        // filter.
        box->FireEvent(ui::kEventTextEnter);
    }

    ui::UIWidget* m_panel = nullptr;
    PickingBrush m_brush;
};

TEST_F(WVHTextSelectTest, FilterShowsEntriesHoldingItsTextCaseSensitive) {
    wvh::WVHTextSelect picker(Manager(), &m_brush, "Props");
    picker.SetEntries({"Stall", "table", "Table", "Tavern"}, true);
    EXPECT_EQ(Rows(), (Entries{"Stall", "table", "Table", "Tavern"}));

    EnterFilter("Ta");
    EXPECT_EQ(picker.GetFilter(), "Ta");
    EXPECT_EQ(Rows(), (Entries{"Table", "Tavern"}));
    // A click on a filtered row picks the entry it shows.
    Click({0.2f, RowY(1) + 0.02f});
    // Row 1 is the second row. Unfiltered it shows "table", so getting "Tavern" proves the click
    // is resolved against the filtered rows.
    EXPECT_EQ(m_brush.m_Picked, Entries{"Tavern"});

    EnterFilter("");
    EXPECT_EQ(Rows(), (Entries{"Stall", "table", "Table", "Tavern"}));
}

TEST_F(WVHTextSelectTest, FilterReturnsToTheTopOfTheList) {
    wvh::WVHTextSelect picker(Manager(), &m_brush, "");
    Entries entries;
    // Makes prop10 to prop39, of which "prop2" matches the ten from prop20 to prop29.
    for (int i = 0; i < 30; ++i) entries.push_back("prop" + std::to_string(10 + i));
    picker.SetEntries(entries, false);
    picker.Scroll(1);
    picker.Scroll(1);
    EXPECT_EQ(picker.GetFirstVisible(), 2);
    EnterFilter("prop2");
    EXPECT_EQ(picker.GetFirstVisible(), 0);
    EXPECT_EQ(RowText(0), "prop20");
    // The filter narrows only what is shown; the full list keeps its 30 entries.
    EXPECT_EQ(picker.GetAllEntries().size(), 30u);
}

TEST_F(WVHTextSelectTest, BoxTakesFifteenCharactersAndRowsStayUntranslated) {
    wvh::WVHTextSelect picker(Manager(), &m_brush, "");
    EXPECT_EQ(m_panel->FindChild("Filter")->GetTextBlock().GetMaxInput(), wvh::WVHTextSelect::kFilterLength);
    for (int i = 1; i <= editor::TextSelect::kRows; ++i) {
        EXPECT_FALSE(m_panel->FindChildF("Entry%i", i)->GetTextBlock().IsLocalize()) << i;
    }
}

}  // namespace
