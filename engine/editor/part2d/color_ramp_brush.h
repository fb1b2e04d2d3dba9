#pragma once
// part2d::ColorRampBrush (key 0): the colour picker on the current group's colour keys (its
// ramp). Dragging on the picker recolours the last key (an empty ramp gets a white key
// first); releasing over the swatch appends the colour; a right click removes the last key.
// The ramp is drawn as a strip above the picker, one cell per key.

#include <vector>

#include "engine/core/math/vector.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace part2d {

class ColorRampBrush : public editor::ColorPickerBrush {
public:
    static constexpr const char* kHelp =
        "[LMB] Click on the wheel to select colors\n[LMB] Click on the current color to add it to the ramp\n[RMB] "
        "Remove the last color added to the ramp\n";
    static constexpr const char* kRampImage = "framework/color_current.png";
    static constexpr float kStripWidthPixels = 200.0f;
    static constexpr float kStripHeightPixels = 20.0f;
    static constexpr float kStripRisePixels = 30.0f;

    // The ramp starts as the current group's colour keys.
    ColorRampBrush();

    void OnColorChanged(float red, float green, float blue, float alpha) override;
    void OnColorPicked(float red, float green, float blue, float alpha) override;
    // Once per press of the right button; the click is not used up.
    bool OnRightClick(const math::Vec2& position) override;
    void Render() override;

    const std::vector<math::Vec4>& GetRamp() const { return m_Ramp; }

private:
    // The current group's keys become the ramp and its colour table is rebuilt.
    void Rebuild();

    std::vector<math::Vec4> m_Ramp;
    ui::UISprite m_RampSprite;
    // A key went while the right button is still down.
    bool m_RemovedThisPress = false;
};

}  // namespace part2d
