/*
 * Keeps a process-wide stack of cleanup functions that RunProcessTeardown empties from the newest
 * to the oldest.
 */
#include "engine/core/threads/process_teardown.h"

#include <utility>
#include <vector>

namespace util {

namespace {

std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>>& steps = *new std::vector<std::function<void()>>();
    return steps;
}

}  // namespace

void AddProcessTeardown(std::function<void()> step) {
    if (step) Steps().push_back(std::move(step));
}

void RunProcessTeardown() {
    std::vector<std::function<void()>>& steps = Steps();
    while (!steps.empty()) {
        // Taken off the list before it runs, since a step may register another and make the vector
        // reallocate.
        std::function<void()> step = std::move(steps.back());
        steps.pop_back();
        step();
    }
}

}  // namespace util
