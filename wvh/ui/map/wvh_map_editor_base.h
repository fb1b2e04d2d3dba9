#pragma once
// wvh::WVHMapEditorBase: what the world map asks of its in-game editor while one is open.
// The map only routes input, ticks and draws through this interface; the editor itself
// (placing, moving and numbering nodes, saving the map) lives elsewhere. Main thread only.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/ui/input/mouse_state.h"

namespace wvh {

class WVHMapEditorBase {
public:
    virtual ~WVHMapEditorBase() = default;

    virtual void Tick(float dt) = 0;
    virtual void Render(const math::Vec2& offset, float zoom) = 0;
    virtual void OnKeyDown(uint32_t key) = 0;
    virtual void OnKeyHeld(uint32_t key) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) = 0;
    virtual void OnMouseWheel(int32_t delta, const math::Vec2& position) = 0;
    // True when the editor keeps the press (or release) from the scroll.
    virtual bool OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) = 0;
    virtual bool OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position) = 0;
    virtual bool OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) = 0;
    // A brush is chosen: pointer moves and the wheel stay with the editor.
    virtual bool HasBrush() const = 0;
    // The map closes the editor (F1 again) and deletes it next.
    virtual void OnClose() = 0;
};

}  // namespace wvh
