#pragma once
// The whole demo game run in the test's process on the offscreen device: started as the
// launcher starts it, its boot pages skipped as a player's click does, and ended as the
// launcher ends it.

#include <chrono>
#include <memory>

#include "demos/wv1/wv1_app.h"

namespace demorun {

// Makes the game and runs its frames until the main menu has drawn its first frame; false
// when the window or the game could not start or the menu did not come within the patience.
bool StartGameToMenu(std::unique_ptr<wv1::WV1App>& app, std::chrono::seconds patience);
// Shuts the game down (the save is written on the way) and releases it.
void StopGame(std::unique_ptr<wv1::WV1App>& app);

}  // namespace demorun
