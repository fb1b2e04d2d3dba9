#pragma once
// input::KeyState: one record of the keyboard state's key table, handed to every keyboard
// listener operation.

#include <cstdint>

namespace input {

struct KeyState {
    // The Windows virtual-key code (A-Z 65-90, F1 112, ...); also the record's index.
    uint32_t key = 0;
    // The down flag changed through the last key event; the next per-frame update clears it.
    bool changed = false;
    bool down = false;
    // util::Clock::GetTime at the last change, in seconds.
    float time = 0.0f;
};

}  // namespace input
