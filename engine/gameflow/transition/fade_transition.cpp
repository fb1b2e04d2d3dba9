/*
 * Covers the screen with one quad whose opacity follows the clamped progress; the batch's
 * destructor draws it.
 */
#include "engine/gameflow/transition/fade_transition.h"

#include <algorithm>

#include "engine/gameflow/transition/cover_batch.h"

namespace gameflow {

void GameTransitionFade::Render() {
    const float alpha = std::clamp(GetProgress(), 0.0f, 1.0f) * 255.0f;
    CoverBatch batch(GetManager());
    batch.AddRect({0.0f, 0.0f}, {1.0f, 1.0f}, Argb(static_cast<uint8_t>(alpha)));
}

}  // namespace gameflow
