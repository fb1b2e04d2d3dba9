#include <cmath>

#include "engine/anim/background/bg_decal_variants.h"
#include "engine/anim/background/bg_scene.h"

namespace background {

void BGPanDecal::Tick(float dt) {
    UpdatePan(dt);
    BGDecal::Tick(dt);
}

void BGPanDecal::UpdatePan(float dt) {
    const math::Vec2 direction = GetDirection();
    math::Vec2 position = GetPosition() + direction * dt;
    SetPosition(position);
    const math::Vec2 camera = GetScene() ? GetScene()->GetCamera() : math::Vec2(0.0f, 0.0f);
    const float zoom = GetScene() ? GetScene()->GetZoom() : 1.0f;
    if (IsInView(camera, zoom)) return;
    // Out of view: back in at the edge it moves away from. The edges are those of the view
    // at zoom 1, camera to camera + (1, 1).
    const math::Vec2 size = GetSize();
    if (std::fabs(direction.y) < std::fabs(direction.x)) {
        position.x = direction.x > 0.0f ? camera.x - size.x : camera.x + 1.0f;
        position.y = GetPanOrigin().y;
    } else {
        position.y = direction.y > 0.0f ? camera.y - size.y : camera.y + 1.0f;
        position.x = GetPanOrigin().x;
    }
    SetPosition(position);
}

}  // namespace background
