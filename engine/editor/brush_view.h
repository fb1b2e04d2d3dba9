#pragma once
// editor::BrushView: what a brush reads of the editor that runs it: where the pointer is
// (after the editor's grid snap) and how the editor's view lies over the world. The editor
// records its view origin and scale in every frame it draws.

#include "engine/core/math/vector.h"

namespace editor {

class BrushView {
public:
    BrushView() = default;
    virtual ~BrushView() = default;
    BrushView(const BrushView&) = delete;
    BrushView& operator=(const BrushView&) = delete;

    // The pointer in screen units (0 to 1 across the logical screen).
    virtual math::Vec2 GetMousePosition() const = 0;
    // The world position at the top left of the view.
    virtual math::Vec2 GetViewOrigin() const = 0;
    // The view's zoom: world units times the scale are screen units.
    virtual float GetViewScale() const = 0;

    // The world position under the pointer: pointer / scale + origin.
    math::Vec2 ScreenToWorld() const {
        return GetMousePosition() / GetViewScale() + GetViewOrigin();
    }
};

}  // namespace editor
