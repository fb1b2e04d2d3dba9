/*
 * Spreads a language switch to the game flow, the UI manager, the multi-line widgets and the audio
 * device. The default language is the application's own answer.
 */
#include "engine/gameflow/app/app_language_hooks.h"

#include "engine/audio/audio.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widgets/ui_multi_line.h"

namespace gameflow {

namespace {
// Shared by all hooks objects rather than held in one, so it can be set before any exists and
// stays set after one is destroyed.
AppLanguageHooks::TextClearer g_textClearer = nullptr;
}

std::string AppLanguageHooks::GetDefaultLanguage() { return m_app.GetDefaultLanguage(); }

void AppLanguageHooks::OnLanguageChanged() { GameFlowManager::Instance().OnLanguageChanged(); }

void AppLanguageHooks::RefreshText() { ui::UIManager::GetInstance().RefreshText(); }

void AppLanguageHooks::ApplyLanguage(const std::string& name) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.SetLanguage(name);
    // The reload comes after SetLanguage, so it runs with the new name already in place.
    manager.ReloadLocalizedMedia();
}

void AppLanguageHooks::SetEastAsian(bool on) { ui::UIMultiLine::SetEastAsian(on); }

void AppLanguageHooks::RefreshFonts() { ui::UIManager::GetInstance().RefreshFonts(); }

void AppLanguageHooks::ReloadLocalizedSamples() { audio::Audio::Instance().ReloadLocalizedSamples(); }

void AppLanguageHooks::ClearTexts() {
    if (g_textClearer) g_textClearer();
}

void AppLanguageHooks::SetTextClearer(TextClearer clearer) { g_textClearer = clearer; }

}  // namespace gameflow
