/*
 * Drives the shared mouse object with moves, presses, wheel steps and window events, and checks
 * the listener calls, button records and idle time that follow. The fixture supplies the mouse, a
 * settable clock, a fake host and the log. Positions are fractions of the screen. An event needs a
 * ready renderer and valid indices to be delivered, and presses are stamped with the clock so that
 * a later press can be judged a double click.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "tests/engine/ui/input/mouse_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using inputtest::MouseTest;
using inputtest::RecordingMouseListener;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(MouseTest, StartsWithTheDefaultTuning) {
    // The size must be set before Init, which derives the long-press radius from the width: 20 /
    // 1000 = 0.02.
    math::SetScreenSize(1000.0f, 500.0f);
    mouse.Init();
    EXPECT_FLOAT_EQ(mouse.m_hoverDelay, 0.2f);
    EXPECT_FLOAT_EQ(mouse.m_longPressRadius, 0.02f);  // 20 pixels of the width
    EXPECT_FLOAT_EQ(mouse.m_longPressDelay, 1.0f);
    EXPECT_FLOAT_EQ(mouse.m_doubleClickTime, -1.0f);
    EXPECT_FLOAT_EQ(mouse.m_dragDistance, 0.001f);
    EXPECT_FLOAT_EQ(mouse.GetPointer(0)->buttons[0].heldTime, -1.0f);
    EXPECT_EQ(mouse.GetPointer(10)->buttons[2].button, 2u);
    // Valid pointers are 0 to 10; outside that range the lookup returns null.
    EXPECT_EQ(mouse.GetPointer(11), nullptr);
    EXPECT_EQ(mouse.GetPointer(-1), nullptr);
}

// The old position handed to listeners is the one stored by the previous move, starting from (0,
// 0).
TEST_F(MouseTest, MoveReportsTheStoredPositionAsPrevious) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.25f, 0.5f});
    mouse.OnMouseMove({0.75f, 0.5f});
    EXPECT_THAT(log, ElementsAre("L:move (0,0)->(0.25,0.5)", "L:move (0.25,0.5)->(0.75,0.5)"));
    EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.75f);
}

// The record is filled in before the call, so a listener already sees the button down, changed,
// stamped with the time and holding the pointer position of the press.
TEST_F(MouseTest, PressHandsOverTheStampedButtonRecord) {
    struct Capture : input::MouseListener {
        void OnMouseDown(const input::MouseButtonState& b, const math::Vec2&) override { seen = b; }
        input::MouseButtonState seen;
    } listener;
    mouse.OnMouseMove({0.3f, 0.4f});
    clock.Set(12.5);
    mouse.OnMousePress(input::kMouseRight);
    EXPECT_EQ(listener.seen.button, 1u);
    EXPECT_TRUE(listener.seen.down);
    EXPECT_TRUE(listener.seen.changed);
    EXPECT_FLOAT_EQ(listener.seen.time, 12.5f);
    EXPECT_FLOAT_EQ(listener.seen.pressPosition.x, 0.3f);
}

// The default double-click time of -1 is below any elapsed time, so two clicks 0.05 s apart stay
// two plain presses.
TEST_F(MouseTest, DoubleClicksAreOffByDefault) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.5f, 0.5f});
    log.clear();
    Click();
    clock.Advance(0.05);
    Click();
    EXPECT_THAT(log, ElementsAre("L:down b0 (0.5,0.5)", "L:up b0", "L:down b0 (0.5,0.5)", "L:up b0"));
}

// Seconds between the two presses, and the log entry expected for the second.
struct DoubleClickCase {
    double gapFromFirstPress;
    const char* second;
};

// A double click is reported at the position of the first press, (0.2, 0.2), while a plain press
// is reported where the pointer is now, (0.8, 0.8).
TEST_F(MouseTest, SecondPressWithinTheDoubleClickTimeOfTheFirstPressIsADoubleClick) {
    // The release at 0.15 s must not restart the count: the time runs from the press.
    const DoubleClickCase cases[] = {
        {0.1, "L:dbl b0 (0.2,0.2)"},
        {0.19, "L:dbl b0 (0.2,0.2)"},
        {0.22, "L:down b0 (0.8,0.8)"},
        {0.5, "L:down b0 (0.8,0.8)"},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.gapFromFirstPress);
        mouse.Init();
        // Set after Init, which would put the default of -1 back.
        mouse.m_doubleClickTime = 0.2f;
        RecordingMouseListener listener("L", log);
        clock.Set(10.0);
        mouse.OnMouseMove({0.2f, 0.2f});
        mouse.OnMousePress(input::kMouseLeft);
        // Keeps the release before the second press: a gap of 0.1 releases at 0.09. For 0.22 it is
        // at 0.15, just 0.07 before the second press, so counting from the release would wrongly
        // give a double click.
        clock.Set(10.0 + std::min(0.15, c.gapFromFirstPress * 0.9));
        mouse.OnMouseRelease(input::kMouseLeft, 0);
        // A double click needs no second press at the same place.
        mouse.OnMouseMove({0.8f, 0.8f});
        log.clear();
        clock.Set(10.0 + c.gapFromFirstPress);
        mouse.OnMousePress(input::kMouseLeft);
        EXPECT_THAT(log, ElementsAre(c.second));
    }
}

// The right press comes well within 0.2 s of the left one, but press times are kept per button.
TEST_F(MouseTest, DoubleClickBelongsToItsOwnButton) {
    mouse.m_doubleClickTime = 0.2f;
    RecordingMouseListener listener("L", log);
    Click(input::kMouseLeft);
    clock.Advance(0.05);
    mouse.OnMousePress(input::kMouseRight);
    EXPECT_EQ(log.back(), "L:down b1 (0,0)");
}

// Unlike a key-up for a key that is up, this release is delivered; the record is still not marked
// as changed.
TEST_F(MouseTest, ReleaseOfAButtonThatIsUpStillReachesListeners) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseRelease(input::kMouseMiddle, 0);
    EXPECT_THAT(log, ElementsAre("L:up b2"));
    EXPECT_FALSE(mouse.GetPointer(0)->buttons[2].changed);
}

// Both the pointer and the button index are checked at both ends of their range, and each refused
// call logs one message.
TEST_F(MouseTest, OutOfRangePointerOrButtonIsLoggedAndIgnored) {
    RecordingMouseListener listener("L", log);
    testsupport::LogCapture capture;
    mouse.OnMouseRelease(input::kMouseLeft, 11);
    mouse.OnMouseRelease(input::kMouseLeft, -1);
    EXPECT_EQ(capture.Count("MouseID out of range"), 2);
    mouse.OnMousePress(3);
    mouse.OnMouseRelease(-1, 0);
    EXPECT_EQ(capture.Count("Mouse button out of range"), 2);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(mouse.CountButtonsDown(), 0);
}

// The size of the step is lost: 120 and 1 both arrive as 1. A zero delta still makes a call.
TEST_F(MouseTest, WheelDeliversOnlyTheSign) {
    RecordingMouseListener listener("L", log);
    for (int32_t delta : {120, 1, -240, 0}) mouse.OnMouseWheel(delta);
    EXPECT_THAT(log, ElementsAre("L:wheel 1", "L:wheel 1", "L:wheel -1", "L:wheel 0"));
}

// These events carry no position of their own, so listeners get the one stored by the last move.
TEST_F(MouseTest, EnterAndLeaveComeWithPointerZero) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({1.0f, 0.5f});
    log.clear();
    mouse.OnMouseLeave();
    mouse.OnMouseEnter();
    EXPECT_THAT(log, ElementsAre("L:leave (1,0.5)", "L:enter (1,0.5)"));
}

TEST_F(MouseTest, CountsButtonsDownOverAllPointers) {
    mouse.OnMousePress(input::kMouseLeft);
    mouse.OnMousePress(input::kMouseMiddle);
    mouse.OnMousePress(input::kMouseMiddle);  // already down
    EXPECT_EQ(mouse.CountButtonsDown(), 2);
    mouse.OnMouseRelease(input::kMouseLeft, 0);
    // Buttons are kept per pointer, so pointer 0 still holds its middle button and the count goes
    // from 2 to 1.
    mouse.OnMouseRelease(input::kMouseMiddle, 4);  // another pointer's button: up already
    EXPECT_EQ(mouse.CountButtonsDown(), 1);
}

// The window's cursor may lie outside the window, so each axis is limited to 0 to 1: (1.5, -0.2)
// becomes (1, 0).
TEST_F(MouseTest, CursorPositionComesFromTheFocusedWindowClampedElseFromPointerZero) {
    mouse.OnMouseMove({0.4f, 0.6f});
    EXPECT_FLOAT_EQ(mouse.GetCursorPos().x, 0.4f);
    EXPECT_FLOAT_EQ(mouse.GetCursorPos().y, 0.6f);
    host.hasCursor = true;
    host.cursor = {1.5f, -0.2f};
    EXPECT_FLOAT_EQ(mouse.GetCursorPos().x, 1.0f);
    EXPECT_FLOAT_EQ(mouse.GetCursorPos().y, 0.0f);
    host.cursor = {0.25f, 0.75f};
    EXPECT_FLOAT_EQ(mouse.GetCursorPos().x, 0.25f);
    EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.4f);  // the stored position is not touched
}

// A step of 0.001 is too short to reset the idle time, while the following one of about 0.01 does.
// A wheel event counts even with a delta of 0.
TEST_F(MouseTest, SmallJitterDoesNotCountAsActivity) {
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.Update(1.0f);
    mouse.OnMouseMove({0.501f, 0.5f});  // squared distance 1e-6
    EXPECT_FLOAT_EQ(mouse.GetIdleTime(), 1.0f);
    mouse.OnMouseMove({0.51f, 0.5f});
    EXPECT_FLOAT_EQ(mouse.GetIdleTime(), 0.0f);
    mouse.AdvanceIdle(0.5f);
    mouse.OnMouseWheel(0);
    EXPECT_FLOAT_EQ(mouse.GetIdleTime(), 0.0f);
}

// Idle time is reset before the renderer check. Nothing else is stored: no button goes down and
// the position stays at (0, 0). Update still returns true but leaves the pointers alone.
TEST_F(MouseTest, WithoutAReadyRendererEventsAreDroppedButCountAsActivity) {
    RecordingMouseListener listener("L", log);
    graphics::Graphics::Destroy();
    mouse.Update(2.0f);
    mouse.OnMousePress(input::kMouseLeft);
    EXPECT_FLOAT_EQ(mouse.GetIdleTime(), 0.0f);
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.OnMouseWheel(1);
    mouse.OnMouseEnter();
    mouse.OnMouseRelease(input::kMouseLeft, 0);
    EXPECT_TRUE(mouse.Update(1.0f));
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(mouse.CountButtonsDown(), 0);
    EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(mouse.GetPointer(0)->hoverTime, 0.0f);  // pointers not updated
}

}  // namespace
