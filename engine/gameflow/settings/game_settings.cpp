#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

GameSettings::GameSettings() = default;
GameSettings::~GameSettings() = default;

void GameSettings::LoadDialogs() {}
void GameSettings::OpenSettingsPanel() {}
void GameSettings::QuitGame() {}

}  // namespace gameflow
