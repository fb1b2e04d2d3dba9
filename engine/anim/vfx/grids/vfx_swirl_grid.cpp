/*
 * Twists a vertex grid about its centre over time and lends such a grid to the game flow's screen
 * transition. Start sets the timer and direction; each Tick advances the timer and works out the
 * inner positions afresh from the rest places, so no error builds up from frame to frame. The base
 * grid then draws whatever positions the last Tick left. TransitionSwirl wraps one grid behind the
 * game flow's interface, and ConnectSwirlTransitionGrid hands over the function that makes it.
 */
#include "engine/anim/vfx/grids/vfx_swirl_grid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/gameflow/transition/swirl_picture.h"

namespace vfx {

namespace {

// Degrees to radians the way the swirl has always turned: slightly short of pi / 180.
constexpr float kDegreesToRadians = 0.01745f;

}  // namespace

VFXSwirlGrid::VFXSwirlGrid(VFXSystem* system) : VFXVertGrid(system) { m_timer.m_duration = m_timer.m_remaining = 1.0f; }

void VFXSwirlGrid::Start(float duration, bool reverse, bool restart) {
    if (duration <= 0.0f) return;
    if (restart) {
        m_timer.Start(duration);
    } else {
        m_timer.m_duration = duration;
        // Keeps the remaining time within the duration: with 0.8 s left, a new duration of 0.5
        // leaves 0.5, while one of 2 leaves 0.8.
        m_timer.m_remaining = std::min(duration, m_timer.m_remaining);
    }
    m_reverse = reverse;
    // Must follow the change of direction, which Tick reads: a reversed swirl has to show its full
    // twist at once.
    if (restart) Tick(0.0f);
}

void VFXSwirlGrid::Tick(float dt) {
    m_timer.Tick(dt);
    std::vector<Vertex>& vertices = GetVertices();
    const int32_t columns = GetColumns();
    const int32_t rows = GetRows();
    // The timer has already advanced, so time runs on even for a grid too small to move.
    if (vertices.empty() || columns < 4 || rows < 4) return;

    const math::Vec2& first = vertices.front().rest;
    const math::Vec2& last = vertices.back().rest;
    const math::Vec2 centre{(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f};
    const float radius = std::max(last.x - first.x, last.y - first.y) * 0.5f;
    // The negated test also stops a radius that is not a number.
    if (!(radius > 0.0f)) {
        LOG_FATAL << "--- PROGRAMMER ASSERT!!! --- vfx::VFXSwirlGrid::Tick: the grid has no radius to swirl in";
        return;
    }
    float progress = m_timer.GetProgress();
    if (m_reverse) progress = 1.0f - progress;

    for (int32_t row = 1; row + 1 < rows; ++row) {
        for (int32_t column = 1; column + 1 < columns; ++column) {
            Vertex& vertex = vertices[static_cast<size_t>(row * columns + column)];
            const math::Vec2 d{vertex.rest.x - centre.x, vertex.rest.y - centre.y};
            // In a unit grid the radius is 0.5, so a vertex at (0.75, 0.5) has falloff 0.5. At
            // full progress and 180 degrees it turns by about 90 and lands near (0.5, 0.75).
            const float falloff = (radius - std::sqrt(d.x * d.x + d.y * d.y)) / radius;
            if (falloff <= 0.0f) {
                vertex.position = vertex.rest;
                continue;
            }
            const float angle = falloff * progress * m_maxAngle * kDegreesToRadians;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            vertex.position = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
        }
    }
}

namespace {

// The transition's view of a swirl grid laid over the whole screen.
class TransitionSwirl : public gameflow::SwirlPicture {
public:
    TransitionSwirl(int32_t cells, float maxDegrees) {
        m_grid.SetGridSize(cells, cells);
        m_grid.SetMaxAngle(maxDegrees);
    }
    void Start(float duration, bool reverse) override { m_grid.Start(duration, reverse, true); }
    void Tick(float dt) override { m_grid.Tick(dt); }
    void SetShade(float level) override {
        // The new colour is built completely before SetColour overwrites the one this reference
        // names.
        const math::Vec4& colour = m_grid.GetColour();
        m_grid.SetColour({level, level, level, colour.w});
    }
    void Draw(graphics::ImageCache* picture, const math::Vec2& uvMax) override {
        // Binding comes first, because Render draws with whatever texture is bound.
        m_grid.SetTexture(picture, {0.0f, 0.0f}, uvMax);
        m_grid.Render({0.0f, 0.0f}, 1.0f);
    }

private:
    VFXSwirlGrid m_grid;
};

std::unique_ptr<gameflow::SwirlPicture> MakeTransitionSwirl(int32_t cells, float maxDegrees) {
    return std::make_unique<TransitionSwirl>(cells, maxDegrees);
}

}  // namespace

void ConnectSwirlTransitionGrid() { gameflow::SetSwirlPictureMaker(&MakeTransitionSwirl); }

}  // namespace vfx
