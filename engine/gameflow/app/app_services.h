#pragma once
// AppServices: the application object's calls into the game shell's subsystems below it:
// the game-flow manager, the popups, the window cursor, the UI manager, the screen scaler
// and the language check. The application calls each at its place in the start-up, the
// frame, the unload and the shutdown. The operations marked "Here: nothing" (the more-games
// panel, the loading sprite set, the screen drawn without a game state) are the game's to
// fill in a set of its own; a game's set that replaces the content caches' clearing calls
// this one as well.
//
// One set per process: the registered one, else the defaults. A game or a test registers
// its own (SetInstance) to draw a screen without a game state, or to watch the calls. Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/script/scripthelper.h"

namespace gameflow {

class GameApp;

class AppServices {
public:
    // The registered set, or the process-wide defaults.
    static AppServices& Get();
    // Null goes back to the defaults. A set unregisters itself when destroyed.
    static void SetInstance(AppServices* services);

    AppServices() = default;
    virtual ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // ---- Game-flow manager -------------------------------------------------------------
    // One frame of the game's screens: popups, the current state or transition, the UI,
    // input, drawing the state, a pending state change, then the audio device and the video
    // streams. With a current or pending game state the game-flow manager runs the frame
    // (it runs the render fallback itself); without one, the current screen
    // (TickCurrentState) with the step of the focus pause rule, then the audio device with
    // the real step. Answers false when the screen failed to draw (the application then
    // runs its render fallback).
    virtual bool TickGameFlow(float dt);
    // The screen drawn while no game state runs; false when it could not draw. dt is 0
    // while the focus pause rule holds. Here: nothing to draw.
    virtual bool TickCurrentState(float dt) { return true; }
    // The game-flow manager's focus pause rule: for 0.3 s after the window regains the
    // focus, and while it idles unfocused, the current screen is paused (it gets a step of
    // 0) while the audio device keeps the real step. `now` is the frame clock's time in
    // seconds.
    static bool IsFocusPaused(float now);
    // The frame clock's time of the last focus gain (the window handler tells it), kept by
    // the game-flow manager.
    static void SetFocusTime(float time);
    static float GetFocusTime();
    // Forgets the states (unload) or exits the current one and forgets them (shutdown).
    virtual void ResetGameFlow();
    virtual void ShutdownGameFlow();

    // ---- Popups --------------------------------------------------------------------------
    // The process's popup manager (gameflow::UIPopupManager).
    virtual void ClearPopups();
    // A popup marked as a dialog is shown: warnings wait.
    virtual bool IsDialogPopupShown();
    virtual bool IsPopupOpen(const std::string& name);
    // The prompt popup with a heading, a message and a button (all string-table keys);
    // false when it cannot open (no prompt panel, or a screen change refuses popups now).
    virtual bool StartPrompt(const std::u16string& heading, const std::u16string& message,
                             const std::u16string& button);
    // The game flow is changing screens: popups asked for now are refused.
    virtual bool IsChangingScreen();
    // The yes/no box with the message of the string-table key: Yes calls `onYes`, No only
    // closes it. False when it cannot open.
    virtual bool StartYesNo(const std::u16string& messageKey, std::function<void()> onYes);

    // ---- Window cursor -------------------------------------------------------------------
    // The window cursor (gameflow::WindowCursor): hardware cursors from "cursors/", software
    // cursors drawn after the UI.
    virtual void InitCursors();
    virtual void UpdateCursor(float dt);
    virtual void DrawCursor();
    virtual void ShutdownCursors();

    // ---- UI manager ------------------------------------------------------------------------
    // The process's UI manager (ui::UIManager) joins the application: panel scripts run in
    // the console, text boxes ask the console and the audio manager, and loaded panels get
    // their version variants when the game uses version tags; the game-flow manager and the
    // UI states reach the popups and the screen transitions, and popups animate while the
    // application runs. Called once the console exists.
    virtual void ConnectUI(bool useVersionTags);
    // Draws the panel "loading" with its bar "LoadingProgress" at the progress (0 to 1 and
    // beyond); false when there is no such panel.
    virtual bool DrawLoadingPanel(float progress);
    virtual void HideLoadingPanel();
    virtual void RemoveAllPanels();
    // The text of a child widget of a loaded panel.
    virtual void SetWidgetText(const std::string& panel, const std::string& widget, const std::string& text);
    // The panel-variant names that choose versions of panels.
    virtual void ClearVersionTags();
    virtual void AddVersionTag(const std::string& tag);
    // The sprite set of the loading screen. Here: nothing.
    virtual void LoadSpriteSet(const std::string& file) {}
    // The default main menu: the state "MainMenu" (made from "ui/main_menu.ui" when the game
    // has none) gets its buttons "SETTINGS", "CHANGE_USER", "QUIT_GAME", "ACHIEVEMENTS" and
    // "HIGHSCORE" bound, "MORE_GAMES" opens the more-games entry of the application's key,
    // the more-games panel makes its popups, and the credits screen joins as "credits",
    // returning to the menu with the settings panel open (app_main_menu.cpp).
    virtual void SetupDefaultMainMenu(GameApp& app);

    // ---- Content caches ------------------------------------------------------------------
    // Cutscene entries, particle systems, atlas pages and sprite sets. Here: the atlas pages
    // give their render targets back (AtlasCache::ReleasePages), then every clearer added
    // with AddContentCacheClearer runs, in the order added.
    virtual void ClearContentCaches();
    // The caches of the layers above the game flow (particle systems, cutscene entries) add
    // their clearing function once at start-up; adding one twice keeps one.
    using CacheClearer = void (*)();
    static void AddContentCacheClearer(CacheClearer clearer);
    // The alpha-mask cache and the video manager. Here: the video streams still open are
    // closed and the video kit's manager is deleted (app_video.cpp).
    virtual void ShutdownGraphicsCaches();

    // ---- Screen scaler -------------------------------------------------------------------
    // Draws the logical screen into a target and scales it to the window.
    virtual void InitScreenScale(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth,
                                 int32_t logicalHeight);
    virtual void ReleaseScreenScale();

    // ---- Debug drawing, more games, languages ----------------------------------------------
    // The frame's debug drawing goes out: the debug-draw manager draws and forgets the
    // shapes queued since the last flush (dd::Manager::Flush).
    virtual void FlushDebugDraw();
    // The more-games panel, which lives in a layer above the game flow: that layer installs
    // its calls once at start-up (SetMoreGamesHooks). Here: the installed call, else nothing.
    // Sets the more-games pack up (start-up).
    virtual void InitMoreGames(bool usesDownloads);
    // The panel makes the popups of its entries (the default main menu's set-up).
    virtual void LoadMoreGamesPanels();
    // The panel opens the entry of that key (the main menu's "MORE_GAMES" button).
    virtual void OpenMoreGames(const std::string& key);
    struct MoreGamesHooks {
        void (*init)(bool usesDownloads) = nullptr;
        void (*loadPanels)() = nullptr;
        void (*open)(const std::string& key) = nullptr;
    };
    static void SetMoreGamesHooks(const MoreGamesHooks& hooks);
    // A language the game can switch to. Here: a plain name (letters, digits, "_" and "-")
    // whose string table exists.
    virtual bool IsKnownLanguage(const std::string& name);
    // The first language of the list of known ones; empty when none is known. Here: empty.
    virtual std::string GetFirstKnownLanguage() { return std::string(); }
};

}  // namespace gameflow
