// Unload and shutdown, the application warnings, the application dialog, the default main
// menu, and the callbacks and listeners that follow the shutdown.

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/state_cache.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/console/console.h"
#include "engine/graphics/camera/abstract_camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/text/font_custom_draw.h"

namespace gameflow {

namespace {

// Takes the game down at two depths and holds the warning queue and the application dialog.
// UnloadGame drops the content so that ReloadGame can build it again, and Shutdown also stops the
// sound device, fonts, console, camera and graphics. Both save through CloseSaveStore: UnloadGame
// does so first, Shutdown only near its end, between the early and the late shutdown callbacks.
// Warnings are queued by code, and each ShowAppWarning call takes at most one from the front.
void StopAudio() {
    audio::Audio& device = audio::Audio::Instance();
    if (audio::AudioManager::Exists()) {
        audio::AudioManager::Instance().StopAll();
        audio::AudioManager::Instance().Unload();
    }
    device.StopMusic();
    device.FreeSamples();
}

}  // namespace

void GameApp::CloseSaveStore() {
    // With no store there is nothing to do, so a shutdown after an unload may call this again.
    if (!m_saveStore) return;
    // Without a save folder (the player was told) the store would land in the working
    // folder, which is the game's data: it is not written.
    const bool hasFolder = !m_saveHost.GetSaveFolder().empty();
    // A store that never loaded is not written, which keeps its contents from replacing the file
    // on disk.
    if (m_saveStore->IsLoaded() && SaveOnExit() && hasFolder) {
        if (m_saveStore->Save())
            LOG_INIT << "Save written on exit: " << m_saveStore->GetPath();
        else
            LOG_ERROR << "The save on exit failed; the previous save is kept: " << m_saveStore->GetPath();
    }
    m_saveStore->ClearChunks();
    // Must come before the reset, or the global pointer would outlive the store. The comparison
    // leaves another store's registration alone.
    if (save::GameRMS::Instance() == m_saveStore.get()) save::GameRMS::SetInstance(nullptr);
    m_saveStore.reset();
}

// The window handler, camera, settings, listeners and shutdown callbacks stay in place, since the
// reload that follows in Tick goes on using the same application object.
void GameApp::UnloadGame() {
    // The player's changes since the last save are kept: the store is written before it
    // goes, while the achievements it saves are still there.
    CloseSaveStore();
    if (!KeepsAchievements()) m_achievements.reset();
    gameflow::AppServices& services = gameflow::AppServices::Get();
    services.ClearPopups();
    services.ResetGameFlow();
    services.ShutdownCursors();
    services.RemoveAllPanels();
    services.ClearContentCaches();
    res::ResMan::Instance().UnloadAll();
    lang::StrMan::Instance().Clear();
    StopAudio();
    m_startupMarker.reset();
}

bool GameApp::Shutdown() {
    // Set before anything else, so callbacks and listeners that ask IsShuttingDown already get
    // true.
    m_quitting = true;
    m_started = false;
    gameflow::AppServices& services = gameflow::AppServices::Get();
    services.ReleaseScreenScale();
    RunShutdownCallbacks(true);
    NotifyListeners(kAppEventShutdownBegins);
    services.ShutdownCursors();
    if (m_windowHandler) m_windowHandler->OnShutdown();
    // The music is halted and the manager unloaded while the device they play through still runs.
    audio::Audio::Instance().HaltMusic();
    if (audio::AudioManager::Exists()) audio::AudioManager::Instance().Unload();
    audio::Audio::Instance().Shutdown();
    LOG_INIT << "Server connection shutdown";
    services.ShutdownGameFlow();
    LOG_INIT << "Gameflow manager shutdown";
    fonts::FontManager::Instance().Shutdown();
    ui::FontCustomDrawManager::Instance().Clear();
    LOG_INIT << "Font manager shutdown";
    if (console::Console* console = console::Console::GetReady()) console->Shutdown();
    LOG_INIT << "Console shutdown";
    script::StateCache& cache = script::StateCache::Instance();
    if (cache.IsEnabled()) {
        cache.ClearCache();
        cache.SetEnabled(false);
    }
    LOG_INIT << "StateCache shutdown";
    // Released while the graphics resources still exist; those go further down.
    m_camera.reset();
    // The popups hold their panels: they go first.
    services.ClearPopups();
    services.RemoveAllPanels();
    LOG_INIT << "UI shutdown";
    res::ResMan::Instance().UnloadAll();
    services.ShutdownGraphicsCaches();
    graphics::ShutdownGraphicsResources();
    LOG_INIT << "Graphics shutdown";
    m_startupMarker.reset();
    // The subsystems are down by now, but the late callbacks have not run: they find no store,
    // while early ones can still change what is saved.
    CloseSaveStore();
    RunShutdownCallbacks(false);
    m_shutdownCallbacks.clear();
    NotifyListeners(kAppEventShutdownEnded);
    m_listeners.clear();
    return true;
}

void GameApp::AddShutdownCallback(std::function<void()> callback, bool early) {
    // Empty callbacks are refused here because calling an empty std::function throws.
    if (callback) m_shutdownCallbacks.push_back({std::move(callback), early});
}

// With A early, B late and C early added in that order, the early pass runs C then A and leaves B
// for the late pass. A late callback added during the early pass also runs in the late one.
void GameApp::RunShutdownCallbacks(bool early) {
    // Last added first; each leaves the list before it runs, so one may add another.
    for (size_t i = m_shutdownCallbacks.size(); i-- > 0;) {
        // The bound is tested again because a callback that starts another run can shorten the
        // list.
        if (i >= m_shutdownCallbacks.size() || m_shutdownCallbacks[i].early != early) continue;
        // Moved into a local, since the callback may add to the vector and make it reallocate
        // while the function is still running.
        std::function<void()> callback = std::move(m_shutdownCallbacks[i].callback);
        m_shutdownCallbacks.erase(m_shutdownCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
        callback();
    }
}

void GameApp::AddListener(ListenerCallback callback, void* user) {
    if (callback) m_listeners.push_back({callback, user});
}

void GameApp::NotifyListeners(int32_t event) {
    // Works on a copy, so a listener may add another during the call; the new one hears only later
    // events.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) listener.callback(listener.user, event, 0);
}

// ---- warnings ------------------------------------------------------------------------

void GameApp::CheckAppWarnings() {
    // The mode actually taken is put into the save store, so the saved choice matches the screen,
    // and the flag is cleared so that one fallback warns once.
    if (m_fellBackToFullscreen) {
        AddAppWarning(kAppWarningWindowTooSmall);
        if (m_saveStore) m_saveStore->SetFullscreen(true);
        m_fellBackToFullscreen = false;
    } else if (m_forcedWindowed) {
        AddAppWarning(kAppWarningPortrait);
        if (m_saveStore) m_saveStore->SetFullscreen(false);
        m_forcedWindowed = false;
    }
    if (ExpectsSound() && !audio::Audio::Instance().HasDevice()) AddAppWarning(kAppWarningNoSoundDevice);
    if (!DefersAppWarnings()) ShowAppWarning();
    // Start-up counts as finished even when the warnings are deferred.
    m_starting = false;
}

void GameApp::AddAppWarning(int32_t code) {
    // Duplicates are refused only while the code is still queued; once shown, it can be queued
    // again.
    for (int32_t queued : m_appWarnings)
        if (queued == code) return;
    m_appWarnings.push_back(code);
}

std::u16string GameApp::GetAppWarningKey(int32_t code) const {
    switch (code) {
        case kAppWarningWindowTooSmall: return u"RESOLUTION_TOO_SMALL_TXT";
        case kAppWarningPortrait: return u"PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT";
        case kAppWarningNoSoundDevice: return u"NO_SOUND_DETECTED_TXT";
        case kAppWarningLowHardware: return u"LOW_HARDWARE_SPEC_TXT";
        default: return u"UNKNOWN_APPWARNING_ERROR";
    }
}

void GameApp::ShowAppWarning() {
    gameflow::AppServices& services = gameflow::AppServices::Get();
    // While another dialog is up the queue is left untouched, so the warning waits for a later
    // call.
    if (m_appWarnings.empty() || services.IsDialogPopupShown()) return;
    const int32_t code = m_appWarnings.front();
    // Removed before the text test below, so a warning without text cannot block those behind it.
    // Code 3 without text is dropped silently, while code 0 is prompted regardless.
    m_appWarnings.erase(m_appWarnings.begin());
    const std::u16string key = GetAppWarningKey(code);
    // The renderer's own warnings are shown only when the game has a text for them.
    if (code >= kAppWarningLowHardware && lang::StrMan::Instance().GetW(key, u"").empty()) return;
    services.StartPrompt(u"", key, u"OK_TXT");
}

// ---- application dialog and main menu ----------------------------------------------------

void GameApp::StartAppDialog(int32_t arg) {
    // Only one dialog exists at a time; the open one is closed with the new argument before its
    // successor is created.
    if (m_appDialog) CloseAppDialog(arg);
    m_appDialog = CreateAppDialog(arg);
    if (!m_appDialog) return;
    m_appDialog->Start(arg);
    // A dialog may finish inside Start; it is then closed at once, and GetAppDialog answers null
    // afterwards.
    if (m_appDialog->IsFinished()) CloseAppDialog(arg);
}

void GameApp::CloseAppDialog(int32_t arg) {
    if (!m_appDialog) return;
    m_appDialog->Close(arg);
    m_appDialog.reset();
}

void GameApp::SetupMainMenu() {
    // Replaces any earlier settings object, and CreateSettings may return null. The dialogs are
    // loaded before the default menu is set up with this application.
    m_settings = CreateSettings();
    if (m_settings) m_settings->LoadDialogs();
    if (UsesDefaultMainMenu()) gameflow::AppServices::Get().SetupDefaultMainMenu(*this);
}

}  // namespace gameflow
