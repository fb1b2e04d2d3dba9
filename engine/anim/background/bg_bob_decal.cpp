#include <cmath>

#include "engine/anim/background/bg_decal_variants.h"

namespace background {

namespace {

// Dir is ten times the sway's amplitude.
constexpr float kSwayScale = 0.1f;

}  // namespace

void BGBobDecal::Tick(float dt) {
    m_phase += dt;
    BGDecal::Tick(dt);
}

void BGBobDecal::Render(const math::Vec2& camera, float zoom) {
    const float sway = kSwayScale * std::sin(m_phase) * zoom;
    DrawAt(GetScreenPos(camera, zoom) + GetDirection() * sway, zoom, m_alpha, m_additive);
}

}  // namespace background
