#include "demos/wv1/wv1_sound.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/app/game_app.h"

namespace wv1 {

SoundControls ReadSoundControls() {
    const audio::Audio& device = audio::Audio::Instance();
    SoundControls controls;
    controls.volume = device.GetSoundVolume() / 100.0f;
    // At an overall volume of 0 the music volume says nothing about the box: it stays checked.
    controls.music = device.GetMusicVolume() >= 1.0f || device.GetSoundVolume() < 1.0f;
    return controls;
}

void ApplySoundControls(gameflow::GameApp& app, const SoundControls& controls) {
    const int32_t volume = static_cast<int32_t>(std::lround(controls.volume * 100.0f));
    app.SetVolumes(volume, controls.music ? volume : 0, volume);
    audio::AudioManager& manager = audio::AudioManager::Instance();
    if (!controls.music) {
        manager.StopMusic();
    } else if (!manager.IsMusicPlaying()) {
        // Nothing starts while the music volume is below the audible minimum; the manager's
        // frame starts the set once it is audible.
        manager.RestartMusic();
    }
}

}  // namespace wv1
