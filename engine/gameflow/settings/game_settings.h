#pragma once
// GameSettings: the player-facing option dialogs. It makes the settings, language, profile,
// create-profile, prompt, yes/no and pause popups, fills the settings panel from the save
// store's options (flag word and volumes), reacts to its check boxes and sliders, switches
// between windowed and fullscreen display with its safety checks and tells listeners after
// a switch. The options live in the save store (GameRMS): flag bit 0 system cursor, bit 1
// fullscreen, bit 2 hints, bit 3 notification pop-ups, and three volumes 0..100; this
// object reads and writes them and has the store written after each change, and after the
// profile dialogs' changes (save_point.h). A volume slider's change is written once the
// slider is let go, not at every step of a drag.
//
// Many operations are hooks whose base answers a constant, so that a game changes the
// dialogs' behaviour by overriding them. Main thread only.
//
// Files: game_settings.cpp (life, LoadDialogs, entry points, hooks), settings_panel.cpp
// (the settings panel, toggles and sliders), settings_display.cpp (fullscreen switch,
// quitting), settings_profiles.cpp (profile dialogs), settings_language.cpp (language
// dialog).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/core/save/save_format.h"
#include "engine/core/save/save_point.h"

namespace ui {
class UIWidget;
class UIScrollList;
class UISliderBase;
}  // namespace ui

namespace lang {
class LangManager;
}  // namespace lang

namespace lang { class GameScript; }

namespace gameflow {

class UIPopup;
class UIPopupManager;

class GameSettings {
public:
    // The popups' names as the popup manager knows them.
    static constexpr const char* kSettingsPopup = "Settings";
    static constexpr const char* kLanguagePopup = "language";
    static constexpr const char* kProfilePopup = "Profile";
    static constexpr const char* kCreateProfilePopup = "CreateProfile";

    // Flag bits of the save store's flag word.
    static constexpr uint32_t kFlagSystemCursor = 0x1;
    static constexpr uint32_t kFlagFullscreen = 0x2;
    static constexpr uint32_t kFlagHints = 0x4;
    static constexpr uint32_t kFlagNotifications = 0x8;

    struct LanguageEntry {
        std::string language;
        ui::UIWidget* widget = nullptr;
    };

    // Touches nothing outside the object; LoadDialogs runs once the UI manager, the popup
    // manager and the save store exist.
    GameSettings();
    virtual ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // ---- Entry points --------------------------------------------------------------------
    // Opens "Settings" and fills it (handlers already bound).
    void OpenSettingsPanel();
    // The yes/no box with the quit question; Yes runs QuitGame.
    void AskQuit();
    // Opens "Profile", or "CreateProfile" while no profile exists.
    void OpenProfilePanel();
    // Opens "language" and fills it where it was left (the settings panel's "Language"
    // button opens it scrolled to the current language instead).
    void OpenLanguageDialog();
    // Re-runs the display switch without messages (the display turned, a yes on the
    // windowed-fallback question); needs the bound settings panel's "FULLSCREEN_ON".
    void ToggleFullScreenQuietly();
    // The "DeleteProfile" click: asks first (with cheats and Ctrl: deletes all profiles).
    void AskDeleteProfile();
    // Deletes the profile and picks the next current one; nothing for a bad index.
    void DeleteProfileAt(int32_t index);

    // The language list and the language switch the language dialog uses; null (the start)
    // means the process's own. Neither is owned.
    void SetLanguageServices(lang::LangManager* languages, lang::GameScript* script);
    // The popup manager the dialogs live in: the process's unless another was given (null
    // goes back to the process's).
    void SetPopupManager(UIPopupManager* manager) { m_popupManager = manager; }
    UIPopupManager& GetPopupManager() const;

    // Fired with this object after every completed display-mode switch.
    num::NotifyEvent<GameSettings>& ChangeEvent() { return m_changeEvent; }
    ui::UIWidget* GetSettingsPanel() const { return m_settingsPanel; }
    const std::vector<LanguageEntry>& GetLanguageEntries() const { return m_languageEntries; }
    int32_t GetFirstProfileShown() const { return m_firstProfile; }
    int32_t GetProfileRowCount() const { return m_profileRows; }
    int32_t GetFirstLanguageShown() const { return m_firstLanguage; }
    int32_t GetLanguageRowCount() const { return m_languageRows; }

    // ---- Virtual operations, in slot order -------------------------------------------------
    // Makes the seven popups, the panel "ui/gameui.ui" (hidden), binds the dialogs' handlers
    // and sets the window title when GetCaptionKey names one.
    virtual void LoadDialogs();
    virtual bool OpenCreateProfileWhenEmpty() { return true; }
    virtual bool ShowCredits() { return true; }
    virtual bool PrefillProfileName() { return false; }
    virtual bool LocalizeDefaultName() { return false; }
    virtual bool ReservedHook1() { return false; }
    virtual bool ShowLanguageImages() { return false; }
    virtual bool FitLanguageRows() { return false; }
    virtual bool HideSingleLanguage() { return false; }
    virtual bool DisableSingleLanguage() { return false; }
    virtual bool NameInDeleteQuestion() { return false; }
    virtual bool HideDisabledSliders() { return false; }
    virtual bool AskBeforeWindowedFallback() { return false; }
    virtual std::string GetLanguageRowFont() { return std::string(); }
    virtual std::string GetDefaultProfileName() { return "DEFAULT_NAME"; }
    virtual std::string GetCaptionKey() { return std::string(); }
    virtual int32_t GetMaxProfiles() { return 7; }
    virtual bool ShowProfileArrows() { return false; }
    virtual bool EnableProfileArrows() { return false; }
    virtual bool ReservedHook2() { return false; }
    virtual void OnSystemCursorChanged(bool systemCursor) {}
    virtual void OnFullScreenEntered() {}
    // An application exists, with a window handler, and either runs fullscreen or its
    // window has no forced size.
    virtual bool CanToggleFullScreen();
    // CanToggleFullScreen, and nothing forbids a switch now: quitting, the window handler,
    // the start-up, a busy renderer, a screen transition or the current game state.
    virtual bool IsFullScreenKeyAllowed();
    // Switches the display mode; refusals show a prompt when messages are on and put the
    // check box back. checkBox may be null.
    virtual void ToggleFullScreen(ui::UIWidget* checkBox, bool showMessages);
    virtual void ToggleBorderless(ui::UIWidget* widget);
    // Fills the panel from the stored options; with bind, remembers it and binds handlers.
    virtual void SetupSettingsPanel(UIPopup* popup, bool bind);
    virtual void OnSoundSlider(ui::UIWidget* widget);
    virtual void UpdateSoundTest();
    virtual void OnMusicSliderReleased() {}
    virtual void OnMusicSlider(ui::UIWidget* widget);
    virtual void UpdateVoiceTest();
    virtual void OnVoiceSlider(ui::UIWidget* widget);
    virtual void OnGammaSliderReleased() {}
    virtual void OnGammaSlider(ui::UIWidget* widget);
    virtual void QuitGame();
    virtual void SetupProfilePanel(UIPopup* popup, bool bind);
    virtual void OnProfileRowClick(ui::UIWidget* row);
    virtual void DeleteCurrentProfile();
    virtual void SetupCreateProfile(UIPopup* popup, bool bind);
    virtual void OpenCreateProfile();
    virtual void ConfirmCreateProfile(ui::UIWidget* widget);
    virtual void CloseCreateProfile();
    virtual bool UseProfileScrollList() { return false; }
    virtual void SetupLanguagePanel(UIPopup* popup, bool bind, bool scrollToCurrent);
    virtual void ApplyLanguage(ui::UIWidget* clicked);
    virtual uint32_t GetCurrentLanguageColor() { return 0xFFFFFFFF; }
    virtual uint32_t GetOtherLanguageColor() { return 0xFF808080; }
    virtual void FillProfileRow(ui::UIWidget* row, int32_t index, bool bind);
    virtual void SetupSelectedProfileEntry(ui::UIWidget* row, int32_t index);
    virtual void SetupProfileEntry(ui::UIWidget* row, int32_t index);
    virtual std::string GetProfileEntryFormat() { return "ProfileEntry%i"; }
    virtual std::string GetProfileListName() { return "profile_scrolllist"; }
    virtual std::string GetProfileRowBackName() { return std::string(); }
    virtual std::string GetProfileRowTextName() { return std::string(); }
    virtual uint32_t GetSelectedRowColor() { return 0xFFFFFFFF; }
    virtual uint32_t GetRowColor() { return 0xFFFFFFFF; }
    virtual uint32_t GetSelectedTextColor() { return 0xFFFFFFFF; }
    virtual uint32_t GetTextColor() { return 0xFF808080; }
    // Enabled: active, shown, checked as given. Disabled: inactive, unchecked, shown as
    // KeepDisabledToggleVisible answers.
    virtual void SetupToggle(ui::UIWidget* checkBox, bool enabled, bool checked);
    // False for "NOTIFICATION_ON" and "borderless_window", true for every other widget.
    virtual bool KeepDisabledToggleVisible(ui::UIWidget* checkBox);

protected:
    // The widget-event trampolines of the two dialogs (user data: this object).
    friend class ProfileDialogEvents;
    friend class LanguageDialogEvents;
    // The two test sounds the volume sliders play.
    static constexpr const char* kSoundTest = "sound_test";
    static constexpr const char* kVoiceTest = "vo_test";

    // ---- Settings panel (settings_panel.cpp) -----------------------------------------------
    void OnHintsClick();
    void OnSystemCursorClick();
    void OnNotificationClick();
    void OnFullScreenClick(ui::UIWidget* widget);
    // The volume rows, the gamma slider, and the handlers bound with the panel.
    void SetupVolumes(UIPopup& popup, bool bind);
    void SetupGamma(UIPopup& popup, bool bind);
    void BindPanelHandlers(UIPopup& popup);
    // Keeps a volume (percent, clamped to 0..100) in the store's header; a new value waits
    // for SettleVolumes to be written.
    void StoreVolume(float save::GameRMSHeader::*volume, float percent);
    // After a volume step: the changed volumes are written unless the slider is still held.
    void SettleVolumes(const ui::UISliderBase& slider);
    // "vo_test" at the voice volume: the playing one rescaled (rescale), else requested
    // immediately.
    void PlayVoiceTest(bool rescale);

    // ---- Display switch (settings_display.cpp) ---------------------------------------------
    // Leaving fullscreen: sizes the window for the desktop (narrowed to 4:3 when only that
    // fits); false when no window fits.
    bool FitWindowToDesktop();
    // The window did not fit: fullscreen stays, the player is told when showMessages.
    void KeepFullScreen(ui::UIWidget* checkBox, bool showMessages);
    // Entering fullscreen: false (windowed kept) on a portrait desktop the renderer cannot
    // fill.
    bool CanEnterFullScreen(ui::UIWidget* checkBox, bool showMessages);

    // ---- Profile dialogs (settings_profiles.cpp) ---------------------------------------------
    void OnProfileOk(ui::UIWidget* widget);
    void ScrollProfiles(int32_t direction);

    // ---- Language dialog (settings_language.cpp) ---------------------------------------------
    void ScrollLanguages(int32_t direction);
    lang::LangManager& Languages() const;
    lang::GameScript& LanguageScript() const;

    ui::UIWidget* m_settingsPanel = nullptr;
    std::vector<LanguageEntry> m_languageEntries;
    std::string m_languageRowFont;
    int32_t m_profileRows = -1;
    int32_t m_firstProfile = 0;
    ui::UIScrollList* m_profileList = nullptr;
    ui::UIWidget* m_profileArrowUp = nullptr;
    ui::UIWidget* m_profileArrowDown = nullptr;
    int32_t m_languageRows = -1;
    int32_t m_firstLanguage = 0;
    num::NotifyEvent<GameSettings> m_changeEvent;
    bool m_hasSoundTest = false;
    bool m_hasVoiceTest = false;
    bool m_quietToggle = false;
    std::string m_maxProfilesText;  // the decimal maximum, made once
    lang::LangManager* m_languages = nullptr;  // null: the process's
    lang::GameScript* m_languageScript = nullptr;    // null: the process's
    UIPopupManager* m_popupManager = nullptr;
    save::PendingSave m_volumeSave{save::SavePoint::kSettings};
};

}  // namespace gameflow
