#pragma once
// WV1MainMenuState: the game's main menu, the game-flow state "menu" after the loading
// screen. It shows "ui/main_menu.ui" over the background scene of "ui/main_menu.lua": the
// buttons "button_play", "button_settings" and "button_exit", five profile slots
// "profile1".."profile5" with the stage each player reached in "levelprogress1".."5", and
// the frame "profile_selector" around the current player's slot. The slot after the last
// player shows "profile_off" and makes a new player in the framework's profile popup.
//
// Play starts a player who has not passed the first stage straight in "STAGE_1" of the game
// state, everyone else on the world map; without a player the profile popup opens. Exit asks
// "TXT_SURE_QUIT" first. The menu plays "theme_main" with the saved volumes.
//
// "button_settings" opens the main menu's slide-out menu (settings, who's who, our stories,
// credits, quit), made by the framework factory on the first entry. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "demos/wv1/wv1_states.h"
#include "engine/gameflow/flow/ui_state.h"

namespace camera {
class AbstractCamera;
}
namespace wvh {
class WVHFoldoutMenuMain;
class WVHProfileUI;
}

namespace wv1 {

class WV1MainMenuState : public gameflow::UIState {
public:
    static constexpr int32_t kProfileSlots = 5;
    static constexpr int32_t kLastStage = 60;
    static constexpr const char* kPanelFile = "ui/main_menu.ui";
    static constexpr const char* kSceneFile = "ui/main_menu.lua";
    static constexpr const char* kMusic = "theme_main";
    static constexpr const char* kEmptySlotImage = "profile_off";
    static constexpr const char* kFirstStage = "STAGE_1";
    static constexpr const char* kQuitQuestion = "TXT_SURE_QUIT";
    static constexpr const char* kTransition = "fade";
    static constexpr const char* kMapState = "map";
    // The small screen playing the menu's clips in turn.
    static constexpr const char* kStreamName = "menu_stream";
    // Seconds into an entry at which the intro is caught in flight.
    static constexpr float kMenuIntroStepSeconds = 0.15f;

    // `onStep` is told "menu_intro" while the panel's intro still plays, kMenuIntroStepSeconds
    // after an entry, "menu" on the first frame after each entry that shows the panel at
    // rest (its intro ended), "menu_later" once the menu has been shown for
    // kMenuLaterSeconds (wv1_states.h) and "menu_second_clip" while the menu's screen plays
    // its second clip; may be empty.
    explicit WV1MainMenuState(camera::AbstractCamera* camera, StepListener onStep = {});
    ~WV1MainMenuState() override;
    std::string GetTypeName() const override { return "main_menu"; }

    // Ads, volumes, the menu music, the panel (false when it does not load) shown with its
    // intro, then the store is saved when a player exists, else the profile popup asks for
    // one.
    bool OnEnter() override;
    // The panel is hidden and removed from the UI manager.
    bool OnExit() override;
    // The foldout, the profile slots, the open profile popup, then the UI state's frame.
    bool Tick(float dt) override;
    // A release over the bare panel (no widget of the menu, no popup above) goes to the
    // background scene.
    using gameflow::UIState::OnMouseUp;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    // The developer views that are on.
    bool RenderAboveUI() override;

    // Binds the loaded panel's buttons, slots, labels and selector; true.
    virtual bool SetupPanel();
    virtual void OnPlay();
    virtual void OnQuit();
    virtual void OpenProfilePopup();
    // Asks the application to close its window.
    virtual void QuitApplication();
    // The quit question's "No": nothing happens.
    virtual void OnQuitDeclined() {}
    // A player's slot makes that player current; the empty slot opens the profile popup.
    virtual void OnProfileClicked(ui::UIWidget* button);
    // The slots as the save store holds the players (at most the first five).
    virtual void RefreshProfiles();
    // Shows the slide-out menu; nothing when the factory made none.
    virtual void OpenFoldout();
    // Null until the first entry made it, or when the factory made none.
    wvh::WVHFoldoutMenuMain* GetFoldout() const { return m_foldout.get(); }

    ui::UIWidget* GetPanel() const { return m_Panel; }
    // Null until the menu first needed it.
    wvh::WVHProfileUI* GetProfileUI() const { return m_profileUI.get(); }
    // The stage label's key for a highest unlocked stage: "STAGE_<n>", n clamped to 1..60.
    static std::string StageKey(int32_t highestStage);

private:
    // Makes the profile popup on first use (with RefreshProfiles on completion when asked)
    // and shows it.
    void ShowProfilePopup(bool refreshOnClose);
    void ForgetPanel();
    // The intro's steps: in flight, then at rest (also logged).
    void StepThroughIntro(float dt);

    static bool OnPlayClicked(void* state, int32_t eventId, ui::UIWidget* widget);
    static bool OnExitClicked(void* state, int32_t eventId, ui::UIWidget* widget);
    static bool OnSettingsClicked(void* state, int32_t eventId, ui::UIWidget* widget);
    static bool OnSlotClicked(void* state, int32_t eventId, ui::UIWidget* widget);
    static bool OnProfilePopupDone(void* state, int32_t eventId, ui::UIWidget* widget);

    StepListener m_onStep;
    ui::UIWidget* m_Panel = nullptr;  // owned by the UI manager
    std::unique_ptr<wvh::WVHProfileUI> m_profileUI;
    std::unique_ptr<wvh::WVHFoldoutMenuMain> m_foldout;
    std::array<ui::UIWidget*, kProfileSlots> m_levelLabels{};
    std::array<ui::UIWidget*, kProfileSlots> m_profileButtons{};
    ui::UIWidget* m_selector = nullptr;
    math::Vec2 m_selectorOffset{0.0f, 0.0f};
    bool m_profileWanted = false;  // the popup was asked for while it could not open
    float m_shownFor = 0.0f;  // seconds the menu has been shown, all visits together
    float m_enteredFor = 0.0f;  // seconds since the last entry
    bool m_restPending = false;  // the "menu" step waits for the panel's intro to end
};

}  // namespace wv1
