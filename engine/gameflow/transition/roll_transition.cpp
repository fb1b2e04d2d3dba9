/*
 * Draws one full-height rectangle with its moving edge at the raw main progress; the direction
 * decides which side of it is covered.
 */
#include "engine/gameflow/transition/roll_transition.h"

#include "engine/gameflow/transition/cover_batch.h"

namespace gameflow {

void GameTransitionRoll::Render() {
    const float p = GetMainProgress();
    CoverBatch batch(GetManager());
    if (IsReversed()) {
        batch.AddRect({p, 0.0f}, {1.0f, 1.0f}, Argb());
    } else {
        batch.AddRect({0.0f, 0.0f}, {p, 1.0f}, Argb());
    }
}

}  // namespace gameflow
