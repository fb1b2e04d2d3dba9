#pragma once
// AppSaveHost: what the save store asks of the application, answered by the application
// object and its window handler: the save folder, the save file's name, the cheat keyword,
// the texts and the message box of a damaged save, and the line breaking that follows the
// saved language.

#include <string>

#include "engine/core/save/save_host.h"

class GameApp;

namespace gameflow {

class AppSaveHost : public SaveHost {
public:
    explicit AppSaveHost(GameApp& app) : m_app(app) {}

    // The window handler's save folder; empty without a handler.
    std::string GetSaveFolder() override;
    std::string GetSaveFileName() override;
    std::string GetCheatKeyword() override;
    std::u16string GetText(const std::string& key) override;
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
    void OnLanguageSet(const std::string& name) override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
