#pragma once
// WV1App: the game's application object. For now it holds the least of the game: it mounts
// the game's archives, makes the fonts, and shows the title screen in place of the game's
// screens, which arrive with the game layer.

#include <memory>
#include <string>

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"

class WV1TitleScreen;

class WV1App : public GameApp {
public:
    // The logical size starts at 1366 x 768.
    WV1App(WindowHandler* handler, const std::string& name, const std::string& logPath);
    ~WV1App() override;

    // ---- GameApp ---------------------------------------------------------------------
    bool Shutdown() override;
    void OnInitFonts() override;
    void InitInput() override {}
    void SetupConsole() override {}
    // Makes the title screen and ends the start-up (the warnings are checked).
    void InitGame() override;
    std::string GetSaveFileName() const override { return "mabelsthimbles.rms"; }
    // Every "*.arc" of the data folder not mounted yet, in name order.
    void MountArchives() override;
    bool PauseWhenInactive() const override { return false; }
    bool CheatsAllowed() const override { return false; }
    bool LocalizesPaths() const override { return false; }
    bool UseVersionTags() const override { return false; }

    // Places the play field for the logical size; nothing to place yet.
    void ReloadPlayspace() {}

    WV1TitleScreen* GetTitleScreen() const { return m_titleScreen.get(); }
    // The title screen saves its frame of that number as baseName + ".png" (diagnostics).
    void SetScreenshotFrame(int frame, const std::string& baseName);

private:
    // Draws the title screen as the game's current screen.
    class Screens : public gameflow::AppServices {
    public:
        explicit Screens(WV1App& app) : m_app(app) {}
        bool TickCurrentState(float dt) override;

    private:
        WV1App& m_app;
    };

    std::unique_ptr<WV1TitleScreen> m_titleScreen;
    Screens m_screens{*this};
    int m_screenshotFrame = 0;
    std::string m_screenshotName;
};
