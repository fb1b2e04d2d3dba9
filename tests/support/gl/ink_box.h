#pragma once
// Reading drawn shapes back from the offscreen test screen (dx9test::kSize pixels a side,
// ARGB words row by row).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/gl/dx9_test_support.h"

namespace imagestest {

// One 8-bit channel of an ARGB word: shift 16 red, 8 green, 0 blue.
inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

// The box of pixels that differ from the background; empty (left > right) when none do.
struct Ink {
    static constexpr int kSide = static_cast<int>(dx9test::kSize);
    int left = kSide, top = kSide, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    // Whether (x, y) lies inside the box grown by `margin` pixels on every side.
    bool Holds(int x, int y, int margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
};

inline Ink InkOf(const std::vector<uint32_t>& pixels, uint32_t background) {
    Ink ink;
    for (int y = 0; y < Ink::kSide; ++y) {
        for (int x = 0; x < Ink::kSide; ++x) {
            if (pixels[static_cast<size_t>(y * Ink::kSide + x)] == background) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

}  // namespace imagestest
