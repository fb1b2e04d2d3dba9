#pragma once
// The audio device over a mixer that mixes on the test's thread, working in a temporary
// folder that holds the test's sound and data files.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/device/bass_audio.h"
#include "engine/audio/manager/audio_data.h"
#include "engine/core/save/game_rms.h"
#include "tests/support/audio/audio_test_support.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"

namespace audiotest {

// Mono 16-bit WAV bytes of `frames` frames of `value` at 44100 Hz.
std::string ConstantWav(float value, uint32_t frames);

// A game's content description from plain lists.
class ListAudioData : public audio::AudioData {
public:
    std::vector<std::string> musicSets, stings, sounds, loops;
    std::vector<bool> uniqueSounds, interruptSounds, pausingStings;
    bool preloadMusic = false;
    bool preloadBank = false;
    bool playWhileUnfocused = false;
    bool crossFade = true;
    std::string extension = ".wav";
    int32_t startSet = 0;
    int32_t nextSet = -1;   // ChooseNextMusicSet switches to it when not -1
    int32_t resumeCalls = 0;

    int32_t GetStartMusicSet() const override { return startSet; }
    std::string GetExtension() const override { return extension; }
    bool ShouldCrossFade(int32_t, int32_t) const override { return crossFade; }
    bool PreloadMusic() const override { return preloadMusic; }
    bool PreloadBank() const override { return preloadBank; }
    bool PlayWhileUnfocused() const override { return playWhileUnfocused; }
    bool IsSoundUnique(int32_t i) const override { return Flag(uniqueSounds, i); }
    bool IsSoundInterrupting(int32_t i) const override { return Flag(interruptSounds, i); }
    bool IsPausingSting(int32_t i) const override { return Flag(pausingStings, i); }
    int32_t GetMusicSetCount() const override { return Count(musicSets); }
    int32_t GetStingCount() const override { return Count(stings); }
    int32_t GetSoundCount() const override { return Count(sounds); }
    int32_t GetLoopCount() const override { return Count(loops); }
    std::string GetMusicSetName(int32_t i) const override { return At(musicSets, i); }
    std::string GetStingName(int32_t i) const override { return At(stings, i); }
    std::string GetSoundName(int32_t i) const override { return At(sounds, i); }
    std::string GetLoopName(int32_t i) const override { return At(loops, i); }
    void ChooseNextMusicSet(int32_t& set) override {
        if (nextSet != -1) set = nextSet;
    }
    void OnMusicResume(int32_t&) override { ++resumeCalls; }

private:
    static bool Flag(const std::vector<bool>& flags, int32_t i) {
        return i >= 0 && i < static_cast<int32_t>(flags.size()) && flags[static_cast<size_t>(i)];
    }
    static int32_t Count(const std::vector<std::string>& list) { return static_cast<int32_t>(list.size()); }
    static std::string At(const std::vector<std::string>& list, int32_t i) {
        return i >= 0 && i < Count(list) ? list[static_cast<size_t>(i)] : std::string();
    }
};

// A save store in the temporary folder, installed as the application's store.
class TestSaveStore {
public:
    explicit TestSaveStore(const std::string& folder);
    ~TestSaveStore();
    save::GameRMS& Store() { return *m_store; }

private:
    std::unique_ptr<savetest::TestHost> m_host;
    std::unique_ptr<save::GameRMS> m_store;
};

class AudioDeviceTest : public ::testing::Test {
protected:
    AudioDeviceTest();

    // Writes a file below the working folder.
    void WriteFile(const std::string& path, const std::string& bytes) { m_dir.Write(path, bytes); }
    void WriteConstant(const std::string& path, float value, uint32_t frames) {
        WriteFile(path, ConstantWav(value, frames));
    }
    // Starts the device (the output opens in manual mode).
    void InitDevice(const std::string& bankPath = "", bool preload = false);
    // Mixes `frames` stereo frames.
    std::vector<float> Mix(uint32_t frames);
    // The largest left value of a mix.
    static float PeakLeft(const std::vector<float>& mix);
    float VolumeOf(uint32_t channel);
    float FrequencyOf(uint32_t channel);
    // The library handle of a loaded sample id, 0 when none.
    uint32_t HandleOf(uint32_t sampleId) const;
    // How many channels of the sample exist.
    size_t ChannelCountOf(uint32_t sampleId);

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    std::unique_ptr<audio::BassAudio> m_device = std::make_unique<audio::BassAudio>(mixer::Output::Manual);
};

}  // namespace audiotest
