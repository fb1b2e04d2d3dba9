#pragma once
// WV1Level: the game's running level, made by the in-level state (wv1_level_state.h). It is
// the framework's level as it is for now: its mode queue holds the framework's base mode,
// so the shop is shown and ticked but nothing in it can be clicked yet.

#include "wvh/level/wvh_level.h"

namespace wv1 {

class WV1Level : public wvh::WVHLevel {
public:
    WV1Level() = default;
};

}  // namespace wv1
