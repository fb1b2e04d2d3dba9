#pragma once
// gameflow::SwirlGrid: a grid of points laid over the screen that turns the currently
// bound picture around the screen centre, most at the centre and not at all from half the
// screen's diagonal outwards. Over its duration the turn grows from nothing to the full
// swirl angle, or shrinks back for a reversed start. Each point keeps its original
// texture coordinate, so the picture is drawn swirled; the colour multiplies it.

#include <cstdint>
#include <vector>

#include "engine/core/math/vector.h"

namespace gameflow {

class SwirlGrid {
public:
    SwirlGrid(int32_t columns, int32_t rows, float swirlDegrees);

    // Duration in seconds.
    void Start(float duration, bool reversed);
    // Channels from 0 to 1.
    void SetColour(float red, float green, float blue);
    void Update(float dt);
    // 0 with the picture untouched, 1 with the full swirl angle at the centre.
    float GetAmount() const;
    // Draws the grid over the whole screen, the picture's texture coordinates running from
    // (0, 0) to uvScale.
    void Render(const math::Vec2& uvScale) const;

private:
    // Where a grid point (screen units) is drawn at the current amount.
    math::Vec2 Displace(const math::Vec2& point) const;

    int32_t m_columns;
    int32_t m_rows;
    float m_swirlDegrees;
    float m_duration = 0.0f;  // seconds
    float m_elapsed = 0.0f;   // seconds
    bool m_reversed = false;
    uint32_t m_colour = 0xFFFFFFFF;
};

}  // namespace gameflow
