// The settings panel: filled from the stored options, its check boxes and its sliders.

#include <algorithm>
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

namespace {

// The kind test is what makes the static_cast valid; null and other kinds give null, so callers
// need only one check.
ui::UICheckBox* AsCheckBox(ui::UIWidget* widget) {
    return widget && widget->GetKind() == ui::kKindCheckBox ? static_cast<ui::UICheckBox*>(widget) : nullptr;
}

// The sliders the handlers act on are the horizontal kind only.
ui::UISliderBase* AsSlider(ui::UIWidget* widget) {
    return widget && widget->GetKind() == ui::kKindSlider ? static_cast<ui::UISliderBase*>(widget) : nullptr;
}

// A slider of either direction, for filling the panel.
ui::UISliderBase* AsAnySlider(ui::UIWidget* widget) {
    if (!widget) return nullptr;
    const int32_t kind = widget->GetKind();
    return kind == ui::kKindSlider || kind == ui::kKindVerSlider ? static_cast<ui::UISliderBase*>(widget) : nullptr;
}

bool IsAudioAvailable() { return audio::Audio::Instance().IsInitialised(); }

// The save store's options; null while there is no store.
save::GameRMSHeader* StoredOptions() {
    // The pointer leads into the store itself: a handler that writes through it changes the stored
    // options at once, and SaveProgress or m_volumeSave then has to write them out.
    save::GameRMS* store = save::GameRMS::Instance();
    return store ? &store->GetHeader() : nullptr;
}

uint32_t StoredFlags() {
    const save::GameRMSHeader* options = StoredOptions();
    // Without a store every flag reads as off, so the panel can still be filled.
    return options ? options->flags : 0;
}

// The slider's value as a whole percent, as the audio device keeps volumes.
int32_t ToPercent(const ui::UISliderBase& slider) { return static_cast<int32_t>(slider.GetValue(false) * 100.0f); }

// Keeps a stored volume within 0 to 100: 100.4 becomes 100 and -1 becomes 0.
float ClampVolume(float percent) { return std::clamp(percent, 0.0f, 100.0f); }

// The handlers bound to the panel's widgets; the user data is the settings object.
struct SettingsPanelHandlers {
    // The member function is a template argument, so each instance is a plain static function that
    // fits an EventCallback; the object arrives through the user pointer. Operations that need the
    // clicked widget go through RunOn instead.
    template <void (GameSettings::*Operation)()>
    static bool Run(void* user, int32_t, ui::UIWidget*) {
        (static_cast<GameSettings*>(user)->*Operation)();
        return true;
    }
    template <void (GameSettings::*Operation)(ui::UIWidget*)>
    static bool RunOn(void* user, int32_t, ui::UIWidget* widget) {
        (static_cast<GameSettings*>(user)->*Operation)(widget);
        return true;
    }
};

}  // namespace

// Serves both the first fill and later refreshes. With bind false only values and states are set
// again; with bind true the panel is also remembered and the handlers attached. Widgets missing
// from the panel are skipped, so a layout may leave out any of them.
void GameSettings::SetupSettingsPanel(UIPopup* popup, bool bind) {
    if (!popup || !popup->GetPanel()) return;
    // ToggleFullScreenQuietly later looks for its check box in this panel, so it finds nothing
    // until a panel has been set up with bind.
    if (bind) m_settingsPanel = popup->GetPanel();
    SettingsAppHooks& app = SettingsAppHooks::Get();
    const uint32_t flags = StoredFlags();

    SetupToggle(popup->GetWidget("HintsOn"), true, (flags & kFlagHints) != 0);
    // The tick comes from the application's current mode, not the stored flag, so the box stays
    // right when the two differ.
    SetupToggle(popup->GetWidget("FULLSCREEN_ON"), CanToggleFullScreen(), app.IsFullscreen());
    const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    const bool borderless = handler && handler->IsBorderless();
    SetupToggle(popup->GetWidget("borderless_window"), handler && handler->SupportsBorderless(), borderless);

    if (ui::UIWidget* cursorBox = popup->GetWidget("SYSTEMCURSOR_ON")) {
        WindowCursor& cursor = WindowCursor::Instance();
        // Software cursors are the game's own: the system-cursor choice is not offered.
        if (cursor.IsSoftwareMode()) {
            cursorBox->SetActive(false);
            SetupToggle(cursorBox, false, false);
        } else {
            const bool systemCursor = (flags & kFlagSystemCursor) != 0;
            SetupToggle(cursorBox, true, systemCursor);
            // Filling the panel also applies the stored choice to the cursor. The flag means
            // "system cursor", hence the negation: flag set, custom cursors off.
            cursor.SetCustomCursorsOn(!systemCursor);
        }
    }

    if (ui::UIWidget* notifications = popup->GetWidget("NOTIFICATION_ON")) {
        const bool on = (flags & kFlagNotifications) != 0;
        if (app.HasAchievements()) {
            // Brings the pop-up switch in line with the stored flag before the box shows it, so
            // the two agree from the moment the panel is filled.
            app.SetAchievementPopups(on);
            SetupToggle(notifications, true, on);
        } else {
            SetupToggle(notifications, false, false);
        }
    }

    SetupVolumes(*popup, bind);
    SetupGamma(*popup, bind);

    if (ui::UIWidget* credits = popup->GetWidget("Credits")) credits->SetVisible(ShowCredits());
    if (ui::UIWidget* language = popup->GetWidget("Language")) {
        language->SetVisible(true);
        language->SetActive(true);
        // The button was just reset to visible and active, so a refill after the language count
        // has changed starts clean. With one language, or none, each option that is on takes its
        // own effect; with two or more neither does.
        if (HideSingleLanguage() || DisableSingleLanguage()) {
            const bool several = Languages().GetCount() > 1;
            if (HideSingleLanguage() && !several) language->SetVisible(false);
            if (DisableSingleLanguage() && !several) language->SetActive(false);
        }
    }

    if (bind) BindPanelHandlers(*popup);
}

// Drives the music, sound and voice rows through one loop. Pointers to members tell each row which
// stored volume it shows and which test flag it sets, so a further volume needs a table row, not
// another copy of the code.
void GameSettings::SetupVolumes(UIPopup& popup, bool bind) {
    using Handlers = SettingsPanelHandlers;
    struct Row {
        const char* box;
        const char* slider;
        float save::GameRMSHeader::*stored;
        ui::UIWidget::EventCallback changed;
        ui::UIWidget::EventCallback released;
        const char* testSound;  // null: the row has no test sound
        bool GameSettings::*hasTest;
    };
    static const Row kRows[] = {
        {"Music_volume1", "Music_volume2", &save::GameRMSHeader::musicVolume, &Handlers::RunOn<&GameSettings::OnMusicSlider>,
         &Handlers::Run<&GameSettings::OnMusicSliderReleased>, nullptr, nullptr},
        {"Sound_volume1", "Sound_volume2", &save::GameRMSHeader::soundVolume, &Handlers::RunOn<&GameSettings::OnSoundSlider>,
         &Handlers::Run<&GameSettings::UpdateSoundTest>, kSoundTest, &GameSettings::m_hasSoundTest},
        {"vo_volume1", "vo_volume2", &save::GameRMSHeader::voiceVolume, &Handlers::RunOn<&GameSettings::OnVoiceSlider>,
         &Handlers::Run<&GameSettings::UpdateVoiceTest>, kVoiceTest, &GameSettings::m_hasVoiceTest},
    };
    const bool available = IsAudioAvailable();
    const save::GameRMSHeader* options = StoredOptions();
    for (const Row& row : kRows) {
        // Stored volumes are percentages from 0 to 100, while the sliders work from 0 to 1.
        const float stored = options ? options->*row.stored : 0.0f;
        // The box counts as on only above 5 percent: a stored 5 shows unticked, 6 ticked. Without
        // audio SetupToggle unticks it whatever the stored value is.
        SetupToggle(popup.GetWidget(row.box), available, stored > 5.0f);
        ui::UIWidget* widget = popup.GetWidget(row.slider);
        if (!widget) continue;
        widget->SetActive(available);
        ui::UISliderBase* slider = AsAnySlider(widget);
        // A stored 75 puts the slider at 0.75. Without audio it shows 0, but the stored volume is
        // not changed.
        if (slider) slider->SetValue(available ? stored * 0.01f : 0.0f);
        if (!bind) continue;
        popup.Bind(widget, ui::kEventSliderChange, {row.changed, this});
        popup.Bind(widget, ui::kEventLmbRelease, {row.released, this});
        // The music row has a null hasTest, so this check must stay ahead of the member access
        // below.
        if (row.testSound) {
            this->*row.hasTest = audio::AudioManager::Instance().HasSoundName(row.testSound);
            // With a test sound present the slider's own click sound is turned off, so the release
            // is heard as the test alone.
            if (this->*row.hasTest) widget->SetDisableClickSound(true);
        }
        if (slider && HideDisabledSliders()) slider->SetHideDisabled(true);
    }
}

// The level shown comes from the renderer, not from the save store. Without gamma support the
// slider rests inactive in the middle, at 0.5.
void GameSettings::SetupGamma(UIPopup& popup, bool bind) {
    ui::UIWidget* widget = popup.GetWidget("gamma_level");
    if (!widget) return;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    const bool supported = renderer && renderer->SupportsGamma();
    ui::UISliderBase* slider = AsAnySlider(widget);
    // Red can stand for all three channels because OnGammaSlider sets them to the same value.
    if (slider) slider->SetValue(supported ? renderer->GetGammaRed() : 0.5f);
    widget->SetActive(supported);
    if (!bind) return;
    using Handlers = SettingsPanelHandlers;
    popup.Bind(widget, ui::kEventSliderChange, {&Handlers::RunOn<&GameSettings::OnGammaSlider>, this});
    popup.Bind(widget, ui::kEventLmbRelease, {&Handlers::Run<&GameSettings::OnGammaSliderReleased>, this});
    if (slider && HideDisabledSliders()) slider->SetHideDisabled(true);
}

// Called only when the panel is set up with bind. Each entry pairs a widget name with its click
// operation; the sliders are bound separately, in SetupVolumes and SetupGamma.
void GameSettings::BindPanelHandlers(UIPopup& popup) {
    using Handlers = SettingsPanelHandlers;
    const struct {
        const char* name;
        ui::UIWidget::EventCallback callback;
    } kClicks[] = {
        {"FULLSCREEN_ON", &Handlers::RunOn<&GameSettings::OnFullScreenClick>},
        {"borderless_window", &Handlers::RunOn<&GameSettings::ToggleBorderless>},
        {"SYSTEMCURSOR_ON", &Handlers::Run<&GameSettings::OnSystemCursorClick>},
        {"NOTIFICATION_ON", &Handlers::Run<&GameSettings::OnNotificationClick>},
        {"HintsOn", &Handlers::Run<&GameSettings::OnHintsClick>},
        {"Language", &Handlers::Run<&GameSettings::OpenLanguageDialog>},
    };
    for (const auto& click : kClicks) {
        // Panels differ in what they contain, so a handler is set only for a widget that is there.
        if (popup.GetWidget(click.name))
            popup.SetWidgetHandler(click.name, {click.callback, this}, ui::kEventLmbRelease);
    }
    // Credits has no callback of its own: the click is set up as a transition, so the flow and not
    // this object opens the screen.
    if (popup.GetWidget("Credits")) popup.SetupTransition("Credits", "credits", "", {});
}

// A disabled box never shows a tick: enabled false with checked true still ends up unticked.
// Widgets of another kind get only the active and visible states, so callers may pass them too.
void GameSettings::SetupToggle(ui::UIWidget* checkBox, bool enabled, bool checked) {
    if (!checkBox) return;
    ui::UICheckBox* box = AsCheckBox(checkBox);
    checkBox->SetActive(enabled);
    // Disabled boxes normally stay visible but inactive, as FULLSCREEN_ON does; the two named in
    // KeepDisabledToggleVisible disappear instead.
    checkBox->SetVisible(enabled || KeepDisabledToggleVisible(checkBox));
    if (box) box->SetChecked(enabled && checked);
}

bool GameSettings::KeepDisabledToggleVisible(ui::UIWidget* checkBox) {
    if (!checkBox) return true;
    // Compared in lower case because the panel's names mix cases: "NOTIFICATION_ON" has to match
    // "notification_on".
    const std::string name = util::ToLower(checkBox->GetName());
    return name != "notification_on" && name != "borderless_window";
}

// ---- Check boxes -------------------------------------------------------------------------

void GameSettings::OnHintsClick() {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store) return;
    // Flips the stored value and does not read the box, so the two agree only as long as the box
    // was filled from the store.
    store->SetHints(!store->GetHints());
    save::SaveProgress(store, save::SavePoint::kSettings);
}

void GameSettings::OnSystemCursorClick() {
    save::GameRMSHeader* options = StoredOptions();
    if (!options) return;
    // Flips just this bit in the store's own header; the new state is read back from it, so the
    // cursor, the notification call and the save all see the same value.
    options->flags ^= kFlagSystemCursor;
    const bool systemCursor = (options->flags & kFlagSystemCursor) != 0;
    WindowCursor::Instance().SetCustomCursorsOn(!systemCursor);
    OnSystemCursorChanged(systemCursor);
    save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kSettings);
}

void GameSettings::OnNotificationClick() {
    save::GameRMSHeader* options = StoredOptions();
    SettingsAppHooks& app = SettingsAppHooks::Get();
    // Tested before anything changes: without achievements neither the stored flag nor the pop-up
    // switch may move, or they would drift apart.
    if (!options || !app.HasAchievements()) return;
    const bool wasOn = (options->flags & kFlagNotifications) != 0;
    app.SetAchievementPopups(!wasOn);
    options->flags ^= kFlagNotifications;
    save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kSettings);
}

// When the switch is not allowed at this moment, the box is set back to the mode in force but
// stays enabled, so the player can try again later. When it is allowed, ToggleFullScreen takes
// care of the box if a later check refuses.
void GameSettings::OnFullScreenClick(ui::UIWidget* widget) {
    if (IsFullScreenKeyAllowed()) {
        ToggleFullScreen(widget, true);
    } else if (AsCheckBox(widget)) {
        SetupToggle(widget, true, SettingsAppHooks::Get().IsFullscreen());
    }
}

// ---- Sliders -----------------------------------------------------------------------------

void GameSettings::OnSoundSlider(ui::UIWidget* widget) {
    const ui::UISliderBase* slider = AsSlider(widget);
    if (!slider || !IsAudioAvailable()) return;
    audio::Audio& device = audio::Audio::Instance();
    const int32_t volume = ToPercent(*slider);
    // Compared as whole percents, so small drag steps do no work: 0.421 and 0.429 both become 42,
    // and the second changes nothing.
    if (volume != static_cast<int32_t>(device.GetSoundVolume())) {
        device.SetSoundVolume(volume);
        audio::AudioManager& sounds = audio::AudioManager::Instance();
        // Loops that are already playing would otherwise keep the volume they were started with.
        sounds.RefreshLoopVolumes();
        StoreVolume(&save::GameRMSHeader::soundVolume, static_cast<float>(volume));
        // Starts the test only if it is not already there, so a drag through many values does not
        // pile up copies.
        if (m_hasSoundTest && !sounds.HasSound(kSoundTest)) sounds.PlaySound(kSoundTest, false);
    }
    // Stays outside the volume test: the last report after a drag can carry an unchanged volume,
    // and it is the one that lets the pending save go out.
    SettleVolumes(*slider);
}

void GameSettings::UpdateSoundTest() {
    // Runs when the mouse button is released on the slider, so a click that leaves the volume as
    // it was still gives the player something to hear.
    if (!IsAudioAvailable() || !m_hasSoundTest) return;
    audio::AudioManager& sounds = audio::AudioManager::Instance();
    if (!sounds.HasSound(kSoundTest)) sounds.PlaySound(kSoundTest, false);
}

void GameSettings::OnMusicSlider(ui::UIWidget* widget) {
    const ui::UISliderBase* slider = AsSlider(widget);
    if (!slider || !IsAudioAvailable()) return;
    // The device takes a whole percent while the store keeps the fraction: a slider at 0.505 sets
    // the device to 50 and stores 50.5.
    audio::Audio::Instance().SetMusicVolume(ToPercent(*slider));
    StoreVolume(&save::GameRMSHeader::musicVolume, slider->GetValue(false) * 100.0f);
    SettleVolumes(*slider);
}

void GameSettings::OnVoiceSlider(ui::UIWidget* widget) {
    const ui::UISliderBase* slider = AsSlider(widget);
    if (!slider || !IsAudioAvailable()) return;
    audio::Audio& device = audio::Audio::Instance();
    const int32_t volume = ToPercent(*slider);
    if (volume != static_cast<int32_t>(device.GetVoiceVolume())) {
        device.SetVoiceVolume(volume);
        StoreVolume(&save::GameRMSHeader::voiceVolume, static_cast<float>(volume));
        // Passing true adjusts a test that is already playing, so the player hears the voice level
        // follow the drag.
        if (m_hasVoiceTest) PlayVoiceTest(true);
    }
    SettleVolumes(*slider);
}

// Only changes memory and marks the save as pending; SettleVolumes must follow for it to be
// written. The comparison uses the clamped value, so asking for 100.4 when 100 is stored marks
// nothing.
void GameSettings::StoreVolume(float save::GameRMSHeader::*volume, float percent) {
    save::GameRMSHeader* options = StoredOptions();
    if (!options || options->*volume == ClampVolume(percent)) return;
    options->*volume = ClampVolume(percent);
    m_volumeSave.Mark();
}

// A drag reports every step with the slider held and its last one after the release; a click
// on the track or a wheel notch is a change of one step. The store is written once the slider
// is let go.
void GameSettings::SettleVolumes(const ui::UISliderBase& slider) {
    // During a drag the mark simply stays pending, which spares a save for every step.
    if (!slider.IsDragging()) m_volumeSave.Settle(save::GameRMS::Instance());
}

void GameSettings::UpdateVoiceTest() {
    if (!IsAudioAvailable() || !m_hasVoiceTest) return;
    // Unlike the slider handler, a release leaves a playing test alone and only starts one when
    // none is there.
    if (!audio::AudioManager::Instance().HasSound(kVoiceTest)) PlayVoiceTest(false);
}

// Borrows the effect volume for the length of one call. With effects at 80 and voices at 30, the
// device goes to 30, the test is started or rescaled, and the device returns to 80.
void GameSettings::PlayVoiceTest(bool rescale) {
    audio::Audio& device = audio::Audio::Instance();
    audio::AudioManager& sounds = audio::AudioManager::Instance();
    // The test is an effect heard at the voice volume: the effect volume stands in for it
    // while the sound starts or is rescaled.
    const auto previous = static_cast<int32_t>(device.GetSoundVolume());
    device.SetSoundVolume(static_cast<int32_t>(device.GetVoiceVolume()));
    if (rescale && sounds.HasSound(kVoiceTest)) {
        const audio::AudioData* data = sounds.GetData();
        // Without sound data nothing is rescaled, but control still reaches the restore below.
        if (data) sounds.ScaleSoundVolume(data->FindSound(kVoiceTest), 1.0f);
    } else {
        sounds.PlaySound(kVoiceTest, true);
    }
    // Every path must come through here; an early return above would leave all effects at the
    // voice volume. The stored options are not touched by the swap.
    device.SetSoundVolume(previous);
}

void GameSettings::OnGammaSlider(ui::UIWidget* widget) {
    const ui::UISliderBase* slider = AsSlider(widget);
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!slider || !renderer) return;
    const float gamma = slider->GetValue(false);
    // The slider value goes to all three channels unscaled, which keeps the picture free of a
    // colour cast. Nothing is written to the save store in this handler.
    renderer->SetGamma(gamma, gamma, gamma);
}

}  // namespace gameflow
