#pragma once
// editor::EditorBrush: one tool of an in-game editor (place a decal, draw a path, drop rain,
// ...). The editor holds at most one current brush and hands it the frame and the clicks.
// Points are in scene units (screen units plus the camera).

#include <string>

#include "engine/core/math/vector.h"

namespace editor {

class EditorBrush {
public:
    EditorBrush() = default;
    virtual ~EditorBrush() = default;
    EditorBrush(const EditorBrush&) = delete;
    EditorBrush& operator=(const EditorBrush&) = delete;

    virtual void Render() {}
    virtual void Tick(float dt) {}
    virtual void OnLeftClick(const math::Vec2& point) {}
    virtual void OnRightClick(const math::Vec2& point) {}
    // Moves what the brush places one or more layers up (positive) or down.
    virtual void StepLayer(int delta) {}
    // Steps through the brush's presets, forwards for a positive direction.
    virtual void CyclePreset(int direction) {}
    // One line or a few that the editor shows while its help display is on.
    virtual std::string GetHelpText() const { return std::string(); }
};

}  // namespace editor
