#pragma once
// ui::UISkinElement: how one widget draws a skin (ui_skin.h). It remembers the skin's name
// and the record registered under it when the element was made: a name not registered then
// gives an element that draws nothing and clamps nothing. Should the registry be reloaded
// later, the element looks its name up again. Owned by the widget.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"

namespace ui {

struct UISkinData;

class UISkinElement {
public:
    explicit UISkinElement(const std::string& skinName);

    // A size the skin accepts for a requested one (screen units). With ClampSize on, a
    // nine-slice skin snaps each axis up to a whole number of corners, and a request of
    // about (0, 0) gives the skin's natural size. Unchanged without skin or with ClampSize
    // off.
    math::Vec2 ClampSize(const math::Vec2& requested);
    // Draws the state (0 off, 1 over, 2 pressed) over the rectangle with the colour. A
    // state without pictures draws as state 0.
    void Render(int32_t state, const math::Vec2& position, const math::Vec2& size, uint32_t colour);

    const std::string& GetName() const { return m_name; }
    // The skin record, or null.
    UISkinData* GetSkin();

private:
    std::string m_name;
    UISkinData* m_skin = nullptr;
    uint32_t m_generation = 0;
    // 1 / corner size, cached at the first draw; 0 until then.
    math::Vec2 m_invCorner{0.0f, 0.0f};
};

}  // namespace ui
