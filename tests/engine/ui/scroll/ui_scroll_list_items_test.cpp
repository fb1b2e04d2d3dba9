// The scroll list's items and grid: adding, refusing duplicates, keeping the view on an
// insertion before it, sorting, freeing, and the grid of fixed and resizable lists.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/ui/scroll/scroll_list_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using scrolltest::ScrollListTest;
using ui::UIScrollList;

// Loads small lists from text, adds items by key and checks the resulting order, grid and cell
// positions. Layout checks come after a Tick, which is where the grid and the widgets catch up
// with added items and queued scrolls, while the order of items can be read at once. The list
// calls plain functions to free, compare and size items, so freed keys collect in this vector,
// which SetUp empties for each test.
std::vector<uintptr_t> g_freed;
void FreeKey(uintptr_t key) { g_freed.push_back(key); }

// Answers whether A may follow B: "A is at least B" orders by ascending key.
bool AtLeast(uintptr_t a, uintptr_t b, uintptr_t) { return a >= b; }

class ScrollListItems : public ScrollListTest {
protected:
    void SetUp() override {
        ScrollListTest::SetUp();
        g_freed.clear();
    }
    // The widget showing the key, relative to the list.
    math::Vec2 PlaceOf(uintptr_t key) const {
        // A key outside the view has no widget. That records a failure and gives (-1, -1), so the
        // test runs on without using a null pointer.
        ui::UIWidget* widget = m_list->GetItemWidgetByKey(key);
        EXPECT_NE(widget, nullptr) << key;
        return widget ? widget->GetPos() - m_list->GetPos() : math::Vec2{-1.0f, -1.0f};
    }
};

TEST_F(ScrollListItems, AColumnMajorListWithTwoRowsLeavesTheLowerVisibleRowsEmpty) {
    ASSERT_NE(LoadList("CanScrollHorz = 1, RowC = 2, Sample = \"Cell\""), nullptr);
    Record(UIScrollList::kItemFill);
    AddItems(1, 5);
    Tick();
    EXPECT_EQ(m_list->GetRowCount(), 2u);
    // Five items in columns of two need three columns, the last one half full.
    EXPECT_EQ(m_list->GetColumnCount(), 3u);
    EXPECT_EQ(m_list->GetVisibleRows(), 4u);
    EXPECT_EQ(m_list->GetVisibleColumns(), 4u);
    // The list makes a cell for each place in the 4 x 4 view, not for each item. The 11 without an
    // item keep their widget but hide it.
    ASSERT_EQ(m_list->GetActiveCells().size(), 16u);
    int32_t shown = 0;
    for (const auto& cell : m_list->GetActiveCells()) {
        if (!cell->visible) {
            EXPECT_FALSE(cell->widget->IsVisible());
            continue;
        }
        ++shown;
        EXPECT_LT(cell->widget->GetPos().y - m_list->GetPos().y, 0.15f);  // rows 0 and 1 only
    }
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(KeysOf(UIScrollList::kItemFill), (std::vector<uintptr_t>{1, 2, 3, 4, 5}));
    // Items fill a column before the next one.
    EXPECT_NEAR(PlaceOf(2).x, 0.0f, 1e-5f);
    EXPECT_NEAR(PlaceOf(2).y, 0.1f, 1e-5f);
    EXPECT_NEAR(PlaceOf(3).x, 0.1f, 1e-5f);
    EXPECT_NEAR(PlaceOf(3).y, 0.0f, 1e-5f);

    // Three columns fit: nothing overflows and a step cannot move the list.
    EXPECT_FLOAT_EQ(m_list->GetOverflow().x, 0.0f);
    m_list->StepBy(1, 0, false);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(m_list->GetScrollPosition().x, 0.0f);
    EXPECT_NEAR(PlaceOf(3).x, 0.1f, 1e-5f);
}

TEST_F(ScrollListItems, ARowMajorListSpreadsItsSpacingOverTheView) {
    ASSERT_NE(LoadList("CanScrollVert = 1, ColC = 2, BorderX = 0.02, Sample = \"Cell\""), nullptr);
    AddItems(1, 5);
    Tick();
    EXPECT_EQ(m_list->GetColumnCount(), 2u);
    EXPECT_EQ(m_list->GetRowCount(), 3u);
    // Three cells across the 0.36 inside the borders: (0.36 - 0.3) / 4 between them.
    EXPECT_NEAR(m_list->GetSpacing().x, 0.015f, 1e-5f);
    EXPECT_NEAR(PlaceOf(2).x, 0.02f + 0.015f + 0.1f + 0.015f, 1e-5f);
    EXPECT_NEAR(PlaceOf(3).y, PlaceOf(1).y + 0.1f + m_list->GetSpacing().y, 1e-5f);
    EXPECT_FLOAT_EQ(m_list->GetOverflow().y, 0.0f);
}

TEST_F(ScrollListItems, AddItemAppendsPastTheEndAndRefusesAKeyAlreadyThere) {
    ASSERT_NE(LoadList("CanScrollVert = 1, Sample = \"Cell\""), nullptr);
    AddItems(1, 3);
    // Index 10 is past the end, so key 9 is appended. Key 7 then goes in at index 1, giving 1, 7,
    // 2, 3, 9.
    m_list->AddItem(9, 10, nullptr);
    m_list->AddItem(7, 1, nullptr);
    testsupport::LogCapture log;
    m_list->AddItem(2, 0, &FreeKey);
    EXPECT_EQ(Keys(), (std::vector<uintptr_t>{1, 7, 2, 3, 9}));
    EXPECT_EQ(log.Count("Trying to add an existing item! Ignored."), 1);
    EXPECT_EQ(m_list->FindItemIndex(9), 4);
    EXPECT_EQ(m_list->FindItemIndex(4), -1);
    EXPECT_EQ(m_list->GetItem(5), nullptr);
    EXPECT_EQ(m_list->GetItem(-1), nullptr);
    m_list->ClearItems();
    EXPECT_TRUE(g_freed.empty());  // the refused item's function was never taken
}

TEST_F(ScrollListItems, AnInsertionBeforeTheViewKeepsTheVisibleItemsInPlace) {
    ASSERT_NE(LoadList("CanScrollVert = 1, ColC = 1, SmoothScroll = 0, SpacingY = 0.02, Sample = \"Cell\""), nullptr);
    AddItems(1, 10);
    Tick();
    // A row takes 0.1 plus the 0.02 gap, so three steps scroll by 0.36. Without smooth scrolling a
    // single Tick plays the whole step.
    m_list->StepBy(0, 3, false);
    Tick();
    const math::Vec2 before = PlaceOf(4);
    EXPECT_NEAR(before.y, 0.02f, 1e-5f);  // the fourth item leads the view
    // The new first row pushes every item down by 0.12, so the view has to move by the same amount
    // for item 4 to stay at 0.02. Item 100 ends up above the view and gets no widget.
    m_list->AddItem(100, 0, nullptr);
    Tick();
    EXPECT_NEAR(PlaceOf(4).y, before.y, 1e-5f);
    EXPECT_NEAR(PlaceOf(5).y, before.y + 0.12f, 1e-5f);
    EXPECT_EQ(m_list->GetItemWidgetByKey(100), nullptr);
}

TEST_F(ScrollListItems, AComparatorAnsweringAtLeastSortsByAscendingKey) {
    ASSERT_NE(LoadList("CanScrollVert = 1, Sample = \"Cell\""), nullptr);
    m_list->SetSortFunction(&AtLeast, 0);
    for (uintptr_t key : {5, 3, 4, 1, 2}) m_list->AddItem(key, -1, nullptr);
    Tick();
    EXPECT_EQ(Keys(), (std::vector<uintptr_t>{1, 2, 3, 4, 5}));

    Manager().RemoveAllPanels();
    // With CanSort off the comparator is ignored and the items keep the order they were added in.
    ASSERT_NE(LoadList("CanScrollVert = 1, CanSort = 0, Sample = \"Cell\""), nullptr);
    m_list->SetSortFunction(&AtLeast, 0);
    for (uintptr_t key : {5, 3, 4}) m_list->AddItem(key, -1, nullptr);
    Tick();
    EXPECT_EQ(Keys(), (std::vector<uintptr_t>{5, 3, 4}));
}

TEST_F(ScrollListItems, FreeFunctionsRunOncePerNonZeroKey) {
    ASSERT_NE(LoadList("CanScrollVert = 1, Sample = \"Cell\""), nullptr);
    Record(UIScrollList::kItemFill);
    // An address as key shows that a key of full pointer width reaches the free function
    // unchanged.
    const uintptr_t pointerKey = reinterpret_cast<uintptr_t>(&g_freed);
    for (uintptr_t key : {uintptr_t{0}, uintptr_t{11}, pointerKey}) m_list->AddItem(key, -1, &FreeKey);
    Tick();
    m_list->ClearItems();
    EXPECT_EQ(g_freed, (std::vector<uintptr_t>{11, pointerKey}));
    EXPECT_EQ(m_list->GetItemCount(), 0u);
    // The cells outlive the items, so the next update has to hide their widgets.
    Tick();
    for (const auto& cell : m_list->GetActiveCells()) EXPECT_FALSE(cell->widget->IsVisible());

    // Items still in the list when it goes are freed with it.
    g_freed.clear();
    m_list->AddItem(21, -1, &FreeKey);
    Manager().RemoveAllPanels();
    EXPECT_EQ(g_freed, (std::vector<uintptr_t>{21}));
}

TEST_F(ScrollListItems, GridIndexingWrapsAndClamps) {
    ASSERT_NE(LoadList("CanScrollVert = 1, ColC = 3, Sample = \"Cell\""), nullptr);
    AddItems(1, 7);
    Tick();
    ASSERT_EQ(m_list->GetRowCount(), 3u);
    struct Case {
        int32_t row, column, plain, wrapped, clamped;
    };
    // Seven items in three columns make a 3 x 3 grid, and an index is row x 3 + column. Outside
    // the grid the plain index is -1. Wrapping takes each coordinate modulo 3, so (3, 4) becomes
    // (0, 1), index 1, and (-4, -4) becomes (2, 2), index 8. Clamping (3, 4) gives (2, 2), index
    // 8, which is past the last item: the limits are the grid's, not the item count.
    const Case cases[] = {{0, 0, 0, 0, 0},   {1, 2, 5, 5, 5},  {2, 0, 6, 6, 6},   {-1, 0, -1, 6, 0},
                          {0, -1, -1, 2, 0}, {3, 4, -1, 1, 8}, {-4, -4, -1, 8, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_list->CellIndex(c.row, c.column), c.plain) << c.row << "," << c.column;
        EXPECT_EQ(m_list->WrapCellIndex(c.row, c.column), c.wrapped) << c.row << "," << c.column;
        EXPECT_EQ(m_list->ClampCellIndex(c.row, c.column), c.clamped) << c.row << "," << c.column;
    }
}

// Each item is as tall as 0.05 x its key.
bool SizeByKey(UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t) {
    widget->SetSize({0.1f, 0.05f * static_cast<float>(key)});
    return true;
}

TEST_F(ScrollListItems, ResizableItemsGetTheirOwnHeightsAndGiveCellsBackOutOfView) {
    ASSERT_NE(LoadList("CanScrollVert = 1, ResizableVert = 1, ColC = 1, SmoothScroll = 0, Sample = \"Cell\""), nullptr);
    // The heights come from this callback, so it is set before the first Tick lays the items out.
    m_list->SetItemCallback(UIScrollList::kItemFill, &SizeByKey, 0);
    AddItems(1, 4);
    Tick();
    EXPECT_EQ(m_list->GetRowCount(), 4u);
    EXPECT_FLOAT_EQ(m_list->GetSpacing().y, 0.0f);
    // The heights 0.05, 0.1, 0.15 and 0.2 add up to 0.5, which is 0.1 more than the 0.4 high view.
    // Item 4 starts at 0.3, so all four items are at least partly visible.
    EXPECT_NEAR(m_list->GetContentSize().y, 0.5f, 1e-5f);
    EXPECT_NEAR(m_list->GetOverflow().y, 0.1f, 1e-5f);
    EXPECT_EQ(m_list->GetActiveCells().size(), 4u);
    EXPECT_NEAR(PlaceOf(3).y, 0.15f, 1e-5f);
    EXPECT_NEAR(PlaceOf(4).y, 0.3f, 1e-5f);
    // This takes an index, not a key: index 3 is the item with key 4.
    EXPECT_NEAR(m_list->GetItemOffset(3).y, 0.3f, 1e-5f);

    // An offset of 0.1 is the whole overflow, so the scroll position becomes 1. Item 1 ends at
    // 0.05 and leaves the view, and its cell goes to the pool. Item 2 reaches down to 0.15 and
    // keeps its cell.
    m_list->ScrollToOffset({0.0f, 0.1f}, {0.0f, 0.0f});
    Tick();
    EXPECT_FLOAT_EQ(m_list->GetScrollPosition().y, 1.0f);
    EXPECT_EQ(m_list->GetItemWidgetByKey(1), nullptr);  // out of view above
    EXPECT_EQ(m_list->GetActiveCells().size(), 3u);
    EXPECT_EQ(m_list->GetPooledCellCount(), 1u);
    EXPECT_NEAR(PlaceOf(4).y, 0.2f, 1e-5f);

    // Back at the start the pooled cell is taken again.
    m_list->ScrollToOffset({0.0f, 0.0f}, {0.0f, 0.0f});
    Tick();
    EXPECT_EQ(m_list->GetActiveCells().size(), 4u);
    EXPECT_EQ(m_list->GetPooledCellCount(), 0u);
    EXPECT_NEAR(PlaceOf(1).y, 0.0f, 1e-5f);
}

}  // namespace
