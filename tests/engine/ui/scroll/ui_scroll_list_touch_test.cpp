// A scroll list linked to a touch-scroll widget: the two keep one position whichever of
// them moves (the touch-scroll, a queued request, the scroll bar), an item dragged out of
// the list stops the touch-scroll's motion, and destroying either side unlinks the other.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time/clock.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/scroll/ui_touch_scroll.h"
#include "tests/engine/ui/scroll/scroll_list_test_support.h"
#include "tests/support/ui/input_test_support.h"

namespace ui_scroll_list_touch_test {

using scrolltest::ScrollListTest;
using ui::UIScrollList;
using ui::UITouchScroll;

constexpr float kStep = 1.0f / 60.0f;

// Twenty items in one column of cells 0.1 high in a list 0.4 high: an overflow of 1.6. The
// touch-scroll widget covers the list; the manager hears the real mouse state and the frame
// clock moves in steps of kStep.
class ScrollListTouch : public ScrollListTest {
protected:
    void SetUp() override {
        m_mouse.Init();
        ScrollListTest::SetUp();
        m_mouse.AddListener(&Manager());
        m_clock.Start();
        ASSERT_NE(LoadList("CanScrollVert = 1, SmoothScroll = 1, ColC = 1, VisColC = 1, Sample = \"Cell\", "
                           "TouchScroll = \"Touch\", VertScrollBar = \"Bar\"",
                           "{ 0.4, 0.1 }",
                           "{ Type = \"touchscroll\", Name = \"Touch\", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.4 } }, "
                           "{ Type = \"verslider\", Name = \"Bar\", Pos = { 0.52, 0.1 }, Size = { 0.02, 0.4 } }"),
                  nullptr);
        AddItems(1, 20);
        Tick();
        m_touch = dynamic_cast<UITouchScroll*>(m_list->GetControl(UIScrollList::kTouchScroll));
        m_bar = dynamic_cast<ui::UISliderBase*>(m_list->GetControl(UIScrollList::kVertScrollBar));
        ASSERT_NE(m_touch, nullptr);
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override {
        ScrollListTest::TearDown();
        m_mouse.Init();
    }
    // One frame in the game's order: the clock, the UI manager's tick, the mouse update.
    void Frame() {
        m_clock.Advance();
        Manager().Tick(kStep);
        m_mouse.Update(kStep);
    }
    float Range() { return m_touch->GetScrollMaximum().y - m_touch->GetMinimum().y; }
    void SettleRequests() {
        for (int i = 0; i < 600 && m_list->GetPendingRequestCount() > 0; ++i) Tick(1.0f / 60.0f);
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
    inputtest::SteppedFrameClock m_clock{kStep};
    UITouchScroll* m_touch = nullptr;
    ui::UISliderBase* m_bar = nullptr;
};

TEST_F(ScrollListTouch, TheListAndItsTouchScrollKeepOnePosition) {
    EXPECT_EQ(m_touch->GetLinkedList(), m_list);
    EXPECT_EQ(m_list->GetTouchScroll(), m_touch);
    ASSERT_NEAR(Range(), 1.6f, 1e-4f);

    // The touch-scroll moves: the list and its bar follow.
    m_touch->SetPosition({0.0f, 0.4f});
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().y, 0.25f, 1e-4f);
    EXPECT_NEAR(m_bar->GetValue(true), 0.25f, 1e-4f);

    // A queued request moves the list: the touch-scroll is placed with it and rests.
    m_list->ScrollToItem(19);
    SettleRequests();
    EXPECT_NEAR(m_touch->GetPosition().y, m_list->GetScrollPosition().y * Range(), 1e-4f);
    EXPECT_EQ(m_touch->GetState(), UITouchScroll::State::kIdle);
    EXPECT_GT(m_list->GetScrollPosition().y, 0.9f);

    // The bar moves: the touch-scroll is placed at the bar's position.
    m_bar->SetValue(0.5f);
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(m_touch->GetPosition().y, 0.8f, 1e-4f);
}

TEST_F(ScrollListTouch, AnItemDraggedOutOfTheListStopsTheTouchScroll) {
    Record(UIScrollList::kItemDraggedOut);
    // Dragging an item upwards inside the list gives the touch-scroll a velocity ...
    math::Vec2 at{0.3f, 0.45f};
    m_mouse.OnMouseMove(at);
    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    for (int i = 0; i < 4; ++i) {
        at.y -= 0.02f;
        m_mouse.OnMouseMove(at);
        Frame();
    }
    ASSERT_NE(m_touch->GetVelocity().y, 0.0f);
    // ... which leaving the list with the pressed item takes away.
    m_mouse.OnMouseMove({0.8f, at.y});
    Frame();
    EXPECT_EQ(KeysOf(UIScrollList::kItemDraggedOut).size(), 1u);
    EXPECT_EQ(m_touch->GetVelocity().y, 0.0f);
    m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    Frame();
}

TEST_F(ScrollListTouch, DestroyingEitherSideUnlinksTheOther) {
    ASSERT_TRUE(m_panel->RemoveChild(m_touch));
    delete m_touch;
    EXPECT_EQ(m_list->GetTouchScroll(), nullptr);
    EXPECT_EQ(m_list->GetControl(UIScrollList::kTouchScroll), nullptr);
    m_list->ScrollToItem(10);
    SettleRequests();  // no touch-scroll left to place
    EXPECT_GT(m_list->GetScrollPosition().y, 0.0f);

    auto* touch = new UITouchScroll(m_panel, "Second");
    ASSERT_TRUE(m_panel->AddChild(touch));
    touch->SetLinkedList(m_list);
    ASSERT_TRUE(m_panel->RemoveChild(m_list));
    delete m_list;
    m_list = nullptr;
    EXPECT_EQ(touch->GetLinkedList(), nullptr);
    Tick(1.0f / 60.0f);
}

}  // namespace ui_scroll_list_touch_test
