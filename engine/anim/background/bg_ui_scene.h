#pragma once
// background::BGUIScene: a UI state's scene made of a background scene. The UI state loads
// the scene data that lies next to each of its panel files into it, ticks it, draws it
// under and over its UI and hands it the input its UI does not take; while the scene
// editor is open the camera follows the mouse to the screen edges. While it is closed, a
// click (the button's release) pokes every visible element whose rectangle holds the
// point, so a soft body there wobbles.
//
// anim::ConnectSeams installs Create as the UI states' scene factory.

#include <memory>

#include "engine/anim/background/bg_scene.h"
#include "engine/gameflow/flow/ui_state_scene.h"

namespace background {

class BGUIScene : public gameflow::UIStateScene {
public:
    static std::unique_ptr<gameflow::UIStateScene> Create();

    bool Load(const std::string& file) override { return m_scene.Load(file); }
    void Tick(float dt) override { m_scene.Tick(dt); }
    void SetOffset(const math::Vec2& offset) override { m_offset = offset; }
    // Drawn from the offset the state placed it at: the camera is moved for the drawing.
    void Render(float scale) override;
    void RenderAbove(float scale) override;
    bool ScrollsByEdge() const override { return m_scene.GetEditor() != nullptr; }
    void ScrollByEdge(const math::Vec2& mousePosition, float dt) override { m_scene.ScrollByEdge(mousePosition, dt); }

    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnKeyDown(const input::KeyState& key) override { m_scene.OnKeyDown(key.key); }
    void OnKeyHeld(const input::KeyState& key) override { m_scene.OnKeyHeld(key.key); }

    BGScene& GetScene() { return m_scene; }

private:
    // The click's point in scene units: the screen point seen through the camera.
    void PokeElementsAt(const math::Vec2& screenPoint);

    BGScene m_scene;
    math::Vec2 m_offset{0.0f, 0.0f};
};

}  // namespace background
