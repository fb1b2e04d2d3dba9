// Drawing of ui::UISprite: the quad variants, the texture corners they use and the submit
// with the sprite's blending and filtering.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/images/surface.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/ui/sprite/sprite_instance.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace ui {

namespace {

// Sizes that differ by less than this count as equal in DrawTiled, and tiles or areas smaller than
// this are not drawn.
constexpr float kTileEpsilon = 0.00001f;
// Tiling stops once this many vertices are built, so that one more quad still fits the
// scratch array.
constexpr uint32_t kTileVertexLimit = 19993;

// Swaps the pixel-snapping switch off for the length of a scope when asked.
class SnappingOff {
public:
    // The old state is read before the body changes it, so the destructor puts back exactly what
    // was there, even a switch that was already off.
    explicit SnappingOff(bool active) : m_active(active), m_previous(IsPixelSnapping()) {
        if (m_active) SetPixelSnapping(false);
    }
    ~SnappingOff() {
        if (m_active) SetPixelSnapping(m_previous);
    }
    // A copy would restore the switch a second time, at the end of some other scope.
    SnappingOff(const SnappingOff&) = delete;
    SnappingOff& operator=(const SnappingOff&) = delete;

private:
    bool m_active;
    bool m_previous;
};

}  // namespace

// The tests are ranked: a disabled inset beats a forced one, and a forced one skips the global
// switch, the entry's kUnclipped flag and the surface depth. With no surface to ask, the last test
// answers true.
bool UISprite::UsesTexelInset() const {
    if (!m_insetEnabled) return false;
    if (m_insetForced) return true;
    if (!s_TexelInsetSwitch) return false;
    if (m_spriteInstance && m_spriteInstance->Has(SpriteInstance::kUnclipped)) return false;
    // A surface still at its construction depth has not been loaded from a file yet.
    const graphics::Surface* surface = GetImage() ? GetImage()->GetSurface() : nullptr;
    return !surface || surface->GetDepth() != 32;
}

void UISprite::GetDrawUV(math::Vec2& uv1, math::Vec2& uv2) const {
    uv1 = m_uv1;
    uv2 = m_uv2;
    if (UsesTexelInset()) {
        // The sign follows the direction of the coordinates, so the inset shrinks the span even
        // when it runs backwards: 1 to 0 with an inset of 0.01 becomes 0.99 to 0.01.
        const float insetU = uv2.x < uv1.x ? -m_texelInset.x : m_texelInset.x;
        const float insetV = uv2.y < uv1.y ? -m_texelInset.y : m_texelInset.y;
        uv1.x += insetU;
        uv2.x -= insetU;
        uv1.y += insetV;
        uv2.y -= insetV;
    }
    if (m_flipU) std::swap(uv1.x, uv2.x);
}

void UISprite::BindTexture() const {
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->SetTexture(0, GetImage());
}

// Uses the renderer without a null check, so callers must test Graphics::Instance() first, as the
// Draw methods here do. Additive blending takes precedence: an additive sprite ignores its
// point-sampling flag.
bool UISprite::Submit(const graphics::Vertex2D* vertices, uint32_t count) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // Read up front because point sampling must put back whatever filtering was active, whereas
    // blending simply returns to the renderer's default.
    const bool filtering = graphics->GetBilinearFiltering();
    if (m_additive)
        graphics->SetAdditiveBlend(true);
    else if (m_pointSampling)
        graphics->SetBilinearFiltering(false);
    graphics->SetTexture(0, GetImage());
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    if (m_additive)
        graphics->SetDefaultBlend();
    else if (m_pointSampling)
        graphics->SetBilinearFiltering(filtering);
    return true;
}

bool UISprite::Render(bool forceRotated) {
    if (!forceRotated && !HasRotation()) return Draw();
    // DrawRotated reads the position field as the centre, but here it holds the top-left corner.
    // Position (0.2, 0.2) with size (0.1, 0.1) becomes (0.25, 0.25) for the call and is restored
    // even if nothing was drawn.
    const math::Vec2 saved = m_position;
    m_position = m_position + m_size * 0.5f;
    const bool drawn = DrawRotated();
    m_position = saved;
    return drawn;
}

bool UISprite::Draw() {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    math::Vec2 uv1;
    math::Vec2 uv2;
    GetDrawUV(uv1, uv2);
    graphics::Vertex2D* out = graphics::GetScratchVertices();
    return Submit(out, BuildQuadOriented(m_orientation, m_position, m_size, uv1, uv2, m_colour, out));
}

bool UISprite::DrawRotated() {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    math::Vec2 uv1;
    math::Vec2 uv2;
    GetDrawUV(uv1, uv2);
    graphics::Vertex2D* out = graphics::GetScratchVertices();
    return Submit(out, BuildQuadRotated(m_position, m_size, m_rotation, uv1, uv2, m_colour, out));
}

bool UISprite::DrawRotatedAbout(const math::Vec2& pivot) {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    // The centre turns about the pivot in pixels, so that the turn is round on screen.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 centre = m_position + m_size * 0.5f;
    math::Vec2 offset((centre.x - pivot.x) * screen.width, (centre.y - pivot.y) * screen.height);
    // A positive Rotate turns clockwise on screen, while sprites turn counter-clockwise, hence the
    // complement. At 90 degrees a centre 100 pixels right of the pivot ends up 100 pixels above
    // it.
    offset.Rotate(360.0f - m_rotation);
    const math::Vec2 saved = m_position;
    m_position = math::Vec2(pivot.x + offset.x * screen.invWidth, pivot.y + offset.y * screen.invHeight);
    const bool drawn = DrawRotated();
    m_position = saved;
    return drawn;
}

bool UISprite::DrawClipped(const math::Vec2& clipTopLeft, const math::Vec2& clipBottomRight) {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    // The larger side stands for both extents, so this rejects only roughly. A sprite 0.1 wide and
    // 0.4 high at x = 0 passes against a clip starting at x = 0.3, and BuildClipped then returns 0
    // for it.
    const float m = std::max(m_size.x, m_size.y);
    if ((m_position.x < clipTopLeft.x && m_position.x + m < clipTopLeft.x) || m_position.x > clipBottomRight.x ||
        (m_position.y < clipTopLeft.y && m_position.y + m < clipTopLeft.y) || m_position.y > clipBottomRight.y) {
        return false;
    }
    if (m_orientation != 0) return Draw();
    graphics::Vertex2D* out = graphics::GetScratchVertices();
    const uint32_t count = BuildClipped(m_position, m_size, clipTopLeft, clipBottomRight, out);
    return count > 0 && Submit(out, count);
}

// The texture coordinates of a cut side move over the full span from UV1 to UV2 by the
// fraction of the whole sprite cut away on that side.
uint32_t UISprite::BuildClipped(const math::Vec2& position, const math::Vec2& size, const math::Vec2& clipTopLeft,
                                const math::Vec2& clipBottomRight, graphics::Vertex2D* out) {
    math::Vec2 p0 = position;
    math::Vec2 p1 = position + size;
    math::Vec2 t0 = m_uv1;
    math::Vec2 t1 = m_uv2;
    const math::Vec2 span = m_uv2 - m_uv1;
    bool cutLeadingEdge = false;
    // A sprite 0.2 wide at x = 0.1 with UVs 0 to 1, clipped from 0.15, loses 0.05 / 0.2 of its
    // width, so its left u becomes 0.25. The size test keeps the division away from zero.
    if (p0.x < clipTopLeft.x && size.x > 0.0f) {
        t0.x = m_uv1.x + span.x * (clipTopLeft.x - position.x) / size.x;
        p0.x = clipTopLeft.x;
        cutLeadingEdge = true;
    }
    if (p1.x > clipBottomRight.x && size.x > 0.0f) {
        // Uses the full span and size, not the values already cut on the left, so cuts on opposite
        // sides do not influence each other.
        t1.x = m_uv2.x - span.x * (p1.x - clipBottomRight.x) / size.x;
        p1.x = clipBottomRight.x;
    }
    if (p0.y < clipTopLeft.y && size.y > 0.0f) {
        t0.y = m_uv1.y + span.y * (clipTopLeft.y - position.y) / size.y;
        p0.y = clipTopLeft.y;
        cutLeadingEdge = true;
    }
    if (p1.y > clipBottomRight.y && size.y > 0.0f) {
        t1.y = m_uv2.y - span.y * (p1.y - clipBottomRight.y) / size.y;
        p1.y = clipBottomRight.y;
    }
    // The outside test works with the larger side: a thin sprite can pass it and still be
    // cut away entirely.
    if (p1.x <= p0.x || p1.y <= p0.y) return 0;
    if (UsesTexelInset()) {
        // Unlike GetDrawUV, this limits the coordinates instead of shifting them: with an inset of
        // 0.01 an uncut edge at 0 moves to 0.01, while a cut edge at 0.25 stays put.
        const float lowU = m_texelInset.x;
        const float lowV = m_texelInset.y;
        // std::clamp needs its lower bound not to exceed the upper one. An inset of 0.6 would give
        // 0.6 and 0.4; the maximum makes both 0.6.
        const float highU = std::max(lowU, 1.0f - m_texelInset.x);
        const float highV = std::max(lowV, 1.0f - m_texelInset.y);
        t0.x = std::clamp(t0.x, lowU, highU);
        t1.x = std::clamp(t1.x, lowU, highU);
        t0.y = std::clamp(t0.y, lowV, highV);
        t1.y = std::clamp(t1.y, lowV, highV);
    }
    if (m_flipU) std::swap(t0.x, t1.x);
    // The texture coordinates were computed for the exact cut edge, so the corner must not be
    // snapped away from it. The switch returns to its old state after BuildQuad has run.
    SnappingOff snapping(cutLeadingEdge);
    return BuildQuad(p0, p1 - p0, t0, t1, m_colour, out);
}

bool UISprite::DrawTiled(const math::Vec2& topLeft, const math::Vec2& bottomRight) {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    const math::Vec2 tile = m_size;
    const math::Vec2 area = bottomRight - topLeft;
    // Also rejects negative areas. A tile size near zero would make the loops below advance hardly
    // at all and would upset the divisions by the tile size.
    if (tile.x < kTileEpsilon || tile.y < kTileEpsilon || area.x < kTileEpsilon || area.y < kTileEpsilon) {
        return false;
    }
    const math::Vec2 saved = m_position;
    if (std::fabs(area.x - tile.x) < kTileEpsilon && std::fabs(area.y - tile.y) < kTileEpsilon) {
        m_position = topLeft;
        const bool drawn = Draw();
        m_position = saved;
        return drawn;
    }
    // Only for a tile larger in both directions. If just one side is larger, the loops below cut
    // that side and repeat along the other.
    if (tile.x > area.x && tile.y > area.y) {
        m_position = topLeft;
        const bool drawn = DrawClipped(topLeft, bottomRight);
        m_position = saved;
        return drawn;
    }

    math::Vec2 uv1;
    math::Vec2 uv2;
    GetDrawUV(uv1, uv2);
    graphics::Vertex2D* out = graphics::GetScratchVertices();
    uint32_t count = 0;
    // The row position is a running sum, so rounding can leave it just short of the bottom edge;
    // the epsilon stops that from starting an extra sliver of a row.
    for (float y = topLeft.y; y < bottomRight.y - kTileEpsilon && count <= kTileVertexLimit; y += tile.y) {
        const float h = std::min(tile.y, bottomRight.y - y);
        const float v2 = uv1.y + (uv2.y - uv1.y) * (h / tile.y);
        for (float x = topLeft.x; x < bottomRight.x - kTileEpsilon && count <= kTileVertexLimit; x += tile.x) {
            const float w = std::min(tile.x, bottomRight.x - x);
            // A cut tile shows the matching part of the picture. Tiles 0.4 wide over an area 1.0
            // wide give widths 0.4, 0.4 and 0.2, and with UVs 0 to 1 the last one ends at u = 0.5.
            const float u2 = uv1.x + (uv2.x - uv1.x) * (w / tile.x);
            // Quads are appended behind one another, so the whole area goes out in a single draw.
            count += BuildQuad(math::Vec2(x, y), math::Vec2(w, h), uv1, math::Vec2(u2, v2), m_colour, out + count);
        }
    }
    return Submit(out, count);
}

bool UISprite::DrawFullScreen() {
    if (!GetImage() || !graphics::Graphics::Instance()) return false;
    math::Vec2 uv1;
    math::Vec2 uv2;
    GetDrawUV(uv1, uv2);
    graphics::Vertex2D* out = graphics::GetScratchVertices();
    // The sprite's position, size and rotation play no part here; only its texture corners and
    // colour reach the builder.
    return Submit(out, BuildQuadFullScreen(uv1, uv2, m_colour, out));
}

}  // namespace ui
