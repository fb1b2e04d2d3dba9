#pragma once
// The game's screens as game states: the loading screen (boot pages, then the assets), the
// main menu (game/wv1_main_menu_state.h), the framework's world map behind its Play button (wvh::WVHMapState, registered
// as wvh::WVHConfig::GetMapStateName) and the shop its stages open (wv1_level_state.h). All
// are UI states over panel files of the data folder; the menu's buttons start the change of
// screen, close the game (after the close question) or log their use. The states report the steps they reach to a
// listener that diagnostics may install (StepListener).

#include <functional>
#include <memory>
#include <string>

#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/input/mouse_state.h"

namespace camera {
class AbstractCamera;
}

namespace wv1 {

// The names the states are registered under.
inline constexpr const char* kLoadingState = "loading";
inline constexpr const char* kMainMenuState = "menu";
// The screen transition between the game's screens.
inline constexpr const char* kScreenTransition = "fade";
// The achievement counter of the Lists screen's visits.
inline constexpr const char* kListsCounter = "menu_lists";

// Told of each step the game reaches on its way to the menu: "boot" (on every frame that
// shows a boot page fully faded in), "loading" (everything is loaded), "menu" (the
// menu's first frame), "menu_later" (the menu shown for kMenuLaterSeconds, its
// background scene moved on) and "endlevel" (a day's end-of-level popup has counted the
// score up), while that frame is being drawn. Empty: nobody listens.
using StepListener = std::function<void(const std::string& step)>;
inline constexpr float kMenuLaterSeconds = 1.5f;

// The first screen: the boot pages and the loading screen; once everything is loaded it
// moves on to the main menu through the screen transition.
class LoadingScreen : public gameflow::LoadingState {
public:
    LoadingScreen(camera::AbstractCamera* camera, StepListener onStep);
    bool Tick(float dt) override;
    // The data stage: the framework's tables, on the main thread, every entry and every
    // table a unit of this screen's bar.
    bool TickStage3(float dt) override;
    void SetupDone() override;

private:
    StepListener m_onStep;
    bool m_leaving = false;
};

// Registers the game's screens with the game-flow manager and sets up its dialogs (the
// yes/no box and the prompt over a dimmed screen). The screens report their steps to
// `onStep`.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep);

}  // namespace wv1
