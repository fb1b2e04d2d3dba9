/*
 * Checks which listeners a mouse event reaches and in what order, by comparing the shared log with
 * an exact sequence. Building a listener on that log is enough to register it, and destroying it
 * takes it out, so the lifetimes of the locals are part of each case. Between updates the entries
 * stay where registration put them; Update re-sorts them by priority, then newest first. That is
 * why several tests send the same wheel event on both sides of an Update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/engine/ui/input/mouse_fixture.h"

namespace {

using inputtest::MouseTest;
using inputtest::RecordingMouseListener;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(MouseTest, AfterAnUpdateListenersGoByPriorityThenNewestFirst) {
    RecordingMouseListener a("A", log, 0);
    RecordingMouseListener b("B", log, 10);
    RecordingMouseListener c("C", log, 0);
    RecordingMouseListener d("D", log, -5);
    mouse.OnMouseWheel(1);  // before the re-sort: the order of registration
    EXPECT_THAT(log, ElementsAre("A:wheel 1", "B:wheel 1", "C:wheel 1", "D:wheel 1"));

    log.clear();
    // B leads with 10 and D trails with -5. A and C tie at 0, so C, the later one, moves ahead of
    // A.
    mouse.Update(0.016f);
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("B:wheel 1", "C:wheel 1", "A:wheel 1", "D:wheel 1"));
}

TEST_F(MouseTest, InactiveListenerIsSkippedAndRegisteredOnlyOnce) {
    RecordingMouseListener a("A", log);
    RecordingMouseListener b("B", log);
    // Building A has already registered it. A second entry would show up below as a second
    // "A:wheel -1".
    mouse.AddListener(&a);
    b.SetActive(false);
    mouse.Update(0.016f);
    mouse.OnMouseWheel(-1);
    EXPECT_THAT(log, ElementsAre("A:wheel -1"));
    EXPECT_EQ(a.GetMouse(), &mouse);
    // The repeated add must not give A a newer serial than B's.
    EXPECT_LT(a.GetSerial(), b.GetSerial());
}

TEST_F(MouseTest, EveryEventGoesToThePrimaryThenThePerPointerForm) {
    RecordingMouseListener listener("L", log);
    listener.recordPerPointer = true;
    mouse.OnMouseMove({0.5f, 0.5f});
    mouse.OnMousePress(input::kMouseLeft);
    mouse.OnMouseRelease(input::kMouseLeft, 0);
    EXPECT_THAT(log, ElementsAre("L:move (0,0)->(0.5,0.5)", "L:move#0 (0,0)->(0.5,0.5)",
                                 "L:down b0 (0.5,0.5)", "L:down#0 b0 (0.5,0.5)", "L:up b0",
                                 "L:up#0 b0"));
}

TEST_F(MouseTest, OtherPointersGetOnlyThePerPointerForm) {
    RecordingMouseListener listener("L", log);
    listener.recordPerPointer = true;
    // Pointer 3 was not pressed before; its release is reported all the same.
    mouse.OnMouseRelease(input::kMouseRight, 3);
    EXPECT_THAT(log, ElementsAre("L:up#3 b1"));

    // Every pointer is updated; the idle ones hover once the delay has passed.
    log.clear();
    // The time still adds up to 0.1, 0.2 and 0.3 s, and only the last is beyond the delay, so one
    // hover per pointer is expected.
    for (int i = 0; i < 3; ++i) mouse.Update(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "L:hover#10 (0,0)"), 1);
    // The form without an id belongs to pointer 0 alone; if pointer 10 used it too, the count
    // would be higher.
    EXPECT_EQ(std::count(log.begin(), log.end(), "L:hover (0,0)"), 1);
}

TEST_F(MouseTest, ListenerThatDestroysItselfWhileCalledIsSkippedFromThen) {
    auto self = std::make_unique<RecordingMouseListener>("S", log);
    RecordingMouseListener other("O", log);
    self->recordPerPointer = true;
    other.recordPerPointer = true;
    // The action holds a reference to the owning pointer, so the reset destroys S while its own
    // OnMouseWheel is still running.
    self->onNextPrimary = [&] { self.reset(); };
    mouse.OnMouseWheel(1);
    // The destroyed listener's per-pointer form is not called; the next one gets both.
    EXPECT_THAT(log, ElementsAre("S:wheel 1", "O:wheel 1", "O:wheel#0 1"));

    log.clear();
    mouse.Update(0.016f);  // the free entry goes first and is skipped
    mouse.OnMouseWheel(-1);
    EXPECT_THAT(log, ElementsAre("O:wheel -1", "O:wheel#0 -1"));
}

TEST_F(MouseTest, ListenerRemovedByAnotherDuringDeliveryIsNotCalled) {
    RecordingMouseListener first("A", log);
    // With no Update before the event, V sits between A and C, so A is called first and can remove
    // it in time.
    auto victim = std::make_unique<RecordingMouseListener>("V", log);
    RecordingMouseListener last("C", log);
    first.onNextPrimary = [&] { victim.reset(); };
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("A:wheel 1", "C:wheel 1"));
}

TEST_F(MouseTest, NewListenerTakesTheFirstFreeEntryUntilTheNextSort) {
    RecordingMouseListener a("A", log);
    auto b = std::make_unique<RecordingMouseListener>("B", log);
    RecordingMouseListener c("C", log);
    b.reset();
    // D fills the entry B left, between A and C. The sort below goes by age instead and gives D,
    // C, A.
    RecordingMouseListener d("D", log);
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("A:wheel 1", "D:wheel 1", "C:wheel 1"));

    log.clear();
    mouse.Update(0.016f);
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("D:wheel 1", "C:wheel 1", "A:wheel 1"));
}

TEST_F(MouseTest, ListenerAddedDuringDeliveryJoinsWithoutDisturbingIt) {
    RecordingMouseListener first("A", log);
    RecordingMouseListener second("B", log);
    std::unique_ptr<RecordingMouseListener> added;
    // N is built while A is being called. B must still get this event, and N must wait for the
    // next one.
    first.onNextPrimary = [&] { added = std::make_unique<RecordingMouseListener>("N", log); };
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("A:wheel 1", "B:wheel 1"));
    log.clear();
    mouse.Update(0.016f);
    mouse.OnMouseWheel(1);
    EXPECT_THAT(log, ElementsAre("N:wheel 1", "B:wheel 1", "A:wheel 1"));
}

TEST_F(MouseTest, WithTheLockOnAListenerMayCallBackIntoTheMouse) {
    mouse.SetThreadSafe(true);
    RecordingMouseListener listener("L", log);
    int32_t seenDown = -1;
    // The call back into the mouse happens during delivery; a lock that shut out its own thread
    // would hang here. The start value -1 shows whether the action ran at all.
    listener.onNextPrimary = [&] { seenDown = mouse.CountButtonsDown(); };
    mouse.OnMousePress(input::kMouseLeft);
    mouse.Update(0.016f);
    // The mouse is one shared instance, so the setting is put back before the test ends.
    mouse.SetThreadSafe(false);
    EXPECT_EQ(seenDown, 1);
    EXPECT_THAT(log, ElementsAre("L:down b0 (0,0)", "L:held b0"));
}

}  // namespace
