#include "platform/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace frame_pacer_test {

using platform::FramePacer;
using std::chrono::milliseconds;
using std::chrono::microseconds;
using Clock = FramePacer::Clock;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

// Swaps `count` times, `spacing` apart, from `at`; the time of the last.
Clock::time_point SwapRepeatedly(FramePacer& pacer, Clock::time_point at, Clock::duration spacing, int count) {
    for (int swap = 0; swap < count; ++swap, at += spacing) pacer.NoteSwap(at);
    return at - spacing;
}

TEST(FramePacer, RefreshRatesGiveThePeriodAnUnknownRateIsSixtyHertz) {
    const struct {
        int hz;
        long long microseconds;
    } cases[] = {{60, 16666}, {0, 16666}, {-1, 16666}, {144, 6944}, {30, 33333}};
    for (const auto& c : cases) {
        FramePacer pacer;
        pacer.SetRefreshRate(c.hz);
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(pacer.GetPeriod()).count(), c.microseconds) << c.hz;
    }
}

TEST(FramePacer, WhereTheSwapDoesNotWaitTheNextFrameWaitsForTheNextRefresh) {
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.SetSwapWaits(false);
    EXPECT_TRUE(pacer.IsPacing());
    EXPECT_EQ(pacer.DelayBefore(kStart), Clock::duration::zero()) << "the first frame is never held back";
    pacer.NoteSwap(kStart);
    EXPECT_EQ(pacer.DelayBefore(kStart + milliseconds(5)), pacer.GetPeriod() - milliseconds(5));
    EXPECT_EQ(pacer.DelayBefore(kStart + pacer.GetPeriod()), Clock::duration::zero());
    // A frame that took longer than a refresh goes out at once.
    EXPECT_EQ(pacer.DelayBefore(kStart + milliseconds(40)), Clock::duration::zero());
}

TEST(FramePacer, ASwapThatWaitsIsTrustedWhileItReallyWaits) {
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.SetSwapWaits(true);
    const Clock::time_point last = SwapRepeatedly(pacer, kStart, pacer.GetPeriod(), 100);
    EXPECT_FALSE(pacer.IsPacing());
    EXPECT_EQ(pacer.DelayBefore(last + milliseconds(1)), Clock::duration::zero());
    // A slow scene (every other blank) is no reason to distrust it either.
    SwapRepeatedly(pacer, last + 2 * pacer.GetPeriod(), 2 * pacer.GetPeriod(), 100);
    EXPECT_FALSE(pacer.IsPacing());
}

TEST(FramePacer, ASwapThatSaysItWaitsButReturnsAtOnceIsPacedAfterAFewFrames) {
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.SetSwapWaits(true);
    const Clock::time_point last = SwapRepeatedly(pacer, kStart, milliseconds(1), 31);
    EXPECT_TRUE(pacer.IsPacing());
    EXPECT_EQ(pacer.DelayBefore(last + milliseconds(1)), pacer.GetPeriod() - milliseconds(1));
    // Asking again (a new interval, another display) trusts the driver afresh.
    pacer.SetSwapWaits(true);
    EXPECT_FALSE(pacer.IsPacing());
}

}  // namespace frame_pacer_test
