/*
 * Collects coloured quads as triangles and draws them in batches. The constructor settles the
 * texture state, the add methods append vertices and flush when space runs low, and the destructor
 * draws the rest. The vertex array is shared scratch memory, so two batches must not collect at
 * once.
 */
#include "engine/gameflow/transition/cover_batch.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/gameflow/transition/transition_manager.h"

namespace gameflow {

CoverBatch::CoverBatch(const TransitionManager* manager)
    : m_graphics(graphics::Graphics::Instance()), m_vertices(graphics::GetScratchVertices()) {
    if (!m_graphics) return;
    const ui::UISprite* sprite = manager ? &manager->GetSprite() : nullptr;
    if (sprite && sprite->GetImage()) {
        sprite->BindTexture();
        m_textured = true;
        m_uv1 = manager->GetUV1();
        m_uv2 = manager->GetUV2();
    } else {
        m_graphics->SetTexture(0, nullptr);
    }
}

CoverBatch::~CoverBatch() { Flush(); }

math::Vec2 CoverBatch::UvAt(const math::Vec2& point) const {
    // With m_uv1.x 0.2 and m_uv2.x 0.6, a point at x 0.5 gets 0.4.
    return {m_uv1.x + (m_uv2.x - m_uv1.x) * point.x, m_uv1.y + (m_uv2.y - m_uv1.y) * point.y};
}

void CoverBatch::AddRect(const math::Vec2& min, const math::Vec2& max, uint32_t colour) {
    const math::Vec2 corners[4] = {min, {min.x, max.y}, {max.x, min.y}, max};
    AddCorners(corners, colour);
}

void CoverBatch::AddCorners(const math::Vec2 corners[4], uint32_t colour) {
    if (!m_graphics) return;
    // Tested before appending, so the new quad starts at index 0 after a flush.
    if (m_count > kFlushAbove) Flush();
    const uint32_t colours[4] = {colour, colour, colour, colour};
    math::Vec2 uvs[4];
    for (int i = 0; i < 4; ++i) uvs[i] = m_textured ? UvAt(corners[i]) : math::Vec2(0.0f, 0.0f);
    m_count += BuildQuadCorners(corners, uvs, colours, m_vertices + m_count);
}

void CoverBatch::Flush() {
    if (m_graphics && m_count >= 4) m_graphics->DrawVertex2D(m_vertices, m_count, graphics::kPrimitiveTriangleList);
    m_count = 0;
}

}  // namespace gameflow
