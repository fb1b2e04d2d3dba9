#include <cmath>

#include "engine/anim/background/bg_decal_variants.h"

namespace background {

void BGGlowDecal::Tick(float dt) {
    m_phase += dt;
    BGDecal::Tick(dt);
}

float BGGlowDecal::GetGlowAlpha() const {
    // 0.5 to 1.0 with a period of 4 s (1.57 is a quarter turn per second).
    return std::sin(m_phase * 1.57f) * 0.25f + 0.75f;
}

void BGGlowDecal::Render(const math::Vec2& camera, float zoom) {
    m_alpha = GetGlowAlpha();
    DrawAt(GetScreenPos(camera, zoom), zoom, m_alpha, true);
}

}  // namespace background
