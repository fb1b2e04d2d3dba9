/*
 * Drives a touch scroller by hand through presses, drags, wheel turns and zoom requests, and
 * checks its position, zoom and state after fixed steps. Time comes from two places: Update is
 * given its step directly, while a drag's velocity is its distance divided by the process clock's
 * last frame step, which the fixture sets up. A drag moves the view only after a press and one
 * Update; the release then turns the recent motion into a fling. Drawing goes to a recording
 * device, so the scroll bars are checked by their vertices.
 */
#include "engine/ui/scroll/touch_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/input_test_support.h"

namespace touch_scroll_test {

using State = ui::TouchScroll::State;

// The step handed to Update. It is separate from the 0.02 s that the fixture advances the process
// clock by, which only drags use.
constexpr float kDt = 0.01f;

// The switches a derived scroller may turn, each with the base's answer until set.
class TunedScroll : public ui::TouchScroll {
public:
    bool AllowsDrag() const override { return allowsDrag; }
    bool AllowsZoom() const override { return allowsZoom; }
    bool AllowsOverscroll() const override { return allowsOverscroll; }
    bool ShowsScrollbars() const override { return showsScrollbars; }
    bool UsesScreenMargin() const override { return usesScreenMargin; }
    bool StopsZoomAtLimits() const override { return stopsZoomAtLimits; }

    // Public, so that a test can turn a switch in the middle of a scenario; the overrides read
    // them afresh on each call.
    bool allowsDrag = true;
    bool allowsZoom = true;
    bool allowsOverscroll = true;
    bool showsScrollbars = true;
    bool usesScreenMargin = false;
    bool stopsZoomAtLimits = false;
};

bool IsFinite(const math::Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The mouse, the clock and the UI manager are shared by the whole process, so they are brought to
// a known state before each test, and the mouse and clock are reset again afterwards.
class TouchScrollTest : public testing::Test {
protected:
    void SetUp() override {
        mouse.Init();
        // The scroller asks the process's UI manager whether a press lands on a panel.
        // Making that manager must not change the widget host that other suites see.
        ui::WidgetHost* host = &ui::WidgetHost::Current();
        ui::UIManager::GetInstance();
        ui::WidgetHost::SetCurrent(host);
        // A frame step the drags divide by.
        util::Clock::Instance().Init();
        // The order matters: Init sets the starting time, Advance moves the test clock on, and
        // only then does Tick measure a step that is not zero.
        clock.Advance(0.02);
        util::Clock::Instance().Tick();
        // At zoom 1 the view shows one unit of content each way, so positions run from 0 to 100 -
        // 1 = 99. Most tests below rely on these bounds.
        scroll.SetBounds({0.0f, 0.0f}, {100.0f, 100.0f});
        scroll.SetZoomRange(0.5f, 4.0f);
    }
    void TearDown() override {
        mouse.Init();
        util::Clock::Instance().Init();
    }

    void Run(int32_t steps) {
        for (int32_t i = 0; i < steps; ++i) scroll.Update(kDt);
    }
    // Updates until the state is idle, at most `limit` steps; false when it never was.
    bool RunUntilIdle(int32_t limit = 5000) {
        // The limit keeps a scroller that never comes to rest from hanging the suite; at kDt it
        // allows 50 seconds of scroller time.
        for (int32_t i = 0; i < limit && scroll.GetState() != State::kIdle; ++i) scroll.Update(kDt);
        return scroll.GetState() == State::kIdle;
    }
    // A press at the screen's centre that the next Update turns into an active drag.
    void PressAndHold() {
        scroll.OnPress(input::kMouseLeft, {0.5f, 0.5f});
        scroll.Update(kDt);
    }
    // Moves the pointer so that the view moves by `viewDelta` screen units.
    void DragBy(const math::Vec2& viewDelta) { scroll.OnDrag({0.5f, 0.5f}, math::Vec2(0.5f, 0.5f) - viewDelta); }

    input::Mouse& mouse = input::Mouse::GetInstance();
    testsupport::ScopedRecordingGraphics graphics;
    inputtest::ScopedTestClock clock;
    // Declared last, so it is built after the recording device and the test clock are in place and
    // destroyed before they go.
    TunedScroll scroll;
};

TEST_F(TouchScrollTest, StartsIdleAtZoomOneWithTheBarsShowing) {
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    EXPECT_FLOAT_EQ(scroll.GetZoom(), 1.0f);
    EXPECT_TRUE(scroll.IsReady());
    EXPECT_FALSE(scroll.IsFrozen());
    EXPECT_FLOAT_EQ(scroll.GetMaximum().x, 99.0f);
}

// The speed is four times the distance left, with that distance capped at 10. From 20 units away
// it stays at 40 units per second until 10 are left, then falls along with the distance.
TEST_F(TouchScrollTest, SeekStartsAtFortyUnitsPerSecondAndSlowsToTheTarget) {
    scroll.SetScrollPos({20.0f, 0.0f}, false);
    EXPECT_EQ(scroll.GetState(), State::kSeek);
    // A seek counts as not ready until its first step has been taken.
    EXPECT_FALSE(scroll.IsReady());

    scroll.Update(kDt);
    // The distance is capped at 10 units, times the rate 4.
    EXPECT_NEAR(scroll.GetPosition().x, 40.0f * kDt, 1e-5f);
    EXPECT_TRUE(scroll.IsReady());

    float previousStep = 40.0f * kDt;
    float previous = scroll.GetPosition().x;
    // The step may stay equal while the cap holds but must never grow. The bound of 200 steps
    // covers two seconds.
    for (int32_t i = 0; i < 200 && scroll.GetState() == State::kSeek; ++i) {
        scroll.Update(kDt);
        const float step = scroll.GetPosition().x - previous;
        EXPECT_LE(step, previousStep + 1e-5f);
        previousStep = step;
        previous = scroll.GetPosition().x;
    }
    EXPECT_LT(previousStep, 40.0f * kDt / 2.0f);  // slowed down near the target
    ASSERT_TRUE(RunUntilIdle());
    // Compared exactly: the seek must end on the target itself, not merely close to it.
    EXPECT_EQ(scroll.GetPosition().x, 20.0f);
}

TEST_F(TouchScrollTest, SeekBeyondTheBoundsComesToRestAtTheEdge) {
    // One axis overshoots and the other undershoots, so both edges are tested at once: x ends at
    // 99 and y at 0.
    scroll.SetScrollPos({500.0f, -3.0f}, false);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 99.0f);
    EXPECT_FLOAT_EQ(scroll.GetPosition().y, 0.0f);
}

TEST_F(TouchScrollTest, SetScrollPosAtOnceIsClampedIntoTheBounds) {
    // Only x is out of range; y = 30 must pass through unchanged.
    scroll.SetScrollPos({150.0f, 30.0f}, true);
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 99.0f);
    EXPECT_FLOAT_EQ(scroll.GetPosition().y, 30.0f);
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    EXPECT_TRUE(scroll.IsReady());
}

TEST_F(TouchScrollTest, PressDuringASeekIsIgnoredUntilItsFirstStep) {
    scroll.SetScrollPos({20.0f, 0.0f}, false);
    // The press finds the scroller not ready and is dropped. After one Update the same press
    // interrupts the seek, so a user can still catch a moving view.
    scroll.OnPress(input::kMouseLeft, {0.5f, 0.5f});
    EXPECT_EQ(scroll.GetState(), State::kSeek);

    scroll.Update(kDt);
    scroll.OnPress(input::kMouseLeft, {0.5f, 0.5f});
    EXPECT_EQ(scroll.GetState(), State::kPressed);
}

TEST_F(TouchScrollTest, PressOverAPanelIsIgnored) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    auto* panel = new ui::UIWidget(nullptr, "TouchScrollPanel");
    // The panel covers the top left quarter of the screen. The press at 0.25 falls on it and the
    // one at 0.75 misses it.
    panel->SetPos({0.0f, 0.0f});
    panel->SetSize({0.5f, 0.5f});
    panel->SetBlockAll(true);
    manager.AddPanelWidget(panel);

    scroll.OnPress(input::kMouseLeft, {0.25f, 0.25f});
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    scroll.OnPress(input::kMouseLeft, {0.75f, 0.75f});
    EXPECT_EQ(scroll.GetState(), State::kPressed);

    // The manager outlives this test, so the panel must be taken out again or it would go on
    // swallowing presses in later ones.
    manager.RemovePanel(panel, true);
}

TEST_F(TouchScrollTest, ReleaseFlingsAtTheAverageOfTheLastFourSteps) {
    scroll.SetScrollPos({50.0f, 50.0f}, true);
    PressAndHold();
    DragBy({0.02f, -0.01f});
    const math::Vec2 dragVelocity = scroll.GetVelocity();
    // The drag of 0.02 units within a clock step of 0.02 s makes about 1 unit per second.
    EXPECT_NEAR(dragVelocity.x, 0.02f / util::Clock::Instance().GetDt(), 1e-3f);
    EXPECT_NEAR(scroll.GetPosition().x, 50.02f, 1e-4f);
    EXPECT_NEAR(scroll.GetPosition().y, 49.99f, 1e-4f);

    scroll.Update(kDt);  // samples: the drag's velocity and three zeros from the press
    scroll.OnRelease(input::kMouseLeft, {0.5f, 0.5f});
    EXPECT_EQ(scroll.GetState(), State::kFling);
    // One moving sample among four gives a quarter of the drag's speed, about 0.25 units per
    // second here. Averaging keeps a single jerky step from deciding the whole fling.
    EXPECT_NEAR(scroll.GetVelocity().x, dragVelocity.x / 4.0f, 1e-4f);
    EXPECT_NEAR(scroll.GetVelocity().y, dragVelocity.y / 4.0f, 1e-4f);
}

TEST_F(TouchScrollTest, FlingSlidesOnWithFrictionThenComesToRest) {
    scroll.SetScrollPos({50.0f, 50.0f}, true);
    PressAndHold();
    DragBy({0.02f, 0.0f});
    scroll.Update(kDt);
    // The release that carries no pointer position must start a fling just as the other one does.
    scroll.OnReleaseButton(input::kMouseLeft);
    ASSERT_EQ(scroll.GetState(), State::kFling);

    const float released = scroll.GetVelocity().x;
    const float start = scroll.GetPosition().x;
    scroll.Update(kDt);
    // Friction is applied before the move: the speed first drops to 95 %, and the position then
    // advances by that reduced speed times the step. A release at 0.25 would give 0.2375 and a
    // move of 0.002375.
    EXPECT_NEAR(scroll.GetVelocity().x, released * 0.95f, 1e-4f);
    EXPECT_NEAR(scroll.GetPosition().x, start + released * 0.95f * kDt, 1e-4f);

    ASSERT_TRUE(RunUntilIdle());
    EXPECT_GT(scroll.GetPosition().x, start);
    EXPECT_LT(std::fabs(scroll.GetVelocity().x), 0.0001f);
}

TEST_F(TouchScrollTest, FlingPastAnEdgeStopsThereAndSettlesBackInside) {
    scroll.SetScrollPos({98.9f, 50.0f}, true);
    PressAndHold();
    DragBy({0.3f, 0.0f});  // to 99.2, past the maximum of 99
    scroll.Update(kDt);
    scroll.OnRelease(input::kMouseLeft, {0.5f, 0.5f});
    ASSERT_EQ(scroll.GetState(), State::kFling);
    // Releasing past the edge still starts a fling; the position is not pulled back until the next
    // Update.
    EXPECT_GT(scroll.GetPosition().x, 99.0f);

    scroll.Update(kDt);
    // Outside, the fling loses its speed at once and hands over to the settle.
    EXPECT_EQ(scroll.GetVelocity().x, 0.0f);
    // The way back begins within this same step, so the position is already below the 99.2 where
    // the drag left it.
    EXPECT_LT(scroll.GetPosition().x, 99.2f);
    EXPECT_EQ(scroll.GetState(), State::kSettle);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 99.0f);
}

TEST_F(TouchScrollTest, DragMovesAgainstThePointerScaledByTheZoomAndAtHalfSpeedPastAnEdge) {
    // At zoom 2 a screen distance covers half as much content, so the first drag of 0.2 moves the
    // view by 0.1.
    scroll.SetZoom(2.0f, true, false);
    PressAndHold();
    DragBy({0.2f, 0.0f});
    EXPECT_NEAR(scroll.GetPosition().x, 0.1f, 1e-5f);

    DragBy({-0.4f, 0.0f});  // from inside: the whole way, to -0.1
    // The position before the drag decides the speed. It was 0.1, inside, so the full -0.4 / 2 =
    // -0.2 applies even though the move crosses the edge.
    EXPECT_NEAR(scroll.GetPosition().x, -0.1f, 1e-5f);
    DragBy({-0.4f, 0.0f});  // already past the edge: half of it
    // Now the drag starts outside: -0.4 / 2 is halved once more to -0.1, from -0.1 to -0.2.
    EXPECT_NEAR(scroll.GetPosition().x, -0.2f, 1e-5f);

    scroll.OnRelease(input::kMouseLeft, {0.5f, 0.5f});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 0.0f);
}

TEST_F(TouchScrollTest, DragsMoveNothingBeforeTheFirstUpdateOfAPress) {
    scroll.SetScrollPos({50.0f, 50.0f}, true);
    scroll.OnPress(input::kMouseLeft, {0.5f, 0.5f});
    // The press has not been through an Update yet, so this drag is not live and the position
    // stays put.
    DragBy({0.2f, 0.0f});
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 50.0f);
}

TEST_F(TouchScrollTest, WithoutOverscrollTheViewStopsAtTheEdge) {
    scroll.allowsOverscroll = false;
    PressAndHold();
    DragBy({-0.3f, -0.2f});
    // The position is read after an Update, by which time it must be back at the edge. The state
    // stays pressed, because the finger is still down and no settle is needed.
    scroll.Update(kDt);
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(scroll.GetPosition().y, 0.0f);
    EXPECT_EQ(scroll.GetState(), State::kPressed);
}

TEST_F(TouchScrollTest, WhileFrozenNothingMovesAndUnfreezingResumes) {
    scroll.SetScrollPos({50.0f, 50.0f}, true);
    PressAndHold();
    DragBy({0.02f, 0.0f});
    scroll.Update(kDt);
    scroll.OnRelease(input::kMouseLeft, {0.5f, 0.5f});
    ASSERT_EQ(scroll.GetState(), State::kFling);

    // Frozen in the middle of a fling, so there is both a speed and a state to preserve. The exact
    // comparisons below show that neither friction nor movement was applied in 50 steps.
    scroll.SetFrozen(true);
    const math::Vec2 position = scroll.GetPosition();
    const math::Vec2 velocity = scroll.GetVelocity();
    Run(50);
    EXPECT_TRUE(scroll.IsFrozen());
    EXPECT_EQ(scroll.GetState(), State::kFling);
    EXPECT_EQ(scroll.GetPosition().x, position.x);
    EXPECT_EQ(scroll.GetVelocity().x, velocity.x);

    scroll.SetFrozen(false);
    scroll.Update(kDt);
    EXPECT_GT(scroll.GetPosition().x, position.x);
}

TEST_F(TouchScrollTest, SetZoomOutsideTheRangeGoesToTheNearestLimitAboutTheCentre) {
    struct Case {
        float asked;
        bool atOnce;
        float expected;
    };
    for (const Case& c : {Case{10.0f, false, 4.0f}, Case{0.1f, false, 0.5f}, Case{10.0f, true, 4.0f},
                          Case{0.1f, true, 0.5f}, Case{2.0f, false, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.asked << (c.atOnce ? " at once" : " animated"));
        // The cases share one scroller, so each starts from a reset zoom and state.
        scroll.Reset();
        scroll.SetScrollPos({40.0f, 40.0f}, true);
        scroll.SetZoom(c.asked, c.atOnce, false);
        EXPECT_FLOAT_EQ(scroll.GetTargetZoom(), c.expected);
        if (c.atOnce) {
            EXPECT_FLOAT_EQ(scroll.GetZoom(), c.expected);
            // A zoom at once leaves the view's corner where it is, whereas the animated one below
            // keeps the centre and therefore moves the corner.
            EXPECT_FLOAT_EQ(scroll.GetPosition().x, 40.0f);
            continue;
        }
        EXPECT_EQ(scroll.GetState(), State::kZoomTo);
        EXPECT_FALSE(scroll.IsReady());
        // 2000 steps are 20 seconds of scroller time, enough for each animated case to reach its
        // limit and go idle.
        Run(2000);
        EXPECT_EQ(scroll.GetState(), State::kIdle);
        EXPECT_TRUE(scroll.IsReady());
        EXPECT_FLOAT_EQ(scroll.GetZoom(), c.expected);
        // The content point at the view's centre stays there.
        EXPECT_NEAR(scroll.GetPosition().x + 0.5f / scroll.GetZoom(), 40.5f, 1e-4f);
    }
}

TEST_F(TouchScrollTest, AnimatedZoomWithClampKeepsTheViewInsideTheBounds) {
    // Centred on (0.5, 0.5), a view 2 units wide would start at -0.5. The clamp must hold it at 0
    // during the animation as well as at its end.
    scroll.SetZoom(0.5f, false, true);  // the view grows to 2 units around (0.5, 0.5)
    scroll.Update(kDt);
    EXPECT_GE(scroll.GetPosition().x, 0.0f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(scroll.GetZoom(), 0.5f);
}

TEST_F(TouchScrollTest, ZoomGestureKeepsTheContentUnderThePointer) {
    scroll.SetScrollPos({10.0f, 20.0f}, true);
    const math::Vec2 pointer(0.25f, 0.75f);
    // The content point below the pointer is the view's corner plus the pointer's offset divided
    // by the zoom: 10 + 0.25 = 10.25 and 20 + 0.75 = 20.75. The same sum after the gesture must
    // give the same point.
    const math::Vec2 under = scroll.GetPosition() + pointer / scroll.GetZoom();
    scroll.OnZoom(pointer, 3.0f, false);
    EXPECT_EQ(scroll.GetState(), State::kZoomGesture);
    EXPECT_FALSE(scroll.IsReady());

    for (int32_t i = 0; i < 100 && scroll.GetState() == State::kZoomGesture; ++i) scroll.Update(kDt);
    // A gesture ends in a settle rather than in idle, since zooming about the pointer can carry
    // the view over an edge.
    EXPECT_EQ(scroll.GetState(), State::kSettle);
    EXPECT_TRUE(scroll.IsReady());
    EXPECT_GT(scroll.GetZoom(), 1.0f);
    const math::Vec2 nowUnder = scroll.GetPosition() + pointer / scroll.GetZoom();
    EXPECT_NEAR(nowUnder.x, under.x, 1e-4f);
    EXPECT_NEAR(nowUnder.y, under.y, 1e-4f);
}

TEST_F(TouchScrollTest, ZoomGesturesThatCannotApplyAreIgnored) {
    // A zoom amount that is not a number compares false with everything and would spoil the zoom
    // and the position for good, so it must not even change the state.
    scroll.OnZoom({0.5f, 0.5f}, std::nanf(""), false);
    EXPECT_EQ(scroll.GetState(), State::kIdle);

    scroll.allowsZoom = false;
    scroll.OnZoom({0.5f, 0.5f}, 3.0f, false);
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    EXPECT_TRUE(scroll.IsReady());

    scroll.allowsZoom = true;
    scroll.stopsZoomAtLimits = true;
    scroll.SetZoom(4.0f, true, false);
    scroll.OnZoom({0.5f, 0.5f}, 3.0f, false);  // already at the maximum
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    // Only turns that push further past the limit are refused; the opposite direction has room and
    // starts a gesture.
    scroll.OnZoom({0.5f, 0.5f}, -3.0f, false);
    EXPECT_EQ(scroll.GetState(), State::kZoomGesture);
}

TEST_F(TouchScrollTest, ZoomGestureStoppingAtTheLimitEndsThere) {
    scroll.stopsZoomAtLimits = true;
    scroll.SetZoom(3.9f, true, false);
    scroll.OnZoom({0.5f, 0.5f}, 30.0f, false);
    // The amount times the step is added to the zoom: 30 * 0.01 = 0.3 makes 4.2, which is held at
    // 4. The state changes only in the following Update, which finds the zoom at its limit.
    scroll.Update(kDt);  // 3.9 + 0.3, held at 4
    EXPECT_FLOAT_EQ(scroll.GetZoom(), 4.0f);
    EXPECT_EQ(scroll.GetState(), State::kZoomGesture);
    scroll.Update(kDt);
    EXPECT_EQ(scroll.GetState(), State::kSettle);
    EXPECT_TRUE(scroll.IsReady());
}

// The zoom range is (0, 0) until set, so a wheel clamps the zoom to 0; the view must stay
// finite and drags must not move it.
TEST_F(TouchScrollTest, ZoomOfZeroFromAnUnsetRangeKeepsTheViewFinite) {
    scroll.SetZoomRange(0.0f, 0.0f);
    scroll.usesScreenMargin = true;
    // The margin is divided by the zoom as well, so a margin that is not zero brings the bounds
    // into the test.
    graphics->SetLetterboxOffset(10, 10);
    scroll.Reset();
    scroll.SetScrollPos({5.0f, 5.0f}, true);

    scroll.OnZoom({0.5f, 0.5f}, 3.0f, false);
    Run(5);
    EXPECT_EQ(scroll.GetZoom(), 0.0f);
    EXPECT_TRUE(IsFinite(scroll.GetPosition()));
    // Before the wheel the centre showed 5 + 0.5 / 1 = 5.5. At zoom 0 the pointer's offset cannot
    // be divided by the zoom, so the position becomes the anchored point itself.
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, 5.5f);  // the anchored content point
    EXPECT_TRUE(IsFinite(scroll.GetMinimum()));
    EXPECT_TRUE(IsFinite(scroll.GetMaximum()));
    ASSERT_TRUE(RunUntilIdle());

    // A further wheel turn anchors at the view's own position.
    scroll.OnZoom({0.5f, 0.5f}, -3.0f, false);
    Run(5);
    EXPECT_TRUE(IsFinite(scroll.GetPosition()));
    ASSERT_TRUE(RunUntilIdle());

    const math::Vec2 before = scroll.GetPosition();
    PressAndHold();
    ASSERT_EQ(scroll.GetState(), State::kPressed);
    // Turning a screen distance into content would divide by zero here, so the drag must leave the
    // position and the velocity alone.
    DragBy({0.2f, 0.1f});
    EXPECT_EQ(scroll.GetPosition().x, before.x);
    EXPECT_EQ(scroll.GetVelocity().x, 0.0f);
    scroll.OnRelease(input::kMouseLeft, {0.5f, 0.5f});
    // The result is not asserted; what matters is that the steps after the release keep the
    // position finite.
    RunUntilIdle();
    EXPECT_TRUE(IsFinite(scroll.GetPosition()));

    // An animated zoom is refused at zoom 0; the scroll bars draw nothing that is not finite.
    scroll.SetZoom(1.0f, false, false);
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    graphics->ClearRecord();
    scroll.RenderScrollbars();
    for (const auto& draw : graphics->Draws())
        for (const graphics::Vertex2D& v : draw.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(TouchScrollTest, TheScreenMarginNarrowsTheBoundsWhenUsed) {
    graphics->SetLetterboxOffset(20, 10);
    // The letterbox offset changed after the scroller was built, so the scroller is reset before
    // its margin is read.
    scroll.Reset();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 margin(20.0f * screen.invWidth, 10.0f * screen.invHeight);
    EXPECT_FLOAT_EQ(scroll.GetScreenMargin().x, margin.x);
    EXPECT_FLOAT_EQ(scroll.GetScreenMargin().y, margin.y);
    // The margin is known but not applied until usesScreenMargin is turned on.
    EXPECT_FLOAT_EQ(scroll.GetMinimum().x, 0.0f);

    scroll.usesScreenMargin = true;
    scroll.SetZoom(2.0f, true, false);
    // The margin is a screen distance, so at zoom 2 it takes up half as much content. The maximum
    // loses the view's own size, 1 / 2, and the same halved margin.
    EXPECT_FLOAT_EQ(scroll.GetMinimum().x, margin.x / 2.0f);
    EXPECT_FLOAT_EQ(scroll.GetMaximum().y, 100.0f - 0.5f - margin.y / 2.0f);
}

// Pressing, seeking and flinging all count as dragging and leave the scroller idle, while the
// animated zoom is still let in.
TEST_F(TouchScrollTest, SwitchedOffDragRefusesTheMovingStates) {
    scroll.allowsDrag = false;
    scroll.OnPress(input::kMouseLeft, {0.5f, 0.5f});
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    scroll.SetScrollPos({20.0f, 0.0f}, false);
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    // The refused seek must not leave the scroller waiting for a first step that never comes.
    EXPECT_TRUE(scroll.IsReady());
    scroll.SetState(State::kFling);
    EXPECT_EQ(scroll.GetState(), State::kIdle);
    scroll.SetState(State::kZoomTo);
    EXPECT_EQ(scroll.GetState(), State::kZoomTo);
}

class TouchScrollBarsTest : public TouchScrollTest {
protected:
    // The one draw of a RenderScrollbars call, or null when it drew nothing.
    const testsupport::RecordingGraphics::Draw* Render() {
        // The returned pointer leads into the record that the next call clears, so a test has to
        // fetch it again after each render.
        graphics->ClearRecord();
        scroll.RenderScrollbars();
        if (graphics->Draws().empty()) return nullptr;
        EXPECT_EQ(graphics->Draws().size(), 1u);
        return &graphics->Draws().front();
    }
    // Alpha is the top byte of the colour, and the first vertex stands for the whole draw.
    static uint32_t Alpha(const testsupport::RecordingGraphics::Draw& draw) { return draw.vertices[0].colour >> 24; }
};

TEST_F(TouchScrollBarsTest, ThumbsShowWhileMovingAndFadeOutAfterwards) {
    // The view shows 1 x 1 units of this 4 x 2 area, so both axes have room to scroll and each
    // gets a thumb.
    scroll.SetBounds({0.0f, 0.0f}, {4.0f, 2.0f});
    scroll.Update(0.2f);
    const auto* draw = Render();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->vertices.size(), 24u);  // two thumbs of two quads each
    EXPECT_EQ(draw->texture0, nullptr);
    EXPECT_EQ(Alpha(*draw), 127u);

    // The idle time adds up to 0.2 + 0.175 = 0.375 s. Half of the full alpha of 127 is 63.5,
    // stored as 63.
    scroll.Update(0.175f);  // progress 0.75: half faded
    draw = Render();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Alpha(*draw), 63u);

    scroll.Update(0.2f);
    EXPECT_EQ(Render(), nullptr);

    // The bars had vanished completely. A seek must bring them back at full alpha, not fade them
    // in from nothing.
    scroll.SetScrollPos({2.0f, 0.0f}, false);  // moving again: fully visible
    scroll.Update(kDt);
    draw = Render();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Alpha(*draw), 127u);
}

TEST_F(TouchScrollBarsTest, OnlyAxesWithRoomToScrollGetAThumb) {
    scroll.SetBounds({0.0f, 0.0f}, {4.0f, 1.0f});
    const auto* draw = Render();
    ASSERT_NE(draw, nullptr);
    // One thumb of two quads with six vertices each. The vertical axis has none, because the view
    // already shows its single unit in full.
    ASSERT_EQ(draw->vertices.size(), 12u);

    // The horizontal thumb: a quarter of the width (the view shows 1 of 4 units), held 6
    // pixels in from the left, along the bottom edge from 8 to 2 pixels above it.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const auto box = draw->Bounds();
    EXPECT_NEAR(box.left, 6.0f, 1.0f);
    EXPECT_NEAR(box.right, 0.25f * screen.width, 1.0f);
    EXPECT_NEAR(box.top, screen.height - 8.0f, 1.0f);
    EXPECT_NEAR(box.bottom, screen.height - 2.0f, 1.0f);

    // Now the content fits the view on both axes, so there is nothing to draw at all.
    scroll.SetBounds({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(Render(), nullptr);
}

TEST_F(TouchScrollBarsTest, SwitchedOffBarsDrawNothing) {
    scroll.showsScrollbars = false;
    EXPECT_EQ(Render(), nullptr);
    scroll.showsScrollbars = true;
    // The bars are allowed again here, so it is the refused drag alone that hides them.
    scroll.allowsDrag = false;
    EXPECT_EQ(Render(), nullptr);
}

}  // namespace touch_scroll_test
