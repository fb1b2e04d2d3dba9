#pragma once
// Named Windows virtual-key codes: the codes key events carry and the key state is asked by.
// Header-only, so the engine's keyboard users can name keys without linking the window layer.

#include <cstdint>

namespace platform::vk {

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
// The modifier pairs, either side.
constexpr uint32_t kShift = 16;
constexpr uint32_t kControl = 17;
constexpr uint32_t kAlt = 18;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kSpace = 32;
constexpr uint32_t kPageUp = 33;
constexpr uint32_t kPageDown = 34;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kHome = 36;
constexpr uint32_t kLeft = 37;
constexpr uint32_t kUp = 38;
constexpr uint32_t kRight = 39;
constexpr uint32_t kDown = 40;
constexpr uint32_t kInsert = 45;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kF4 = 115;
constexpr uint32_t kF10 = 121;
// One side of a modifier pair.
constexpr uint32_t kLeftShift = 0xA0;
constexpr uint32_t kRightShift = 0xA1;
constexpr uint32_t kLeftControl = 0xA2;
constexpr uint32_t kRightControl = 0xA3;
constexpr uint32_t kLeftAlt = 0xA4;
constexpr uint32_t kRightAlt = 0xA5;

}  // namespace platform::vk
