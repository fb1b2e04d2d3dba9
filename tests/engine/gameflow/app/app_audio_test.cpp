// The application's sound: the output opened with the game's content, the three user
// volumes kept in the save's settings and applied at the next start, and the output closed
// at shutdown. The output is SDL's dummy driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/save/game_rms.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/audio/listed_audio_data.h"

namespace {

using apptest::AppTest;
using apptest::TestApp;

TEST_F(AppTest, TheSoundOutputOpensAtStartAndClosesAtShutdown) {
    audio::Audio& device = audio::Audio::Instance();
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    EXPECT_FALSE(app->StartAudio(nullptr));
    ASSERT_TRUE(app->StartAudio(std::make_unique<testsupport::ListedAudioData>(testsupport::AudioNames{.extension = ".ogg"})));
    EXPECT_TRUE(device.IsInitialised());
    EXPECT_NE(audio::AudioManager::Instance().GetData(), nullptr);
    // Started again, as after a reload: the output opens afresh.
    ASSERT_TRUE(app->StartAudio(std::make_unique<testsupport::ListedAudioData>(testsupport::AudioNames{.extension = ".ogg"})));
    EXPECT_TRUE(device.IsInitialised());
    app->Shutdown();
    EXPECT_FALSE(device.IsInitialised());
    EXPECT_EQ(audio::AudioManager::Instance().GetData(), nullptr);
}

TEST_F(AppTest, WithoutAnOutputTheGameGoesOnSilentAndSaysSo) {
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    testsupport::LogCapture log;
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    // The mix runs on a timer of its own: sounds still play and end in time, unheard.
    EXPECT_TRUE(app->StartAudio(std::make_unique<testsupport::ListedAudioData>(testsupport::AudioNames{.extension = ".ogg"})));
    EXPECT_TRUE(audio::Audio::Instance().IsInitialised());
    EXPECT_TRUE(log.Contains("No sound output")) << log.Text();
    app->Shutdown();
}

TEST_F(AppTest, VolumesAreClampedKeptInTheSaveAndAppliedAtTheNextStart) {
    audio::Audio& device = audio::Audio::Instance();
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app));
    ASSERT_TRUE(app->StartAudio(std::make_unique<testsupport::ListedAudioData>(testsupport::AudioNames{.extension = ".ogg"})));
    app->SetVolumes(35, -4, 120);
    EXPECT_EQ(device.GetSoundVolume(), 35.0f);
    EXPECT_EQ(device.GetMusicVolume(), 0.0f);
    EXPECT_EQ(device.GetVoiceVolume(), 100.0f);
    const save::GameRMSHeader& settings = app->GetSaveStore()->GetHeader();
    EXPECT_EQ(settings.soundVolume, 35.0f);
    EXPECT_EQ(settings.musicVolume, 0.0f);
    EXPECT_EQ(settings.voiceVolume, 100.0f);
    app->Shutdown();
    app.reset();

    // Other volumes in the device meanwhile: the next start takes the saved ones.
    device.SetSoundVolume(70);
    device.SetMusicVolume(70);
    device.SetVoiceVolume(70);
    app = MakeApp();
    ASSERT_TRUE(Start(*app));
    ASSERT_TRUE(app->StartAudio(std::make_unique<testsupport::ListedAudioData>(testsupport::AudioNames{.extension = ".ogg"})));
    EXPECT_EQ(device.GetSoundVolume(), 35.0f);
    EXPECT_EQ(device.GetMusicVolume(), 0.0f);
    EXPECT_EQ(device.GetVoiceVolume(), 100.0f);
    app->Shutdown();
}

}  // namespace
