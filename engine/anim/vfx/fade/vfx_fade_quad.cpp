/*
 * Turns a fade piece held in banner fractions into a clipped quad of white vertices with alpha,
 * and draws it. The setters change only the piece's own state and build on each other:
 * SetEdgeAlpha switches to four separate corner alphas, which decides what a later SetAlpha
 * writes, and Scale starts from the offset and size already there. Draw leaves the piece as it is,
 * drops what would not show, clips the rest to the banner and submits it in the same call.
 */
#include "engine/anim/vfx/fade/vfx_fade_quad.h"

#include <algorithm>

#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"

namespace vfx {

namespace {

float ClampUnit(float a) { return std::clamp(a, 0.0f, 1.0f); }

uint32_t WhiteWithAlpha(float a) {
    // Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 gives 128, not
    // 127.
    const uint32_t alpha = static_cast<uint32_t>(ClampUnit(a) * 255.0f + 0.5f);
    return (alpha << 24) | 0x00FFFFFFu;
}

math::Vec2 Times(const math::Vec2& a, const math::Vec2& b) { return {a.x * b.x, a.y * b.y}; }

math::Vec2 ClampUnit(const math::Vec2& v) { return {ClampUnit(v.x), ClampUnit(v.y)}; }

}  // namespace

void FadeQuad::SetAlpha(float a) {
    const float clamped = ClampUnit(a);
    if (m_uniform) {
        // Corners 1 to 3 keep their old values here, so nothing may read them while the quad is
        // uniform.
        m_alpha[0] = clamped;
        return;
    }
    for (float& corner : m_alpha) corner = clamped;
}

void FadeQuad::SetCornerAlpha(int32_t corner, float a) {
    if (corner < 0 || corner > 3) return;
    m_alpha[corner] = ClampUnit(a);
}

void FadeQuad::SetEdgeAlpha(float x, int32_t horizontalMode, int32_t verticalMode) {
    m_uniform = false;
    for (int32_t corner = 0; corner < 4; ++corner) SetCornerAlpha(corner, 2.0f * x);
    // At x = 0.75 the leading edge has 0.5 and the other corners are full; at x = 0.25 they have
    // 0.5 and the edge is clamped to 0.
    const float edge = 2.0f * x - 1.0f;
    if (horizontalMode == 0) {
        SetCornerAlpha(kTopRight, edge);
        SetCornerAlpha(kBottomRight, edge);
    } else if (horizontalMode == 1) {
        SetCornerAlpha(kTopLeft, edge);
        SetCornerAlpha(kBottomLeft, edge);
    }
    if (verticalMode == 0) {
        SetCornerAlpha(kBottomRight, edge);
        SetCornerAlpha(kBottomLeft, edge);
    } else if (verticalMode == 1) {
        SetCornerAlpha(kTopLeft, edge);
        SetCornerAlpha(kTopRight, edge);
    }
}

void FadeQuad::Scale(const math::Vec2& factor, const math::Vec2& anchor) {
    const math::Vec2 old = m_size;
    m_size = Times(m_size, factor);
    // The anchor's share of the lost size goes into the offset: halving a full-size quad about
    // (0.5, 0.5) moves it by 0.25. Repeated calls add up.
    m_offset += Times(old - m_size, anchor);
}

void FadeQuad::Draw(const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                    const math::Vec2& uvMax) const {
    if (m_size.x <= 0.0f || m_size.y <= 0.0f) return;
    if (m_offset.x > 1.0f || m_offset.y > 1.0f || m_offset.x + m_size.x < 0.0f || m_offset.y + m_size.y < 0.0f) return;
    if (m_uniform ? m_alpha[0] <= 0.0f
                  : std::all_of(std::begin(m_alpha), std::end(m_alpha), [](float a) { return a <= 0.0f; }))
        return;

    const math::Vec2 extent = uvMax - uvMin;
    math::Vec2 a = m_offset;
    math::Vec2 b = m_offset + m_size;
    math::Vec2 uv0;
    math::Vec2 uv1;
    if (m_window) {
        a = ClampUnit(a);
        b = ClampUnit(b);
        // A window from 0.25 to 0.75 of the banner shows the same 0.25 to 0.75 of the image, so
        // clipping needs no further correction.
        uv0 = uvMin + Times(extent, a);
        uv1 = uvMin + Times(extent, b);
    } else {
        // What is cut off at each side is cut from the carried texture window too.
        const math::Vec2 lowCut{std::max(0.0f, -a.x), std::max(0.0f, -a.y)};
        const math::Vec2 highCut{std::max(0.0f, b.x - 1.0f), std::max(0.0f, b.y - 1.0f)};
        a = ClampUnit(a);
        b = ClampUnit(b);
        uv0 = uvMin + Times(extent, m_uvMin + lowCut);
        uv1 = uvMin + Times(extent, m_uvMax - highCut);
    }

    const math::Vec2 topLeft = position + Times(size, a);
    const math::Vec2 extentOnScreen = Times(size, b - a);
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count =
        m_uniform ? BuildQuad(topLeft, extentOnScreen, uv0, uv1, WhiteWithAlpha(m_alpha[0]), vertices)
                  : BuildQuadGradient(topLeft, extentOnScreen, uv0, uv1, WhiteWithAlpha(m_alpha[kTopLeft]),
                                      WhiteWithAlpha(m_alpha[kTopRight]), WhiteWithAlpha(m_alpha[kBottomRight]),
                                      WhiteWithAlpha(m_alpha[kBottomLeft]), vertices);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics) graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

}  // namespace vfx
