/*
 * Sets up and clears the process-wide state that character tests share: character data, biped set,
 * audio device and mounted archives. Helpers write their input as files and then hand those to the
 * engine's singletons. The fixture's members record which archives and audio need undoing, and
 * TearDown works from them.
 */
#include "tests/engine/cutscene/character/char_test_support.h"

#include <chrono>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/audio/audio.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/vfs/vfs.h"
#include "engine/cutscene/character/char_data.h"
#include "tests/support/audio/audio_test_support.h"
#include "tests/support/wait_until.h"
#include "tools/arcpack/archive_writer.h"

namespace chartest {

void CharTest::SetUp() {
    SpriteTest::SetUp();
    Gfx().SetResolution(static_cast<uint32_t>(kCharScreenWidth), static_cast<uint32_t>(kCharScreenHeight));
    cutscene::CutsceneCharacterData::Reset();
    bones::BipedAnimationSet::Instance().Clear();
}

void CharTest::TearDown() {
    // The audio manager may still point at m_voice, a member of this fixture, so the voice is
    // stopped before the device is freed and the fixture goes away.
    StopVoice();
    for (const std::string& archive : m_archives) vfs::VFS::Instance().RemoveArchive(archive);
    if (m_audioStarted) audio::Audio::Instance().Free();
    cutscene::CutsceneCharacterData::Reset();
    bones::BipedAnimationSet::Instance().Clear();
    SpriteTest::TearDown();
}

void CharTest::AddBiped(const std::string& name, const std::vector<CharTestBone>& bones) {
    std::string lua = "AnimationData = {\n";
    for (const CharTestBone& bone : bones) {
        lua += "  { Name = \"" + bone.name + "\", DefaultImg = \"" + bone.image + "\", Height = 10, Frames = {";
        // Every frame repeats one pose, so frames = 2 gives two identical entries and only the
        // length varies.
        for (int i = 0; i < bone.frames; ++i) lua += " { Pos = {0, 0}, Rot = 0 },";
        lua += " } },\n";
    }
    lua += "}\n";
    WriteFile("anim/" + name + ".sbp", lua);
    ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua("anim/" + name + ".sbp"));
}

audio::Audio& CharTest::StartAudio() {
    audio::Audio& device = audio::Audio::Instance();
    // Repeated calls share one Init, and the flag lets TearDown free only a device started here.
    if (!m_audioStarted) device.Init("", false);
    m_audioStarted = true;
    return device;
}

bool CharTest::StartVoice(float level) {
    // Thirty seconds: the voice outlasts any test.
    constexpr uint32_t kRate = 22050;
    WriteFile("vo/line.wav", audiotest::Encode(audiotest::FileKind::Wav16, kRate, 1,
                                                 audiotest::Constant(level, 30 * kRate)));
    audio::Audio& device = StartAudio();
    const uint32_t channel = device.PlayVoice("vo/line.wav", 1.0f);
    if (channel == 0) return false;
    // The wait below reads the manager's level, so the voice is made current first; level 0.5 must
    // read above 0.45.
    audio::AudioManager::Instance().SetCurrentVoice(&m_voice, channel);
    // The device mixes on its own thread: wait for the meter to see the voice.
    return testsupport::WaitUntil([level] { return audio::AudioManager::Instance().GetVoiceLevel() > level * 0.9f; },
                                  std::chrono::seconds(5));
}

void CharTest::StopVoice() {
    // Without audio the manager is not touched, and another current voice is left alone.
    if (m_audioStarted && audio::AudioManager::Instance().GetCurrentVoice() == &m_voice) {
        audio::AudioManager::Instance().StopVoiceRecord(&m_voice);
    }
}

void CharTest::MountArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    arcpack::ArchiveWriter writer;
    for (const auto& [key, bytes] : files) EXPECT_TRUE(writer.AddFile(key, bytes, arcpack::Storage::Zlib));
    std::string archive;
    ASSERT_TRUE(writer.Build(archive));
    // The count of mounted archives keeps names distinct: characters0.arc, then characters1.arc.
    const std::string path = Folder().Write("characters" + std::to_string(m_archives.size()) + ".arc", archive);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(path, true), nullptr);
    // Reached only after a successful mount, so TearDown removes just those.
    m_archives.push_back(path);
}

}  // namespace chartest
