#pragma once
// Windows virtual-key codes for SDL's keys. Internal to the window layer: window events
// carry the codes, and desktop.h's IsVirtualKeyDown asks the key state by them.

#include <cstdint>

namespace platform {

// The code of a key given by SDL's scancode (its place on the keyboard) and keycode (what
// the layout puts there): letters and digits by the layout when it puts one there, every
// other key by its place. 0 for a key without a code.
uint32_t VirtualKeyOf(int32_t scancode, int32_t keycode);

// The first scancode whose key has the code under the current layout; 0 (SDL's unknown
// key) for a code no key has.
int32_t ScancodeOfVirtualKey(uint32_t virtualKey);

}  // namespace platform
