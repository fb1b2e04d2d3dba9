/*
 * Holds a snapshot of the screen and, in the reversed half only, draws it as a full-screen quad
 * whose alpha falls as the main progress rises; Tick drops the snapshot once the half is done, and
 * from then on Render returns early.
 */
#include "engine/gameflow/transition/xfade_transition.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"

namespace gameflow {

GameTransitionXFade::GameTransitionXFade(const std::string& name) : GameTransition(name, 2.0f) {
    if (!m_snapshot.Capture(true)) FinishAtOnce();
}

void GameTransitionXFade::Tick(float dt) {
    if (!IsReversed()) {
        FinishAtOnce();
        m_snapshot.Release();
        return;
    }
    GameTransition::Tick(dt);
    if (IsDone()) m_snapshot.Release();
}

void GameTransitionXFade::Render() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !IsReversed() || !m_snapshot.IsValid()) return;
    const float opacity = std::clamp(1.0f - GetMainProgress(), 0.0f, 1.0f);
    // The alpha sits in the top byte above full white, so only the opacity varies: progress 0.25
    // gives opacity 0.75, 191.25 rounds to 191, and the colour is 0xBFFFFFFF.
    const uint32_t colour = static_cast<uint32_t>(std::lround(opacity * 255.0f)) << 24 | 0x00FFFFFFu;
    const math::Vec2& uv = m_snapshot.GetUVScale();
    const math::Vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    const math::Vec2 uvs[4] = {{0.0f, 0.0f}, {0.0f, uv.y}, {uv.x, 0.0f}, {uv.x, uv.y}};
    const uint32_t colours[4] = {colour, colour, colour, colour};
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuadCorners(corners, uvs, colours, quad);
    m_snapshot.Bind();
    graphics->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
}

}  // namespace gameflow
