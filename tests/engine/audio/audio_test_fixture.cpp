/*
 * Builds test sounds and wraps the audio device so that tests can drive it by hand. A test writes
 * its files, calls InitDevice, starts sounds, then calls Mix, and the peak, volume, frequency and
 * channel helpers read the result back from the device's mixer. Device-dependent helpers count on
 * InitDevice having succeeded.
 */
#include "tests/engine/audio/audio_test_fixture.h"

#include <algorithm>

namespace audiotest {

std::string ConstantWav(float value, uint32_t frames) {
    return Encode(FileKind::Wav16, kRate, 1, Constant(value, frames));
}

TestSaveStore::TestSaveStore(const std::string& folder)
    : m_host(std::make_unique<savetest::TestHost>(folder)), m_store(std::make_unique<save::GameRMS>(*m_host)) {
    save::GameRMS::SetInstance(m_store.get());
}

// The instance pointer is cleared before the members go, so it does not outlast the store. The
// store is then destroyed before the host it was built on.
TestSaveStore::~TestSaveStore() { save::GameRMS::SetInstance(nullptr); }

AudioDeviceTest::AudioDeviceTest() { EXPECT_TRUE(m_folder.Ok()); }

void AudioDeviceTest::InitDevice(const std::string& bankPath, bool preload) {
    m_device->Init(bankPath, preload);
    ASSERT_TRUE(m_device->IsInitialised());
}

std::vector<float> AudioDeviceTest::Mix(uint32_t frames) {
    std::vector<float> out(size_t{frames} * 2, 0.0f);
    EXPECT_TRUE(m_device->GetMixer().Mix(out.data(), frames));
    return out;
}

float AudioDeviceTest::PeakLeft(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (size_t i = 0; i < mix.size(); i += 2) peak = std::max(peak, std::abs(mix[i]));
    return peak;
}

float AudioDeviceTest::VolumeOf(uint32_t channel) {
    // A query that leaves the value untouched shows as -1, which no expected volume matches.
    float value = -1.0f;
    m_device->GetMixer().ChannelGetAttribute(channel, mixer::Attribute::Volume, value);
    return value;
}

float AudioDeviceTest::FrequencyOf(uint32_t channel) {
    float value = -1.0f;
    m_device->GetMixer().ChannelGetAttribute(channel, mixer::Attribute::Frequency, value);
    return value;
}

uint32_t AudioDeviceTest::HandleOf(uint32_t sampleId) const {
    const audio::Sample* sample = m_device->FindSample(sampleId);
    return sample ? sample->handle : 0;
}

size_t AudioDeviceTest::ChannelCountOf(uint32_t sampleId) {
    const uint32_t handle = HandleOf(sampleId);
    return handle ? m_device->GetMixer().SampleGetChannels(handle).size() : 0;
}

}  // namespace audiotest
