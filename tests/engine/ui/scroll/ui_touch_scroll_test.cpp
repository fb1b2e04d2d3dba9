// The touch-scroll widget in a real panel of the UI manager, driven by the real mouse state
// and frame clock: dragging, flinging, settling, overscroll, snapping, the fading thumbs,
// and input still reaching the widgets under it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/scroll/ui_touch_scroll.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/input_test_support.h"
#include "tests/support/ui/manager_test_support.h"

namespace ui_touch_scroll_test {

using State = ui::UITouchScroll::State;

constexpr float kStep = 0.02f;

// A list stand-in as the scroll list uses the widget: it reads the normalised position every
// frame and shows that fraction of its overflow as its scroll offset (unclamped, so that
// overscroll shows).
class TestList : public ui::UIWidget, public ui::TouchScrollTarget {
public:
    TestList(ui::UIWidget* parent, const std::string& name) : UIWidget(parent, name) {}

    bool Tick(float dt) override {
        const bool shown = UIWidget::Tick(dt);
        if (ui::UITouchScroll* scroll = GetTouchScroll()) {
            const math::Vec2 t = scroll->GetNormalisedPosition();
            const math::Vec2 overflow = GetOverflow();
            offset = {t.x * overflow.x, t.y * overflow.y};
        }
        return shown;
    }

    math::Vec2 GetContentSize() const override { return content; }
    math::Vec2 GetViewSize() const override { return GetSize(); }
    math::Vec2 GetOverflow() const override {
        return {std::fmax(content.x - m_size.x, 0.0f), std::fmax(content.y - m_size.y, 0.0f)};
    }
    bool IsCyclic() const override { return cyclic; }
    float GetScrollSpeed() const override { return scrollSpeed; }
    void SnapToNearestItem(const math::Vec2& direction) override { snaps.push_back(direction); }

    math::Vec2 content{0.4f, 1.2f};
    bool cyclic = false;
    float scrollSpeed = 0.2f;
    math::Vec2 offset{0.0f, 0.0f};
    std::vector<math::Vec2> snaps;
};

// One panel over the whole screen: a list at (0.1, 0.1) sized 0.4 with content 0.4 by 1.2
// (so it scrolls 0.8 vertically), a button inside its area, and the touch-scroll widget on
// top of both, covering the list.
class UITouchScrollTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        m_mouse.Init();
        ManagerTest::SetUp();
        ui::RegisterWidgetKind("testlist",
                               [](ui::UIWidget* parent) -> ui::UIWidget* { return new TestList(parent, ""); });
        // The frame clock settles on steps of kStep.
        m_clock.Start();
        LoadScrollPanel("ui/scroll.ui", "");
    }
    void TearDown() override {
        ManagerTest::TearDown();
        m_mouse.Init();
    }

    void LoadScrollPanel(const std::string& fileName, const std::string& touchKeys) {
        m_panel = LoadPanel(fileName, R"({ Type = "panel", Name = "Scroll", Size = { 1, 1 }, Children = {
            { Type = "testlist", Name = "List", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.4 } },
            { Name = "Button", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 } },
            { Type = "touchscroll", Name = "Touch", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.4 }, )" +
                                          touchKeys + " } } }");
        ASSERT_NE(m_panel, nullptr);
        m_list = dynamic_cast<TestList*>(m_panel->FindChild("List"));
        m_touch = dynamic_cast<ui::UITouchScroll*>(m_panel->FindChild("Touch"));
        ASSERT_NE(m_list, nullptr);
        ASSERT_NE(m_touch, nullptr);
        m_touch->SetLinkedList(m_list);
    }

    // One frame in the game's order: the clock, the UI manager's tick, the mouse update.
    void Frame() {
        m_clock.Advance();
        Manager().Tick(kStep);
        m_mouse.Update(kStep);
    }
    // Frames until the widget comes to rest (at most 1000); their count.
    int RunUntilIdle() {
        int frames = 0;
        while (m_touch->GetState() != State::kIdle && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    void MoveTo(const math::Vec2& point) { m_mouse.OnMouseMove(point); }
    void PressAt(const math::Vec2& point) {
        MoveTo(point);
        m_mouse.OnMousePress(input::kMouseLeft);
    }
    void ReleaseButton() { m_mouse.OnMouseRelease(input::kMouseLeft, 0); }
    // Press, one frame (the drag becomes active), then a move of `step` per frame, `moves`
    // times.
    void DragFrom(const math::Vec2& from, const math::Vec2& step, int moves) {
        PressAt(from);
        Frame();
        math::Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at += step;
            MoveTo(at);
            Frame();
        }
    }
    // The alpha (0 to 1) of the thumbs drawn by one render of the panels; -1 when none.
    float ThumbAlpha(testsupport::RecordingGraphics::Box* box = nullptr) {
        Gfx().ClearRecord();
        Manager().Render({0.0f, 0.0f}, 1.0f);
        for (const auto& draw : Gfx().Draws()) {
            if (draw.texture0 || draw.vertices.size() != 12 || (draw.vertices[0].colour & 0xFFFFFFu) != 0) continue;
            if (box) *box = draw.Bounds();
            return static_cast<float>(draw.vertices[0].colour >> 24) / 255.0f;
        }
        return -1.0f;
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
    inputtest::SteppedFrameClock m_clock{kStep};
    ui::UIWidget* m_panel = nullptr;
    TestList* m_list = nullptr;
    ui::UITouchScroll* m_touch = nullptr;
};

TEST_F(UITouchScrollTest, DraggingMovesTheListWithThePointerOnceTheDragIsActive) {
    PressAt({0.3f, 0.4f});
    EXPECT_EQ(m_touch->GetState(), State::kPressed);
    // Before the first step of the press, moves are not applied.
    MoveTo({0.3f, 0.38f});
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);

    Frame();
    MoveTo({0.3f, 0.28f});  // the pointer goes up 0.1: the content follows it
    EXPECT_NEAR(m_touch->GetPosition().x, 0.0f, 1e-6);
    EXPECT_NEAR(m_touch->GetPosition().y, 0.1f, 1e-6);
    Frame();
    EXPECT_EQ(m_touch->GetState(), State::kPressed);
    EXPECT_NEAR(m_list->offset.y, 0.1f, 1e-5);
    EXPECT_NEAR(m_touch->GetNormalisedPosition().y, 0.125f, 1e-5);  // of a maximum of 0.8
}

TEST_F(UITouchScrollTest, AReleaseWithSpeedFlingsOnWithDecayingSpeedThenComesToRest) {
    // 0.02 per step of 0.02 s: one screen unit per second, upwards.
    DragFrom({0.3f, 0.45f}, {0.0f, -0.02f}, 5);
    const float held = m_touch->GetPosition().y;
    EXPECT_NEAR(held, 0.1f, 1e-5);
    ReleaseButton();
    EXPECT_EQ(m_touch->GetState(), State::kFling);
    EXPECT_NEAR(m_touch->GetVelocity().y, 1.0f, 1e-3);  // the average of the last four samples

    Frame();  // friction first, then the step
    EXPECT_NEAR(m_touch->GetPosition().y - held, 0.95f * kStep, 1e-5);
    EXPECT_NEAR(m_touch->GetVelocity().y, 0.95f, 1e-3);

    const int frames = RunUntilIdle();
    EXPECT_LT(frames, 1000);
    // The whole slide: 0.02 x (0.95 + 0.95^2 + ...) = 0.38 past the release.
    EXPECT_NEAR(m_touch->GetPosition().y, held + 0.38f, 0.01f);
    EXPECT_LT(std::fabs(m_touch->GetVelocity().y), 0.0001f);
    Frame();
    EXPECT_NEAR(m_list->offset.y, m_touch->GetPosition().y, 1e-5);
}

TEST_F(UITouchScrollTest, DraggingPastTheEndMovesAtHalfSpeedAndEasesBackAfterTheRelease) {
    // Down from the top: the first move starts inside, the next ones are outside.
    DragFrom({0.3f, 0.2f}, {0.0f, 0.05f}, 3);
    EXPECT_NEAR(m_touch->GetPosition().y, -0.05f - 0.025f - 0.025f, 1e-5);
    EXPECT_LT(m_list->offset.y, 0.0f);  // the overscroll shows in the list

    ReleaseButton();
    float previous = m_touch->GetPosition().y;
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_GT(m_touch->GetPosition().y, previous);  // back towards 0, never past it
        EXPECT_LE(m_touch->GetPosition().y, 0.0f);
        previous = m_touch->GetPosition().y;
    }
    RunUntilIdle();
    EXPECT_EQ(m_touch->GetState(), State::kIdle);
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);

    // Past the far end it comes back to the maximum.
    m_touch->SetPosition({0.0f, 0.78f});
    DragFrom({0.3f, 0.45f}, {0.0f, -0.04f}, 2);
    EXPECT_NEAR(m_touch->GetPosition().y, 0.78f + 0.04f + 0.02f, 1e-5);
    ReleaseButton();
    RunUntilIdle();
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.8f);
}

TEST_F(UITouchScrollTest, APointerLeavingTheWidgetEndsTheDragAsAFling) {
    DragFrom({0.3f, 0.45f}, {0.0f, -0.02f}, 3);
    MoveTo({0.7f, 0.3f});
    EXPECT_EQ(m_touch->GetState(), State::kFling);
    EXPECT_GT(m_touch->GetVelocity().y, 0.0f);
    const float left = m_touch->GetPosition().y;
    MoveTo({0.7f, 0.2f});  // no longer applied
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, left);
}

TEST_F(UITouchScrollTest, AReleaseTheWidgetDidNotHearEndsTheDragAtItsNextStep) {
    DragFrom({0.3f, 0.45f}, {0.0f, -0.02f}, 3);
    Manager().SetInputEnabled(false);
    ReleaseButton();  // only the mouse state knows
    EXPECT_EQ(m_touch->GetState(), State::kPressed);
    Frame();
    EXPECT_EQ(m_touch->GetState(), State::kFling);
    EXPECT_GT(m_touch->GetVelocity().y, 0.5f);
    Manager().SetInputEnabled(true);
}

TEST_F(UITouchScrollTest, AFlingWithStopAtNearestItemSnapsTheListInTheDragsDirection) {
    struct Case {
        math::Vec2 step;
        math::Vec2 direction;
    };
    // Five moves: 0.1 in total goes one item further, 0.04 snaps to the nearest.
    const Case cases[] = {
        {{0.0f, -0.02f}, {0.0f, 1.0f}}, {{0.0f, 0.02f}, {0.0f, -1.0f}}, {{0.0f, -0.008f}, {0.0f, 0.0f}}};
    m_list->scrollSpeed = 0.5f;
    for (const Case& c : cases) {
        m_touch->SetStopAtNearestItem(true);
        m_touch->SetPosition({0.0f, 0.4f});
        m_list->snaps.clear();
        DragFrom({0.3f, 0.3f}, c.step, 5);
        ReleaseButton();
        RunUntilIdle();
        ASSERT_EQ(m_list->snaps.size(), 1u);
        EXPECT_FLOAT_EQ(m_list->snaps[0].x, c.direction.x);
        EXPECT_FLOAT_EQ(m_list->snaps[0].y, c.direction.y);
        // It stopped as soon as it was slower than the list's scrolling.
        EXPECT_LT(std::fabs(m_touch->GetVelocity().y), m_list->scrollSpeed);
        EXPECT_GT(std::fabs(m_touch->GetVelocity().y), 0.0001f);
    }
}

TEST_F(UITouchScrollTest, ThumbsStayVisibleForAQuarterSecondAfterStoppingThenFadeOut) {
    DragFrom({0.3f, 0.45f}, {0.0f, -0.02f}, 3);
    EXPECT_NEAR(ThumbAlpha(), 0.5f, 0.01f);
    ReleaseButton();
    Frame();
    EXPECT_NEAR(ThumbAlpha(), 0.5f, 0.01f);  // while moving
    RunUntilIdle();                          // the last step ran 0.02 s of the fade
    for (int i = 0; i < 11; ++i) Frame();    // 0.24 s
    EXPECT_NEAR(ThumbAlpha(), 0.5f, 0.01f);
    for (int i = 0; i < 3; ++i) Frame();  // 0.30 s: the fade is a fifth through
    EXPECT_NEAR(ThumbAlpha(), 0.4f, 0.01f);
    for (int i = 0; i < 6; ++i) Frame();  // 0.42 s
    EXPECT_NEAR(ThumbAlpha(), 0.16f, 0.01f);
    for (int i = 0; i < 5; ++i) Frame();  // 0.52 s: gone
    EXPECT_EQ(ThumbAlpha(), -1.0f);

    m_touch->SetRenderScrollbar(false);
    m_touch->SetState(State::kSettle);
    Frame();
    EXPECT_EQ(ThumbAlpha(), -1.0f);
}

TEST_F(UITouchScrollTest, TheVerticalThumbShowsTheViewsShareOfTheContentInsideTheEdgeGaps) {
    // Only the vertical axis scrolls. The list spans pixels 100-500 by 50-250; the thumb is
    // a third of the height (0.4 of 1.2), kept 6 pixels from the ends, 8 to 2 pixels in from
    // the right edge. Vertices sit half a pixel up and left (pixel centres).
    constexpr float kHalfPixel = 0.5f;
    testsupport::RecordingGraphics::Box box{};
    ASSERT_GT(ThumbAlpha(&box), 0.0f);
    EXPECT_NEAR(box.left, 492.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(box.right, 498.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(box.top, 56.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(box.bottom, 50.0f + 200.0f / 3.0f - kHalfPixel, 0.01f);

    m_touch->SetPosition({0.0f, 0.8f});  // at the end: the thumb's end is held 6 pixels in
    ASSERT_GT(ThumbAlpha(&box), 0.0f);
    EXPECT_NEAR(box.top, 50.0f + 200.0f * 0.8f / 1.2f - kHalfPixel, 0.01f);
    EXPECT_NEAR(box.bottom, 244.0f - kHalfPixel, 0.01f);
}

TEST_F(UITouchScrollTest, InputStillReachesTheWidgetsUnderIt) {
    m_events.Listen(m_panel->FindChild("Button"), {ui::kEventLmbClick, ui::kEventLmbRelease});
    ui::UIWidget* button = m_panel->FindChild("Button");
    MoveTo({0.25f, 0.25f});
    EXPECT_TRUE(button->IsMouseInside());
    PressAt({0.25f, 0.25f});
    EXPECT_EQ(m_touch->GetState(), State::kPressed);
    ReleaseButton();
    EXPECT_EQ(m_touch->GetState(), State::kFling);
    EXPECT_EQ(m_events.Events(), (std::vector<std::string>{"Button:lmb_click", "Button:lmb_release"}));
}

TEST_F(UITouchScrollTest, NothingMovesWithoutAnythingToScroll) {
    // A list whose content fits.
    m_list->content = {0.4f, 0.4f};
    DragFrom({0.3f, 0.45f}, {0.0f, -0.05f}, 3);
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);
    ReleaseButton();
    Frame();
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);

    // No list and no content extent.
    m_touch->SetLinkedList(nullptr);
    m_touch->SetContentExtent({0.0f, 0.0f});
    DragFrom({0.3f, 0.45f}, {0.0f, -0.05f}, 3);
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);
    ReleaseButton();

    // Without a list the content extent is the scroll maximum itself.
    m_touch->SetContentExtent({0.0f, 0.5f});
    DragFrom({0.3f, 0.45f}, {0.0f, -0.05f}, 3);
    EXPECT_NEAR(m_touch->GetPosition().y, 0.15f, 1e-5);
    EXPECT_NEAR(m_touch->GetNormalisedPosition().y, 0.3f, 1e-5);
    ReleaseButton();
}

TEST_F(UITouchScrollTest, ACyclicListWrapsThePositionInsteadOfOverscrolling) {
    m_list->cyclic = true;
    m_touch->SetPosition({0.0f, 0.75f});
    DragFrom({0.3f, 0.45f}, {0.0f, -0.05f}, 2);
    EXPECT_NEAR(m_touch->GetPosition().y, 0.05f, 1e-5);  // 0.85 wrapped over 0.8
    ReleaseButton();
    DragFrom({0.3f, 0.2f}, {0.0f, 0.05f}, 2);
    ReleaseButton();
    EXPECT_NEAR(m_touch->GetPosition().y, 0.75f, 1e-5);  // -0.05 wrapped under 0

    // An axis whose content is shorter than the list has no range to wrap into: it
    // overscrolls and eases back instead of wrapping for ever.
    m_list->content = {1.2f, 0.3f};
    m_touch->SetPosition({0.0f, 0.0f});
    DragFrom({0.3f, 0.2f}, {0.0f, 0.05f}, 2);
    EXPECT_LT(m_touch->GetPosition().y, 0.0f);
    ReleaseButton();
    RunUntilIdle();
    EXPECT_FLOAT_EQ(m_touch->GetPosition().y, 0.0f);
}

TEST_F(UITouchScrollTest, AHiddenWidgetStopsAtOnce) {
    DragFrom({0.3f, 0.45f}, {0.0f, -0.02f}, 3);
    ReleaseButton();
    Frame();
    ASSERT_EQ(m_touch->GetState(), State::kFling);
    m_touch->SetVisible(false);
    Frame();
    EXPECT_EQ(m_touch->GetState(), State::kIdle);
    EXPECT_FLOAT_EQ(m_touch->GetVelocity().y, 0.0f);
    EXPECT_EQ(ThumbAlpha(), -1.0f);
}

TEST_F(UITouchScrollTest, ALinkEndsWithEitherSideOrWithAnotherLink) {
    TestList other(nullptr, "Other");
    m_touch->SetLinkedList(&other);
    EXPECT_EQ(m_list->GetTouchScroll(), nullptr);
    EXPECT_EQ(other.GetTouchScroll(), m_touch);
    m_touch->SetLinkedList(m_list);
    EXPECT_EQ(other.GetTouchScroll(), nullptr);

    // The list destroyed first.
    m_panel->RemoveChild(m_list);
    delete m_list;
    m_list = nullptr;
    EXPECT_EQ(m_touch->GetLinkedList(), nullptr);
    Frame();

    // The touch-scroll widget destroyed first.
    m_touch->SetLinkedList(&other);
    ASSERT_TRUE(Manager().RemovePanel(m_panel, true));
    m_panel = nullptr;
    m_touch = nullptr;
    EXPECT_EQ(other.GetTouchScroll(), nullptr);
}

// The widget tests' saver, reached from this fixture.
struct WidgetSaver : widgettest::WidgetTest {
    using WidgetTest::SaveText;
};

TEST_F(UITouchScrollTest, KeysSurviveASaveAndACloneCopiesTheMotionButNotTheOptions) {
    ASSERT_TRUE(Manager().RemovePanel(m_panel, true));
    LoadScrollPanel("ui/options.ui", "StopAtNearestItem = 1, RenderScrollbar = 0");
    EXPECT_TRUE(m_touch->GetStopAtNearestItem());
    EXPECT_FALSE(m_touch->GetRenderScrollbar());
    const std::string saved = WidgetSaver::SaveText(*m_touch);
    const size_t stop = saved.find("StopAtNearestItem = 1");
    const size_t render = saved.find("RenderScrollbar = 0");
    ASSERT_NE(stop, std::string::npos) << saved;
    ASSERT_NE(render, std::string::npos) << saved;
    EXPECT_LT(stop, render);
    EXPECT_NE(saved.find("Type = \"touchscroll\""), std::string::npos) << saved;

    m_touch->SetPosition({0.0f, 0.3f});
    m_touch->SetState(State::kSettle);
    std::unique_ptr<ui::UIWidget> clone(m_touch->Clone());
    auto* copy = dynamic_cast<ui::UITouchScroll*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindTouchScroll);
    EXPECT_FLOAT_EQ(copy->GetPosition().y, 0.3f);
    EXPECT_EQ(copy->GetState(), State::kSettle);
    EXPECT_FALSE(copy->GetStopAtNearestItem());
    EXPECT_TRUE(copy->GetRenderScrollbar());
    EXPECT_EQ(copy->GetLinkedList(), nullptr);
}

// Each key of the widget's own through SaveCustom, a reload of the written text and a clone,
// which keeps the options a new widget has.
TEST_F(UITouchScrollTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"StopAtNearestItem", "1"}, {"RenderScrollbar", "0"}},
        fieldtest::InOwnPanels("touchscroll",
                               [this](const std::string& file, const std::string& text) { return LoadPanel(file, text); }),
        {"StopAtNearestItem", "RenderScrollbar"});
}

}  // namespace ui_touch_scroll_test
