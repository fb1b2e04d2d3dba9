// The list widget's input and scroll bars: selection by clicks, header and empty clicks,
// the bars linked by name, and HideControls.

#include <gtest/gtest.h>

#include <set>

#include "tests/engine/ui/list/list_test_support.h"

namespace {

using listtest::ListTest;
using ui::UIListWidget;

// Rows 0.05 high without gaps from y = 0.1: row i of the rows shown is at 0.125 + 0.05 i.
constexpr const char* kRows = "AutoRowHeight = false, RowHeight = 0.05, RowSpacing = 0";
math::Vec2 ShownRow(int i) { return {0.2f, 0.125f + 0.05f * static_cast<float>(i)}; }

// A row counts as selected when its selection is 0 or more; a negative value means none. The
// numbers are indexes into GetRows, where a header takes index 0.
std::set<int> Selected(const UIListWidget& list) {
    std::set<int> selected;
    for (size_t i = 0; i < list.GetRows().size(); ++i)
        if (list.GetRows()[i]->selection >= 0) selected.insert(static_cast<int>(i));
    return selected;
}

// The clicked cell's text, whether its row is selected, and the user value given back.
struct Clicked {
    std::string text;
    bool selected;
    uint32_t user;
    // Lets whole vectors of clicks be compared with EXPECT_EQ.
    bool operator==(const Clicked&) const = default;
};
// The callback is a plain function and cannot capture the test, so it leaves its results here. A
// test clears them before use.
std::vector<Clicked> g_clicks;

// The text is copied one character at a time, which is enough for the ASCII texts used here.
void OnCellClicked(UIListWidget::Cell* cell, bool selected, UIListWidget*, uint32_t user) {
    g_clicks.push_back({std::string(cell->text.begin(), cell->text.end()), selected, user});
}

TEST_F(ListTest, ClicksSelectOneRowOrToggleRowsWithMultiSelect) {
    struct Case {
        const char* keys;
        std::vector<std::set<int>> after;  // selection after clicking shown rows 1, 2, 2, 1
    };
    // Without multi-select, a second click on row 2 leaves it selected. With it, each click
    // toggles its own row: 1 goes on, 2 goes on, 2 goes off, 1 goes off.
    const Case cases[] = {
        {"", {{1}, {2}, {2}, {1}}},
        {"EnableMultiSelect = true", {{1}, {1, 2}, {1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // With empty keys the text ends in a comma, which a Lua table allows. LoadList also
        // removes the panel of the case before.
        UIListWidget* list = LoadList(std::string(kRows) + ", " + c.keys);
        ASSERT_NE(list, nullptr);
        for (const char* text : {"r0", "r1", "r2", "r3"}) list->AddRow({text});
        const int clicked[] = {1, 2, 2, 1};
        for (size_t i = 0; i < 4; ++i) {
            Click(ShownRow(clicked[i]));
            EXPECT_EQ(Selected(*list), c.after[i]) << "after click " << i;
        }
        EXPECT_TRUE(m_sounds->empty()) << "without a click listener the list plays nothing";
    }
}

TEST_F(ListTest, HeaderAndEmptyClicksHitNothing) {
    UIListWidget* list = LoadList(std::string(kRows) + ", ColumnHeaders = true, ColumnC = 2, ColumnTitle1 = \"T\"");
    ASSERT_NE(list, nullptr);
    g_clicks.clear();
    // The callback, with its user value 7, and the handler are set side by side; one click must
    // reach both.
    list->SetCellClickedCallback(&OnCellClicked, 7);
    int handled = 0;
    list->SetCellClickedHandler([&](UIListWidget::Cell*, bool, UIListWidget*) { ++handled; });
    list->AddRow({"a", "a2"});
    list->AddRow({"b", "b2"});
    // No Tick has run yet, so the layout is forced here: the hit tests and the column width below
    // depend on it.
    list->UpdateLayout(true);

    EXPECT_EQ(list->HitTestRow(ShownRow(0)), nullptr) << "the header row";
    EXPECT_EQ(list->HitTestRow(ShownRow(3)), nullptr) << "below the last row";
    // The height is that of the first data row, so only x, left of the list's edge at 0.1, makes
    // this miss.
    EXPECT_EQ(list->HitTestRow({0.05f, 0.175f}), nullptr) << "outside the widget";
    Click(ShownRow(0));
    Click(ShownRow(3));
    EXPECT_TRUE(Selected(*list).empty());
    EXPECT_TRUE(g_clicks.empty());
    EXPECT_TRUE(m_sounds->empty());

    // The second column's cell is hit right of the first column; its row is selected.
    const float secondColumn = 0.1f + list->GetRows()[1]->width + list->GetColumnSpacing() + 0.01f;
    // The row itself stands for the first column and cells holds the ones after it, so cells[0] is
    // the second column.
    EXPECT_EQ(list->HitTestCell({secondColumn, ShownRow(2).y}), list->GetRows()[2]->cells[0].get());
    Click({secondColumn, ShownRow(2).y});
    EXPECT_EQ(Selected(*list), std::set<int>{2});
    const std::vector<Clicked> expected{{"b2", true, 7u}};
    EXPECT_EQ(g_clicks, expected);
    EXPECT_EQ(handled, 1);
    // The sound is played once although two listeners were called.
    EXPECT_EQ(*m_sounds, std::vector<std::string>{"button_press"}) << "a click that reaches a listener sounds";

    // A disabled cell ignores clicks.
    list->GetRows()[1]->enabled = false;
    // If this click counted, the selection would move from row 2 to row 1.
    Click(ShownRow(1));
    EXPECT_EQ(Selected(*list), std::set<int>{2});
}

TEST_F(ListTest, RowStatesFollowHoverSelectionAndEnabled) {
    UIListWidget* list = LoadList(kRows);
    ASSERT_NE(list, nullptr);
    for (const char* text : {"r0", "r1", "r2"}) list->AddRow({text});
    Click(ShownRow(0));
    // The pointer leaves the selected row, so selection and hover can be seen on different rows.
    Move(ShownRow(0), ShownRow(1));
    list->GetRows()[2]->enabled = false;
    // The states are read after a Tick, once the selection, the hover and the change to enabled
    // are all in place.
    Manager().Tick(0.0f);
    EXPECT_EQ(list->GetHoveredRow(), list->GetRows()[1].get());
    EXPECT_EQ(list->GetRows()[0]->state, UIListWidget::kStateSelected);
    EXPECT_EQ(list->GetRows()[1]->state, UIListWidget::kStateOver);
    EXPECT_EQ(list->GetRows()[2]->state, UIListWidget::kStateDisabled);
}

TEST_F(ListTest, TheFirstSyncSetsTheBarAndLaterTheListFollowsIt) {
    // Ten data rows under a header; five rows of 0.1 fit, so the range is 10 - 5 + 1.
    UIListWidget* list = LoadList("AutoRowHeight = false, RowHeight = 0.1, RowSpacing = 0, ColumnHeaders = true,"
                                  " VertScrollBar = \"VBar\"");
    ASSERT_NE(list, nullptr);
    for (int i = 1; i <= 10; ++i) list->AddRow({"row" + std::to_string(i)});
    list->UpdateLayout(true);
    list->SetFirstRow(3);
    // The bar is linked by name during this Tick and takes its value from the list: first row 3 of
    // a range of 6 gives 0.5.
    Manager().Tick(0.0f);
    ASSERT_NE(list->GetVertBar(), nullptr);
    EXPECT_NEAR(list->GetVertBar()->GetValue(true), 0.5f, 1e-4f);
    EXPECT_EQ(list->GetFirstRow(), 3);

    list->GetVertBar()->SetValue(1.0f);
    // From now on the bar leads: 1.0 times the range of 6 makes 6 the first row.
    Manager().Tick(0.0f);
    EXPECT_EQ(list->GetFirstRow(), 6);
    // The header, then rows 7 to 10: the last data row is in view.
    EXPECT_EQ(list->HitTestRow({0.2f, 0.15f}), nullptr);
    // With the header at index 0, data row n has index n. First row 6 skips data rows 1 to 6, so
    // the line under the header shows index 7, and the fifth line shows index 10.
    EXPECT_EQ(list->HitTestRow({0.2f, 0.25f}), list->GetRows()[7].get());
    EXPECT_EQ(list->HitTestRow({0.2f, 0.55f}), list->GetRows()[10].get());

    list->GetVertBar()->SetValue(0.0f);
    Manager().Tick(0.0f);
    EXPECT_EQ(list->GetFirstRow(), 0);
}

TEST_F(ListTest, BarsOfTheWrongKindOrNameStayUnlinked) {
    UIListWidget* list = LoadList("CanScrollHorz = true, VertScrollBar = \"HBar\", HorzScrollBar = \"Nobody\"");
    ASSERT_NE(list, nullptr);
    // The links are made in Tick, so this must run before their absence means anything. "HBar"
    // exists but is a horizontal slider, and no widget is called "Nobody".
    Manager().Tick(0.0f);
    EXPECT_EQ(list->GetVertBar(), nullptr);
    EXPECT_EQ(list->GetHorzBar(), nullptr);

    UIListWidget* linked = LoadList("CanScrollHorz = true, VertScrollBar = \"VBar\", HorzScrollBar = \"HBar\"");
    ASSERT_NE(linked, nullptr);
    Manager().Tick(0.0f);
    ASSERT_NE(linked->GetVertBar(), nullptr);
    ASSERT_NE(linked->GetHorzBar(), nullptr);
    ui::UIWidget* bar = m_panel->FindChild("VBar");
    // Once removed from the panel, the bar belongs to the test, which deletes it. The list is not
    // told directly and must still drop its pointer.
    ASSERT_TRUE(m_panel->RemoveChild(bar));
    delete bar;
    EXPECT_EQ(linked->GetVertBar(), nullptr) << "a destroyed bar is unlinked";
    EXPECT_NE(linked->GetHorzBar(), nullptr);
}

TEST_F(ListTest, HideControlsShowsTheBarOnlyWhileRowsAreCutOff) {
    UIListWidget* list = LoadList("AutoRowHeight = false, RowHeight = 0.1, RowSpacing = 0, HideControls = true,"
                                  " VertScrollBar = \"VBar\"");
    ASSERT_NE(list, nullptr);
    // The list is 0.5 high and holds five rows of 0.1: three rows fit, the eight after the second
    // loop do not.
    for (int i = 0; i < 3; ++i) list->AddRow({"r"});
    Manager().Tick(0.0f);
    ASSERT_NE(list->GetVertBar(), nullptr);
    list->Render(false);
    EXPECT_FALSE(list->GetVertBar()->IsVisible()) << "all rows fit";
    for (int i = 0; i < 5; ++i) list->AddRow({"r"});
    // No Tick is needed after adding rows; Render itself decides whether the bar is shown.
    list->Render(false);
    EXPECT_TRUE(list->GetVertBar()->IsVisible()) << "a row is cut off";
}

}  // namespace
