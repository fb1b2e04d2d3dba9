#pragma once
// cutscene::EntryEditor: what an in-game editor attached to a cutscene entry receives. The
// entry forwards its tick, drawing and input while the editor is attached; the editors
// themselves live in the editor layer and reach the entry kinds through a creator each kind
// lets them register (the kinds never include the editor layer). Without a registered
// creator an entry has no editor and CreateEditor changes nothing.
//
// Positions are screen units; keys are Windows virtual-key codes; buttons 0 left, 1 right.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace cutscene {

class EntryEditor {
public:
    virtual ~EntryEditor() = default;

    virtual void Tick(float dt) = 0;
    virtual void Render() = 0;
    virtual void OnMouseHeld(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMousePress(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseClick(int32_t button, const math::Vec2& point) = 0;
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) = 0;
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position) = 0;
    virtual void OnKeyDown(uint32_t key) = 0;
    virtual void OnKeyHeld(uint32_t key) = 0;
};

}  // namespace cutscene
