#pragma once
// What a video scene asks of the editor attached to it. The editors live in a higher layer:
// they implement these two interfaces and attach themselves through the creator registered
// with Video::SetEditorCreator. Without a creator a scene has no editor.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace cutscene {

class VidObjBase;

// The key-frame strip under the scene: rows of objects and a time cursor.
class VideoTimeline {
public:
    virtual ~VideoTimeline() = default;
    virtual void Init() = 0;
    // The rows follow the scene's objects again.
    virtual void RefreshRows() = 0;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& origin, float scale) = 0;
    // Sees every key before the scene does.
    virtual void OnKeyDown(uint32_t key) = 0;
    // The object of the row under the mouse, or null.
    virtual VidObjBase* GetObjectUnderMouse() const = 0;
};

// The scene editor: selection, brushes and the object panel.
class VideoEntryEditor {
public:
    virtual ~VideoEntryEditor() = default;
    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& origin, float scale) = 0;
    virtual bool IsTextInputActive() const = 0;
    virtual void OnKeyDown(uint32_t key) = 0;
    virtual void OnKeyHeld(uint32_t key) = 0;
    virtual void OnMouseHeld(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMousePress(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseClick(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) = 0;
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position) = 0;
};

}  // namespace cutscene
