#pragma once
// Whether a modifier is held, asked of the system (InputHost::IsSystemKeyDown) rather than
// of the keyboard state's table: true when the left or the right key of the pair is down.

#include <cstdint>

namespace input {

// The Windows virtual-key codes of the left and right modifier keys.
constexpr uint32_t kVkLeftShift = 0xA0;
constexpr uint32_t kVkRightShift = 0xA1;
constexpr uint32_t kVkLeftControl = 0xA2;
constexpr uint32_t kVkRightControl = 0xA3;
constexpr uint32_t kVkLeftAlt = 0xA4;
constexpr uint32_t kVkRightAlt = 0xA5;

bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

}  // namespace input
