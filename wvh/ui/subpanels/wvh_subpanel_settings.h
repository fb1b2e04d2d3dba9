#pragma once
// wvh::WVHSubpanelSettings: the options page of the slide-out menus, in the main menu and in
// a level. Every change applies at once; the settings live in their owners and are read again
// at every Init:
// - the difficulty of the current profile (0 easy, 1 normal, 2 hard): the group
//   "s_difficulty" with the check boxes "s_cb_easy", "s_cb_normal", "s_cb_hard" and the tip
//   text "s_diff_tip_txt" ("difficulty_tip_1" to "difficulty_tip_3"); the group shows only
//   while a profile is current. A change inside a level is told with the prompt
//   "txt_difficulty_changed_ingame": it applies from the next level on;
// - the sound-effect and music volumes of the audio device, copied into the save store's
//   header: the sliders "s_sfx_volume_slider" and "s_music_volume_slider" with the texts
//   "s_sfx_vol_txt" and "s_music_vol_txt" ("75%"). Without a running audio device the
//   sliders change nothing. A new sound volume plays "ui_click" unless it already plays;
//   the same whole percent changes nothing at all. The store is written once a slider is
//   let go, not at every step of a drag;
// - the check boxes "s_fullscreen_cb" (the window's mode, through the game settings' switch;
//   a refused switch leaves the box showing the real mode) and "s_hint_cb" (the save store's
//   hint flag);
// - the buttons "s_language" (the game settings' language dialog) and "s_delete_profile"
//   (hidden in a level; asks "txt_sure_delete_profile", refuses with "txt_need_profile" while
//   only one profile exists, then selects profile 0 and shows its settings);
// - "s_feedback" is always hidden.
// Widgets are found by name below the holder; a missing one is skipped. Every other change
// writes the save store at once (save_point.h).
//
// A game extends Init (calling this one first) and may replace the spare handler; the
// framework factory's CreateSubpanelSettings makes the page.

#include <cstdint>

#include "engine/core/save/save_point.h"
#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace ui {
class UICheckBox;
class UISliderBase;
}  // namespace ui

namespace wvh {

class WVHSubpanelSettings : public WVHSubpanel {
public:
    static constexpr int32_t kDifficultyCount = 3;
    static constexpr int32_t kNormalDifficulty = 1;
    // The tip's string-table key, formatted with difficulty + 1.
    static constexpr const char* kTipFormat = "difficulty_tip_%i";
    static constexpr const char* kClickSound = "ui_click";

    explicit WVHSubpanelSettings(ui::UIWidget* root);

    void Init() override;
    void Tick(float dt) override {}

    // The handlers Init binds; each takes the widget event's id and the widget that raised it.
    virtual void OnLanguageClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnDifficultyClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnFullscreenClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnSoundVolumeChanged(int32_t eventId, ui::UIWidget* widget);
    virtual void OnMusicVolumeChanged(int32_t eventId, ui::UIWidget* widget);
    virtual void OnHintsClicked(int32_t eventId, ui::UIWidget* widget);
    // Bound to nothing here; a game may give it a button of its own.
    virtual void OnSpareClicked(int32_t eventId, ui::UIWidget* widget) {}
    virtual void OnDeleteProfileClicked(int32_t eventId, ui::UIWidget* widget);
    // The yes answer of the delete question.
    virtual void OnDeleteProfileConfirmed(int32_t eventId, ui::UIWidget* widget);

protected:
    // The descendant of the holder of that name; null without holder or widget.
    ui::UIWidget* Find(const char* name) const;
    // Found and bound to the handler on "lmb_release"; null when absent.
    ui::UIWidget* BindClick(const char* name, bool (*handler)(void*, int32_t, ui::UIWidget*));
    void SetupDifficulty();
    void SetupVolumes();
    // The tip shows the text of the difficulty.
    void ShowDifficultyTip(int32_t difficulty);
    // Ticks the box of the difficulty and clears the others.
    void TickDifficulty(int32_t difficulty);
    // After a volume step: the changed volumes are saved unless the slider is still held.
    void SettleVolumes(const ui::UISliderBase& slider);

    ui::UICheckBox* m_EasyBox = nullptr;
    ui::UICheckBox* m_NormalBox = nullptr;
    ui::UICheckBox* m_HardBox = nullptr;
    ui::UIWidget* m_DifficultyTip = nullptr;
    save::PendingSave m_VolumeSave{save::SavePoint::kSettings};
};

}  // namespace wvh
