#include "engine/anim/background/bg_decal_variants.h"

namespace background {

namespace {

// Degrees per second per unit of Dir.
constexpr float kSpinRate = 300.0f;

}  // namespace

void BGRotDecal::Tick(float dt) {
    const math::Vec2& direction = GetDirection();
    SetRotation(GetRotation() + (direction.x + direction.y) * dt * kSpinRate);
    BGDecal::Tick(dt);
}

}  // namespace background
