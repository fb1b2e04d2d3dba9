#pragma once
// editor::EditorBrush: one tool of an in-game editor (place a decal, draw a path, drop rain,
// ...). The editor holds at most one current brush and hands it the frame and the clicks.
// Points are in scene units (screen units plus the camera).

#include <algorithm>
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

    // alpha + delta, kept within [0, 1] (held Insert and Delete in the editor).
    virtual void AdjustAlpha(float delta) { m_Alpha = std::clamp(m_Alpha + delta, 0.0f, 1.0f); }
    // The entry that a picker this brush opened reports as chosen.
    virtual void OnPickerSelect(const std::string& entry) {}

    // The name the brush registry knows it by ("" for a brush that editor code made).
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    float GetAlpha() const { return m_Alpha; }
    // Set once the brush's work is done: its editor drops it on its next tick.
    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

protected:
    std::string m_Name;
    float m_Alpha = 1.0f;
    bool m_Finished = false;
};

}  // namespace editor
