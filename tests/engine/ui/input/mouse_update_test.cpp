/*
 * Drives the mouse through frames with chosen time steps and checks what Update itself produces:
 * hover, long press, held, drag and drop. The events only change the state of a pointer; the next
 * Update compares it with the previous frame, advances the timers and calls the listener. The
 * order of event and Update within a test therefore decides the result, and moving one line across
 * an Update changes what is expected. The checks filter the log by prefix, because moves and
 * presses are logged in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/input/mouse_fixture.h"

namespace {

using inputtest::MouseTest;
using inputtest::RecordingMouseListener;
using testing::ElementsAre;
using testing::IsEmpty;

// The entries of the log that start with the given prefix, e.g. "L:hover".
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& entry : log) {
        // Searching backwards from position 0 can match only at the start, so this is a plain
        // prefix test.
        if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    }
    return out;
}

TEST_F(MouseTest, StillPointerHoversOnEveryUpdateOnceTheDelayHasPassed) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.Update(0.1f);  // the move itself: not still
    mouse.Update(0.1f);
    mouse.Update(0.1f);  // 0.2 s: not beyond the delay yet
    EXPECT_THAT(Only(log, "L:hover"), IsEmpty());
    // The still time reaches 0.3 s and then 0.4 s; both are beyond the delay, so there are two
    // hovers.
    mouse.Update(0.1f);
    mouse.Update(0.1f);
    EXPECT_THAT(Only(log, "L:hover"), ElementsAre("L:hover (0.5,0.5)", "L:hover (0.5,0.5)"));

    log.clear();
    mouse.OnMouseMove({0.5f, 0.502f});  // 0.002: a real move
    mouse.Update(0.1f);
    mouse.Update(0.1f);
    EXPECT_THAT(Only(log, "L:hover"), IsEmpty());
    // One still update has counted 0.1 s since the real move. The next two bring it to 0.2 and 0.3
    // s, and only the second of them hovers.
    mouse.OnMouseMove({0.5f, 0.5025f});  // 0.0005: still, the count goes on
    mouse.Update(0.1f);
    mouse.Update(0.1f);
    EXPECT_THAT(Only(log, "L:hover"), ElementsAre("L:hover (0.5,0.5025)"));
}

TEST_F(MouseTest, LongPressRepeatsUntilThePointerLeavesTheRadiusAndWaitsForTheNextPress) {
    mouse.m_longPressDelay = 0.5f;
    mouse.m_longPressRadius = 0.05f;
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.OnMousePress(input::kMouseLeft);
    mouse.Update(0.3f);  // the press frame: counting starts with the next update
    mouse.Update(0.2f);
    mouse.Update(0.2f);  // 0.4 s
    EXPECT_THAT(Only(log, "L:long"), IsEmpty());
    mouse.Update(0.2f);  // 0.6 s
    // The pointer is 0.02 from the press point, within the radius of 0.05, so at 0.8 s the long
    // press is reported a second time.
    mouse.OnMouseMove({0.52f, 0.5f});  // inside the radius
    mouse.Update(0.2f);
    EXPECT_THAT(Only(log, "L:long"), ElementsAre("L:long b0", "L:long b0"));

    log.clear();
    // This is 0.1 from the press point, twice the radius, and ends the long press for as long as
    // the button stays down.
    mouse.OnMouseMove({0.6f, 0.5f});  // out of the radius
    mouse.Update(0.2f);
    mouse.OnMouseMove({0.5f, 0.5f});  // back again: still no long press
    mouse.Update(0.2f);
    mouse.Update(0.2f);
    mouse.Update(0.2f);
    EXPECT_THAT(Only(log, "L:long"), IsEmpty());
    // The mark -1 has outlasted three more updates, so time no longer counts for this press, even
    // back at the press point.
    EXPECT_FLOAT_EQ(mouse.GetPointer(0)->buttons[0].heldTime, -1.0f);

    mouse.OnMouseRelease(input::kMouseLeft, 0);
    mouse.Update(0.1f);
    mouse.OnMousePress(input::kMouseLeft);
    // The first update is the press frame; the others reach 0.2, 0.4, 0.6 and 0.8 s, and the last
    // two are past the delay of 0.5 s.
    for (int i = 0; i < 5; ++i) mouse.Update(0.2f);
    EXPECT_THAT(Only(log, "L:long"), ElementsAre("L:long b0", "L:long b0"));
}

TEST_F(MouseTest, HeldButtonIsReportedOnEveryUpdateUntilReleased) {
    RecordingMouseListener listener("L", log);
    mouse.OnMousePress(input::kMouseRight);
    // The flag stands from the press until the next Update clears it.
    EXPECT_TRUE(mouse.GetPointer(0)->buttons[1].changed);
    mouse.Update(0.016f);
    EXPECT_FALSE(mouse.GetPointer(0)->buttons[1].changed);
    mouse.Update(0.016f);
    mouse.OnMouseRelease(input::kMouseRight, 0);
    // The button is already up here, so this third update adds no held entry.
    mouse.Update(0.016f);
    EXPECT_THAT(Only(log, "L:held"), ElementsAre("L:held b1", "L:held b1"));
}

TEST_F(MouseTest, DragStartsPastTheDragDistanceAndDropsOnTheUpdateAfterRelease) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.2f, 0.2f});
    mouse.Update(0.016f);
    mouse.OnMousePress(input::kMouseLeft);
    mouse.Update(0.016f);  // arms the drag at the press point
    EXPECT_TRUE(mouse.GetPointer(0)->dragArmed);
    EXPECT_FALSE(mouse.GetPointer(0)->dragging);

    mouse.OnMouseMove({0.3f, 0.2f});
    mouse.Update(0.016f);  // the drag starts: no OnDrag for this first move
    EXPECT_TRUE(mouse.GetPointer(0)->dragging);
    // OnDrag gives the press point (0.2,0.2) as its start, not (0.3,0.2), where the drag was
    // recognised.
    mouse.OnMouseMove({0.4f, 0.25f});
    mouse.Update(0.016f);
    mouse.Update(0.016f);  // no movement: no OnDrag
    mouse.OnMouseRelease(input::kMouseLeft, 0);
    EXPECT_THAT(Only(log, "L:drop"), IsEmpty());
    // The first update reports the drop and ends the drag; the second shows that it is reported
    // only once.
    mouse.Update(0.016f);
    mouse.Update(0.016f);

    EXPECT_THAT(Only(log, "L:drag"), ElementsAre("L:drag (0.2,0.2)->(0.4,0.25)"));
    EXPECT_THAT(Only(log, "L:drop"), ElementsAre("L:drop (0.2,0.2)->(0.4,0.25)"));
    EXPECT_FALSE(mouse.GetPointer(0)->dragArmed);
    EXPECT_FALSE(mouse.GetPointer(0)->dragging);
}

TEST_F(MouseTest, ReleaseWithoutMovementOnlyDisarmsTheDrag) {
    RecordingMouseListener listener("L", log);
    mouse.OnMouseMove({0.2f, 0.2f});
    // Press and release within one frame.
    Click();
    // Update sees the button already up, so this click does not arm a drag.
    mouse.Update(0.016f);
    // Press, arm, release without moving.
    mouse.OnMousePress(input::kMouseLeft);
    mouse.Update(0.016f);
    mouse.OnMouseMove({0.2005f, 0.2f});  // below the drag distance
    mouse.Update(0.016f);
    // The drag is armed but has not started, so the release must end it without a drop.
    mouse.OnMouseRelease(input::kMouseLeft, 0);
    mouse.Update(0.016f);
    EXPECT_THAT(Only(log, "L:drag"), IsEmpty());
    EXPECT_THAT(Only(log, "L:drop"), IsEmpty());
    EXPECT_FALSE(mouse.GetPointer(0)->dragArmed);
}

TEST_F(MouseTest, OnlyTheLeftButtonDrags) {
    RecordingMouseListener listener("L", log);
    mouse.OnMousePress(input::kMouseRight);
    mouse.Update(0.016f);
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.Update(0.016f);
    // A second move is needed: the first one after arming only starts a drag, so a missing OnDrag
    // would prove nothing.
    mouse.OnMouseMove({0.6f, 0.5f});
    mouse.Update(0.016f);
    EXPECT_FALSE(mouse.GetPointer(0)->dragArmed);
    EXPECT_THAT(Only(log, "L:drag"), IsEmpty());
}

TEST_F(MouseTest, UpdateAdvancesTheIdleTimeAndKeepsThePreviousPosition) {
    mouse.OnMouseMove({0.7f, 0.1f});
    // A move leaves the previous position alone until Update, which lets Update see the whole
    // movement of the frame.
    EXPECT_FLOAT_EQ(mouse.GetPointer(0)->previousPosition.x, 0.0f);
    EXPECT_TRUE(mouse.Update(0.25f));
    EXPECT_FLOAT_EQ(mouse.GetPointer(0)->previousPosition.x, 0.7f);
    // The full step counts as idle although the move came just before it.
    EXPECT_FLOAT_EQ(mouse.GetIdleTime(), 0.25f);
}

}  // namespace
