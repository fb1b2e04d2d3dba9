/*
 * Runs a countdown through its life: idle, started, ticking, done, restarted and finished early.
 * Start sets the duration and the remaining time, Tick lowers the latter through the virtual
 * Advance, and progress and elapsed time are derived from the two.
 */
#include "engine/core/math/counter.h"

#include <gtest/gtest.h>

namespace {

TEST(Counter, IdleCounterIsNotDoneAndFullyProgressed) {
    math::Counter counter;
    EXPECT_FALSE(counter.IsDone());
    EXPECT_EQ(counter.GetProgress(), 1.0f);
    EXPECT_EQ(counter.GetElapsed(), 0.0f);
}

TEST(Counter, RunsDownAndSitsJustBelowZero) {
    math::Counter counter;
    counter.Start(2.0f);
    counter.Tick(0.5f);
    EXPECT_FLOAT_EQ(counter.GetProgress(), 0.25f);
    EXPECT_FLOAT_EQ(counter.GetElapsed(), 0.5f);
    EXPECT_FALSE(counter.IsDone());

    counter.Tick(1.5f);  // exactly 0 left: not done yet
    EXPECT_EQ(counter.m_remaining, 0.0f);
    EXPECT_FALSE(counter.IsDone());

    counter.Tick(3.0f);
    // A finished counter rests at this small negative value however far the tick overshot, which
    // tells it apart from one with exactly 0 left.
    EXPECT_EQ(counter.m_remaining, -0.00001f);
    EXPECT_TRUE(counter.IsDone());
    EXPECT_EQ(counter.GetProgress(), 1.0f);
    EXPECT_EQ(counter.GetElapsed(), 2.0f);
}

TEST(Counter, RestartAndFinish) {
    math::Counter counter;
    counter.Start(1.0f);
    counter.Tick(5.0f);
    counter.Restart();
    EXPECT_EQ(counter.m_remaining, 1.0f);
    EXPECT_EQ(counter.GetProgress(), 0.0f);
    counter.Finish();
    EXPECT_TRUE(counter.IsDone());
    EXPECT_EQ(counter.GetElapsed(), 1.0f);
}

TEST(Counter, ProgressIsClampedWhenRemainingExceedsDuration) {
    math::Counter counter;
    counter.m_duration = 1.0f;
    counter.m_remaining = 3.0f;
    // 1 - 3 / 1 would be -2.
    EXPECT_EQ(counter.GetProgress(), 0.0f);
}

// Time passes at half speed.
class SlowCounter : public math::Counter {
public:
    // The qualified call reaches the base version; an unqualified one would call itself without
    // end.
    void Advance(float dt) override { Counter::Advance(dt * 0.5f); }
};

TEST(Counter, TickAdvancesThroughTheDerivedClass) {
    SlowCounter counter;
    counter.Start(2.0f);
    counter.Tick(1.0f);
    // Half of the 1 second counts, so 0.5 of 2 has passed.
    EXPECT_FLOAT_EQ(counter.GetProgress(), 0.25f);
    counter.Tick(100.0f);
    EXPECT_EQ(counter.m_remaining, -0.00001f);
}

}  // namespace
