/*
 * Builds the option popups and later reopens the settings one on demand. LoadDialogs makes them,
 * decides which the back key may close, and runs each panel's setup with binding on.
 * OpenSettingsPanel needs that done first: it refills the panel with binding off, so handlers are
 * not bound twice.
 */
#include "engine/gameflow/settings/game_settings.h"

#include <initializer_list>

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

GameSettings::GameSettings() = default;
GameSettings::~GameSettings() = default;

UIPopupManager& GameSettings::GetPopupManager() const {
    return m_popupManager ? *m_popupManager : UIPopupManager::Instance();
}

void GameSettings::LoadDialogs() {
    UIPopupManager& popups = GetPopupManager();
    UIPopup* settings = popups.CreatePopup("ui/settings.ui", "Resume");
    UIPopup* language = popups.CreatePopup("ui/language.ui", "");
    UIPopup* profile = popups.CreatePopup("ui/profile.ui", "");
    UIPopup* createProfile = popups.CreatePopup("ui/createprofile.ui", "");
    popups.CreatePopup("ui/prompt.ui", "btn_ok");
    UIPopup* yesNo = popups.CreatePopup("ui/yesno.ui", "");
    UIPopup* pause = popups.CreatePopup("ui/pause.ui", "");

    for (UIPopup* dialog : {settings, language, profile, createProfile, pause}) {
        if (dialog) dialog->SetDialog(true);
    }
    // A panel widget closes through its own exit animation: the back key may act on it
    // only through a back widget.
    for (UIPopup* closable : {settings, language, profile, pause}) {
        // A popup that is no panel widget stays closable; a panel widget is closable only if it
        // has a back widget.
        if (closable) closable->SetBackClosable(!closable->IsPanelWidget() || closable->GetBackWidget());
    }
    for (UIPopup* asked : {yesNo, createProfile}) {
        // This loop only ever switches closing off; in the other cases the popup keeps the setting
        // it was created with.
        if (asked && asked->IsPanelWidget() && !asked->GetBackWidget()) asked->SetBackClosable(false);
    }

    if (ui::UIWidget* gameUi = popups.GetUIManager().AddPanelEx("ui/gameui.ui")) gameUi->SetVisible(false);

    // These setups are virtual, so LoadDialogs must not move into the constructor, where a game's
    // overrides would not be reached yet.
    SetupSettingsPanel(settings, true);
    SetupProfilePanel(profile, true);
    SetupCreateProfile(createProfile, true);
    SetupLanguagePanel(language, true, false);

    const std::string caption = GetCaptionKey();
    if (!caption.empty()) SettingsAppHooks::Get().SetWindowTitle(caption);
}

void GameSettings::OpenSettingsPanel() {
    if (UIPopup* popup = GetPopupManager().StartPopup(kSettingsPopup)) SetupSettingsPanel(popup, false);
}

void GameSettings::QuitGame() { SettingsAppHooks::Get().DestroyWindow(); }

}  // namespace gameflow
