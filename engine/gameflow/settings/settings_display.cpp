#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

bool GameSettings::CanToggleFullScreen() { return false; }
bool GameSettings::IsFullScreenKeyAllowed() { return false; }
void GameSettings::ToggleFullScreen(ui::UIWidget* checkBox, bool showMessages) {}
void GameSettings::ToggleFullScreenQuietly() {}
void GameSettings::ToggleBorderless(ui::UIWidget* widget) {}
void GameSettings::AskQuit() {}

}  // namespace gameflow
