#pragma once
// A player's click as the window reports it to a UI manager: the left button pressed and
// released at one point (in the manager's screen fractions).

#include "engine/core/math/vector.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/manager/ui_manager.h"

namespace uitest {

inline void LeftClick(ui::UIManager& manager, const math::Vec2& point) {
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    left.down = true;
    manager.OnMouseDown(left, point);
    left.down = false;
    input::MousePointer pointer;
    pointer.position = point;
    manager.OnMouseUp(left, pointer);
}

}  // namespace uitest
