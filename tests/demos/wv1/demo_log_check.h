#pragma once
// For tests that read the demo's data: what the game's loaders logged while reading it holds
// no error and no bad-data line.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"

namespace demotest {

// The error and bad-data lines, one per line; empty when there is none.
inline std::string ProblemLines(const testsupport::LogCapture& log) {
    std::string problems;
    for (const auto& entry : log.Entries()) {
        if (entry.level == util::MSG_BADDATA || entry.level == util::MSG_ERROR) problems += entry.text + "\n";
    }
    return problems;
}

inline void ExpectNoProblemLine(const testsupport::LogCapture& log) {
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.level, util::MSG_ERROR) << entry.text;
        EXPECT_NE(entry.level, util::MSG_BADDATA) << entry.text;
    }
}

}  // namespace demotest
