#pragma once
// The game's screens as game states: the loading screen (game/wv1_loading_state.h), the
// main menu, the framework's world map behind its Play button (wvh::WVHMapState, registered
// as wvh::WVHConfig::GetMapStateName) and the shop its stages open (game/wv1_game_state.h). All
// are UI states over panel files of the data folder; the menu's buttons start the change of
// screen, close the game (after the close question) or log their use. The states report the steps they reach to a
// listener that diagnostics may install (StepListener).

#include <functional>
#include <memory>
#include <string>

#include "demos/wv1/wv1_sound.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/input/mouse_state.h"

namespace camera {
class AbstractCamera;
}

namespace wvh {
class WVHProfileUI;
}

namespace wv1 {

// The names the states are registered under.
inline constexpr const char* kLoadingState = "loading";
inline constexpr const char* kMainMenuState = "MainMenu";
// The screen transition between the game's screens.
inline constexpr const char* kScreenTransition = "fade";
// The achievement counter of the menu's Play button.
inline constexpr const char* kPlayCounter = "menu_play";
// The achievement counter of the Lists screen's visits.
inline constexpr const char* kListsCounter = "menu_lists";

// Told of each step the game reaches on its way to the menu: "boot" (on every frame that
// shows a boot page fully faded in), "loading" (everything is loaded), "menu" (the
// menu's first frame), "menu_later" (the menu shown for kMenuLaterSeconds, its
// background scene moved on) and "endlevel" (a day's end-of-level popup has counted the
// score up), while that frame is being drawn. Empty: nobody listens.
using StepListener = std::function<void(const std::string& step)>;
inline constexpr float kMenuLaterSeconds = 1.5f;

// "ui/main_menu.ui": Play counts towards an achievement and goes to the world map (the state
// named wvh::WVHConfig::GetMapStateName), Lists to the Lists screen (wv1_lists.h); the
// settings, players, achievements and quit buttons are the default main menu's (bound by the
// application). The menu plays the menu music; its Music box and Volume slider set the sound
// volumes (wv1_sound.h) and show the saved ones. On the first visit without a profile the
// player makes one in the framework's profile popup (a picture and a difficulty); the store
// is saved as soon as the player is made.
class MainMenuState : public gameflow::UIState {
public:
    MainMenuState(camera::AbstractCamera* camera, StepListener onStep);
    ~MainMenuState() override;
    std::string GetTypeName() const override { return "main_menu"; }
    // Shows the volumes in the sound controls. On the first visit after a fresh save
    // (nothing kept yet) the panel's own settings are the defaults and are applied instead.
    bool OnEnterUI() override;
    void OnFirstTick() override;
    // Counts the time shown towards the "menu_later" step; pulses the open profile popup.
    bool Tick(float dt) override;
    // The panel blocks every click from what lies below it, its background scene included: a
    // release that no widget of the menu takes (over the bare panel) goes to the scene, whose
    // banner wobbles when clicked.
    using gameflow::UIState::OnMouseUp;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    // The developer views that are on (wv1_developer.h).
    bool RenderAboveUI() override;

    // The new player's popup; null until the menu first needed it.
    wvh::WVHProfileUI* GetProfileUI() const { return m_profileUI.get(); }

private:
    // Opens the profile popup, made through the framework's factory on first use. A popup
    // manager that refuses it now (a screen change under way) leaves m_profileWanted set:
    // the menu's ticks ask again while the store still holds no profile.
    void ShowProfileUI();
    // The popup made its profile (or was cancelled with one there): the store is written.
    static bool OnProfileDone(void* state, int32_t eventId, ui::UIWidget* widget);
    // The sound controls' changes: the controls' values become the volumes.
    static bool OnSoundControl(void* state, int32_t eventId, ui::UIWidget* widget);
    SoundControls ReadControls() const;
    void ShowControls(const SoundControls& controls);

    StepListener m_onStep;
    std::unique_ptr<wvh::WVHProfileUI> m_profileUI;
    bool m_profileWanted = false;
    bool m_entered = false;
    float m_shownFor = 0.0f;  // seconds the menu has been shown, all visits together
};

// Registers the game's screens with the game-flow manager and sets up its dialogs (the
// yes/no box and the prompt over a dimmed screen). The screens report their steps to
// `onStep`.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep);

}  // namespace wv1
