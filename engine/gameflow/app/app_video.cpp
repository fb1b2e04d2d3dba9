// The application's side of video playback: the video sound goes into push streams of the
// audio device, and the video kit's manager goes with the graphics at shutdown.

#include "engine/audio/audio.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/graphics/video/video_sound.h"

namespace gameflow {

namespace {

uint32_t CreateVideoSoundStream(uint32_t frequency, uint32_t channels) {
    return audio::Audio::Instance().CreatePushStream(frequency, channels);
}

void PutVideoSound(uint32_t stream, const float* samples, uint32_t frames) {
    audio::Audio::Instance().PutPushData(stream, samples, frames);
}

void SetVideoSoundVolume(uint32_t stream, float volume) { audio::Audio::Instance().SetPushVolume(stream, volume); }

void PlayVideoSound(uint32_t stream) { audio::Audio::Instance().PlayPushStream(stream); }

void FreeVideoSoundStream(uint32_t stream) { audio::Audio::Instance().FreePushStream(stream); }

}  // namespace

void GameApp::RouteVideoSound() {
    graphics::VideoSoundRoute route;
    route.createStream = &CreateVideoSoundStream;
    route.putData = &PutVideoSound;
    route.setVolume = &SetVideoSoundVolume;
    route.play = &PlayVideoSound;
    route.freeStream = &FreeVideoSoundStream;
    graphics::SetVideoSoundRoute(route);
}

void AppServices::ShutdownGraphicsCaches() { graphics::TheoraStream::ShutdownManager(); }

}  // namespace gameflow
