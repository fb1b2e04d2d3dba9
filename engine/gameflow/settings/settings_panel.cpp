#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

void GameSettings::SetupSettingsPanel(UIPopup* popup, bool bind) {}
void GameSettings::SetupToggle(ui::UIWidget* checkBox, bool enabled, bool checked) {}
bool GameSettings::KeepDisabledToggleVisible(ui::UIWidget* checkBox) { return true; }
void GameSettings::OnSoundSlider(ui::UIWidget* widget) {}
void GameSettings::UpdateSoundTest() {}
void GameSettings::OnMusicSlider(ui::UIWidget* widget) {}
void GameSettings::UpdateVoiceTest() {}
void GameSettings::OnVoiceSlider(ui::UIWidget* widget) {}
void GameSettings::OnGammaSlider(ui::UIWidget* widget) {}
void GameSettings::OnHintsClick() {}
void GameSettings::OnSystemCursorClick() {}
void GameSettings::OnNotificationClick() {}
void GameSettings::OnFullScreenClick(ui::UIWidget* widget) {}

}  // namespace gameflow
