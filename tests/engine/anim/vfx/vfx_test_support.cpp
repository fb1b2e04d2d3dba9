#include "tests/engine/anim/vfx/vfx_test_support.h"

#include "engine/anim/vfx/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/support/audio/quiet_wav.h"

namespace vfxtest {

namespace {

// Two sounds of the sound bank, "chime" and "whoosh".
class EffectAudioData : public audio::AudioData {
public:
    std::string GetExtension() const override { return ".wav"; }
    int32_t GetMusicSetCount() const override { return 0; }
    int32_t GetStingCount() const override { return 0; }
    int32_t GetSoundCount() const override { return 2; }
    int32_t GetLoopCount() const override { return 0; }
    std::string GetMusicSetName(int32_t) const override { return ""; }
    std::string GetStingName(int32_t) const override { return ""; }
    std::string GetSoundName(int32_t index) const override { return index == 0 ? "chime" : "whoosh"; }
    std::string GetLoopName(int32_t) const override { return ""; }
};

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
    ASSERT_TRUE(audio::AudioManager::Instance().Load(new EffectAudioData(), true, false));
    vfx::SetVideoSource(&m_videos);
}

void VFXTest::TearDown() {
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
