#pragma once
// The game's screens as game states: the loading screen (game/wv1_loading_state.h), the
// main menu (game/wv1_main_menu_state.h), the framework's world map (wvh::WVHMapState,
// registered as wvh::WVHConfig::GetMapStateName) and the shop its stages open
// (game/wv1_game_state.h). All
// are UI states over panel files of the data folder; the menu's buttons start the change of
// screen, close the game (after the close question) or log their use. The states report the steps they reach to a
// listener that diagnostics may install (StepListener).

#include <functional>
#include <memory>
#include <string>

#include "engine/gameflow/flow/ui_state.h"
#include "engine/ui/input/mouse_state.h"

namespace camera {
class AbstractCamera;
}

namespace wv1 {

// The names the states are registered under.
inline constexpr const char* kLoadingState = "loading";
inline constexpr const char* kMainMenuState = "menu";
inline constexpr const char* kCreditsState = "credits";
// The screen transition between the game's screens.
inline constexpr const char* kScreenTransition = "fade";
// The achievement counter of the Lists screen's visits.
inline constexpr const char* kListsCounter = "menu_lists";
// The achievement keyword set when the settings dialog opens.
inline constexpr const char* kSettingsOpenedKeyword = "settings_opened";

// Told of each step the game reaches on its way to the menu: "boot" (on every frame that
// shows a boot page fully faded in), "boot_clip" and "boot_clip_later" (the boot clip
// kBootClipSeconds and kBootClipLaterSeconds into its play), "boot_scene" and
// "boot_scene_later" (the studio logo's scene kBootSceneSeconds and kBootSceneLaterSeconds
// into its play), "loading_movie" and
// "loading_movie_later" (the loading screen's clip as the assets start loading, and once it
// has moved on by kLoadingMovieSeconds), "loading" (everything is
// loaded), "menu_intro" (the menu's buttons still flying in), "menu" (the menu's first
// frame at rest, its intro ended), "menu_later" (the menu shown for
// kMenuLaterSeconds, its background scene moved on), "menu_second_clip" (the menu's
// screen plays its second clip) and "endlevel" (a day's end-of-level popup has counted the
// score up), while that frame is being drawn. Empty: nobody listens.
using StepListener = std::function<void(const std::string& step)>;
inline constexpr float kMenuLaterSeconds = 1.5f;
inline constexpr float kBootClipSeconds = 0.05f;
inline constexpr float kBootClipLaterSeconds = 0.15f;
inline constexpr float kBootSceneSeconds = 0.2f;
inline constexpr float kBootSceneLaterSeconds = 0.5f;
inline constexpr float kLoadingMovieSeconds = 0.3f;

// Sets up the game's dialogs (the yes/no box and the prompt over a dimmed screen), which the
// start-up warnings may need while the loading screen shows. Each dialog's opening and
// closing is logged; opening the settings sets the keyword kSettingsOpenedKeyword.
void SetupDialogs();
// Once per frame: logs the close of each popup whose exit animation has ended since (a popup
// that animates its panel away is logged closed when the panel is gone, not when asked).
void LogDialogsClosed();
// Registers the screens that follow the loading screen with the game-flow manager, in their
// order: the shop, the main menu, the world map, the trophy room, the credits, then the
// developer's showcase screens. They report their steps to `onStep`.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep);

}  // namespace wv1
