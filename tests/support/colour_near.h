#pragma once
// Comparing pixels read back from a GPU: drivers round blends and filters differently, so
// colours are compared channel by channel with a small tolerance.

#include <gtest/gtest.h>

#include <cstdint>

namespace testsupport {

// Expects each channel of two ARGB colours to differ by at most `tolerance`.
::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 1);

}  // namespace testsupport
