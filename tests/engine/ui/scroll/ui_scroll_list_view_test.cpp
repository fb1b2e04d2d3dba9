// What the view shows while scrolling: partly visible cells clipped through their render
// caches, scrolling an item into view, and a cyclic list wrapping around.

#include <gtest/gtest.h>

#include "engine/graphics/builders/quad_builders.h"
#include "tests/engine/ui/scroll/scroll_list_test_support.h"

namespace ui_scroll_list_view_test {

using scrolltest::ScrollListTest;
using ui::UIScrollList;

// One centred column of 0.1 high rows without gaps.
constexpr const char* kColumn = "CanScrollVert = 1, ColC = 1, VisColC = 1, SpacingY = 0, Sample = \"Cell\", ";

// Notes whether pixels were snapped while the widget drew.
class SnapProbe : public ui::UIRenderEffect {
public:
    // Adds one entry for each draw, so comparing the whole vector also proves that the widget was
    // drawn exactly once.
    void PreRender(ui::UIWidget&) override { snapped.push_back(IsPixelSnapping()); }
    std::vector<bool> snapped;
};

class ScrollListView : public ScrollListTest {
protected:
    void LoadColumn(const std::string& keys, uintptr_t rows) {
        ASSERT_NE(LoadList(std::string(kColumn) + keys), nullptr);
        AddItems(1, rows);
        Tick();
    }
    // Looks through the live cells only, and some may hold no item. Null therefore means that the
    // row has no cell at present, which the clipping test uses to show that a row is out of view.
    const UIScrollList::Cell* CellOf(uintptr_t key) const {
        for (const auto& cell : m_list->GetActiveCells())
            if (cell->item && cell->item->key == key) return cell.get();
        return nullptr;
    }
    // Gives the row's distance from the top of the list, so 0 is the first visible row and 0.3 the
    // fourth. A missing widget is reported with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    float RowOf(uintptr_t key) const {
        ui::UIWidget* widget = m_list->GetItemWidgetByKey(key);
        EXPECT_NE(widget, nullptr) << key;
        return widget ? widget->GetPos().y - m_list->GetPos().y : -1.0f;
    }
};

// The list is 0.4 high with its top at 0.1. At an offset of 0.05 row 1 runs from -0.05 to 0.05 and
// loses its upper half, row 5 runs from 0.35 to 0.45 and loses its lower half, and row 6 would
// start at 0.45, below the edge.
TEST_F(ScrollListView, PartlyVisibleCellsAreClippedToTheList) {
    LoadColumn("ScrollSpeed = 0.5,", 24);
    m_list->ScrollToOffset({0.0f, 0.05f}, {0.0f, 0.0f});
    // Smooth scrolling takes time, so one long tick carries the list to its target before the
    // clips are read.
    Tick(1.0f);
    ASSERT_NEAR(m_list->GetScrollOffset().y, 0.05f, 1e-5f);

    const UIScrollList::Cell* top = CellOf(1);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->clipMin.y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(top->clipMax.y, 1.0f);
    // Only the part inside the list answers the pointer.
    EXPECT_FALSE(top->widget->HitTest({0.3f, 0.07f}));
    EXPECT_TRUE(top->widget->HitTest({0.3f, 0.12f}));

    const UIScrollList::Cell* bottom = CellOf(5);
    ASSERT_NE(bottom, nullptr);
    EXPECT_FLOAT_EQ(bottom->clipMin.y, 0.0f);
    EXPECT_NEAR(bottom->clipMax.y, 0.5f, 1e-4f);
    EXPECT_FALSE(bottom->widget->HitTest({0.3f, 0.52f}));

    const UIScrollList::Cell* whole = CellOf(3);
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(whole->clipMin.y, 0.0f);
    EXPECT_FLOAT_EQ(whole->clipMax.y, 1.0f);
    EXPECT_TRUE(whole->widget->HitTest({0.3f, 0.33f}));
    EXPECT_EQ(CellOf(6), nullptr);
}

TEST_F(ScrollListView, WithoutSmoothScrollCellsAreNeverClipped) {
    LoadColumn("SmoothScroll = 0,", 24);
    m_list->ScrollToOffset({0.0f, 0.05f}, {0.0f, 0.0f});
    Tick();
    for (const auto& cell : m_list->GetActiveCells()) {
        EXPECT_FLOAT_EQ(cell->clipMin.y, 0.0f);
        EXPECT_FLOAT_EQ(cell->clipMax.y, 1.0f);
    }
}

// ScrollToItem takes an index from 0 while the keys start at 1, so index 10 is key 11. Its lower
// edge lies at 1.1, and 1.1 less the height of 0.4 gives the offset 0.7.
TEST_F(ScrollListView, ScrollToItemMovesTheLeastThatBringsTheItemIntoView) {
    LoadColumn("SmoothScroll = 0,", 24);
    m_list->ScrollToItem(10);  // below the view: it becomes the last whole row
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.7f, 1e-5f);
    EXPECT_NEAR(RowOf(11), 0.3f, 1e-5f);
    m_list->ScrollToItem(9);  // already in view: nothing moves
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.7f, 1e-5f);
    m_list->ScrollToItem(2);  // above the view: it becomes the first row
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.2f, 1e-5f);
    EXPECT_NEAR(RowOf(3), 0.0f, 1e-5f);
    m_list->ScrollToItem(24);  // no such item
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.2f, 1e-5f);
}

// Six rows give an overflow of 0.6, where a list that does not wrap would have 0.6 - 0.4 = 0.2.
// Offsets wrap at that length: -0.1 becomes 0.5, and 0.5 + 0.1 becomes 0, not 0.6.
TEST_F(ScrollListView, ACyclicListShowsItsStartAfterItsEnd) {
    LoadColumn("SmoothScroll = 0, Cyclic = 1,", 6);
    EXPECT_NEAR(m_list->GetOverflow().y, 0.6f, 1e-5f);  // the whole content
    m_list->StepBy(0, -1, false);                       // back from the first row: round to the last
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.5f, 1e-5f);
    EXPECT_NEAR(RowOf(6), 0.0f, 1e-5f);
    EXPECT_NEAR(RowOf(1), 0.1f, 1e-5f);
    EXPECT_NEAR(RowOf(3), 0.3f, 1e-5f);
    m_list->StepBy(0, 1, false);
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.0f, 1e-5f);
    EXPECT_NEAR(RowOf(1), 0.0f, 1e-5f);
}

TEST_F(ScrollListView, ACyclicListScrollsToAnItemTheShorterWayRoundTheWrap) {
    LoadColumn("SmoothScroll = 0, Cyclic = 1,", 6);
    m_list->ScrollToItem(4);  // one row on, against two back round the start
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.1f, 1e-5f);
    EXPECT_NEAR(RowOf(5), 0.3f, 1e-5f);
    m_list->ScrollToItem(0);
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.0f, 1e-5f);
    // From offset 0, item 5 becomes the first row at -0.1, which wraps to 0.5; going forward it
    // would be the last row at 0.2.
    m_list->ScrollToItem(5);  // one row back round the start, against two on
    Tick();
    EXPECT_NEAR(m_list->GetScrollOffset().y, 0.5f, 1e-5f);
    EXPECT_NEAR(RowOf(6), 0.0f, 1e-5f);
    EXPECT_NEAR(RowOf(1), 0.1f, 1e-5f);
}

TEST_F(ScrollListView, CellsOfAVerticalListDrawWithoutPixelSnapping) {
    struct Case {
        const char* keys;
        bool snapped;
    };
    const Case cases[] = {{"CanScrollVert = 1, ColC = 1, VisColC = 1,", false},
                          {"CanScrollHorz = 1, RowC = 1,", true}};  // still: nothing moves
    for (const Case& c : cases) {
        Manager().RemoveAllPanels();
        ASSERT_NE(LoadList(std::string(c.keys) + " SpacingY = 0, Sample = \"Cell\""), nullptr);
        AddItems(1, 2);
        Tick();
        Tick();
        SnapProbe probe;
        ui::UIWidget* widget = m_list->GetItemWidgetByKey(1);
        ASSERT_NE(widget, nullptr);
        widget->SetRenderEffect(&probe, false);
        // Snapping is on before the render, so a false in the probe comes from the list's own
        // drawing. The check after the render makes sure the list put the setting back.
        SetPixelSnapping(true);
        Manager().Render({0.0f, 0.0f}, 1.0f);
        // The probe lives on the stack of this round and must be detached before it goes out of
        // scope.
        widget->SetRenderEffect(nullptr, false);
        EXPECT_EQ(probe.snapped, std::vector<bool>{c.snapped}) << c.keys;
        EXPECT_TRUE(IsPixelSnapping()) << c.keys;
    }
    SetPixelSnapping(false);
}

TEST_F(ScrollListView, ChildrenBlockLeavesAClickOnACellsButtonToTheButton) {
    // The text takes the place of the sample's size in the layout, so the button can follow it as
    // a child.
    const std::string sample = "{ 0.1, 0.1 }, Children = { { Name = \"Btn\", Size = { 0.05, 0.05 } } }";
    for (bool blocks : {true, false}) {
        Manager().RemoveAllPanels();
        m_calls.clear();
        ASSERT_NE(LoadList(std::string(kColumn) + (blocks ? "ChildrenBlock = 1" : ""), sample), nullptr);
        // The listener goes on the sample's button before any cell exists, so that the cells
        // cloned from it carry it too.
        m_events.Listen(m_panel->FindChild("Btn"), {ui::kEventLmbClick, ui::kEventLmbRelease});
        Record(UIScrollList::kItemSelected);
        AddItems(1, 6);
        Tick();
        m_events.Clear();
        // The centred cell starts at x = 0.1 + (0.4 - 0.1) / 2 = 0.25, which puts this point
        // inside its 0.05 wide button.
        Click({0.27f, 0.12f});  // the button of the first row's cell
        EXPECT_TRUE(m_events.Saw("Btn:lmb_release")) << blocks;
        EXPECT_EQ(KeysOf(UIScrollList::kItemSelected).size(), blocks ? 0u : 1u) << blocks;
    }
}

}  // namespace ui_scroll_list_view_test
