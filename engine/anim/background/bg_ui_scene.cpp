/*
 * Passes a UI state's drawing and mouse input on to the background scene it holds. Both drawing
 * calls run under a guard that shifts the scene's camera by the state's offset and puts it back,
 * so the shift does not outlast the call. A mouse release may also poke elements, after the scene
 * has handled it.
 */
#include "engine/anim/background/bg_ui_scene.h"

namespace background {

namespace {

// The scene's camera moved back by the offset for the length of one drawing.
class OffsetCamera {
public:
    // The offset is in screen units and the camera in scene units, hence the division: an offset
    // of 100 at scale 2 moves the camera back by 50. A scale of 0 or less leaves the camera where
    // it is.
    OffsetCamera(BGScene& scene, const math::Vec2& offset, float scale) : m_scene(scene), m_saved(scene.GetCamera()) {
        if (scale > 0.0f) m_scene.SetCamera(m_saved - offset / scale);
    }
    ~OffsetCamera() { m_scene.SetCamera(m_saved); }
    OffsetCamera(const OffsetCamera&) = delete;
    OffsetCamera& operator=(const OffsetCamera&) = delete;

private:
    BGScene& m_scene;
    math::Vec2 m_saved;
};

}  // namespace

std::unique_ptr<gameflow::UIStateScene> BGUIScene::Create() { return std::make_unique<BGUIScene>(); }

void BGUIScene::Render(float scale) {
    OffsetCamera placed(m_scene, m_offset, scale);
    m_scene.Render(scale);
}

void BGUIScene::RenderAbove(float scale) {
    OffsetCamera placed(m_scene, m_offset, scale);
    m_scene.RenderAbove(scale);
}

void BGUIScene::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    m_scene.OnMousePress(static_cast<int32_t>(button.button), position);
}

void BGUIScene::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    m_scene.OnMouseClick(static_cast<int32_t>(button.button), pointer.position);
    // The editor takes clicks while it is open; without it they touch the scene.
    if (!m_scene.GetEditor()) PokeElementsAt(pointer.position);
}

void BGUIScene::PokeElementsAt(const math::Vec2& screenPoint) {
    // A zoom of 0 or less counts as 1, so that the division below is defined. With the camera at
    // (100, 50) and zoom 2, screen point (40, 20) becomes (120, 60).
    const float zoom = m_scene.GetZoom() > 0.0f ? m_scene.GetZoom() : 1.0f;
    const math::Vec2 point = m_scene.GetCamera() + screenPoint / zoom;
    for (const auto* list : {&m_scene.GetBelowElements(), &m_scene.GetAboveElements()})
        for (const auto& element : *list)
            if (element->IsVisible() && element->HitTest(point)) element->Poke(0);
}

void BGUIScene::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    m_scene.OnMouseMove(previous, position);
}

void BGUIScene::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    m_scene.OnMouseWheel(sign, pointer.position);
}

}  // namespace background
