/*
 * Sets up and dismantles the surroundings of an effect test: sound files, a running audio manager
 * and the fixture's clips as the global video source. SetUp leaves m_system null, so a test calls
 * UseTable before System().
 */
#include "tests/engine/anim/vfx/vfx_test_support.h"

#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/audio/listed_audio_data.h"

namespace vfxtest {

namespace {

}  // namespace

void VFXTest::SetUp() {
    SpriteTest::SetUp();
    WriteFile("sounds/chime.wav", testsupport::QuietWav(0.5f));
    WriteFile("sounds/whoosh.wav", testsupport::QuietWav(0.5f));
    WriteFile("sounds/soundbank.lua", R"(SoundBank = {
        { Name = "chime", Filename = "sounds/chime.wav" },
        { Name = "whoosh", Filename = "sounds/whoosh.wav" },
    })");
    audio::Audio::Instance().Init("", false);
    audio::AudioManager::Instance().SetFocusQuery([] { return true; });
    // A failed load leaves SetUp here, before the video source is set; gtest then skips the test
    // body but still runs TearDown.
    ASSERT_TRUE(audio::AudioManager::Instance().Load(new testsupport::ListedAudioData({.sounds = {"chime", "whoosh"}}), true, false));
    vfx::SetVideoSource(&m_videos);
}

void VFXTest::TearDown() {
    // The system goes first, while the video source and audio manager are still in place for its
    // destruction.
    m_system.reset();
    vfx::SetVideoSource(nullptr);
    audio::AudioManager::Instance().Unload();
    audio::AudioManager::Instance().SetFocusQuery(nullptr);
    audio::Audio::Instance().Free();
    SpriteTest::TearDown();
}

void VFXTest::UseTable(const std::string& rows) {
    WriteFile(vfx::VFXSystemData::kFileName, "SpecialFX = {\n" + rows + "\n}\n");
    vfx::VFXSystemData::Instance().Load();
    // Built after the load; on a second call the previous system is destroyed only once the new
    // one exists.
    m_system = std::make_unique<vfx::VFXSystem>();
}

bool VFXTest::SoundRequested(const std::string& name) { return audio::AudioManager::Instance().HasSound(name); }

std::vector<std::string> VFXTest::TakeDrawn() {
    std::vector<std::string> names;
    for (const TestVideo::Drawn& drawn : m_videos.drawn) names.push_back(drawn.name);
    m_videos.drawn.clear();
    return names;
}

}  // namespace vfxtest
