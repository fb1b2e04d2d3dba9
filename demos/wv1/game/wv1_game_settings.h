#pragma once
// WV1GameSettings: the game's settings object. Over the engine's dialogs it adds the
// difficulty: three check boxes (easy, normal, hard) with a tip text in the settings popup
// and in the create-profile dialog, which carry the same widget names. The settings popup
// stores a choice in the current profile at once and saves it; the create-profile dialog
// keeps it until the new profile is confirmed. The difficulty is read when a level's stage
// is set, so a change made during a level is announced as applying from the next one.
//
// It also keeps at most five profiles (the framework's profile list holds five), gives the
// volume sliders the game's knob and the profile rows the game's pictures, closes the
// settings with "OK" and quits through the window handler. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/gameflow/settings/game_settings.h"

namespace ui {
class UIWidget;
}

namespace wv1 {

class WV1GameSettings : public gameflow::GameSettings {
public:
    static constexpr int32_t kMaxProfiles = 5;
    static constexpr const char* kDifficultyBoxes[3] = {"DIFFEASY_ON", "DIFFNORMAL_ON", "DIFFHARD_ON"};
    static constexpr const char* kTipWidget = "difficulty_tip_txt";
    // printf format of the tip's text key, with the difficulty + 1.
    static constexpr const char* kTipKey = "difficulty_tip_%i";
    static constexpr const char* kChangedInLevelKey = "txt_difficulty_changed_ingame";
    static constexpr const char* kSliderKnob = "slider_button";
    static constexpr const char* kRowImage = "textbox_bg_02";
    static constexpr const char* kSelectedRowImage = "textbox_bg_02_selected";
    // The difficulty where no profile exists.
    static constexpr int32_t kDefaultDifficulty = 1;

    WV1GameSettings();
    ~WV1GameSettings() override;

    // True unless the game flow's current state is the main menu (true without a state).
    bool IsOutsideMenu() const;
    // The credits button is offered outside the main menu only.
    bool ShowCredits() override { return IsOutsideMenu(); }
    bool PrefillProfileName() override { return true; }
    int32_t GetMaxProfiles() override { return kMaxProfiles; }

    // The engine's panel, then "OK", the sliders' knob and the difficulty boxes and tip.
    void SetupSettingsPanel(gameflow::UIPopup* popup, bool bind) override;
    // Asks the window handler to close the window.
    void QuitGame() override;
    // The engine's binding of the create-profile dialog is not used: the game makes its
    // players through the framework's profile popup.
    void SetupCreateProfile(gameflow::UIPopup*, bool) override {}
    // Reads the dialog's boxes (hard when ticked, normal when ticked, else easy), runs the
    // engine's confirmation and gives the new current profile that difficulty.
    void ConfirmCreateProfile(ui::UIWidget* widget) override;
    // The current profile's row shows kSelectedRowImage, the other rows kRowImage.
    void SetupSelectedProfileEntry(ui::UIWidget* row, int32_t index) override;
    void SetupProfileEntry(ui::UIWidget* row, int32_t index) override;

    // ---- The game's operations ----
    // Closes the popup "settings" when it is open.
    void CloseSettings();
    // The clicked difficulty box (of the settings popup or the create-profile dialog).
    void SelectEasy(ui::UIWidget* checkBox) { SelectDifficulty(checkBox, 0); }
    void SelectNormal(ui::UIWidget* checkBox) { SelectDifficulty(checkBox, 1); }
    void SelectHard(ui::UIWidget* checkBox) { SelectDifficulty(checkBox, 2); }

private:
    // Ticks the box and clears its two siblings, shows the difficulty's tip, stores the
    // difficulty in the current profile (not from the create-profile dialog) and, during a
    // level, tells the player it applies from the next one.
    void SelectDifficulty(ui::UIWidget* checkBox, int32_t difficulty);
    void SetupDifficulty(gameflow::UIPopup& popup);
    // The other profile rows of the row's dialog.
    std::vector<ui::UIWidget*> ProfileRowsBeside(ui::UIWidget* row);
};

}  // namespace wv1
