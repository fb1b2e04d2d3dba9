// Pointer input on the list's items through the UI manager: clicks select, a release that
// moved with a touch-scroll widget linked does not, presses in SelectOnMouseDown mode, and
// an item dragged out of the list.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll/ui_touch_scroll.h"
#include "tests/engine/ui/scroll/scroll_list_test_support.h"

namespace {

using scrolltest::ScrollListTest;
using ui::UIScrollList;

// Items 1 to 6 in one column, centred across; item k's centre is at (0.3, 0.05 + 0.1 k).
class ScrollListInput : public ScrollListTest {
protected:
    // The given keys go last in the list's text, so they may be empty. The ASSERTs in here leave
    // only this helper, not the test that called it. The touch widget, the recorders and the items
    // are all in place before the first Tick, so the list's first update already sees them.
    void LoadItems(const std::string& keys, bool touch = false) {
        ASSERT_NE(
            LoadList("CanScrollVert = 1, ColC = 1, VisColC = 1, Sample = \"Cell\", TouchScroll = \"Touch\", " + keys),
            nullptr);
        if (touch) {
            auto* widget = new ui::UITouchScroll(m_panel, "Touch");
            ASSERT_TRUE(m_panel->AddChild(widget));
        }
        for (int32_t event : {UIScrollList::kItemSelected, UIScrollList::kItemReleased, UIScrollList::kItemDraggedOut,
                              UIScrollList::kItemChosenRight})
            Record(event);
        AddItems(1, 6);
        Tick();
    }
    static math::Vec2 CentreOf(uintptr_t key) { return {0.3f, 0.05f + 0.1f * static_cast<float>(key)}; }
};

// The notification handler is a plain function that cannot reach the fixture, so its keys collect
// here. The vector outlives a test, so whoever subscribes clears it first.
std::vector<uintptr_t> g_selectedKeys;
void OnSelected(UIScrollList*, uintptr_t key, void*, uint32_t) { g_selectedKeys.push_back(key); }

// A selection is reported twice, through the item callback and through the notification, and both
// are checked for the first click. Clicking item 3 then has to release item 2.
TEST_F(ScrollListInput, AClickSelectsTheItemAndReleasesThePreviousSelection) {
    LoadItems("");
    g_selectedKeys.clear();
    m_list->GetNotification(UIScrollList::kNotifySelected).Subscribe(this, &OnSelected);
    EXPECT_TRUE(m_list->IsInteractive());
    Click(CentreOf(2));
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{2}));
    EXPECT_EQ(m_calls.back().widget, m_list->GetItemWidgetByKey(2));
    EXPECT_EQ(g_selectedKeys, (std::vector<uintptr_t>{2}));
    Click(CentreOf(3));
    EXPECT_EQ(KeysOf(UIScrollList::kItemReleased), (std::vector<uintptr_t>{2}));
    EXPECT_EQ(m_list->GetSelectedItem(), m_list->FindItem(3));
    // A press on one item and a release on another selects nothing.
    Press(CentreOf(1));
    // Item 4's centre is at y 0.45, inside the view that ends at 0.5, so the release does land on
    // another item.
    Release(CentreOf(4));
    EXPECT_EQ(m_list->GetSelectedItem(), m_list->FindItem(3));
}

TEST_F(ScrollListInput, SelectItemRaisesTheCallbackOnlyForAnItemOnScreen) {
    LoadItems("");
    m_list->SelectItem(2);
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{2}));
    // Item 2 is on screen, so it still gets its release callback although item 6 gets no selection
    // callback.
    m_list->SelectItem(6);  // selected, but below the view: no widget to fill
    EXPECT_EQ(m_list->GetSelectedItem(), m_list->FindItem(6));
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{2}));
    EXPECT_EQ(KeysOf(UIScrollList::kItemReleased), (std::vector<uintptr_t>{2}));
    // A key that is not in the list clears the selection instead of keeping the old one.
    m_list->SelectItem(99);
    EXPECT_EQ(m_list->GetSelectedItem(), nullptr);
}

TEST_F(ScrollListInput, WithATouchScrollWidgetAReleaseThatMovedSelectsNothing) {
    // The two moves lie on either side of the limit: 0.006 cancels the selection, 0.004 still
    // counts as a click.
    const math::Vec2 moved{0.006f, 0.0f};
    LoadItems("", true);
    ASSERT_NE(m_list->GetControl(UIScrollList::kTouchScroll), nullptr);
    Press(CentreOf(2));
    Release(CentreOf(2) + moved);
    EXPECT_TRUE(KeysOf(UIScrollList::kItemSelected).empty());
    Press(CentreOf(2));
    Release(CentreOf(2) + math::Vec2{0.004f, 0.0f});
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{2}));

    // The same 0.006 move selects once no touch widget exists. The recorded calls are cleared
    // because the earlier selection of item 2 would otherwise be counted again.
    Manager().RemoveAllPanels();
    m_calls.clear();
    LoadItems("");
    Press(CentreOf(2));
    Release(CentreOf(2) + moved);
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{2}));
}

TEST_F(ScrollListInput, InSelectOnMouseDownModeThePressChoosesAndTheReleaseReleases) {
    LoadItems("SelectOnMouseDown = 1");
    Press(CentreOf(4));
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected), (std::vector<uintptr_t>{4}));
    EXPECT_TRUE(KeysOf(UIScrollList::kItemReleased).empty());
    Release(CentreOf(4));
    EXPECT_EQ(KeysOf(UIScrollList::kItemReleased), (std::vector<uintptr_t>{4}));
    EXPECT_EQ(KeysOf(UIScrollList::kItemSelected).size(), 1u);  // the click selects no more
}

TEST_F(ScrollListInput, ARightClickChoosesWithItsOwnCallback) {
    LoadItems("");
    input::MouseButtonState right;
    right.button = input::kMouseRight;
    right.down = true;
    // The press takes its position directly, while the release reads it from the pointer, so both
    // must name item 1.
    Manager().OnMouseDown(right, CentreOf(1));
    input::MousePointer pointer;
    pointer.position = CentreOf(1);
    Manager().OnMouseUp(right, pointer);
    EXPECT_EQ(KeysOf(UIScrollList::kItemChosenRight), (std::vector<uintptr_t>{1}));
    EXPECT_TRUE(KeysOf(UIScrollList::kItemSelected).empty());
}

TEST_F(ScrollListInput, DraggingAPressedItemOutOfTheListRaisesItsCallbackOnce) {
    LoadItems("");
    Press(CentreOf(1));
    // The list ends at y 0.5, so this move leaves it with the item pressed. The next move stays
    // outside and must not raise the callback again.
    Move(CentreOf(1), {0.3f, 0.6f});
    Move({0.3f, 0.6f}, {0.3f, 0.7f});
    Release({0.3f, 0.7f});
    EXPECT_EQ(KeysOf(UIScrollList::kItemDraggedOut), (std::vector<uintptr_t>{1}));
    EXPECT_TRUE(KeysOf(UIScrollList::kItemSelected).empty());
    // Moving over the list without a press drags nothing out.
    Move({0.3f, 0.7f}, CentreOf(2));
    Move(CentreOf(2), {0.3f, 0.7f});
    EXPECT_EQ(KeysOf(UIScrollList::kItemDraggedOut).size(), 1u);
}

}  // namespace
