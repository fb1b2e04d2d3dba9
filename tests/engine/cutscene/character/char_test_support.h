#pragma once
// What the character tests share: the sprite tests' recording renderer switched to an
// 800 x 600 logical screen in an empty working folder, the character library and the biped
// set emptied, and a voice-over of a steady loudness played on the process's audio device so
// that lip sync hears the real voice level.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace chartest {

constexpr float kCharScreenWidth = 800.0f;
constexpr float kCharScreenHeight = 600.0f;

// One biped bone that keeps a pose for a number of frames.
struct CharTestBone {
    std::string name;
    std::string image;
    int frames = 10;
};

class CharTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes character/<name>.lua.
    void WriteCharacter(const std::string& name, const std::string& lua) {
        WriteFile("character/" + name + ".lua", lua);
    }
    // Writes anim/<name>.sbp and adds it to the process's biped set.
    void AddBiped(const std::string& name, const std::vector<CharTestBone>& bones);
    // The process's audio device, initialised without sound banks; freed when the test ends.
    audio::Audio& StartAudio();
    // Starts a voice-over of a steady level (0 to 1) as the audio manager's current one and
    // waits until its level meter shows it; false when it never does.
    bool StartVoice(float level);
    void StopVoice();
    // Mounts an archive of the files (key, bytes) in front of the others until the test ends.
    void MountArchive(const std::vector<std::pair<std::string, std::string>>& files);

private:
    std::vector<std::string> m_archives;
    audio::VoiceRecord m_voice{"line", 0, true, false};
    bool m_audioStarted = false;
};

}  // namespace chartest
