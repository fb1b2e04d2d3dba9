// Drawing a soft body: the image over its grid (or along its strip) in one indexed draw,
// and the debug view of nodes, springs and bounds.
#include <cmath>
#include <utility>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"

namespace vfx {

namespace {

constexpr uint32_t kNodeColour = 0xFFFF0000u;
constexpr uint32_t kSpringColour = 0xFF00FF00u;
constexpr uint32_t kBoundsColour = 0x800000FFu;
// The reach to each side of the node, before the size factor.
constexpr float kNodeCrossPixels = 5.0f;

// (P1 - P0) x (P2 - P1): negative where the cloth has folded over itself.
float Winding(const graphics::Vertex2D& p0, const graphics::Vertex2D& p1, const graphics::Vertex2D& p2) {
    // With y pointing down, (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 0 = 1. Swapping the last two
    // points gives -1, which is why a swap is enough to undo a fold.
    return (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
}

}  // namespace

// The screen pixel of the body's node origin. An origin x of 0.5 with the camera at 0.25, a zoom
// of 2 and a width of 800 gives 0.25 * 2 * 800 = 400.
math::Vec2 SFXSoftbody::PixelOrigin(const math::Vec2& camera, float zoom) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 origin = NodeOrigin();
    return math::Vec2((origin.x - camera.x) * zoom * screen.width, (origin.y - camera.y) * zoom * screen.height);
}

// Pixels per unit of node position. The size factor and scale are applied here and not in
// PixelOrigin, so resizing a body leaves its origin in place.
math::Vec2 SFXSoftbody::PixelScale(float zoom) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(zoom * screen.width * m_sizeFactor * m_scale.x, zoom * screen.height * m_sizeFactor * m_scale.y);
}

// A fraction across the image, 0 at its left edge, as a texture u inside the sprite's UV
// rectangle; mirrored when flipped.
float SFXSoftbody::TextureU(float fraction) const {
    // For a sprite with u from 0.2 to 0.6, a fraction of 0.25 gives 0.3, or 0.5 when flipped.
    // Staying within the rectangle matters when the sprite is only a part of its texture.
    const float f = m_flipped ? 1.0f - fraction : fraction;
    return m_sprite.GetUV1().x + f * (m_sprite.GetUV2().x - m_sprite.GetUV1().x);
}

float SFXSoftbody::TextureV(float fraction) const {
    return m_sprite.GetUV1().y + fraction * (m_sprite.GetUV2().y - m_sprite.GetUV1().y);
}

// Fills the shared scratch arrays and draws them at once, since another user of those arrays would
// overwrite them.
void SFXSoftbody::Render(const math::Vec2& camera, float zoom) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!m_loaded || m_grid.empty() || !graphics) return;
    const math::Vec2 origin = PixelOrigin(camera, zoom);
    const math::Vec2 scale = PixelScale(zoom);
    uint32_t indexCount = 0;
    // A single column or row has no cells to fill, and BuildGrid would divide by a last column or
    // row of 0, so such bodies go to BuildStrip.
    const uint32_t vertexCount =
        (m_columns == 1 || m_rows == 1) ? BuildStrip(origin, scale, indexCount) : BuildGrid(origin, scale, indexCount);
    if (indexCount == 0) return;
    m_sprite.BindTexture();
    if (m_additive) graphics->SetAdditiveBlend(true);
    graphics->DrawIndexVertex2D(graphics::GetScratchVertices(), vertexCount, graphics::GetScratchIndices(), indexCount,
                                graphics::kPrimitiveTriangleList);
    // Blending is switched back so that later draws are not additive too.
    if (m_additive) graphics->SetAdditiveBlend(false);
}

uint32_t SFXSoftbody::BuildGrid(const math::Vec2& origin, const math::Vec2& scale, uint32_t& indexCount) const {
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const float lastColumn = static_cast<float>(m_columns - 1);
    const float lastRow = static_cast<float>(m_rows - 1);
    for (const auto& node : m_nodes) {
        // The slot comes from the node's grid place, because the index formulas below expect
        // row-by-row order.
        const size_t i = static_cast<size_t>(node->column + node->row * m_columns);
        graphics::SetVertex2D(vertices[i], origin.x + node->position.x * scale.x, origin.y + node->position.y * scale.y, m_colour,
                    TextureU(static_cast<float>(node->column) / lastColumn),
                    TextureV(static_cast<float>(node->row) / lastRow));
    }
    uint16_t* indices = graphics::GetScratchIndices();
    uint32_t count = 0;
    auto triangle = [&](int32_t i0, int32_t i1, int32_t i2) {
        // A folded triangle is turned back so every cell keeps an unfolded cell's winding.
        if (!m_noOverlap && Winding(vertices[i0], vertices[i1], vertices[i2]) < 0.0f) std::swap(i1, i2);
        // Indices are 16 bits wide; ReadDefinition turns away grids that FitsDrawArrays rejects
        // before they get here.
        indices[count++] = static_cast<uint16_t>(i0);
        indices[count++] = static_cast<uint16_t>(i1);
        indices[count++] = static_cast<uint16_t>(i2);
    };
    // Rows run from the last to the first, so the triangles of upper rows come later in the draw.
    for (int32_t r = m_rows - 2; r >= 0; --r) {
        for (int32_t c = 0; c + 1 < m_columns; ++c) {
            // With 3 columns, the cell at column 1 of row 0 has top 1 and bottom 4, giving
            // triangles (1, 5, 4) and (1, 2, 5) that share the diagonal from 1 to 5.
            const int32_t top = c + r * m_columns;
            const int32_t bottom = top + m_columns;
            triangle(top, bottom + 1, bottom);
            triangle(top, top + 1, bottom + 1);
        }
    }
    indexCount = count;
    return static_cast<uint32_t>(m_nodes.size());
}

// Two vertices per node, at the node ± half the image's width across the strip. The last
// node has no next one: it takes the last segment's direction, and the texture runs from
// edge to edge along the strip.
uint32_t SFXSoftbody::BuildStrip(const math::Vec2& origin, const math::Vec2& scale, uint32_t& indexCount) const {
    indexCount = 0;
    const size_t n = m_nodes.size();
    // One node has no segment to take a direction from, and n - 1 would be a zero divisor. The
    // index count of 0 makes Render skip the draw.
    if (n < 2) return 0;
    const bool column = m_columns == 1;
    const float halfWidth = column ? m_size.x * 0.5f : m_size.y * 0.5f;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    for (size_t i = 0; i < n; ++i) {
        const math::Vec2& at = m_nodes[i]->position;
        const math::Vec2 d = i + 1 < n ? m_nodes[i + 1]->position - at : at - m_nodes[i - 1]->position;
        const float length = d.Length();
        // Turns the segment a quarter and sets its length to halfWidth: d = (0, 2) with a
        // halfWidth of 0.1 gives (0.1, 0). Nodes at the same place have no direction, so both
        // vertices fall on the node instead of dividing by 0.
        const math::Vec2 p = length > 0.0f ? math::Vec2(d.y, -d.x) * (halfWidth / length) : math::Vec2(0.0f, 0.0f);
        // Counts nodes, not distance: five nodes get 0, 0.25, 0.5, 0.75 and 1, so the image
        // stretches with its segments.
        const float along = static_cast<float>(i) / static_cast<float>(n - 1);
        const math::Vec2 plus = at + p;
        const math::Vec2 minus = at - p;
        // Down a column the perpendicular points right; along a row it points up.
        const float uPlus = column ? TextureU(1.0f) : TextureU(along);
        const float uMinus = column ? TextureU(0.0f) : TextureU(along);
        const float vPlus = column ? TextureV(along) : TextureV(0.0f);
        const float vMinus = column ? TextureV(along) : TextureV(1.0f);
        graphics::SetVertex2D(vertices[2 * i], origin.x + plus.x * scale.x, origin.y + plus.y * scale.y, m_colour, uPlus, vPlus);
        graphics::SetVertex2D(vertices[2 * i + 1], origin.x + minus.x * scale.x, origin.y + minus.y * scale.y, m_colour, uMinus,
                    vMinus);
    }
    uint16_t* indices = graphics::GetScratchIndices();
    uint32_t count = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Segment i joins the vertex pairs of nodes i and i + 1. For i = 1 these are 2, 3 and 4,
        // 5, giving triangles (2, 4, 3) and (3, 4, 5).
        const uint16_t a = static_cast<uint16_t>(2 * i);
        const uint16_t b = static_cast<uint16_t>(2 * i + 1);
        const uint16_t c = static_cast<uint16_t>(2 * i + 2);
        const uint16_t d = static_cast<uint16_t>(2 * i + 3);
        const uint16_t quad[6] = {a, c, b, b, c, d};
        for (uint16_t index : quad) indices[count++] = index;
    }
    indexCount = count;
    return static_cast<uint32_t>(2 * n);
}

// Works in screen units, so unlike PixelOrigin and PixelScale it does not multiply by the screen
// size.
void SFXSoftbody::RenderDebug(const math::Vec2& camera, float zoom) {
    if (!m_loaded) return;
    dd::Manager& debug = dd::Manager::Instance();
    const math::Vec2 base = (NodeOrigin() - camera) * zoom;
    const math::Vec2 factor(zoom * m_sizeFactor * m_scale.x, zoom * m_sizeFactor * m_scale.y);
    auto place = [&](const math::Vec2& p) { return math::Vec2(base.x + p.x * factor.x, base.y + p.y * factor.y); };
    // The node mark is a horizontal line; its length follows the size factor but not the zoom.
    const math::Vec2 cross(kNodeCrossPixels * m_sizeFactor * math::GetScreenMetrics().invWidth, 0.0f);
    for (const auto& node : m_nodes) {
        const math::Vec2 at = place(node->position);
        debug.AddLine2D(at - cross, at + cross, kNodeColour);
    }
    for (const auto& spring : m_springs)
        debug.AddLine2D(place(spring->a->position), place(spring->b->position), kSpringColour);
    // The bounds go through the same transform as the nodes, so they must be kept in node
    // coordinates.
    debug.AddBox2D(place(m_boundsMin), place(m_boundsMax), kBoundsColour);
}

}  // namespace vfx
