#pragma once
// vfx::FadeQuad: one piece of a banner fade. All quantities are banner units: (0, 0) is the
// banner's top-left corner and (1, 1) its bottom-right corner. A fade changes a quad's
// offset, size, texture window and alphas with the progress, then draws it over the
// banner's rectangle with the texture the caller has bound.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace vfx {

class FadeQuad {
public:
    // Corner order of m_alpha.
    enum Corner { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

    // a clamped to [0, 1]: the first corner when uniform, else all four.
    void SetAlpha(float a);
    // One corner's alpha, clamped to [0, 1].
    void SetCornerAlpha(int32_t corner, float a);
    // Per-corner alphas for a piece sliding in: every corner 2x, then the leading edge (the
    // right corners for horizontal mode 0, the left for 1; the bottom corners for vertical
    // mode 0, the top for 1) 2x - 1, so that edge shows only after the middle of the fade.
    // Other modes leave that axis alone. Turns uniform off.
    void SetEdgeAlpha(float x, int32_t horizontalMode, int32_t verticalMode);
    // Size times the factor per component; the offset moves so that the anchor (a fraction
    // of the quad) stays put: (0.5, 0.5) scales about the centre.
    void Scale(const math::Vec2& factor, const math::Vec2& anchor);

    // Draws the quad over the banner at position with size (screen units), mapping the
    // banner's (0, 0)..(1, 1) onto the image's uvMin..uvMax: six vertices as one triangle
    // list. Nothing for an empty, off-banner or fully transparent quad.
    void Draw(const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
              const math::Vec2& uvMax) const;

    math::Vec2 m_offset{0.0f, 0.0f};
    math::Vec2 m_size{1.0f, 1.0f};
    // True: the texture stays in place and the quad is a window onto it. False: the quad
    // carries m_uvMin..m_uvMax of the image with it.
    bool m_window = false;
    math::Vec2 m_uvMin{0.0f, 0.0f};
    math::Vec2 m_uvMax{1.0f, 1.0f};
    // True: m_alpha[0] holds for the whole quad.
    bool m_uniform = true;
    float m_alpha[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace vfx
