#pragma once
// gameflow::UIStateScene: what a UI state needs of its background scene. The state ticks
// it, draws it under the UI and its top layer over the UI, hands it the input the UI does
// not take, and loads the scene data that lies next to each panel file. This base is the
// empty scene: it loads nothing, draws nothing and ignores input, so that a screen without
// a scene costs nothing.
//
// The layer that owns real background scenes installs a factory (SetFactory) whose scenes
// adapt them; every UI state built afterwards makes its scene through it.
//
// Positions are normalised screen units; steps are seconds. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/ui/input/key_state.h"
#include "engine/ui/input/mouse_state.h"

namespace gameflow {

class UIStateScene {
public:
    using Factory = std::unique_ptr<UIStateScene> (*)();

    // The scene a UI state makes: the installed factory's, else an empty scene.
    static std::unique_ptr<UIStateScene> Create();
    // Null goes back to empty scenes.
    static void SetFactory(Factory factory);

    UIStateScene() = default;
    virtual ~UIStateScene() = default;
    UIStateScene(const UIStateScene&) = delete;
    UIStateScene& operator=(const UIStateScene&) = delete;

    // Reads a scene file (Lua source or compiled); false when it could not.
    virtual bool Load(const std::string& file) { return false; }
    virtual void Tick(float dt) {}
    // Where the scene is drawn from; the state places it before each Render.
    virtual void SetOffset(const math::Vec2& offset) {}
    virtual void Render(float scale) {}
    // The layer drawn over the UI.
    virtual void RenderAbove(float scale) {}
    // The scene scrolls when the mouse nears the screen edge.
    virtual bool ScrollsByEdge() const { return false; }
    virtual void ScrollByEdge(const math::Vec2& mousePosition, float dt) {}

    // Input the UI state passes on.
    virtual void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {}
    virtual void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {}
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {}
    virtual void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {}
    virtual void OnKeyDown(const input::KeyState& key) {}
    virtual void OnKeyHeld(const input::KeyState& key) {}
};

}  // namespace gameflow
