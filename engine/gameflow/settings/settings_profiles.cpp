#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

void GameSettings::OpenProfilePanel() {}
void GameSettings::AskDeleteProfile() {}
void GameSettings::DeleteProfileAt(int32_t index) {}
void GameSettings::SetupProfilePanel(UIPopup* popup, bool bind) {}
void GameSettings::OnProfileRowClick(ui::UIWidget* row) {}
void GameSettings::DeleteCurrentProfile() {}
void GameSettings::SetupCreateProfile(UIPopup* popup, bool bind) {}
void GameSettings::OpenCreateProfile() {}
void GameSettings::ConfirmCreateProfile(ui::UIWidget* widget) {}
void GameSettings::CloseCreateProfile() {}
void GameSettings::FillProfileRow(ui::UIWidget* row, int32_t index, bool bind) {}
void GameSettings::SetupSelectedProfileEntry(ui::UIWidget* row, int32_t index) {}
void GameSettings::SetupProfileEntry(ui::UIWidget* row, int32_t index) {}
void GameSettings::OnProfileOk(ui::UIWidget* widget) {}
void GameSettings::ScrollProfiles(int32_t direction) {}

}  // namespace gameflow
