#pragma once
// The game's sound list for audio tests: music sets, stings, sounds and loops given by name,
// in the order the audio manager numbers them, with the sound files' extension. Everything
// else keeps the audio data's defaults.
//
//   manager.Load(new testsupport::ListedAudioData({.sounds = {"chime", "whoosh"}}), true, false);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/manager/audio_data.h"

namespace testsupport {

struct AudioNames {
    std::vector<std::string> musicSets{};
    std::vector<std::string> stings{};
    std::vector<std::string> sounds{};
    std::vector<std::string> loops{};
    std::string extension = ".wav";
};

class ListedAudioData : public audio::AudioData {
public:
    explicit ListedAudioData(AudioNames names = {}) : m_names(std::move(names)) {}

    std::string GetExtension() const override { return m_names.extension; }
    int32_t GetMusicSetCount() const override { return Count(m_names.musicSets); }
    int32_t GetStingCount() const override { return Count(m_names.stings); }
    int32_t GetSoundCount() const override { return Count(m_names.sounds); }
    int32_t GetLoopCount() const override { return Count(m_names.loops); }
    std::string GetMusicSetName(int32_t index) const override { return At(m_names.musicSets, index); }
    std::string GetStingName(int32_t index) const override { return At(m_names.stings, index); }
    std::string GetSoundName(int32_t index) const override { return At(m_names.sounds, index); }
    std::string GetLoopName(int32_t index) const override { return At(m_names.loops, index); }

private:
    static int32_t Count(const std::vector<std::string>& names) { return static_cast<int32_t>(names.size()); }
    static std::string At(const std::vector<std::string>& names, int32_t index) {
        return index >= 0 && index < Count(names) ? names[static_cast<size_t>(index)] : std::string();
    }

    AudioNames m_names;
};

}  // namespace testsupport
