// TransitionManager: the ten kinds every manager starts with.
#include <memory>

#include "engine/gameflow/transition/fade_transition.h"
#include "engine/gameflow/transition/grid_transition.h"
#include "engine/gameflow/transition/iris_transition.h"
#include "engine/gameflow/transition/roll_transition.h"
#include "engine/gameflow/transition/swirl_transition.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/gameflow/transition/xfade_transition.h"

namespace gameflow {

namespace {

// Fits kinds that can be constructed from the name alone. GameTransitionFade qualifies because its
// duration factor has a default.
template <typename Kind>
std::unique_ptr<GameTransition> Make(const std::string& name) {
    return std::make_unique<Kind>(name);
}

// The swirl's constructor takes a flag besides the name, so Make cannot build it. This factory and
// the next differ only in that flag.
std::unique_ptr<GameTransition> MakeSwirl(const std::string& name) {
    return std::make_unique<GameTransitionSwirl>(name, false);
}

std::unique_ptr<GameTransition> MakeSwirlAll(const std::string& name) {
    return std::make_unique<GameTransitionSwirl>(name, true);
}

}  // namespace

// Hands over factory functions and constructs no transition here. That matters because a
// GameTransition starts its timers in its constructor. A new kind needs a factory with this same
// signature, and a name of its own to be told apart.
void TransitionManager::RegisterBuiltIns() {
    RegisterTransition("xwipe", &Make<GameTransitionXWipe>, true, false);
    RegisterTransition("circle", &Make<GameTransitionCircle>, true, false);
    RegisterTransition("grid", &Make<GameTransitionGrid>, true, false);
    RegisterTransition("roll", &Make<GameTransitionRoll>, true, false);
    RegisterTransition("iris", &Make<GameTransitionIris>, true, false);
    RegisterTransition("fade", &Make<GameTransitionFade>, true, false);
    RegisterTransition("fadewhite", &Make<GameTransitionFadeWhite>, false, false);
    RegisterTransition("swirl", &MakeSwirl, false, false);
    RegisterTransition("swirl_all", &MakeSwirlAll, false, false);
    RegisterTransition("xfade", &Make<GameTransitionXFade>, false, false);
}

}  // namespace gameflow
