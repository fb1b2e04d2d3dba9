#pragma once
// dd::Manager: lets any code queue simple 2D shapes for one frame without owning any
// drawing state: lines (optionally with an arrow head), boxes, circles and ellipses,
// circular fans and splines, in screen units (0 to 1 across and down) with ARGB colours.
// The shapes wait in fixed pools until the frame's drawing calls Flush, which draws them all
// through one batch of line vertices with its own render states and empties the pools.
// Every shape lives for exactly one flush. Nothing is allocated per shape.
//
// One manager per process (Instance); main thread only, nothing is locked.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/graphics/debugdraw/dd_pool.h"
#include "engine/graphics/debugdraw/dd_primitives.h"
#include "engine/graphics/debugdraw/line_batch.h"

namespace graphics { class Graphics; }

namespace dd {

class Manager {
public:
    // The pools' sizes: the shapes of each kind one frame can hold.
    static constexpr uint32_t kMaxLines = 25000;
    static constexpr uint32_t kMaxBoxes = 24000;
    static constexpr uint32_t kMaxCircles = 5000;
    static constexpr uint32_t kMaxSplines = 400;
    static constexpr uint32_t kMaxFans = 100;

    // The process's manager, made with all its pools on first use.
    static Manager& Instance();

    // Queue one shape for the next flush. A shape whose pool is full is dropped and the log
    // receives "--- PROGRAMMER ASSERT!!! ---" at the FATAL level. A line, box, circle or fan
    // wholly outside the screen is dropped silently; splines never are.
    void AddLine2D(const math::Vec2& start, const math::Vec2& end, uint32_t colour, bool arrow = false);
    // The colour serves the outline and the fill.
    void AddBox2D(const math::Vec2& cornerA, const math::Vec2& cornerB, uint32_t colour, bool filled = false);
    // The radius is in screen heights (see Circle2D); a filled circle is filled translucent red.
    void AddCircle2D(const math::Vec2& centre, float radius, uint32_t colour, bool filled = false,
                     const math::Vec2& scale = math::Vec2(1.0f, 1.0f));
    // Angles in degrees, in either order: the smaller becomes the start.
    void AddFan2D(const math::Vec2& centre, float radius, float angleA, float angleB, uint32_t outlineColour,
                  bool filled, uint32_t fillColour);
    // The spline is drawn as (point - origin) x zoom and must live until the flush; the
    // second argument is accepted for the callers' sake and does not change the drawing.
    void AddSpline2(const math::SplineCache2D* spline, float reserved, uint32_t colour, bool showPoints,
                    const math::Vec2& origin, float zoom);

    // Draws every queued shape through the process's renderer (nothing is drawn without
    // one): lines, splines, boxes, circles, then fans, each kind in the order of adding,
    // with the world transform reset, no texture, no depth, no lighting and alpha blending.
    // Then the pools are empty. Always true.
    bool Flush();

    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    Manager();

    static void SetDrawStates(graphics::Graphics& renderer);

    Pool<Line2D> m_lines{kMaxLines};
    Pool<Box2D> m_boxes{kMaxBoxes};
    Pool<Circle2D> m_circles{kMaxCircles};
    Pool<Spline2> m_splines{kMaxSplines};
    Pool<Fan2D> m_fans{kMaxFans};
    LineBatch m_batch;
};

}  // namespace dd
