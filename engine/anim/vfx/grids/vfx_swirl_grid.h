#pragma once
// vfx::VFXSwirlGrid: a vertex grid whose inner vertices turn about the grid's centre on a
// timer, so that the picture swirls. The centre turns most (the whole maximum angle when
// the timer has run out) and the turn falls off linearly to nothing at half the grid's
// width; border vertices and corners beyond that radius stay put. Reversed, the swirl is
// complete at the start and unwinds to the rest grid. Grids smaller than 4 x 4 vertices do
// not move. The moved cells are drawn as a triangle list whose winding is fixed.

#include "engine/anim/vfx/grids/vfx_vert_grid.h"
#include "engine/core/math/counter.h"

namespace vfx {

class VFXSwirlGrid : public VFXVertGrid {
public:
    explicit VFXSwirlGrid(VFXSystem* system = nullptr);

    // Duration in seconds; nothing unless positive. With restart the timer runs the whole
    // duration from now and the grid takes its place at once; without, the remaining time
    // is kept (at most the new duration).
    void Start(float duration, bool reverse, bool restart);
    // Advances the timer, then moves the inner vertices.
    void Tick(float dt) override;

    void SetMaxAngle(float degrees) { m_maxAngle = degrees; }
    float GetMaxAngle() const { return m_maxAngle; }
    bool IsReverse() const { return m_reverse; }
    const math::Counter& GetTimer() const { return m_timer; }

protected:
    bool FixWinding() const override { return true; }
    bool UseStrip() const override { return false; }

private:
    math::Counter m_timer;
    float m_maxAngle = 180.0f;  // degrees
    bool m_reverse = false;
};

// Lets the game flow's swirl transition draw through a swirl grid (game flow lies below the
// effects and cannot make one itself). The program calls it once at start-up.
void ConnectSwirlTransitionGrid();

}  // namespace vfx
