#pragma once
// Iris: a ring around the screen centre whose hole closes over the old state and opens
// over the new one. The outer radius (0.85 screen units on each axis) reaches past the
// corners; the inner radius is 0.85 x (1 - progress).

#include <string>

#include "engine/gameflow/transition/game_transition.h"

namespace gameflow {

class GameTransitionIris : public GameTransition {
public:
    static constexpr float kOuterRadius = 0.85f;
    static constexpr int kSegments = 32;

    explicit GameTransitionIris(const std::string& name) : GameTransition(name) {}
    void Render() override;
};

}  // namespace gameflow
