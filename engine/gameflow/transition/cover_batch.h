#pragma once
// gameflow::CoverBatch: the covering shapes of a transition half, collected in the shared
// scratch vertices and drawn as triangle lists. Shapes are given in screen units (0 to 1 on
// both axes). While the transition manager's sprite shows an image it is bound and every
// corner takes the UV mapped linearly from its screen position into the manager's UV1-UV2
// rectangle; otherwise nothing is bound.
//
// The batch draws when it would pass the scratch array and once more when it ends (a
// remainder of fewer than 4 vertices is dropped). Without a renderer nothing is drawn.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/graphics/builders/vertex2d.h"

namespace graphics { class Graphics; }

namespace gameflow {

class TransitionManager;

class CoverBatch {
public:
    // Binds the manager's picture (or none); a null manager draws untextured.
    explicit CoverBatch(const TransitionManager* manager);
    ~CoverBatch();
    CoverBatch(const CoverBatch&) = delete;
    CoverBatch& operator=(const CoverBatch&) = delete;

    // An axis-aligned rectangle from its top-left to its bottom-right corner.
    void AddRect(const math::Vec2& min, const math::Vec2& max, uint32_t colour);
    // A free quad from its corners: top-left, bottom-left, top-right, bottom-right.
    void AddCorners(const math::Vec2 corners[4], uint32_t colour);
    // Draws what is collected.
    void Flush();

private:
    // Room for one more quad is kept below this many vertices.
    static constexpr uint32_t kFlushAbove = 19993;

    math::Vec2 UvAt(const math::Vec2& point) const;

    graphics::Graphics* m_graphics;
    graphics::Vertex2D* m_vertices;
    uint32_t m_count = 0;
    bool m_textured = false;
    math::Vec2 m_uv1{0.0f, 0.0f};
    math::Vec2 m_uv2{0.0f, 0.0f};
};

}  // namespace gameflow
