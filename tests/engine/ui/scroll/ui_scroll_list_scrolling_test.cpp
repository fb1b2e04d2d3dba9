// Scrolling the list: smooth and immediate requests, the scroll bar snapping to rows, the
// wheel, automatic stepping, the buttons hidden or deactivated at the ends, and the
// movement notifications.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/modifier_keys.h"
#include "tests/engine/ui/scroll/scroll_list_test_support.h"
#include "tests/support/ui/input_test_support.h"

namespace {

using scrolltest::ScrollListTest;
using ui::UIScrollList;

// A single column of 0.1 high rows without gaps in the 0.4 high list.
constexpr const char* kColumn = "CanScrollVert = 1, ColC = 1, SpacingY = 0, Sample = \"Cell\", ";

class ScrollListScrolling : public ScrollListTest {
protected:
    // n rows in one column: the overflow is 0.1 x n - 0.4.
    void LoadColumn(const std::string& keys, uintptr_t rows, const std::string& panelChildren = "") {
        ASSERT_NE(LoadList(std::string(kColumn) + keys, "{ 0.1, 0.1 }", panelChildren), nullptr);
        AddItems(1, rows);
        Tick();
    }
    void Wheel(int32_t sign) {
        input::MousePointer pointer;
        pointer.position = {0.3f, 0.3f};
        Manager().OnMouseWheel(sign, pointer);
    }
    float Y() const { return m_list->GetScrollPosition().y; }
    // Frames until the queued requests are played.
    void Settle() {
        for (int i = 0; i < 600 && m_list->GetPendingRequestCount() > 0; ++i) Tick(1.0f / 60.0f);
    }
};

// A vertical bar as the list sees one: a slider of kind 4.
class VerticalBar : public ui::UISliderBase {
public:
    VerticalBar(ui::UIWidget* parent, const std::string& name) : UISliderBase(parent, name) {
        m_kind = ui::kKindVerSlider;
    }
    bool IsVertical() const override { return true; }
};

std::vector<int32_t> g_notified;
void OnNotify(UIScrollList*, uintptr_t, void* index, uint32_t) {
    g_notified.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(index)));
}

TEST_F(ScrollListScrolling, ASmoothRequestAdvancesAtScrollSpeedAndLandsOnItsTarget) {
    LoadColumn("ScrollSpeed = 0.5,", 24);
    ASSERT_NEAR(m_list->GetOverflow().y, 2.0f, 1e-5f);
    g_notified.clear();
    for (intptr_t i : {2, 3, 4})
        m_list->GetNotification(static_cast<int32_t>(i)).Subscribe(reinterpret_cast<void*>(i), &OnNotify);

    m_list->StepBy(0, 1, false);
    Tick(0.15f);
    EXPECT_NEAR(Y(), 0.25f * 0.15f, 1e-6f);
    Tick(0.15f);  // would pass the row's 0.05: lands on it
    EXPECT_FLOAT_EQ(Y(), 0.05f);
    EXPECT_EQ(m_list->GetPendingRequestCount(), 0u);
    Tick(0.15f);
    EXPECT_EQ(g_notified, (std::vector<int32_t>{2, 4, 3}));
}

TEST_F(ScrollListScrolling, QueuedImmediateRequestsAllCompleteInOneStepSmoothOnesOneAtATime) {
    LoadColumn("SmoothScroll = 0,", 24);
    for (int i = 0; i < 3; ++i) m_list->StepBy(0, 1, false);
    Tick(0.1f);
    EXPECT_EQ(m_list->GetPendingRequestCount(), 0u);
    EXPECT_NEAR(Y(), 0.15f, 1e-5f);

    Manager().RemoveAllPanels();
    LoadColumn("ScrollSpeed = 0.5,", 24);
    for (int i = 0; i < 3; ++i) m_list->StepBy(0, 1, false);
    Tick(0.1f);
    EXPECT_EQ(m_list->GetPendingRequestCount(), 3u);
    EXPECT_NEAR(Y(), 0.025f, 1e-6f);
}

TEST_F(ScrollListScrolling, WithoutSmoothScrollTheBarSnapsTheViewToAWholeColumn) {
    // Seven 0.2 wide columns in the 0.4 wide list: an overflow of 1.
    ASSERT_NE(
        LoadList("CanScrollHorz = 1, RowC = 1, SpacingX = 0, SmoothScroll = 0, HorzScrollBar = \"HBar\", "
                 "Sample = \"Cell\"",
                 "{ 0.2, 0.1 }", "{ Name = \"HBar\", Type = \"slider\", Pos = { 0.1, 0.55 }, Size = { 0.4, 0.05 } }"),
        nullptr);
    AddItems(1, 7);
    Tick();
    ASSERT_NEAR(m_list->GetOverflow().x, 1.0f, 1e-5f);
    auto* bar = dynamic_cast<ui::UISliderBase*>(m_panel->FindChild("HBar"));
    ASSERT_NE(bar, nullptr);
    bar->SetValue(0.37f);
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().x, 0.2f, 1e-5f);
    EXPECT_NE(m_list->GetItemWidgetByKey(2), nullptr);
    EXPECT_EQ(m_list->GetItemWidgetByKey(1), nullptr);

    // Scrolling moves the bar along.
    m_list->StepBy(1, 0, false);
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().x, 0.4f, 1e-5f);
    EXPECT_NEAR(bar->GetValue(true), 0.4f, 1e-5f);
}

TEST_F(ScrollListScrolling, AVerticalBarAt037SnapsTheViewToTheRowAt02) {
    // Seven 0.2 high rows in the 0.4 high list: an overflow of 1.
    ASSERT_NE(LoadList("CanScrollVert = 1, ColC = 1, SpacingY = 0, SmoothScroll = 0, VertScrollBar = \"VBar\", "
                       "Sample = \"Cell\"",
                       "{ 0.1, 0.2 }"),
              nullptr);
    auto* bar = new VerticalBar(m_panel, "VBar");
    bar->Create("VBar", {0.55f, 0.1f}, {0.05f, 0.4f});
    ASSERT_TRUE(m_panel->AddChild(bar));
    AddItems(1, 7);
    Tick();
    ASSERT_EQ(m_list->GetControl(UIScrollList::kVertScrollBar), bar);
    ASSERT_NEAR(m_list->GetOverflow().y, 1.0f, 1e-5f);
    bar->SetValue(0.37f);
    Tick();
    EXPECT_NEAR(Y(), 0.2f, 1e-5f);
}

TEST_F(ScrollListScrolling, TheWheelScrollsVerticallyAndHorizontallyWhileCtrlIsHeld) {
    inputtest::FakeInputHost keys;
    // Six by six cells of 0.1: 0.2 overflow in both directions.
    ASSERT_NE(LoadList("CanScrollVert = 1, CanScrollHorz = 1, ColC = 6, SmoothScroll = 0, Sample = \"Cell\""), nullptr);
    AddItems(1, 36);
    Tick();
    ASSERT_NEAR(m_list->GetOverflow().x, 0.2f, 1e-5f);
    ASSERT_NEAR(m_list->GetOverflow().y, 0.2f, 1e-5f);
    Wheel(-1);
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(m_list->GetScrollPosition().x, 0.0f);
    keys.systemKeysDown.insert(input::kVkLeftControl);
    Wheel(-1);
    Tick();
    EXPECT_NEAR(m_list->GetScrollPosition().x, 0.5f, 1e-5f);
    Wheel(1);
    Tick();
    EXPECT_FLOAT_EQ(m_list->GetScrollPosition().x, 0.0f);
    EXPECT_NEAR(m_list->GetScrollPosition().y, 0.5f, 1e-5f);
}

TEST_F(ScrollListScrolling, HideControlsHidesTheButtonsThatCannotActAndShowsThemAgain) {
    LoadColumn("SmoothScroll = 0, VertPrevBtn = \"Up\", VertNextBtn = \"Down\",", 6,
               "{ Name = \"Up\", Pos = { 0.55, 0.1 }, Size = { 0.05, 0.05 } },"
               "{ Name = \"Down\", Pos = { 0.55, 0.45 }, Size = { 0.05, 0.05 } }");
    ui::UIWidget* up = m_panel->FindChild("Up");
    ui::UIWidget* down = m_panel->FindChild("Down");
    EXPECT_FALSE(up->IsVisible());
    EXPECT_TRUE(down->IsVisible());
    Click({0.575f, 0.475f});
    Tick();
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
    EXPECT_TRUE(up->IsVisible());
    EXPECT_TRUE(down->IsVisible());
    Click({0.575f, 0.475f});
    Tick();
    EXPECT_FLOAT_EQ(Y(), 1.0f);
    EXPECT_FALSE(down->IsVisible());
    Click({0.575f, 0.125f});
    Tick();
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
    EXPECT_TRUE(down->IsVisible());
}

TEST_F(ScrollListScrolling, DisableControlsDeactivatesInsteadOfHiding) {
    LoadColumn("SmoothScroll = 0, HideControls = 0, VertPrevBtn = \"Up\",", 6,
               "{ Name = \"Up\", Pos = { 0.55, 0.1 }, Size = { 0.05, 0.05 } }");
    ui::UIWidget* up = m_panel->FindChild("Up");
    EXPECT_TRUE(up->IsVisible());
    EXPECT_FALSE(up->IsActive());
    m_list->StepBy(0, 1, false);
    Tick();
    EXPECT_TRUE(up->IsActive());
}

TEST_F(ScrollListScrolling, AutoscrollStepsOneRowPerPeriodAndWaitsAgainAfterAUserScroll) {
    // Twelve rows: one row is 0.125 of the 0.8 overflow. A step is queued on the frame the
    // period runs out and played on the next one.
    LoadColumn("SmoothScroll = 0, AutoscrollTime = 2,", 12);
    auto ticks = [&](int count) {
        for (int i = 0; i < count; ++i) Tick(0.25f);
    };
    ticks(8);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    ticks(2);
    EXPECT_NEAR(Y(), 0.125f, 1e-5f);
    ticks(8);
    EXPECT_NEAR(Y(), 0.125f, 1e-5f);
    ticks(1);
    EXPECT_NEAR(Y(), 0.25f, 1e-5f);
    m_list->StepBy(0, 1, false);
    ticks(1);
    EXPECT_NEAR(Y(), 0.375f, 1e-5f);
    ticks(8);  // the user's step began a whole period again
    EXPECT_NEAR(Y(), 0.375f, 1e-5f);
    ticks(2);
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
}

}  // namespace

namespace {

// Snapping, as a touch-scroll widget asks for it when a fling ends: the view starts at the
// nearest row, or one further in the fling's direction, whether the next row is already in
// view or not.
TEST_F(ScrollListScrolling, SnappingMakesTheNearestRowOrTheOneInTheFlingsDirectionTheFirst) {
    // 20 rows: overflow 1.6; the view starts 0.23 down (row 2, of which 0.3 is out of view),
    // or 0.27 down (row 2, 0.7 out of view).
    const struct {
        float offset;
        float direction;
        int32_t firstRow;
    } cases[] = {
        {0.23f, 0.0f, 2}, {0.27f, 0.0f, 3}, {0.23f, 1.0f, 3}, {0.27f, 1.0f, 4}, {0.23f, -1.0f, 1}, {0.27f, -1.0f, 2},
    };
    for (const auto& c : cases) {
        Manager().RemoveAllPanels();
        LoadColumn("SmoothScroll = 1", 20);
        m_list->ScrollToOffset({0.0f, c.offset}, {0.0f, 0.0f});
        Settle();
        m_list->SnapToNearestItem({0.0f, c.direction});
        Settle();
        int32_t column = 0, row = 0;
        m_list->GetFirstVisibleCell(column, row);
        EXPECT_EQ(row, c.firstRow) << c.offset << " " << c.direction;
        EXPECT_NEAR(m_list->GetScrollOffset().y, 0.1f * static_cast<float>(c.firstRow), 1e-4f)
            << c.offset << " " << c.direction;
    }
}

}  // namespace
