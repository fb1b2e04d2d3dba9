#pragma once
// For tests that read the demo's data: what the game's loaders logged while reading it holds
// no error and no bad-data line.

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"

namespace demotest {

inline void ExpectNoProblemLine(const testsupport::LogCapture& log) {
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, util::MSG_ERROR) << entry.text;
        EXPECT_NE(entry.level, util::MSG_BADDATA) << entry.text;
    }
}

}  // namespace demotest
