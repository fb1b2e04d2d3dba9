#include "engine/anim/background/bg_decal_variants.h"

namespace background {

namespace {

// Texture widths scrolled per second per unit of Dir.
constexpr float kScrollRate = 2.0f;
// Whole texture widths the offset folds back by, so that it never grows without bound.
constexpr float kFold = 3.0f;

float Fold(float value) {
    if (value > kFold) return value - kFold;
    // A negative Dir scrolls the other way: fold that side too, or the offset would grow
    // until the texture coordinates lose their precision.
    if (value < -kFold) return value + kFold;
    return value;
}

}  // namespace

void BGUVDecal::Tick(float dt) {
    m_lastStep = dt;
    m_phase += dt;
    BGDecal::Tick(dt);
}

void BGUVDecal::Render(const math::Vec2& camera, float zoom) {
    m_uvOffset = m_uvOffset + GetDirection() * (kScrollRate * m_lastStep);
    m_lastStep = 0.0f;
    m_uvOffset = math::Vec2(Fold(m_uvOffset.x), Fold(m_uvOffset.y));
    const math::Vec2 uv1 = m_sprite.GetUV1();
    const math::Vec2 uv2 = m_sprite.GetUV2();
    m_sprite.SetUV(uv1 + m_uvOffset, uv2 + m_uvOffset);
    BGDecal::Render(camera, zoom);
    m_sprite.SetUV(uv1, uv2);
}

}  // namespace background
