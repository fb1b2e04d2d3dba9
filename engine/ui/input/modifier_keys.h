#pragma once
// Whether a modifier is held, asked of the system (InputHost::IsSystemKeyDown) rather than
// of the keyboard state's table: true when the left or the right key of the pair is down.

#include <cstdint>

#include "platform/window/virtual_key_codes.h"

namespace input {

// The Windows virtual-key codes of the left and right modifier keys.
constexpr uint32_t kVkLeftShift = platform::vk::kLeftShift;
constexpr uint32_t kVkRightShift = platform::vk::kRightShift;
constexpr uint32_t kVkLeftControl = platform::vk::kLeftControl;
constexpr uint32_t kVkRightControl = platform::vk::kRightControl;
constexpr uint32_t kVkLeftAlt = platform::vk::kLeftAlt;
constexpr uint32_t kVkRightAlt = platform::vk::kRightAlt;

bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

}  // namespace input
