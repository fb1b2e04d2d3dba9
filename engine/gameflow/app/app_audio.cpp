// The application's sound: opening the output with the game's sound content, the audio
// manager's frame, and the three user volumes kept in the save's settings.

#include <algorithm>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/window/window_handler.h"

namespace gameflow {

bool GameApp::StartAudio(std::unique_ptr<audio::AudioData> data, bool startMusicWhenCached) {
    if (!data) return false;
    RouteVideoSound();
    audio::Audio& device = audio::Audio::Instance();
    audio::AudioManager& manager = audio::AudioManager::Instance();
    // After a reload the output is still open from the last start: it opens afresh.
    manager.Unload();
    if (device.IsInitialised()) device.Shutdown();
    manager.SetFocusQuery([]() {
        const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
        return !handler || handler->GetState().hasFocus;
    });
    if (!manager.Load(data.release(), true, startMusicWhenCached)) {
        LOG_WARNING << "The sound output could not be opened: the game goes on silent";
        return false;
    }
    LOG_INIT << "Sound output opened";
    return true;
}

void GameApp::TickAudio(float dt) {
    if (audio::AudioManager::Exists()) audio::AudioManager::Instance().Tick(dt);
}

void GameApp::SetVolumes(int32_t sound, int32_t music, int32_t voice) {
    sound = std::clamp(sound, 0, 100);
    music = std::clamp(music, 0, 100);
    voice = std::clamp(voice, 0, 100);
    audio::Audio& device = audio::Audio::Instance();
    device.SetSoundVolume(sound);
    device.SetMusicVolume(music);
    device.SetVoiceVolume(voice);
    if (audio::AudioManager::Exists()) audio::AudioManager::Instance().RefreshLoopVolumes();
    if (!m_saveStore) return;
    save::GameRMSHeader& settings = m_saveStore->GetHeader();
    settings.soundVolume = static_cast<float>(sound);
    settings.musicVolume = static_cast<float>(music);
    settings.voiceVolume = static_cast<float>(voice);
}

}  // namespace gameflow
