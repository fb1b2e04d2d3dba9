#pragma once
// Fades: one full-screen quad in the manager's colour whose alpha follows the progress, so
// the out half fades the colour in and the in half fades it out. The white-screen variant
// differs only in its shorter duration (0.3 x the transition time).

#include <string>

#include "engine/gameflow/transition/game_transition.h"

namespace gameflow {

class GameTransitionFade : public GameTransition {
public:
    explicit GameTransitionFade(const std::string& name, float durationFactor = 0.8f)
        : GameTransition(name, durationFactor) {}
    void Render() override;
};

class GameTransitionFadeWhite : public GameTransitionFade {
public:
    explicit GameTransitionFadeWhite(const std::string& name) : GameTransitionFade(name, 0.3f) {}
};

}  // namespace gameflow
