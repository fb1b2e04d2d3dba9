#pragma once
// Roll: a curtain from the left edge. The out half covers (0, 0)-(p, 1), growing to the
// right; the in half covers (p, 0)-(1, 1), shrinking towards the right edge (p: the main
// counter's progress).

#include <string>

#include "engine/gameflow/transition/game_transition.h"

namespace gameflow {

class GameTransitionRoll : public GameTransition {
public:
    explicit GameTransitionRoll(const std::string& name) : GameTransition(name) {}
    void Render() override;
};

}  // namespace gameflow
