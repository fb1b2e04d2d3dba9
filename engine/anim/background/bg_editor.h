#pragma once
// background::BGEditor: the scene editor as the background scene sees it. The scene makes
// one for itself when the developer opens it (F2 in developer mode), owns it, deletes it
// when it closes or the scene restarts, and forwards its frame, its overlay drawing and the
// input it receives. The editor keeps the brush registry that the element factory fills.
//
// The editor itself belongs to the in-game editors, built on top of this layer: they
// install a creator with SetCreator. Without one the scene opens no editor.
//
// Positions are screen units; the camera and the cursor are scene units. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_main.h"

namespace editor {
class EditorBrush;
}

namespace background {

class BGEditor;
class BGScene;

// Makes the brush of one element keyword for the editor.
using BrushMaker = std::function<std::unique_ptr<editor::EditorBrush>(BGEditor& editor)>;

class BGEditor : public editor::EditorMain {
public:
    // Makes the editor of a scene; it reads the scene's editor grid origin and step.
    using Creator = std::unique_ptr<BGEditor> (*)(BGScene& scene);

    // Null: scenes open no editor (the start state).
    static void SetCreator(Creator creator);
    // The installed creator's editor for the scene, else null.
    static std::unique_ptr<BGEditor> Create(BGScene& scene);

    virtual void Tick(float dt) = 0;
    // The editor's own drawing over the scene.
    virtual void RenderOverlay(const math::Vec2& camera, float zoom) = 0;

    virtual int32_t OnKeyDown(uint32_t key) = 0;
    virtual void OnKeyHeld(uint32_t key) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) = 0;
    virtual bool OnMouseHeld(int32_t button, const math::Vec2& position) = 0;
    virtual bool OnMousePress(int32_t button, const math::Vec2& position) = 0;
    virtual bool OnMouseClick(int32_t button, const math::Vec2& position) = 0;
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position) = 0;

    // One brush per element keyword; editorKey is the key that selects it.
    virtual void RegisterBrush(const std::string& keyword, int32_t editorKey, const BrushMaker& maker) = 0;
    // The cursor in scene units.
    virtual math::Vec2 GetCursor() const = 0;
    virtual bool IsHelpShown() const = 0;
    // The editor panel's switch that hides the scene's above-board elements.
    virtual bool HidesSceneElements() const = 0;
    // The scene the editor works on; null for an editor that edits no scene.
    virtual BGScene* GetScene() const { return nullptr; }
};

}  // namespace background
