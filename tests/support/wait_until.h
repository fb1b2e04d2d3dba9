#pragma once
// Waiting in a test for a condition instead of for a time. A fixed pause is either too long
// on an idle machine or too short on a busy one; a test asks the condition again and again
// until it holds, and gives up only after a patience that a healthy run never comes near.
// The condition is asked once more after the patience ran out, so a slow last poll still
// counts.

#include <chrono>
#include <thread>

namespace testsupport {

// How long a waiting test sleeps between two looks at its condition.
constexpr std::chrono::milliseconds kPollInterval{20};

// Asks the condition until it holds; false when it still did not after the patience.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds patience,
               std::chrono::milliseconds interval = kPollInterval) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace testsupport
