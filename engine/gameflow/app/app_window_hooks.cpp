/*
 * Answers the window handler by passing its calls to the application, the current game state, the
 * display-reset listeners, the fonts, the strings and the audio. Focus questions look up the
 * current state at each call and fall back to a fixed answer when there is none. Pausing sound
 * takes two steps, the current voice first and then the whole device.
 */
#include "engine/gameflow/app/app_window_hooks.h"

#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/screen/display_reset_hooks.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"

namespace gameflow {

bool AppWindowHooks::PauseWhenInactive() { return m_app.PauseWhenInactive(); }

void AppWindowHooks::OnFullscreenKey() { m_app.OnFullscreenKey(); }

bool AppWindowHooks::IsShuttingDown() { return m_app.IsShuttingDown(); }

std::string AppWindowHooks::GetDefaultLanguage() { return m_app.GetDefaultLanguage(); }

std::string AppWindowHooks::GetLanguageFile(const std::string& language) { return m_app.GetLanguageFile(language); }

bool AppWindowHooks::GetConfigBool(const std::string& key, bool fallback) { return m_app.GetConfigBool(key, fallback); }

// With no current state the answer is true, so losing the focus pauses during start-up or loading
// too. With one, the state decides and may depend on fullscreen.
bool AppWindowHooks::PauseOnFocusLoss(bool fullscreen) {
    const GameState* state = GameFlowManager::Instance().GetCurrent();
    return !state || state->PauseOnFocusLoss(fullscreen);
}

// The same rule as for pausing: true without a state, so audio paused while no state ran can come
// back.
bool AppWindowHooks::ResumeAudioOnFocus() {
    const GameState* state = GameFlowManager::Instance().GetCurrent();
    return !state || state->ResumeAudioOnFocus();
}

// A state change between pause and resume means OnPause and OnResume can reach different states,
// since the current one is looked up each time.
void AppWindowHooks::OnStatePause() {
    if (GameState* state = GameFlowManager::Instance().GetCurrent()) state->OnPause();
}

void AppWindowHooks::OnStateResume() {
    if (GameState* state = GameFlowManager::Instance().GetCurrent()) state->OnResume();
}

// SetFocusTime is static, so a registered AppServices set cannot intercept it, unlike AskYesNo
// below, which goes through Get().
void AppWindowHooks::OnFocusGained(float time) { AppServices::SetFocusTime(time); }

bool AppWindowHooks::AskYesNo(const std::u16string& messageKey, std::function<void()> onYes) {
    return AppServices::Get().StartYesNo(messageKey, std::move(onYes));
}

// Does nothing until the application has a settings object.
void AppWindowHooks::ToggleFullscreenQuietly() {
    if (GameSettings* settings = m_app.GetSettings()) settings->ToggleFullScreenQuietly();
}

// Runs the listeners' lost step; OnDisplayRestored runs the matching rebuild. ConnectUI adds the
// UI panels' listener to this same instance.
void AppWindowHooks::OnDisplayLost() { DisplayResetHooks::Instance().RunLost(); }

void AppWindowHooks::OnDisplayRestored() { DisplayResetHooks::Instance().RunRestored(); }

void AppWindowHooks::ReleaseFontTextures() { fonts::FontManager::Instance().ReleaseTextures(); }

void AppWindowHooks::ReloadFonts() { fonts::FontManager::Instance().ReloadFonts(); }

std::u16string AppWindowHooks::GetString(const std::string& key, const std::u16string& fallback) {
    return lang::StrMan::Instance().Get(key, fallback);
}

bool AppWindowHooks::IsAudioPaused() { return audio::Audio::Instance().IsPaused(); }

void AppWindowHooks::PauseAudio() {
    // Checked first so that Instance() is used only when a manager exists; the device below is
    // paused either way.
    if (audio::AudioManager::Exists()) {
        audio::AudioManager& manager = audio::AudioManager::Instance();
        // The manager keeps the record it was given; it only hands it out read-only.
        if (const audio::VoiceRecord* voice = manager.GetCurrentVoice()) {
            // The voice is suspended while the device still runs, before the pause below stops all
            // sound.
            manager.SuspendVoice(const_cast<audio::VoiceRecord*>(voice));
        }
    }
    audio::Audio::Instance().Pause();
}

void AppWindowHooks::ResumeAudio() { audio::Audio::Instance().Resume(); }

}  // namespace gameflow
