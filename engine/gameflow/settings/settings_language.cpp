#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

void GameSettings::OpenLanguageDialog() {}
void GameSettings::SetupLanguagePanel(UIPopup* popup, bool bind, bool scrollToCurrent) {}
void GameSettings::ApplyLanguage(ui::UIWidget* clicked) {}
void GameSettings::ScrollLanguages(int32_t direction) {}

}  // namespace gameflow
