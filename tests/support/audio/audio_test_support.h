#pragma once
// Sound files made by the tests themselves, and a mixer that mixes on the test's thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace audiotest {

constexpr uint32_t kRate = 44100;

enum class FileKind { WavFloat, Wav16, Ogg, Flac, Mp3 };

// The bytes of a sound file holding `samples` (interleaved, `channels` a frame).
std::string Encode(FileKind kind, uint32_t rate, uint32_t channels, const std::vector<float>& samples);
// `frames` frames of `value` on every channel.
std::vector<float> Constant(float value, uint32_t frames, uint32_t channels = 1);
// Mono frames i / frames * scale: every frame different, so order and position show.
std::vector<float> Ramp(uint32_t frames, float scale = 1.0f);
// A sine of `hz` at `rate`, amplitude 0.5.
std::vector<float> Sine(double hz, uint32_t rate, uint32_t frames);
// A four-channel module of one pattern that plays 16 rows of a looped square wave
// (1.92 s) on channel 1.
std::string MakeModule();

// A mixer opened without an output thread, so each test mixes exactly what it asks for.
class ManualMixerTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Mixes `frames` stereo frames and returns them interleaved.
    std::vector<float> MixFrames(uint32_t frames);
    // A playing channel of a new sample made from `samples`.
    mixer::Handle PlaySamples(const std::vector<float>& samples, uint32_t rate = kRate,
                              uint32_t channels = 1, bool loop = false);
    mixer::Handle LoadSample(const std::string& bytes, uint32_t maxChannels = 4, bool loop = false);

    mixer::Mixer m_mixer;
};

}  // namespace audiotest
