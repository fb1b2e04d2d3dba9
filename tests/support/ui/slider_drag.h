#pragma once
// A player's drag of a slider's button: pressed at the first value, held over each value in
// turn and let go at the last (values from 0 to 1 along the track).

#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/controls/ui_slider.h"

namespace uitest {

// False, moving nothing, when the slider does not take the press.
inline bool DragSlider(ui::UISliderBase& slider, const std::vector<float>& values) {
    if (values.empty()) return false;
    const auto at = [&slider](float value) {
        return slider.GetPos() + math::Vec2(slider.GetSize().x * value, slider.GetSize().y * 0.5f);
    };
    if (!slider.OnMouseDown(at(values.front()), 0)) return false;
    for (float value : values) slider.OnMouseHeld(at(value), 0);
    slider.OnMouseUp(at(values.back()), 0);
    return true;
}

}  // namespace uitest
