/*
 * Draws the ring as flat four-cornered segments, each reaching from the current inner radius to
 * the fixed outer one.
 */
#include "engine/gameflow/transition/iris_transition.h"

#include <cmath>

#include "engine/gameflow/transition/cover_batch.h"

namespace gameflow {

void GameTransitionIris::Render() {
    const math::Vec2 centre{0.5f, 0.5f};
    // GetProgress is already flipped for the in half, so one formula serves both: at 0.5 the
    // hole's radius is 0.425, at 1 it is closed.
    const float inner = kOuterRadius * (1.0f - GetProgress());
    // The segments overlap a little (32 steps of a 31st of a turn) so no seam shows.
    const float step = 6.28f / 31.0f;
    const uint32_t colour = Argb();
    CoverBatch batch(GetManager());
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = static_cast<float>(i) * step;
        const float a1 = static_cast<float>(i + 1) * step;
        const math::Vec2 dir0{std::cos(a0), std::sin(a0)};
        const math::Vec2 dir1{std::cos(a1), std::sin(a1)};
        // Between two angles the straight outer edge comes in to about 0.846, still beyond the
        // screen corners at about 0.707.
        const math::Vec2 corners[4] = {
            {centre.x + inner * dir0.x, centre.y + inner * dir0.y},
            {centre.x + kOuterRadius * dir0.x, centre.y + kOuterRadius * dir0.y},
            {centre.x + inner * dir1.x, centre.y + inner * dir1.y},
            {centre.x + kOuterRadius * dir1.x, centre.y + kOuterRadius * dir1.y},
        };
        batch.AddCorners(corners, colour);
    }
}

}  // namespace gameflow
