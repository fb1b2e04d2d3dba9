#pragma once
// AppLevelDialogHooks: what the level file dialogs (GameScript::SaveLevelDialog,
// LoadLevelDialog) ask of the application: its window handler, the popup manager's prompt
// and the system's file dialog. Registered with GameScript while the application lives.

#include <string>

#include "engine/text/localization/level_dialog_hooks.h"

namespace gameflow {

class GameApp;

class AppLevelDialogHooks : public lang::LevelDialogHooks {
public:
    explicit AppLevelDialogHooks(GameApp& app) : m_app(app) {}

    graphics::WindowHandler* GetWindowHandler() override;
    void StartPrompt(const std::u16string& title, const std::u16string& message,
                     const std::u16string& buttonText) override;
    std::string RunFileDialog(const lang::LevelFileDialog& dialog) override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
