#pragma once
// The click test of the visuals that have no shape of their own to test (particles, clips):
// the owner's box about its screen position, its size times its screen scale, edges included.

#include "engine/core/math/vector.h"

namespace cutscene {

class VidObjBase;

// False without an owner.
bool OwnerBoxHolds(const VidObjBase* owner, const math::Vec2& point);

}  // namespace cutscene
