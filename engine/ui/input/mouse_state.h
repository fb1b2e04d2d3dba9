#pragma once
// The records of the mouse state, handed to the mouse listener operations. Positions are
// normalised window coordinates, 0 to 1 on each axis.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace input {

enum MouseButton : int32_t {
    kMouseLeft = 0,
    kMouseRight = 1,
    kMouseMiddle = 2,
};

struct MouseButtonState {
    uint32_t button = 0;  // MouseButton
    // The down flag changed through the last press or release; the next update clears it.
    bool changed = false;
    bool down = false;
    // util::Clock::GetTime of the last press, in seconds. While double clicks are on, a
    // release keeps it, so the next press measures from the previous press.
    float time = 0.0f;
    // Seconds the button has been held still; -1 while not counting.
    float heldTime = -1.0f;
    // The pointer's position at the last press that was not the second of a double click.
    math::Vec2 pressPosition;
};

struct MousePointer {
    static constexpr int32_t kButtonCount = 3;

    math::Vec2 position;
    // The position at the end of the last per-frame update.
    math::Vec2 previousPosition;
    MouseButtonState buttons[kButtonCount];
    // Seconds without movement.
    float hoverTime = 0.0f;
    bool dragging = false;
    // The left button went down and the drag start is recorded.
    bool dragArmed = false;
    math::Vec2 dragStart;
};

}  // namespace input
