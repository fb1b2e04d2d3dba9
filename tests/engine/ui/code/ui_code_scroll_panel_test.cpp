// Scrolling code panels: the column of rows between "Up" and "DOWN", scrolling by the
// buttons and by the slider within the items, and a row click reaching the derived panel.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/code/ui_code_scroll_panel.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/engine/ui/code/code_panel_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using codepaneltest::CodePanelTest;
using codepaneltest::ExpectNearVec;
using codepaneltest::Pixels;
using ui::UIWidget;
using Texts = std::vector<std::string>;

// A small concrete list whose rows can be filled with numbered items. It records what the base
// class tells it, so the tests can check both the scrolling and the moment at which a row click
// arrives.
class ListPanel : public ui::UICodeScrollPanel {
public:
    // HasSlider hands this choice to the base class, so it has to be settled before BuildList
    // creates the widgets.
    explicit ListPanel(bool slider = false) : m_withSlider(slider) {}

    // "item 0" to "item count - 1".
    void Fill(int count) {
        // The old items go first, so a second call replaces the list. Refresh then carries the new
        // items to the rows. The tests call this before BuildList, when no row exists yet.
        Items().clear();
        for (int i = 0; i < count; ++i) Items().push_back("item " + std::to_string(i));
        Refresh();
    }
    // What the row buttons show, top down.
    Texts Shown() const {
        // The text is read from the buttons and not from Row::text, so a row whose button was left
        // behind after a scroll shows up as a difference.
        Texts texts;
        for (const Row& row : GetRows()) texts.push_back(row.button->GetText());
        return texts;
    }
    UIWidget* Find(const std::string& name) const { return GetPanelWidget()->FindChild(name); }

    bool HasSlider() const override { return m_withSlider; }
    // The visibility is noted during the call, because by the time the click returns the panel is
    // already hidden and the order could no longer be checked.
    void OnRowSelected(int row) override {
        selected.push_back(row);
        shownWhileSelecting = IsVisible();
    }

    // Row indices in the order of the calls, counted from the top visible row and not from the
    // first item.
    std::vector<int> selected;
    bool shownWhileSelecting = false;

private:
    bool m_withSlider;
};

using CodeScrollPanel = CodePanelTest;

TEST_F(CodeScrollPanel, BuildListLaysOutRowsBetweenUpAndDownAndLeavesThePanelHidden) {
    ListPanel list;
    list.Fill(10);
    list.BuildList(4);
    UIWidget* panel = list.GetPanelWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Manager().GetPanel("CombatScroll"), panel);
    EXPECT_FALSE(list.IsVisible());

    struct Case {
        const char* name;
        int row;
        const char* text;
    };
    // Cell row 0 belongs to "Up", so the option rows take cells 1 to 4 and "DOWN" takes cell 5.
    // Option names count from 1 while items count from 0, so "Option_03" shows "item 2".
    const Case cases[] = {{"Up", 0, "UP_TXT"},        {"Option_01", 1, "item 0"}, {"Option_02", 2, "item 1"},
                          {"Option_03", 3, "item 2"}, {"Option_04", 4, "item 3"}, {"DOWN", 5, "DOWN_TXT"}};
    for (const Case& c : cases) {
        UIWidget* widget = list.Find(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        // Widget positions are on the screen, so the panel's own position is taken off before
        // comparing with a cell position.
        ExpectNearVec(widget->GetPos() - panel->GetPos(), list.GetCellPosition(0, c.row), c.name);
        ExpectNearVec(widget->GetSize(), {0.8f, 0.05f}, c.name);
        EXPECT_EQ(widget->GetText(), c.text) << c.name;
        EXPECT_EQ(widget->GetTextBlock().GetFontName(), "gamefont") << c.name;
    }
    ASSERT_EQ(list.GetRows().size(), 4u);
    // GetRows counts from 0 and holds only the option rows, so index 2 is the widget named
    // "Option_03".
    EXPECT_EQ(list.GetRows()[2].button, list.Find("Option_03"));
    EXPECT_EQ(list.GetRows()[2].text, "item 2");
    EXPECT_EQ(list.GetSlider(), nullptr);
    EXPECT_EQ(list.Find("_SLIDER"), nullptr);

    // One cell and its margins wide, six rows and their margins high, centred.
    const math::Vec2 size{0.8f + Pixels(10.0f, 0.0f).x, 0.3f + Pixels(0.0f, 12.0f).y};
    ExpectNearVec(panel->GetSize(), size, "panel size");
    ExpectNearVec(panel->GetPos(), {(1.0f - size.x) / 2.0f, (1.0f - size.y) / 2.0f}, "panel place");
}

TEST_F(CodeScrollPanel, SliderStandsBesideTheRows) {
    ListPanel list(true);
    list.Fill(10);
    list.BuildList(4);
    ui::UIVerSlider* slider = list.GetSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(list.Find("_SLIDER"), slider);
    // Half a row lower than the second column's first cell, 20 pixels wide, as high as
    // the four rows with "Up" and "DOWN".
    ExpectNearVec(slider->GetPos() - list.GetPanelWidget()->GetPos(),
                  list.GetCellPosition(1, 0) + math::Vec2{0.0f, 0.025f}, "slider place");
    ExpectNearVec(slider->GetSize(), {Pixels(20.0f, 0.0f).x, 0.3f}, "slider size");
}

TEST_F(CodeScrollPanel, DownStopsAtTheLastItemsAndUpAtTheFirst) {
    ListPanel list;
    list.Fill(10);
    list.BuildList(4);
    // BuildList leaves the panel hidden, and a hidden panel gets no mouse clicks.
    list.GetPanelWidget()->SetVisible(true);
    EXPECT_EQ(list.Shown(), (Texts{"item 0", "item 1", "item 2", "item 3"}));

    // With 10 items in 4 rows the last first item is 10 - 4 = 6, so the seventh click has to
    // change nothing.
    for (int i = 0; i < 7; ++i) ClickOn(*list.Find("DOWN"));
    EXPECT_EQ(list.GetFirstItem(), 6);
    EXPECT_EQ(list.Shown(), (Texts{"item 6", "item 7", "item 8", "item 9"}));

    // Six clicks lead back to the top; the other four check that the first item never goes below
    // 0.
    for (int i = 0; i < 10; ++i) ClickOn(*list.Find("Up"));
    EXPECT_EQ(list.GetFirstItem(), 0);
    EXPECT_EQ(list.Shown(), (Texts{"item 0", "item 1", "item 2", "item 3"}));
}

TEST_F(CodeScrollPanel, SliderShowsTheScrollPositionAndRestsAtTheTopWhenNothingScrolls) {
    // The expected slider value is the first item divided by the number of scroll steps, items -
    // rows. For 10 items in 4 rows, three steps down give 3 / 6 = 0.5. With 4 items or fewer there
    // is nothing to scroll, and the value has to be 0.
    struct Case {
        int items;
        int downs;
        int first;
        float value;
        Texts shown;
    };
    const Case cases[] = {
        {10, 0, 0, 0.0f, {"item 0", "item 1", "item 2", "item 3"}},
        {10, 3, 3, 0.5f, {"item 3", "item 4", "item 5", "item 6"}},
        {10, 7, 6, 1.0f, {"item 6", "item 7", "item 8", "item 9"}},
        {4, 1, 0, 0.0f, {"item 0", "item 1", "item 2", "item 3"}},  // as many items as rows
        {2, 1, 0, 0.0f, {"item 0", "item 1", "", ""}},
        {0, 0, 0, 0.0f, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        ListPanel list(true);
        list.Fill(c.items);
        list.BuildList(4);
        // The event is raised on the button itself, which works although the panel is still
        // hidden; no mouse is involved.
        for (int i = 0; i < c.downs; ++i) list.Find("DOWN")->FireEvent(ui::kEventLmbRelease);
        const std::string what = std::to_string(c.items) + " items, " + std::to_string(c.downs) + " down";
        EXPECT_EQ(list.GetFirstItem(), c.first) << what;
        EXPECT_EQ(list.Shown(), c.shown) << what;
        const float value = list.GetSlider()->GetValue(true);
        // As many items as rows makes the number of steps 0, and dividing by it would give a value
        // that is not a number. This check names that case plainly.
        EXPECT_TRUE(std::isfinite(value)) << what;
        EXPECT_FLOAT_EQ(value, c.value) << what;
    }
}

TEST_F(CodeScrollPanel, MovingTheSliderScrollsWithinTheItems) {
    struct Case {
        int items;
        float value;
        int first;
    };
    // The value times the number of steps is cut down to a whole item: 0.99 * 6 = 5.94 gives 5,
    // and only 1.0 reaches 6. When the items fit in the rows, even a slider at the bottom leaves
    // the first item at 0.
    const Case cases[] = {{10, 0.0f, 0}, {10, 0.5f, 3}, {10, 0.99f, 5}, {10, 1.0f, 6}, {4, 1.0f, 0}, {2, 1.0f, 0}};
    for (const Case& c : cases) {
        ListPanel list(true);
        list.Fill(c.items);
        list.BuildList(4);
        list.GetSlider()->SetValue(c.value);
        // The list follows the slider's change event, so the test raises it after setting the
        // value.
        list.GetSlider()->FireEvent(ui::kEventSliderChange);
        const std::string what = std::to_string(c.items) + " items at " + std::to_string(c.value);
        EXPECT_EQ(list.GetFirstItem(), c.first) << what;
        if (c.items > 0) {
            EXPECT_EQ(list.GetRows()[0].text, "item " + std::to_string(c.first)) << what;
        }
    }

    // A click halfway down the slider, through the mouse and the manager.
    ListPanel list(true);
    list.Fill(10);
    list.BuildList(4);
    list.GetPanelWidget()->SetVisible(true);
    // The middle of the slider stands for 0.5, which is 3 of the 6 steps.
    ClickOn(*list.GetSlider());
    EXPECT_EQ(list.GetFirstItem(), 3);
    EXPECT_EQ(list.Shown(), (Texts{"item 3", "item 4", "item 5", "item 6"}));
}

TEST_F(CodeScrollPanel, ClickingARowSelectsItAndHidesThePanel) {
    ListPanel list;
    list.Fill(10);
    list.BuildList(4);
    // One step down makes row numbers and item numbers differ, so the checks below can tell which
    // of them is reported.
    list.Find("DOWN")->FireEvent(ui::kEventLmbRelease);
    list.GetPanelWidget()->SetVisible(true);

    ClickOn(*list.Find("Option_03"));
    // The panel is told the visible row, 2, and not the item. With the first item at 1, that row
    // holds item 1 + 2 = 3.
    EXPECT_EQ(list.selected, std::vector<int>{2});
    EXPECT_EQ(list.GetSelectedRow(), 2);
    // OnRowSelected runs before the panel is hidden, so a derived panel can still read the list as
    // the player saw it.
    EXPECT_TRUE(list.shownWhileSelecting);
    EXPECT_FALSE(list.IsVisible());
    EXPECT_EQ(list.GetRows()[list.GetSelectedRow()].text, "item 3");

    // A hidden list takes no clicks.
    ClickOn(*list.Find("Option_01"));
    EXPECT_EQ(list.selected, std::vector<int>{2});
}

TEST_F(CodeScrollPanel, BuildListReplacesAPanelOfItsNameAndBuildsOnce) {
    struct Case {
        // Each case puts a panel named "CombatScroll" into the manager before the list under test
        // is built.
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"a panel file",
         [this] { LoadPanel("ui/old.ui", R"({ Name = "CombatScroll", Children = { { Name = "Option_09" } } })"); }},
        {"an earlier list",
         [] {
             // The list object ends with this block, but its panel stays in the manager, as the
             // check after before() confirms. Nine rows give it an "Option_09", like the panel
             // file in the other case.
             ListPanel earlier;
             earlier.BuildList(9);
         }},
    };
    for (const Case& c : cases) {
        c.before();
        ASSERT_NE(Manager().GetPanel("CombatScroll"), nullptr) << c.what;
        // Capturing starts after the earlier panel is in place, so only messages from the new
        // list's build are counted.
        testsupport::LogCapture log;
        ListPanel list;
        list.Fill(3);
        list.BuildList(2);
        EXPECT_EQ(log.Count("Panel already exists!"), 0) << c.what;
        // Comparing the whole list of panels shows that the old one was removed and not just
        // hidden behind the new one.
        EXPECT_EQ(Manager().GetPanels(), std::vector<UIWidget*>{list.GetPanelWidget()}) << c.what;
        EXPECT_EQ(list.Find("Option_09"), nullptr) << c.what;

        // A second BuildList is ignored, even with another row count: the 2 rows stay, and with
        // "Up" and "DOWN" they make 4 children.
        list.BuildList(5);
        EXPECT_EQ(list.GetRows().size(), 2u) << c.what;
        EXPECT_EQ(list.GetPanelWidget()->GetChildCount(), 4u) << c.what;
        EXPECT_EQ(list.Shown(), (Texts{"item 0", "item 1"})) << c.what;
        // The next case has to start without this case's panel, or its own check for an earlier
        // panel would prove nothing.
        Manager().RemoveAllPanels();
    }
}

}  // namespace
