#pragma once
// AppSaveHost: what the save store asks of the application, answered by the application
// object and its window handler: the save folder, the save file's name, the cheat keyword,
// the texts and the message box of a damaged save, the line breaking that follows the
// saved language, and a save that could not be written.

#include <cstdint>
#include <string>

#include "engine/core/save/save_host.h"

namespace gameflow {

class GameApp;

class AppSaveHost : public save::SaveHost {
public:
    explicit AppSaveHost(GameApp& app) : m_app(app) {}

    // The window handler's save folder; empty without a handler.
    std::string GetSaveFolder() override;
    std::string GetSaveFileName() override;
    std::string GetCheatKeyword() override;
    std::u16string GetText(const std::string& key) override;
    void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
    void OnLanguageSet(const std::string& name) override;
    // The application logs the failure and tells the player (GameApp::ReportSaveFailure).
    void OnSaveFailed(int32_t code) override;

private:
    GameApp& m_app;
};

}  // namespace gameflow
