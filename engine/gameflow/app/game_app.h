#pragma once
// GameApp: the one application object of the process. It owns the window handler, the
// configuration read from "config.ini", the save store, the settings and achievements
// objects and the current application dialog, starts the engine (ReloadGame), steps one
// frame at a time (Tick), unloads and reloads, and shuts everything down in order. A game
// derives its own application from it and customises it through the virtual operations.
//
// Life: the launcher makes the application, calls ReloadGame once, Tick until it answers
// false, then Shutdown, and deletes it. Main thread only.
//
// Files: game_app.cpp (construction, configuration, the simple virtual defaults),
// game_app_startup.cpp (ReloadGame, InitGraphics, LoadConfig, language, title),
// game_app_window.cpp (window mode at start-up, pixel offsets),
// game_app_frame.cpp (the frame step, loading frames, render fallback),
// game_app_shutdown.cpp (unload, shutdown, warnings, dialogs, default main menu),
// app_audio.cpp (the sound output and the saved volumes). What the
// renderer, the window handler, the save store and the game flow ask of the application is
// answered by its hooks (app_graphics_hooks, app_window_hooks, app_save_host,
// app_flow_hooks), the settings dialogs' by app_settings_hooks and the level file dialogs'
// by app_level_dialog_hooks, each implemented beside its header.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/gameflow/app/app_config.h"
#include "engine/gameflow/app/app_flow_hooks.h"
#include "engine/gameflow/app/app_graphics_hooks.h"
#include "engine/gameflow/app/app_objects.h"
#include "engine/gameflow/app/app_save_host.h"
#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/gameflow/app/app_level_dialog_hooks.h"
#include "engine/gameflow/app/app_settings_hooks.h"
#include "engine/gameflow/app/app_window_hooks.h"
#include "engine/gameflow/app/save_failure_notice.h"

namespace save { class GameRMS; }
namespace graphics { class Graphics; }
namespace audio {
class AudioData;
}
namespace graphics { class WindowHandler; }
namespace camera {
class AbstractCamera;
}

namespace gameflow {

// Application warnings: queued once each, shown as a prompt when the start-up is done.
enum AppWarningCode : int32_t {
    kAppWarningWindowTooSmall = 0,
    kAppWarningPortrait = 1,
    kAppWarningNoSoundDevice = 2,
    kAppWarningLowHardware = 3,
};

// What the application tells its listeners.
enum AppEvent : int32_t {
    kAppEventShutdownBegins = 2,
    kAppEventShutdownEnded = 3,
};

class GameApp {
public:
    // The listeners' callback: (user data, event code, 0).
    using ListenerCallback = void (*)(void* user, int32_t event, int32_t reserved);

    // The application of the process, or null before one is made and after it is deleted.
    static GameApp* Instance();
    // The fonts file named by the last SetupLanguage (empty before).
    static const std::string& GetActiveFontsFile();

    // Takes the handler (deleted with the application), opens the log at the path and loads
    // the string table of the system's language. The name is not used.
    GameApp(std::unique_ptr<graphics::WindowHandler> handler, const std::string& name, const std::string& logPath);
    virtual ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // ---- Virtual operations: the game's customisation points -------------------------

    // The start-up of the engine and the game; false when the window or the renderer could
    // not be set up (the player was told) or the window was closed meanwhile.
    virtual bool ReloadGame();
    virtual bool Shutdown();
    // One frame; false ends the main loop.
    virtual bool Tick();
    // Draws a loading frame through the installed loading hook, when there is one.
    virtual void RunLoadingCallback();
    virtual bool DestroyWindow();
    // Rebuilds the display after a mode change or a lost device.
    virtual bool ResetDisplay();
    // The next Tick unloads and reloads the game.
    virtual void RequestReload();
    virtual bool HasDistroID() const;
    // Shutdown (and a reload) save the store first.
    virtual bool SaveOnExit() const { return true; }
    virtual bool UsesAchievements() const { return true; }
    // Achievements that survive a reload: LoadConfig neither makes nor UnloadGame deletes them.
    virtual bool KeepsAchievements() const { return false; }
    // Writes "Build version <major>.<minor>" into the panels that show it.
    virtual void SetVersion(int32_t major, int32_t minor);
    // The window title from the string table (GetTitleKey), else from the fallback used as
    // a key, else the fallback itself; nothing for an empty fallback and no title text.
    virtual void SetWindowTitle(const std::string& fallbackTitle);
    virtual std::string GetTitleKey() const { return "GAME_TITLE"; }
    virtual void OnInitFonts() = 0;
    virtual void InitInput() = 0;
    virtual void SetupConsole() = 0;
    // Makes the game's data, audio data and first state.
    virtual void InitGame() = 0;
    // The save file's name inside the save folder.
    virtual std::string GetSaveFileName() const = 0;
    virtual void MountArchives() = 0;
    // Run when the start-up is done: queues the display warnings and shows the first.
    virtual void CheckAppWarnings();
    virtual void ShowAppWarning();
    virtual bool DefersAppWarnings() const { return false; }
    virtual bool ExpectsSound() const { return false; }
    // Megabytes of texture memory below which the renderer warns; 0 makes no check.
    virtual uint32_t GetMinTextureMemory() const { return 0; }
    // The slowest acceptable processor figure; 0 makes no check.
    virtual uint32_t GetMinimumProcessor() const { return 0; }
    virtual bool AllowsFullscreen() const { return true; }
    virtual bool ForcesFullscreen() const { return false; }
    // A window too large for the desktop is still accepted (as 4:3 when that fits).
    virtual bool AcceptsAnyWindowSize() const { return false; }
    // The window frame counts when testing whether a window fits the desktop.
    virtual bool CountsWindowFrame() const { return true; }
    // Frames are paced slowly while the window is out of focus.
    virtual bool PauseWhenInactive() const { return true; }
    // A profile whose name begins with it is a cheat profile; empty turns that off. The
    // configuration's "CheatKeyword" replaces the default "we_love_tulips".
    virtual std::string GetCheatKeyword() const;
    virtual bool CheatsAllowed() const;
    virtual bool DeveloperMode() const { return false; }
    virtual std::string GetLanguageFile(const std::string& language) const;
    virtual std::string GetDefaultLanguage() const { return "english"; }
    virtual bool UsesDefaultMainMenu() const { return true; }
    virtual std::string GetFontsFile() const { return "fonts/fonts.lua"; }
    // Alt+Enter: the settings toggle fullscreen when they allow it now.
    virtual void OnFullscreenKey();
    virtual void OpenSettings();
    // After every window reset, once the device is usable again.
    virtual void OnDeviceRecreated() {}
    virtual std::string GetMoreGamesKey() const { return "more_games"; }
    virtual bool UsesMoreGamesDownloads() const { return false; }
    virtual bool ShowsMoreGames() const { return true; }
    virtual bool LocalizesPaths() const { return true; }
    // "ui/x.png" becomes "ui_french/x.png" while the UI's language is not English. Answers
    // LocalizesPaths.
    virtual bool LocalizePath(std::string& path) const;
    virtual void StartAppDialog(int32_t arg);
    virtual void CloseAppDialog(int32_t arg);
    virtual bool IsQuitting() const;
    virtual bool UseVersionTags() const { return true; }
    virtual bool AddsVersionTags() const { return UseVersionTags(); }
    virtual std::string GetDistroFile() const { return "distro/distro.lua"; }
    // Configuration, save store, window and renderer, language, cursors, input, fonts,
    // console and camera; false when the window or the renderer cannot be set up.
    virtual bool InitGraphics();
    virtual void CreateStartupMarker();
    virtual std::unique_ptr<save::GameRMS> CreateSaveStore();
    virtual std::unique_ptr<Achievements> CreateAchievements();
    virtual std::unique_ptr<GameSettings> CreateSettings();
    virtual std::unique_ptr<AppDialog> CreateAppDialog(int32_t arg) { return nullptr; }
    // The language to run in: the configuration's when forced or nothing is saved ("auto"
    // meaning the system's), else the saved one when it is known. Stored in the save store.
    virtual std::string SetupLanguage();
    virtual void LoadConfig(const std::string& fileName);
    virtual void UnloadGame();
    virtual void SetupMainMenu();
    virtual void AddVersionTags();
    // The main menu's quit button; false lets the settings ask the quit question.
    virtual bool OnQuitRequest(int32_t a, int32_t b) { return false; }

    // ---- Configuration ---------------------------------------------------------------
    std::string GetConfigString(const std::string& key, const std::string& defaultValue) const;
    int32_t GetConfigInt(const std::string& key, int32_t defaultValue) const;
    bool GetConfigBool(const std::string& key, bool defaultValue) const;

    // ---- Window mode at start-up (game_app_window.cpp) ---------------------------------
    // Chooses windowed or fullscreen, the window size, and starts the renderer's window.
    bool SetupWindow();
    // Whether a window of W x H fits the desktop (with the frame when CountsWindowFrame);
    // `switchedTo43` tells the caller to narrow a wide window to 4:3, which then fits.
    bool CanSupportWindowedMode(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                bool& switchedTo43) const;
    // The margins that centre the logical game area in the window.
    void RefreshPixelOffsets(bool fullscreen);

    // ---- Frames, warnings, listeners (game_app_frame.cpp, game_app_shutdown.cpp) -------
    // The loading bar is full after n loading frames; the count restarts.
    void SetLoadingProgressBound(int32_t n);
    // The loading bar's frames so far and the count that fills it, set together (a bound
    // below 1 keeps the old one).
    void SetLoadingProgress(int32_t count, int32_t bound);
    int32_t GetLoadingProgressCount() const { return m_loadingCount; }
    int32_t GetLoadingProgressBound() const { return m_loadingBound; }
    // On once loading is done: the loading frames of panels and sets stop.
    void SetLoadingFramesOff(bool off) { m_loadingOff = off; }
    // The settings object a game made itself (instead of SetupMainMenu's).
    void SetSettings(std::unique_ptr<GameSettings> settings) { m_settings = std::move(settings); }
    void AddAppWarning(int32_t code);
    std::u16string GetAppWarningKey(int32_t code) const;
    // True (after a 100 ms sleep) while nothing should be drawn: the session is suspended,
    // or a fullscreen window is unfocused or minimised.
    bool IsRenderSuspended();
    // After the current state failed to render: wait, then reset the display unless the
    // window idles, is an unfocused or minimised fullscreen window, or Alt is held.
    void RenderFallback();
    // The mouse is over the game area or the window is fullscreen: the cursor follows.
    bool IsGameAreaActive() const;
    void NotifyListeners(int32_t event);
    // Run by Shutdown, last added first: early ones before any subsystem stops, late ones
    // after the save store is gone.
    void AddShutdownCallback(std::function<void()> callback, bool early);
    void AddListener(ListenerCallback callback, void* user);

    // ---- Sound (app_audio.cpp) ---------------------------------------------------------
    // Opens the sound output and hands the game's sound content to the audio manager, which
    // loads the data's sound bank and applies the volumes kept in the save's settings. The
    // game's InitGame calls it. False when the device does not start: the game goes on
    // silent (logged). A second call (after a reload) opens the output afresh.
    // With `startMusicWhenCached` the data's start music set plays once the sound bank is
    // cached; otherwise the music waits for the screen that asks for it.
    bool StartAudio(std::unique_ptr<audio::AudioData> data, bool startMusicWhenCached = false);
    // The audio manager's frame: merged sound requests, loops, the music schedule.
    void TickAudio(float dt);
    // Sends the video clips' sound into push streams of the audio device (app_video.cpp).
    static void RouteVideoSound();
    // Sets the device's three user volumes (percent, clamped to 0..100) and keeps them in
    // the save's settings, which are written with the store.
    void SetVolumes(int32_t sound, int32_t music, int32_t voice);

    // ---- Saving ------------------------------------------------------------------------
    // The save store could not write (its host hears it): logged, and the player is told
    // once per run by a prompt at the next frame that can show one; never during the
    // shutdown.
    void ReportSaveFailure(int32_t code) { m_saveNotice.Report(code); }
    const gameflow::SaveFailureNotice& GetSaveFailureNotice() const { return m_saveNotice; }

    // ---- State -------------------------------------------------------------------------
    graphics::WindowHandler* GetWindowHandler() const { return m_windowHandler.get(); }
    // The default camera, made by InitGraphics; null before.
    camera::AbstractCamera* GetCamera() const { return m_camera.get(); }
    save::GameRMS* GetSaveStore() const { return m_saveStore.get(); }
    Achievements* GetAchievements() const { return m_achievements.get(); }
    GameSettings* GetSettings() const { return m_settings.get(); }
    AppDialog* GetAppDialog() const { return m_appDialog.get(); }
    const gameflow::AppConfig& GetConfig() const { return m_config; }
    const std::string& GetSaveName() const { return m_saveName; }
    const std::string& GetDistroID() const { return m_distroId; }
    bool IsFullscreen() const { return m_fullscreen; }
    bool IsStarting() const { return m_starting; }
    bool IsStarted() const { return m_started; }
    bool IsShuttingDown() const { return m_quitting; }
    bool IsReloadRequested() const { return m_reloadRequested; }
    bool HasStartupMarker() const { return m_startupMarker != nullptr; }
    const std::vector<int32_t>& GetAppWarnings() const { return m_appWarnings; }
    int32_t GetLoadingCount() const { return m_loadingCount; }
    int32_t GetLoadingBound() const { return m_loadingBound; }
    float GetLoadingProgress() const { return m_loadingProgress; }
    std::vector<std::string>& GetMoreGamesEntries() { return m_moreGamesEntries; }

    // The logical screen size (screen/logical_screen_size.h) and the play-field choice.
    int32_t GetLogicalWidth() const;
    int32_t GetLogicalHeight() const;
    void SetLogicalSize(int32_t width, int32_t height);
    bool GetAutoPlayScale() const { return m_autoPlayScale; }
    void SetAutoPlayScale(bool on) { m_autoPlayScale = on; }

    // The exit code the renderer asked for when it could not start; 0 when none.
    int32_t GetRequestedExitCode() const { return m_requestedExitCode; }

protected:
    // What the save store asks of the application; a game's own store is made with it.
    save::SaveHost& GetSaveHost() { return m_saveHost; }
    // The loading hook installed by ReloadGame; the user value is the application.
    static void OnLoadingProgress(void* app);

    // Deletes the store (saving first when it is loaded and SaveOnExit answers true, with
    // the outcome logged).
    void CloseSaveStore();
    // Stored by the graphics hooks' ExitProcess: the start-up ends instead of the process.
    void RequestExit(int32_t code);

    // The display mode chosen at start-up, and why it differs from the one asked for: the
    // window did not fit (warning 0) or a portrait desktop forced a window (warning 1).
    bool m_fullscreen = false;
    bool m_fellBackToFullscreen = false;
    bool m_forcedWindowed = false;

private:
    struct ShutdownCallback {
        std::function<void()> callback;
        bool early = false;
    };
    struct Listener {
        ListenerCallback callback = nullptr;
        void* user = nullptr;
    };

    // The window size SetupWindow works out, and the desktop it must fit (pixels).
    struct WindowPlan {
        int32_t width = 0;
        int32_t height = 0;
        int32_t desktopWidth = 0;
        int32_t desktopHeight = 0;
    };

    friend class gameflow::AppGraphicsHooks;
    friend class gameflow::AppSettingsHooks;

    // SetupWindow's steps (game_app_window.cpp). Narrows the window to 4:3 when only that
    // fits the desktop; false when no window fits.
    bool FitWindowToDesktop(WindowPlan& plan);
    // Windowed or fullscreen, from the saved choice, the game's rules and the desktop; false
    // (the player told) when a portrait desktop fits neither.
    bool ChooseDisplayMode(WindowPlan& plan, graphics::Graphics& renderer);
    // The best fullscreen size, then a forced size (the handler's, else the configuration's)
    // or the scaled window.
    void SizeWindow(WindowPlan& plan, graphics::Graphics& renderer);
    // Starts the renderer's window, in a window when fullscreen fails; false (the player
    // told) when neither starts.
    bool StartRendererWindow(WindowPlan& plan, graphics::Graphics& renderer);

    // Looks from above and behind at the origin; cleared to black once.
    void CreateDefaultCamera();
    bool BeginLoadingFrame();
    bool EndLoadingFrame();
    void RunShutdownCallbacks(bool early);
    // Switches the string table to the language, else to English, else to the first known
    // language (the save store then keeps the one taken).
    void ApplyLanguage(const std::string& language);
    static void SetActiveFontsFile(const std::string& file);

    std::unique_ptr<camera::AbstractCamera> m_camera;
    std::unique_ptr<graphics::WindowHandler> m_windowHandler;
    gameflow::AppConfig m_config;
    gameflow::AppSaveHost m_saveHost;
    gameflow::AppGraphicsHooks m_graphicsHooks;
    gameflow::AppWindowHooks m_windowHooks;
    gameflow::AppFlowHooks m_flowHooks;
    gameflow::AppSettingsHooks m_settingsHooks;
    gameflow::AppLanguageHooks m_languageHooks;
    gameflow::AppLevelDialogHooks m_levelDialogHooks;
    int32_t m_loadingCount = 0;
    int32_t m_loadingBound = 1000;
    float m_loadingProgress = 0.0f;
    bool m_loadingOff = false;
    bool m_loadingPanelShown = false;
    double m_lastLoadingFrameTime = -1.0;
    bool m_starting = false;
    std::unique_ptr<Achievements> m_achievements;
    std::unique_ptr<StartupMarker> m_startupMarker;
    std::unique_ptr<save::GameRMS> m_saveStore;
    gameflow::SaveFailureNotice m_saveNotice;
    std::unique_ptr<GameSettings> m_settings;
    std::unique_ptr<AppDialog> m_appDialog;
    std::string m_saveName = "vlm";
    std::string m_distroId;
    std::vector<int32_t> m_appWarnings;
    std::vector<ShutdownCallback> m_shutdownCallbacks;
    bool m_started = false;
    bool m_quitting = false;
    bool m_reloadRequested = false;
    std::vector<std::string> m_moreGamesEntries;
    std::vector<Listener> m_listeners;
    bool m_autoPlayScale = false;
    int32_t m_requestedExitCode = 0;
};

}  // namespace gameflow
