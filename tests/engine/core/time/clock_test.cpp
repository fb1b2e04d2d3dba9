#include "engine/core/time/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A clock whose time source the test moves by hand, starting well away from zero.
class ClockTest : public testing::Test {
protected:
    ClockTest() : clock([this] { return now; }) {}

    // Advances the source by the step (seconds) and ticks.
    void Frame(double step) {
        now += step;
        clock.Tick();
    }

    double now = 1000.0;
    util::Clock clock;
};

struct StepCase {
    std::string what;
    std::vector<double> steps;
    std::vector<float> expectedDt;  // after each step
};

class ClockStepTest : public ClockTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ClockStepTest, ClampsThenSmoothsByHalfWithThePreviousStep) {
    const StepCase& c = GetParam();
    ASSERT_EQ(c.steps.size(), c.expectedDt.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        Frame(c.steps[i]);
        EXPECT_NEAR(clock.GetDt(), c.expectedDt[i], 1e-7) << c.what << ", frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ClockStepTest,
    testing::Values(
        // A 0 s frame floors at 0.000001; smoothed against a fresh clock it would be half
        // that, and is floored again.
        StepCase{"zero step", {0.0}, {0.000001f}},
        // 2 s is cut to the 0.1 s maximum before smoothing.
        StepCase{"long frame", {2.0}, {0.05f}},
        StepCase{"long frames", {2.0, 2.0, 2.0}, {0.05f, 0.075f, 0.0875f}},
        // Previous 0.02 and raw 0.04 give 0.03.
        StepCase{"steady frames", {0.04, 0.04}, {0.02f, 0.03f}},
        StepCase{"long after steady", {0.04, 0.04, 2.0}, {0.02f, 0.03f, 0.065f}},
        StepCase{"zero after steady", {0.04, 0.04, 0.0}, {0.02f, 0.03f, 0.0150005f}}),
    [](const testing::TestParamInfo<StepCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(ClockTest, SustainedLongFramesSettleAtTheMaximumStep) {
    for (int i = 0; i < 60; ++i) {
        Frame(2.0);
        ASSERT_LE(clock.GetDt(), clock.GetMaxStep());
    }
    EXPECT_NEAR(clock.GetDt(), 0.1f, 1e-6);
}

TEST_F(ClockTest, TotalCountsUnclampedWallTimeAndFrames) {
    Frame(2.0);
    Frame(0.04);
    Frame(0.0);
    EXPECT_NEAR(clock.GetTotal(), 2.04f, 1e-5);
    EXPECT_EQ(clock.GetFrames(), 3);
    EXPECT_NEAR(clock.GetTime(), 2.04f, 1e-5);
}

TEST_F(ClockTest, SourceJumpingBackRestartsTimeWithoutCountingNegativeSteps) {
    Frame(1.0);
    now -= 500.0;  // below the first reading
    clock.Tick();
    EXPECT_NEAR(clock.GetTotal(), 1.0f, 1e-6);
    // The backward step counts as the smallest step.
    EXPECT_NEAR(clock.GetDt(), 0.0250005f, 1e-7);
    EXPECT_DOUBLE_EQ(clock.GetTimeDouble(), 0.0);
    Frame(0.5);
    EXPECT_DOUBLE_EQ(clock.GetTimeDouble(), 0.5);
    EXPECT_NEAR(clock.GetTotal(), 1.5f, 1e-6);
}

TEST_F(ClockTest, FpsIsFramesOverTimeAtTheTickThatClosesTheWindow) {
    clock.SetFpsWindow(0.5f);
    // 30 frames in exactly 0.5 s: 29 of 1/64 s and one of 3/64 s (binary-exact steps).
    for (int i = 0; i < 29; ++i) Frame(1.0 / 64.0);
    EXPECT_FLOAT_EQ(clock.GetFps(), 0.0f);
    Frame(3.0 / 64.0);
    EXPECT_FLOAT_EQ(clock.GetFps(), 60.0f);
    // The next window starts empty; fps holds until it closes.
    for (int i = 0; i < 10; ++i) Frame(1.0 / 64.0);
    EXPECT_FLOAT_EQ(clock.GetFps(), 60.0f);
}

TEST_F(ClockTest, DefaultFpsWindowIsOneSecond) {
    for (int i = 0; i < 63; ++i) Frame(1.0 / 64.0);
    EXPECT_FLOAT_EQ(clock.GetFps(), 0.0f);
    Frame(1.0 / 64.0);
    EXPECT_FLOAT_EQ(clock.GetFps(), 64.0f);
}

TEST_F(ClockTest, FpsWindowIsHeldBetweenAFifthAndOneSecond) {
    const struct {
        float asked;
        float kept;
    } cases[] = {{5.0f, 1.0f}, {0.1f, 0.2f}, {0.5f, 0.5f}, {0.2f, 0.2f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        clock.SetFpsWindow(c.asked);
        EXPECT_FLOAT_EQ(clock.GetFpsWindow(), c.kept) << c.asked;
    }
}

TEST_F(ClockTest, InitDropsTheTimeThatPassedAndRestoresDefaults) {
    clock.SetFpsWindow(0.5f);
    Frame(0.04);
    Frame(0.04);
    now += 30.0;  // a long load
    clock.Init();
    EXPECT_EQ(clock.GetFrames(), 0);
    EXPECT_FLOAT_EQ(clock.GetDt(), 0.0f);
    EXPECT_FLOAT_EQ(clock.GetTotal(), 0.0f);
    EXPECT_FLOAT_EQ(clock.GetFpsWindow(), 1.0f);
    Frame(0.04);
    EXPECT_NEAR(clock.GetDt(), 0.02f, 1e-7);
    // Real time since the first reading keeps running across Init.
    EXPECT_NEAR(clock.GetTimeDouble(), 30.12, 1e-9);
}

TEST(Clock, RealSourceIsMonotonicAndStartsNearZero) {
    util::Clock clock;
    EXPECT_EQ(clock.GetTimeSourceKind(), util::Clock::TimeSourceKind::Monotonic);
    const double first = clock.GetTimeDouble();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    double previous = first;
    for (int i = 0; i < 1000; ++i) {
        const double t = clock.GetTimeDouble();
        ASSERT_GE(t, previous);
        previous = t;
    }
    clock.Tick();
    EXPECT_GE(clock.GetDt(), util::Clock::kMinStep);
}

TEST(Clock, ChangingTheSourceTakesItsNextReadingAsOrigin) {
    util::Clock clock;
    double fake = 42.0;
    clock.SetTimeSource([&] { return fake; });
    EXPECT_EQ(clock.GetTimeSourceKind(), util::Clock::TimeSourceKind::Injected);
    EXPECT_DOUBLE_EQ(clock.GetTimeDouble(), 0.0);
    fake = 43.25;
    EXPECT_FLOAT_EQ(clock.GetTime(), 1.25f);
    clock.SetTimeSource({});
    EXPECT_EQ(clock.GetTimeSourceKind(), util::Clock::TimeSourceKind::Monotonic);
    EXPECT_LT(clock.GetTimeDouble(), 1.0);
}

}  // namespace
