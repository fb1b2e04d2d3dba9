#pragma once
// For fuzz targets: log lines are still built (that code is fuzzed too) but go nowhere.
// Call at the top of every input; only the first call does anything.

#include "engine/core/log/logger.h"

namespace fuzzsupport {

inline void QuietLog() {
    static const bool quiet = [] {
        util::Logger& log = util::Logger::Instance();
        log.SetDebuggerOutput(false);
        log.SetQueueUntilOpen(false);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzzsupport
