#pragma once
// The process's last orderly steps. Process-wide objects are made on first use and never
// destroyed (the destructors of statics run at exit in the reverse order of their making,
// so a registry destroyed early would be reached by the objects that outlive it). What must
// still be undone while everything is alive (the game states the flow manager owns, the
// sound device's thread) registers a step here when it is made; main() runs the steps before
// it returns, last registered first. Main thread only.

#include <functional>

namespace util {

void AddProcessTeardown(std::function<void()> step);
// Runs and forgets every registered step; a step registered while they run runs too.
void RunProcessTeardown();

}  // namespace util
