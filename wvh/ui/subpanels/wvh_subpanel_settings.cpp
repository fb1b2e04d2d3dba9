/*
 * Ties the widgets of an options page to the settings they stand for. Init looks the widgets up,
 * shows the present values and attaches handlers; a handler then changes the setting's owner, such
 * as the profile, audio device or save store, and refreshes its part of the page. SetupDifficulty
 * keeps the check boxes and the tip for later clicks, while the volume texts are looked up again
 * at each change. Volume changes are marked in m_VolumeSave and written after the slider is
 * released; difficulty and hint changes are saved at once.
 */
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"

namespace wvh {

namespace {

constexpr const char* kGroup = "s_difficulty";
// The position in this array is the difficulty value, 0 to 2, so its order must match the
// profile's numbering and the box arrays in SetupDifficulty and TickDifficulty.
constexpr const char* kBoxNames[WVHSubpanelSettings::kDifficultyCount] = {"s_cb_easy", "s_cb_normal", "s_cb_hard"};
constexpr const char* kTip = "s_diff_tip_txt";
constexpr const char* kFeedback = "s_feedback";
constexpr const char* kLanguage = "s_language";
constexpr const char* kDeleteProfile = "s_delete_profile";
constexpr const char* kFullscreen = "s_fullscreen_cb";
constexpr const char* kHints = "s_hint_cb";
constexpr const char* kSoundSlider = "s_sfx_volume_slider";
constexpr const char* kSoundText = "s_sfx_vol_txt";
constexpr const char* kMusicSlider = "s_music_volume_slider";
constexpr const char* kMusicText = "s_music_vol_txt";
constexpr const char* kPercentFormat = "%i%%";

// Boxes carry their difficulty as user data.
void* SettingAsUserData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
// Reverses SettingAsUserData; the step through intptr_t matches the integer to the pointer's
// width. Easy is stored as 0, which usually makes a null pointer, so null user data must be read
// as easy and not as missing.
int32_t SettingFromUserData(const ui::UIWidget& widget) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(widget.GetUserData()));
}

// The game flow stands in a level.
bool InLevel() {
    // With no current state the answer is false, the same as in a menu.
    const gameflow::GameState* state = gameflow::GameFlowManager::Instance().GetCurrent();
    return state && state->GetName() == WVHConfig::GetGameStateName();
}

bool IsAudioRunning() { return audio::Audio::Instance().IsInitialised(); }

// The volume as the page shows it: the whole percent.
int32_t WholePercent(float volume) { return static_cast<int32_t>(volume); }

// The fraction is cut off, not rounded: a volume of 75.9 shows as "75%".
void ShowPercent(ui::UIWidget* text, float volume) {
    if (text) ui::UIWidget::SetTextF(text, kPercentFormat, WholePercent(volume));
}

// Keeps the value for the store's header within 0 to 100: 120 becomes 100 and -5 becomes 0.
float ClampVolume(int32_t percent) { return std::clamp(static_cast<float>(percent), 0.0f, 100.0f); }

// Null while no app exists, so callers test the result before use.
gameflow::GameSettings* Settings() {
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app ? app->GetSettings() : nullptr;
}

bool IsWindowFullscreen() {
    const graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    return window && window->IsFullscreen();
}

// Without a store the count is 0, which the delete button treats like a single profile and
// refuses.
int32_t ProfileCount() {
    const save::GameRMS* store = save::GameRMS::Instance();
    return store ? store->GetProfileCount() : 0;
}

}  // namespace

WVHSubpanelSettings::WVHSubpanelSettings(ui::UIWidget* root) : WVHSubpanel(root) {}

ui::UIWidget* WVHSubpanelSettings::Find(const char* name) const { return m_Root ? m_Root->FindChild(name) : nullptr; }

// The widget keeps a bare pointer to this page as the handler's context, so the page must outlive
// the binding. The handler is a plain function pointer; ui::CallMember turns a member function
// into one.
ui::UIWidget* WVHSubpanelSettings::BindClick(const char* name, bool (*handler)(void*, int32_t, ui::UIWidget*)) {
    ui::UIWidget* widget = Find(name);
    if (widget) widget->SetEventHandler(ui::kEventLmbRelease, {handler, this});
    return widget;
}

// Must stay repeatable: OnDeleteProfileConfirmed calls it again on a page already set up, and
// relies on it to find the widgets and read the values anew.
void WVHSubpanelSettings::Init() {
    if (!m_Root) return;
    SetupDifficulty();

    if (ui::UIWidget* feedback = Find(kFeedback)) feedback->SetVisible(false);

    if (ui::UIWidget* language = BindClick(kLanguage, &ui::CallMember<&WVHSubpanelSettings::OnLanguageClicked>)) {
        language->SetActive(true);
        language->SetVisible(true);
    }

    // Profiles are not deleted from inside a level.
    if (ui::UIWidget* remove =
            BindClick(kDeleteProfile, &ui::CallMember<&WVHSubpanelSettings::OnDeleteProfileClicked>)) {
        remove->SetVisible(true);
        // This call comes after the one that shows the button, so inside a level the button ends
        // up hidden.
        if (InLevel()) remove->SetVisible(false);
        remove->SetActive(true);
    }

    // The click is bound before the cast is tried: a widget of this name that is no check box
    // still switches the mode but shows no tick.
    if (auto* fullscreen = dynamic_cast<ui::UICheckBox*>(
            BindClick(kFullscreen, &ui::CallMember<&WVHSubpanelSettings::OnFullscreenClicked>)))
        fullscreen->SetChecked(IsWindowFullscreen());

    if (auto* hints =
            dynamic_cast<ui::UICheckBox*>(BindClick(kHints, &ui::CallMember<&WVHSubpanelSettings::OnHintsClicked>))) {
        // Without a store the box starts unticked.
        const save::GameRMS* store = save::GameRMS::Instance();
        hints->SetChecked(store && store->GetHints());
    }

    SetupVolumes();
}

void WVHSubpanelSettings::SetupDifficulty() {
    // Without a profile the group is hidden, but its boxes and tip are still set up, with normal
    // as the stand-by difficulty.
    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    const int32_t difficulty = profile ? profile->GetDifficulty() : kNormalDifficulty;
    ui::UIWidget* group = Find(kGroup);
    // Returning here leaves the box and tip members as they were, null on a fresh page; the
    // functions that use them test for null.
    if (!group) return;
    group->SetVisible(profile != nullptr);

    m_EasyBox = dynamic_cast<ui::UICheckBox*>(Find(kBoxNames[0]));
    m_NormalBox = dynamic_cast<ui::UICheckBox*>(Find(kBoxNames[1]));
    m_HardBox = dynamic_cast<ui::UICheckBox*>(Find(kBoxNames[2]));
    m_DifficultyTip = Find(kTip);
    ShowDifficultyTip(difficulty);

    const std::array<ui::UICheckBox*, kDifficultyCount> boxes = {m_EasyBox, m_NormalBox, m_HardBox};
    for (int32_t i = 0; i < kDifficultyCount; ++i) {
        ui::UICheckBox* box = boxes[i];
        // One missing box is logged and skipped, so the others still work.
        if (!box) {
            LOG_WARNING << "The settings page's difficulty group has no check box \"" << kBoxNames[i] << "\"";
            continue;
        }
        // OnDifficultyClicked learns the chosen difficulty from this number, which lets the three
        // boxes share one handler.
        box->SetUserData(SettingAsUserData(i), nullptr, false);
        box->SetEventHandler(ui::kEventLmbRelease, {&ui::CallMember<&WVHSubpanelSettings::OnDifficultyClicked>, this});
        box->SetChecked(i == difficulty);
    }
}

void WVHSubpanelSettings::SetupVolumes() {
    const audio::Audio& device = audio::Audio::Instance();
    // One row per volume holds all that differs between sound and music, so the loop below treats
    // both alike.
    const struct {
        const char* slider;
        const char* text;
        float volume;
        bool (*handler)(void*, int32_t, ui::UIWidget*);
    } rows[] = {
        {kSoundSlider, kSoundText, device.GetSoundVolume(),
         &ui::CallMember<&WVHSubpanelSettings::OnSoundVolumeChanged>},
        {kMusicSlider, kMusicText, device.GetMusicVolume(),
         &ui::CallMember<&WVHSubpanelSettings::OnMusicVolumeChanged>},
    };
    for (const auto& row : rows) {
        if (auto* slider = dynamic_cast<ui::UISliderBase*>(Find(row.slider))) {
            // The slider runs from 0 to 1 while volumes are in percent: 75.9 is cut to 75 and sets
            // the slider to 0.75, in agreement with the text beside it.
            slider->SetValue(static_cast<float>(WholePercent(row.volume)) / 100.0f);
            slider->SetEventHandler(ui::kEventSliderChange, {row.handler, this});
        }
        // Outside the slider's test, so the text is filled even where the layout has no slider.
        ShowPercent(Find(row.text), row.volume);
    }
}

void WVHSubpanelSettings::ShowDifficultyTip(int32_t difficulty) {
    if (!m_DifficultyTip) return;
    char key[32];
    // Difficulties count from 0 but the text keys from 1: normal, 1, gives "difficulty_tip_2". The
    // buffer of 32 characters has room for the key with any int32_t number.
    std::snprintf(key, sizeof(key), kTipFormat, difficulty + 1);
    m_DifficultyTip->SetText(std::string(key));
}

// Sets all boxes that exist, not just the clicked one, which makes three separate check boxes act
// as a single choice. Clicking the box already chosen leaves it ticked.
void WVHSubpanelSettings::TickDifficulty(int32_t difficulty) {
    const std::array<ui::UICheckBox*, kDifficultyCount> boxes = {m_EasyBox, m_NormalBox, m_HardBox};
    for (int32_t i = 0; i < kDifficultyCount; ++i)
        if (boxes[i]) boxes[i]->SetChecked(i == difficulty);
}

void WVHSubpanelSettings::OnDifficultyClicked(int32_t, ui::UIWidget* widget) {
    if (!widget) return;
    const int32_t difficulty = SettingFromUserData(*widget);
    TickDifficulty(difficulty);
    // The profile is fetched at the click and not kept from Init, so the change goes to whichever
    // is current now. Without one nothing is stored, though the boxes and the tip still follow the
    // click.
    if (WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) {
        profile->SetDifficulty(difficulty);
        save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kSettings);
    }
    // The level under way keeps the difficulty it started with.
    if (InLevel())
        gameflow::UIPopupManager::Instance().StartPromptNarrow("", "txt_difficulty_changed_ingame", "OK_TXT", nullptr,
                                                               nullptr);
    ShowDifficultyTip(difficulty);
}

void WVHSubpanelSettings::OnSoundVolumeChanged(int32_t, ui::UIWidget* widget) {
    // Leaves before the text is touched, so without audio the percent shown stays as it was.
    if (!IsAudioRunning()) return;
    audio::Audio& device = audio::Audio::Instance();
    if (const auto* slider = dynamic_cast<const ui::UISliderBase*>(widget)) {
        // Turns the slider's fraction into a whole percent by cutting: 0.758 gives 75.
        const int32_t volume = static_cast<int32_t>(slider->GetValue(false) * 100.0f);
        // Compared in whole percents, so a small movement within the same percent neither
        // refreshes the loops nor plays the click.
        if (volume != WholePercent(device.GetSoundVolume())) {
            // The device takes the new volume first, so the loop refresh and the click below run
            // with it already in place.
            device.SetSoundVolume(volume);
            audio::AudioManager& sounds = audio::AudioManager::Instance();
            sounds.RefreshLoopVolumes();
            if (save::GameRMS* store = save::GameRMS::Instance()) store->GetHeader().soundVolume = ClampVolume(volume);
            m_VolumeSave.Mark();
            // A drag passes through many percents; the test stops the click from piling up on
            // itself at each one.
            if (!sounds.HasSound(kClickSound)) sounds.PlaySound(kClickSound, false);
        }
        // Runs even when this step changed nothing: the last report after a release may repeat the
        // percent, and the changes marked during the drag still have to be written.
        SettleVolumes(*slider);
    }
    ShowPercent(Find(kSoundText), device.GetSoundVolume());
}

void WVHSubpanelSettings::OnMusicVolumeChanged(int32_t, ui::UIWidget* widget) {
    if (!IsAudioRunning()) return;
    audio::Audio& device = audio::Audio::Instance();
    if (const auto* slider = dynamic_cast<const ui::UISliderBase*>(widget)) {
        const int32_t volume = static_cast<int32_t>(slider->GetValue(true) * 100.0f);
        // Unlike the sound volume, this is set at each report; the comparison below limits just
        // the marking for a save.
        device.SetMusicVolume(volume);
        save::GameRMS* store = save::GameRMS::Instance();
        // Compared after clamping because the header holds the clamped value; comparing the raw
        // number could mark a save again for a volume already stored.
        if (store && store->GetHeader().musicVolume != ClampVolume(volume)) {
            store->GetHeader().musicVolume = ClampVolume(volume);
            m_VolumeSave.Mark();
        }
        SettleVolumes(*slider);
    }
    // Read back from the device, so the text shows the volume in force and not the slider's
    // position.
    ShowPercent(Find(kMusicText), device.GetMusicVolume());
}

// A drag reports every step with the slider held and its last one after the release; a click
// on the track or a wheel notch is a change of one step. The store is written once the slider
// is let go.
void WVHSubpanelSettings::SettleVolumes(const ui::UISliderBase& slider) {
    if (!slider.IsDragging()) m_VolumeSave.Settle(save::GameRMS::Instance());
}

void WVHSubpanelSettings::OnFullscreenClicked(int32_t, ui::UIWidget* widget) {
    gameflow::GameSettings* settings = Settings();
    if (settings && settings->CanToggleFullScreen()) settings->ToggleFullScreen(widget, true);
    // A refused switch leaves the box showing the mode the window really has.
    if (auto* box = dynamic_cast<ui::UICheckBox*>(widget)) box->SetChecked(IsWindowFullscreen());
}

void WVHSubpanelSettings::OnHintsClicked(int32_t, ui::UIWidget* widget) {
    // The box's own state is the new setting, so the handler relies on the box having switched
    // before the event arrives.
    const auto* box = dynamic_cast<const ui::UICheckBox*>(widget);
    save::GameRMS* store = save::GameRMS::Instance();
    if (!box || !store) return;
    store->SetHints(box->IsChecked());
    save::SaveProgress(store, save::SavePoint::kSettings);
}

void WVHSubpanelSettings::OnLanguageClicked(int32_t, ui::UIWidget*) {
    gameflow::GameSettings* settings = Settings();
    if (!settings) {
        LOG_WARNING << "No game settings: the language dialog cannot open";
        return;
    }
    settings->OpenLanguageDialog();
}

void WVHSubpanelSettings::OnDeleteProfileClicked(int32_t, ui::UIWidget*) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    // The last profile always stays.
    if (ProfileCount() <= 1) {
        popups.StartPromptNarrow("txt_need_profile", "txt_need_create_a_profile", "OK_TXT", nullptr, nullptr);
        return;
    }
    popups.StartYesNoNarrow("txt_sure_delete_profile",
                            {&ui::CallMember<&WVHSubpanelSettings::OnDeleteProfileConfirmed>, this}, {}, "YES_TXT",
                            "NO_TXT");
}

void WVHSubpanelSettings::OnDeleteProfileConfirmed(int32_t, ui::UIWidget*) {
    save::GameRMS* store = save::GameRMS::Instance();
    // Asked again: the count may have dropped since the question opened.
    if (!store || store->GetProfileCount() < 2) return;
    // The index is read now and not when the question opened, so the profile current at the yes is
    // the one deleted.
    store->DeleteProfile(store->GetCurrentProfileIndex());
    // With at least two profiles before the deletion, one remains for index 0. The selection comes
    // before the save, so the new choice is part of what is saved.
    store->SetProfile(0);
    save::SaveProgress(store, save::SavePoint::kPlayers);
    // Difficulty and hints may differ in the newly selected profile's state, so the page is filled
    // again.
    Init();
}

}  // namespace wvh
