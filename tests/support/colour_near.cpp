/*
 * Checks two packed 32-bit colours byte by byte and fails at the first byte too far apart, naming
 * both whole values.
 */
#include "tests/support/colour_near.h"

#include <cstdio>

namespace testsupport {

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        // Either difference may be negative, so both are tested: 0x10 against 0x12 gives -2 and 2.
        if (a - e > tolerance || e - a > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
