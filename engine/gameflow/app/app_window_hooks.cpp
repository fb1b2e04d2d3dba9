#include "engine/gameflow/app/app_window_hooks.h"

#include <utility>

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/screen/display_reset_hooks.h"

namespace gameflow {

bool AppWindowHooks::PauseWhenInactive() { return m_app.PauseWhenInactive(); }

void AppWindowHooks::OnFullscreenKey() { m_app.OnFullscreenKey(); }

bool AppWindowHooks::IsShuttingDown() { return m_app.IsShuttingDown(); }

std::string AppWindowHooks::GetDefaultLanguage() { return m_app.GetDefaultLanguage(); }

std::string AppWindowHooks::GetLanguageFile(const std::string& language) { return m_app.GetLanguageFile(language); }

bool AppWindowHooks::GetConfigBool(const std::string& key, bool fallback) { return m_app.GetConfigBool(key, fallback); }

bool AppWindowHooks::PauseOnFocusLoss(bool fullscreen) {
    const GameState* state = GameFlowManager::Instance().GetCurrent();
    return !state || state->PauseOnFocusLoss(fullscreen);
}

bool AppWindowHooks::ResumeAudioOnFocus() {
    const GameState* state = GameFlowManager::Instance().GetCurrent();
    return !state || state->ResumeAudioOnFocus();
}

void AppWindowHooks::OnStatePause() {
    if (GameState* state = GameFlowManager::Instance().GetCurrent()) state->OnPause();
}

void AppWindowHooks::OnStateResume() {
    if (GameState* state = GameFlowManager::Instance().GetCurrent()) state->OnResume();
}

void AppWindowHooks::OnFocusGained(float time) { AppServices::SetFocusTime(time); }

bool AppWindowHooks::AskYesNo(const std::u16string& messageKey, std::function<void()> onYes) {
    return AppServices::Get().StartYesNo(messageKey, std::move(onYes));
}

void AppWindowHooks::ToggleFullscreenQuietly() {
    if (GameSettings* settings = m_app.GetSettings()) settings->ToggleFullScreenQuietly();
}

void AppWindowHooks::OnDisplayLost() { DisplayResetHooks::Instance().RunLost(); }

void AppWindowHooks::OnDisplayRestored() { DisplayResetHooks::Instance().RunRestored(); }

}  // namespace gameflow
