#pragma once
// The gamma ramp of one colour channel for the player's gamma setting.

#include <cstdint>

namespace graphics {

constexpr int32_t kGammaRampEntries = 256;

// Fills 256 entries for a gamma value in [0, 1]: 0.5 gives the identity (entry i = 256 i);
// larger values brighten the middle tones (about twice at i = 128 for 1), smaller ones
// darken them (almost 0 there for 0); the ends change little. For i, with v = i / 255
// folded to at most 0.5 (v > 0.5 becomes 1 - v) and c = (gamma - 0.5) x 2, the entry is
// 256 i (1 + c x 4 v v), computed in single precision, held to [0, 65535] and truncated.
void BuildGammaChannel(float gamma, uint16_t* entries);

}  // namespace graphics
