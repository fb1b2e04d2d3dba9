/*
 * Checks how gesture listeners join and leave the shared Gestures object, and how touch records
 * are read. A listener registers itself when constructed and removes itself when destroyed, so its
 * scope decides its membership. Touch data goes in through the record pointer and comes out as a
 * mouse button state.
 */
#include "engine/ui/input/gestures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/input/gesture_listener.h"

namespace {

using input::GestureListener;
using input::Gestures;
using testing::ElementsAre;
using testing::IsEmpty;

class GesturesTest : public testing::Test {
protected:
    // The instance is shared by the whole process, so it is initialised before and after each test
    // to keep state from leaking.
    void SetUp() override { gestures.Init(); }
    void TearDown() override { gestures.Init(); }
    Gestures& gestures = Gestures::GetInstance();
};

TEST_F(GesturesTest, ListenersRegisterOnceInOrderAndLeaveWithoutGaps) {
    GestureListener a;
    auto b = std::make_unique<GestureListener>();
    GestureListener c;
    // The constructor has already registered it, so this second call must neither duplicate nor
    // move it.
    gestures.AddListener(&a);
    EXPECT_THAT(gestures.GetListeners(), ElementsAre(&a, b.get(), &c));
    b.reset();
    EXPECT_THAT(gestures.GetListeners(), ElementsAre(&a, &c));
    EXPECT_TRUE(a.IsActive());
}

TEST_F(GesturesTest, ListenersThatAreGoneAreForgotten) {
    { GestureListener passing; }
    EXPECT_THAT(gestures.GetListeners(), IsEmpty());
}

TEST_F(GesturesTest, TouchRecordsStayAtRestUntilATouchLayerWritesThem) {
    input::MouseButtonState button;
    for (int32_t i = 0; i < Gestures::kTouchCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(gestures.GetTouch(i, button));
        EXPECT_FALSE(button.down);
        // At rest, records 1 and 2 carry their own index as the button number and the others carry
        // 0.
        EXPECT_EQ(button.button, (i == 1 || i == 2) ? static_cast<uint32_t>(i) : 0u);
        EXPECT_FLOAT_EQ(button.pressPosition.x, 0.0f);
    }

    input::TouchRecord* record = gestures.GetTouchRecord(2);
    ASSERT_NE(record, nullptr);
    record->down = true;
    record->position = {0.25f, 0.75f};
    ASSERT_TRUE(gestures.GetTouch(2, button));
    EXPECT_TRUE(button.down);
    EXPECT_FLOAT_EQ(button.pressPosition.y, 0.75f);

    // A marker value: a lookup with an index out of range must return false and leave the caller's
    // state untouched.
    button.button = 7;
    EXPECT_FALSE(gestures.GetTouch(10, button));
    EXPECT_FALSE(gestures.GetTouch(-1, button));
    EXPECT_EQ(button.button, 7u);
    EXPECT_EQ(gestures.GetTouchRecord(10), nullptr);
}

}  // namespace
