// Drawing a particle group: one thick-line quad per live particle, stretched along its
// motion, in batches that share the group's texture.

#include <algorithm>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/sprite/sprite_instance.h"

namespace part2d {

namespace {

// Two triangles of three vertices each, the room that must be free before another line is built.
constexpr uint32_t kQuadVertices = 6;

// Resets the caller's count, so the next quad is written at the start of the same buffer. An empty
// batch costs no draw call.
void Flush(graphics::Graphics* graphics, const ui::UISprite& sprite, const graphics::Vertex2D* vertices, uint32_t& count) {
    if (count == 0) return;
    sprite.BindTexture();
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    count = 0;
}

}  // namespace

void Part2DGroup::DrawDebug(const math::Vec2& offset, float zoom) const {
    const math::Vec2 origin = m_owner ? m_owner->GetOrigin() : math::Vec2{0.0f, 0.0f};
    const math::Vec2 centre = origin + m_offset - offset;
    for (const auto& force : m_forces) force->DebugDraw(centre * zoom);
    // m_fuzzyBirth is a half extent. With a centre of (0.5, 0.5), a zone of (0.1, 0.05) and zoom
    // 2, the box runs from (0.8, 0.9) to (1.2, 1.1).
    dd::Manager::Instance().AddBox2D((centre - m_fuzzyBirth) * zoom, (centre + m_fuzzyBirth) * zoom,
                                     kDebugBoxColour);
}

bool Part2DGroup::Render(const math::Vec2& offset, float zoom, float scale) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // These tests come before any blend change, so an early return leaves the graphics state
    // untouched.
    if (m_liveCount <= 0 || !HasTexture() || !m_particles || !graphics) return false;
    if (m_renderDebug) DrawDebug(offset, zoom);
    if (m_additive) graphics->SetAdditiveBlend(true);

    const bool mirrored = m_owner && m_owner->IsMirrored();
    const ui::SpriteInstance* frames = m_sprite.GetSpriteInstance();
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint32_t count = 0;
    // Live particles may lie anywhere between dead ones, so the whole array is walked; m_liveCount
    // serves only for the early exit.
    for (int32_t i = 0; i < m_capacity; ++i) {
        const Particle& p = m_particles[i];
        if (!p.alive) continue;
        const float t = p.life.GetProgress();
        const math::Vec2 size = (p.startSize + p.sizeChange * t) * (zoom * scale);
        const math::Vec2 at = (p.position * scale - offset) * zoom;
        // Half the drawn length, laid off to both sides of the particle. A stretch of 0.1, a speed
        // of 2 and a length of 0.1 give (0.2 + 0.1) * 0.5 = 0.15.
        const float half = (m_stretchSpeed * p.speed + size.y) * 0.5f;
        // At the end of life t is 1, which would index one past the table, so the clamp holds it
        // on the last entry.
        const int32_t entry = std::clamp(static_cast<int32_t>(t * kColorTableSize), 0, kColorTableSize - 1);
        const uint32_t colour = m_colorTable[entry];
        math::Vec2 uv0{0.01f, 0.01f};
        math::Vec2 uv1{0.99f, 0.99f};
        if (frames) frames->GetFrameUV(p.animTime, uv0, uv1);
        // Exchanging the left and right texture edges flips the picture without moving the quad.
        if (mirrored) std::swap(uv0.x, uv1.x);
        // Flushing before the quad is built keeps the write inside the batch limit.
        if (count + kQuadVertices >= kBatchVertexLimit) Flush(graphics, m_sprite, vertices, count);
        count += BuildLine(at - p.direction * half, at + p.direction * half, size.x, colour, colour,
                           uv0, uv1, vertices + count);
    }
    // Draws what is left over. It must come before the blend is switched back, or the last batch
    // of an additive group would be drawn without it.
    Flush(graphics, m_sprite, vertices, count);
    if (m_additive) graphics->SetAdditiveBlend(false);
    return true;
}

}  // namespace part2d
