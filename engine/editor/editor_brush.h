#pragma once
// editor::EditorBrush: one tool of an in-game editor (place a decal, draw a path, paint
// tiles, ...). The editor (editor::EditorMain) holds at most one current brush, hands it the
// frame, the clicks and the keys it does not bind itself, draws its help text, and drops it
// once the brush reports finished.
//
// Positions are screen units (0 to 1) unless a name says otherwise; a brush finds the world
// point under the cursor with ScreenToWorld. The background scene's brushes keep a second,
// scene-unit face (the point-taking operations at the end), which the scene's editor calls.
//
// Header only: the layers below the editors derive their brushes from it without linking
// the editor library. Main thread only.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/text/fonts/font_manager.h"

namespace editor {

class EditorMain;

class EditorBrush {
public:
    // The owner runs the brush and is never owned; null for a brush without an editor.
    explicit EditorBrush(EditorMain* owner = nullptr) : m_Owner(owner) {}
    virtual ~EditorBrush() = default;
    EditorBrush(const EditorBrush&) = delete;
    EditorBrush& operator=(const EditorBrush&) = delete;

    // ---- What the editor calls ----
    virtual void Render(const math::Vec2& viewOrigin, float viewScale) {}
    virtual void Tick(float dt) {}
    // The left button went down (repeated every frame while held for a paint brush).
    virtual void OnLeftPress() {}
    // The left button was let go: the click.
    virtual void OnLeftClick() {}
    // True when the brush used the right click (the editor then asks no one else).
    virtual bool OnRightClick(const math::Vec2& position) { return false; }
    // Moves what the brush places one layer up (positive) or down.
    virtual void StepLayer(int delta) {}
    virtual void OnCtrl() {}
    virtual void OnShift() {}
    virtual void OnEnter() {}
    // Offered every key before the editor's own bindings; true keeps it.
    virtual bool OnKeyDown(int32_t key) { return false; }
    // A paint brush acts on every frame its button is held.
    virtual bool IsPaintBrush() const { return false; }
    // The pointer's movement since the last move, only while Shift is down.
    virtual void OnMouseMove(const math::Vec2& movement) {}
    virtual void OnWheel(int32_t step) { StepRotation(step); }
    virtual void StepRotation(int32_t step) {}
    // alpha + delta, kept within [0, 1] (held Insert and Delete in the editor).
    virtual void AdjustAlpha(float delta) { m_Alpha = std::clamp(m_Alpha + delta, 0.0f, 1.0f); }
    // Set once the brush's work is done: its editor drops it on its next tick.
    virtual bool IsFinished() const { return m_Finished; }
    // Queues the help text at (0.01, 0.5).
    virtual void RenderHelp() { fonts::FontManager::Instance().Printf(math::Vec2(0.01f, 0.5f), "%s", m_HelpText.c_str()); }
    // The owner's view origin ((0, 0) without an owner).
    virtual math::Vec2 GetViewOrigin() const;
    // The owner's cursor in world units: the cursor divided by the view scale, plus the
    // view origin.
    virtual math::Vec2 ScreenToWorld() const;
    // The entry that a picker this brush opened reports as chosen.
    virtual void OnPickerSelect(const std::string& entry) {}
    // The key-frame strip of a timeline editor moved to another frame.
    virtual void OnFrameChanged(int32_t frame) {}

    // ---- The scene-unit face of the background scene's brushes ----
    virtual void Render() {}
    virtual void OnLeftClick(const math::Vec2& point) {}
    // Steps through the brush's presets, forwards for a positive direction.
    virtual void CyclePreset(int direction) {}
    // The text the editor shows while its help display is on.
    virtual std::string GetHelpText() const { return m_HelpText; }

    // The name the brush registry knows it by ("" for a brush that editor code made).
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    float GetAlpha() const { return m_Alpha; }
    void SetFinished(bool finished) { m_Finished = finished; }
    void SetHelpText(const std::string& text) { m_HelpText = text; }
    EditorMain* GetOwner() const { return m_Owner; }

protected:
    EditorMain* m_Owner;
    std::string m_Name;
    float m_Alpha = 1.0f;
    bool m_Finished = false;
    std::string m_HelpText;
};

}  // namespace editor

// The owner's view and cursor, for the two operations above.
#include "engine/editor/editor_main.h"

namespace editor {

inline math::Vec2 EditorBrush::GetViewOrigin() const {
    return m_Owner ? m_Owner->GetViewOrigin() : math::Vec2(0.0f, 0.0f);
}

inline math::Vec2 EditorBrush::ScreenToWorld() const {
    if (!m_Owner) return math::Vec2(0.0f, 0.0f);
    const float scale = m_Owner->GetViewScale() != 0.0f ? m_Owner->GetViewScale() : 1.0f;
    return m_Owner->GetMousePos() / scale + GetViewOrigin();
}

}  // namespace editor
