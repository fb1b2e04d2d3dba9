#pragma once
// AppLanguageHooks: what a language switch (GameScript::SetupLanguage) asks of the layers
// above the text layer, answered for the application: its default language, the game
// states, the UI manager's texts, fonts and localized pictures, and the audio device's
// localized samples. Registered with GameScript while the application lives.
//
// The floating texts belong to the effect system, a layer above the game flow: it installs
// its clearing function with SetTextClearer at start-up.

#include <string>

#include "engine/text/localization/language_hooks.h"

namespace gameflow {

class GameApp;

class AppLanguageHooks : public lang::LanguageHooks {
public:
    explicit AppLanguageHooks(GameApp& app) : m_app(app) {}

    std::string GetDefaultLanguage() override;
    void OnLanguageChanged() override;
    void RefreshText() override;
    void ApplyLanguage(const std::string& name) override;
    // The multi-line text widgets' east-asian flag.
    void SetEastAsian(bool on) override;
    // Every text block and panel finds its font again: the old font objects may be gone.
    void RefreshFonts() override;
    void ReloadLocalizedSamples() override;
    // Calls the installed text clearer; nothing without one.
    void ClearTexts() override;

    using TextClearer = void (*)();
    // Null uninstalls.
    static void SetTextClearer(TextClearer clearer);

private:
    GameApp& m_app;
};

}  // namespace gameflow
