#pragma once
// demorun::PlayThroughTheShop: a level that starts its day with the framework's queue goes
// through the modes before the day as a player does: in the upgrade shop the player presses
// the page's play; in the prop menu the player clicks the slot's gift box, takes the first
// product in the menu-select popup, closes it and presses play again. A cutscene that plays
// (the demo shop's opening) is skipped with its story panel's Skip; those that play nothing
// pass by themselves.

#include <functional>

namespace wvh {
class WVHLevel;
}

namespace demorun {

// Steps the game (step: one frame of the level, the popup manager and the UI manager, dt in
// seconds) and presses what a player presses until the level is in the play mode; false
// when it is not after a minute of game time.
bool PlayThroughTheShop(wvh::WVHLevel& level, const std::function<void(float)>& step);

}  // namespace demorun
