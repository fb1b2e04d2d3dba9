// The deferred heap release: a request waits the frames it asks for, the later of two
// requests wins, and without a request the ticks do nothing.
#include "engine/core/res/free_heap.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeHeapRelease, ARequestRunsAfterItsFramesAndTheLaterOfTwoRequestsWins) {
    while (res::GetFreeHeapReleaseDelay() > 0) res::TickFreeHeapRelease();
    res::TickFreeHeapRelease();
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), 0) << "a tick without a request";

    res::RequestFreeHeapRelease(3);
    res::TickFreeHeapRelease();
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), 2);
    res::RequestFreeHeapRelease(1);
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), 2) << "an earlier request does not hurry a pending one";
    res::RequestFreeHeapRelease(4);
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), 4);
    for (int i = 0; i < 4; ++i) res::TickFreeHeapRelease();
    EXPECT_EQ(res::GetFreeHeapReleaseDelay(), 0);
}

}  // namespace
