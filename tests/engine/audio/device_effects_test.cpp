// The audio device's effects: start-up, effect volumes and pan, pitch, loops, the level
// meter, delays, broken files, pause with its queue, error texts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/names/name_hash.h"
#include "tests/engine/audio/audio_test_fixture.h"
#include "tests/support/log_capture.h"

namespace audiotest {
namespace {

using audio::BassAudio;

class DeviceEffects : public AudioDeviceTest {};

TEST_F(DeviceEffects, InitLogsTheOutputDevicesNumberedFromOne) {
    // The capture must exist before InitDevice, because the device list is logged during Init.
    testsupport::LogCapture log;
    InitDevice();
    EXPECT_TRUE(log.Contains("AUDIO INFORMATION"));
    EXPECT_EQ(log.Count("------------------------------------------"), 2);
    EXPECT_TRUE(log.Contains("Device 1:"));
    EXPECT_FALSE(log.Contains("Device 0:"));
    EXPECT_TRUE(log.Contains(" - Name   : No sound"));
    EXPECT_TRUE(log.Contains(" - Driver : no driver"));
    EXPECT_TRUE(log.Contains(" - Status : enabled, default, initialized"));
}

TEST_F(DeviceEffects, OperationsAreNeutralBeforeInit) {
    // The file is present and valid, so the zeros below come from the device not being started and
    // not from a failed load.
    WriteConstant("a.wav", 0.5f, 1000);
    EXPECT_EQ(m_device->GetSample("a.wav", false), 0u);
    EXPECT_EQ(m_device->PlaySound("a.wav", 1.0f, 0.0f), 0u);
    EXPECT_EQ(m_device->PlayMusic("a.wav", 1.0f, false), 0u);
    EXPECT_EQ(m_device->PlayVoice("a.wav", 1.0f), 0u);
    EXPECT_FALSE(m_device->IsBrokenSample("a.wav"));  // never tried
}

// Effect channel volume = 0.6 x sound-effect volume x the play's volume x 0.01, and a mono
// effect is heard alike on both sides.
TEST_F(DeviceEffects, EffectVolumeFollowsTheGainFormulaAndStaysCentred) {
    struct Case {
        int32_t soundVolume;
        float volume;
    };
    // The formula gives 0.42, 0.3 and 0.48 for these cases. The last one shows that a play volume
    // above 1 is not cut back to 1.
    const Case cases[] = {{70, 1.0f}, {100, 0.5f}, {40, 2.0f}};
    WriteConstant("tone.wav", 0.5f, 20000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    ASSERT_NE(id, 0u);
    for (const Case& c : cases) {
        m_device->SetSoundVolume(c.soundVolume);
        const uint32_t channel = m_device->PlaySample(id, c.volume);
        ASSERT_NE(channel, 0u);
        const float expected = 0.6f * static_cast<float>(c.soundVolume) * c.volume * 0.01f;
        EXPECT_NEAR(VolumeOf(channel), expected, 1e-5);
        std::vector<float> mix = Mix(2048);
        // Samples are interleaved, so index 4000 is the left side of frame 2000 and 4001 its right
        // side. For the first case the expected value is 0.5 x 0.42 = 0.21.
        EXPECT_NEAR(mix[4000], 0.5f * expected, 1e-3) << c.soundVolume;
        EXPECT_NEAR(mix[4001], mix[4000], 1e-6);
        // Without this stop, the next case's mix would contain both sounds added together.
        m_device->StopChannel(channel);
    }
}

TEST_F(DeviceEffects, RefusesEffectsAtOrBelowTheMinimumAudibleVolume) {
    WriteConstant("tone.wav", 0.5f, 1000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    m_device->SetSoundVolume(70);
    // The limit is tested on sound volume x play volume, without the 0.6 of the gain formula: 70 x
    // 0.07 = 4.9 is refused and 70 x 0.08 = 5.6 is heard.
    EXPECT_EQ(m_device->PlaySample(id, 0.07f), 0u);  // 4.9
    EXPECT_NE(m_device->PlaySample(id, 0.08f), 0u);  // 5.6
    m_device->SetSoundVolume(5);
    // 5 x 1.0 lands exactly on the limit and is refused too.
    EXPECT_EQ(m_device->PlaySample(id, 1.0f), 0u);
}

TEST_F(DeviceEffects, PitchScalesTheDefaultRateWithinTheOutputRates) {
    struct Case {
        float factor;
        float frequency;
    };
    // A factor of -1 keeps the sample's own rate. The others multiply 44100 and are held between
    // 100 and 200000 Hz: 0 is raised to 100, and 10 would give 441000 but stops at 200000.
    const Case cases[] = {{1.0f, 44100.0f}, {-1.0f, 44100.0f}, {2.0f, 88200.0f}, {0.5f, 22050.0f},
                          {0.0f, 100.0f},   {10.0f, 200000.0f}};
    WriteConstant("tone.wav", 0.5f, 40000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    for (const Case& c : cases) {
        const uint32_t channel = m_device->PlaySample(id, 1.0f);
        m_device->SetChannelPitch(channel, c.factor);
        EXPECT_FLOAT_EQ(FrequencyOf(channel), c.frequency) << c.factor;
        m_device->StopChannel(channel);
    }
    // Twice the rate plays twice as fast.
    const uint32_t channel = m_device->PlaySample(id, 1.0f);
    m_device->SetChannelPitch(channel, 2.0f);
    // The output moves on only through Mix, so 1000 output frames at twice the rate use up exactly
    // 2000 frames of the sound.
    Mix(1000);
    EXPECT_NEAR(m_device->GetChannelPosition(channel), 2000.0f / 44100.0f, 1e-4);
}

TEST_F(DeviceEffects, ALoopingSampleKeepsPlayingPastItsEnd) {
    WriteConstant("once.wav", 0.5f, 500);
    WriteConstant("loop.wav", 0.5f, 500);
    InitDevice();
    const uint32_t once = m_device->PlaySample(m_device->GetSample("once.wav", false), 1.0f);
    // Looping is chosen when the sample is fetched, not when it is played, hence a separate file
    // for each of the two sounds.
    const uint32_t loop = m_device->PlaySample(m_device->GetSample("loop.wav", true), 1.0f);
    std::vector<float> mix = Mix(2000);
    EXPECT_FALSE(m_device->IsChannelActive(once));
    EXPECT_TRUE(m_device->IsChannelActive(loop));
    // Frame 1900 lies well past the 500 frames of both files. No volume is set, so 0.42 relies on
    // the device starting with a sound volume of 70: 0.6 x 70 x 0.01.
    EXPECT_NEAR(mix[2 * 1900], 0.5f * 0.42f, 1e-3);  // only the loop is left
}

TEST_F(DeviceEffects, LevelMeterReportsTheSoundsPeakAndNothingOnceStopped) {
    WriteConstant("tone.wav", 0.5f, 20000);
    InitDevice();
    const uint32_t channel = m_device->PlaySample(m_device->GetSample("tone.wav", false), 1.0f);
    Mix(1024);
    // The meter reads the sample's own 0.5 and not the 0.21 that reaches the output after the
    // channel volume.
    EXPECT_NEAR(m_device->GetLevel(channel), 0.5f, 1e-3);  // before volume
    m_device->StopChannel(channel);
    EXPECT_EQ(m_device->GetLevel(channel), 0.0f);
    EXPECT_EQ(m_device->GetLevel(0), 0.0f);
}

TEST_F(DeviceEffects, DelayedPlaysStartOnTheFirstUpdateThatTakesTheDelayBelowZero) {
    WriteConstant("tone.wav", 0.5f, 40000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    EXPECT_NE(m_device->PlaySound("tone.wav", 1.0f, 0.0f), 0u);
    // A negative delay is treated like 0: the sound starts at once and its channel is returned.
    EXPECT_NE(m_device->PlaySound("tone.wav", 1.0f, -1.0f), 0u);
    EXPECT_EQ(ChannelCountOf(id), 2u);

    // A delayed play has no channel yet and returns 0, so here 0 does not mean failure. The
    // request shows up in GetDelayedPlayCount instead.
    EXPECT_EQ(m_device->PlaySound("tone.wav", 1.0f, 0.5f), 0u);
    m_device->Update(0.25f);
    // 0.5 and 0.25 are exact in binary, so two updates leave precisely 0 and the play keeps
    // waiting. The 0.01 that follows takes it below zero and starts it.
    m_device->Update(0.25f);  // exactly 0 left: not yet
    EXPECT_EQ(ChannelCountOf(id), 2u);
    EXPECT_EQ(m_device->GetDelayedPlayCount(), 1u);
    m_device->Update(0.01f);
    EXPECT_EQ(ChannelCountOf(id), 3u);
    EXPECT_EQ(m_device->GetDelayedPlayCount(), 0u);
}

TEST_F(DeviceEffects, WhilePausedSoundsAreDroppedAndDuePlaysDiscarded) {
    WriteConstant("tone.wav", 0.5f, 40000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    // This play is queued before the pause and falls due during it, while the one after Pause is
    // dropped at once.
    EXPECT_EQ(m_device->PlaySound("tone.wav", 1.0f, 0.1f), 0u);
    m_device->Pause();
    EXPECT_EQ(m_device->PlaySound("tone.wav", 1.0f, 0.0f), 0u);
    // The 0.2 passes the delay of 0.1 while paused. The play is thrown away, not held back until
    // Resume, which is why no channel exists at the end.
    m_device->Update(0.2f);
    m_device->Resume();
    EXPECT_EQ(m_device->GetDelayedPlayCount(), 0u);
    EXPECT_EQ(ChannelCountOf(id), 0u);
}

// Missing, truncated and foreign files: a log line, silence, and the path is not tried
// again even once a good file appears under it.
TEST_F(DeviceEffects, UnreadableSoundFilesGiveOneLogLineAndSilence) {
    const std::string wav = ConstantWav(0.5f, 1000);
    // A plain PCM WAV header takes 44 bytes, so 30 bytes end inside it and no sound data is left.
    WriteFile("short.wav", wav.substr(0, 30));
    WriteFile("foreign.wav", "this is not a sound file at all, only text");
    WriteFile("empty.ogg", "");
    InitDevice();
    for (const char* path : {"missing.wav", "short.wav", "foreign.wav", "empty.ogg"}) {
        // A new capture for each path keeps the count of 1 separate for every file.
        testsupport::LogCapture log;
        EXPECT_EQ(m_device->PlaySound(path, 1.0f, 0.0f), 0u) << path;
        EXPECT_TRUE(m_device->IsBrokenSample(path));
        EXPECT_EQ(log.Count("Unable to load sound"), 1) << path;
        // A good file now replaces the bad one. The second play still returns 0 and adds no log
        // line, because the path is already marked as broken and is not opened again.
        WriteFile(path, wav);
        EXPECT_EQ(m_device->PlaySound(path, 1.0f, 0.0f), 0u);
        EXPECT_EQ(log.Count("Unable to load sound"), 1);
    }
}

TEST_F(DeviceEffects, AllChannelsOfASampleBusyReportsTheLibraryError) {
    WriteConstant("tone.wav", 0.5f, 40000);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);
    // Nothing is mixed in this loop, so none of the sounds can end and give its channel back. The
    // next play is the first one over the limit.
    for (uint32_t i = 0; i < BassAudio::kSampleChannels; ++i) ASSERT_NE(m_device->PlaySample(id, 1.0f), 0u);
    testsupport::LogCapture log;
    EXPECT_EQ(m_device->PlaySample(id, 1.0f), 0u);
    EXPECT_TRUE(log.Contains("[BASS] sound system error: Can't get a free channel"));
}

// GetErrorText needs no device object, so this is a plain test without the fixture.
TEST(BassAudioErrors, EachCodeHasItsText) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // The last two rows, 2 and -1, stand for codes without a text of their own and must give the
    // fallback instead of a null pointer, which EXPECT_STREQ would report as different.
    const Case cases[] = {
        {1, "There is insufficient memory"},
        {3, "There is no available device driver. The device may already be in use"},
        {6, "The specified format is not supported by the device. Try changing the freq and flags parameters"},
        {8, "BASS_Init has not been successfully called"},
        {9, "BASS_Start has not been successfully called"},
        {14, "The device has already been initialized. BASS_Free must be called before it can be initialized "
             "again"},
        {18, "Can't get a free channel"},
        {21, "Could not initialize 3D support"},
        {23, "device is invalid"},
        {40, "The sample's minimum time gap has not yet passed since the last channel was created"},
        {2, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(BassAudio::GetErrorText(c.code), c.text) << c.code;
}

// While paused, stops and seeks of a channel are queued: stop then seek and seek then stop
// leave only the stop; two seeks leave the last position.
TEST_F(DeviceEffects, PauseQueuesStopsAndSeeksUntilResume) {
    // 88200 frames last two seconds, so every seek used below, up to 1.5 seconds, lies inside the
    // sound.
    WriteConstant("tone.wav", 0.5f, 88200);
    InitDevice();
    const uint32_t id = m_device->GetSample("tone.wav", false);

    const uint32_t a = m_device->PlaySample(id, 1.0f);
    const uint32_t b = m_device->PlaySample(id, 1.0f);
    const uint32_t c = m_device->PlaySample(id, 1.0f);
    m_device->Pause();
    m_device->StopChannel(a);
    m_device->SetChannelPosition(a, 0.5f);
    m_device->SetChannelPosition(b, 0.25f);
    m_device->StopChannel(b);
    m_device->SetChannelPosition(c, 0.25f);
    m_device->SetChannelPosition(c, 1.5f);
    // Six calls leave three entries, one for each channel: a later request on the same channel is
    // merged with the one already queued.
    EXPECT_EQ(m_device->GetPendingOpCount(), 3u);
    EXPECT_TRUE(m_device->IsChannelActive(a));  // nothing acted yet
    m_device->Resume();
    EXPECT_EQ(m_device->GetPendingOpCount(), 0u);
    EXPECT_FALSE(m_device->IsChannelActive(a));
    EXPECT_FALSE(m_device->IsChannelActive(b));
    EXPECT_TRUE(m_device->IsChannelActive(c));
    EXPECT_NEAR(m_device->GetChannelPosition(c), 1.5f, 1e-3);
}

TEST_F(DeviceEffects, PausedOutputIsSilentAndResumesWhereItStopped) {
    WriteConstant("tone.wav", 0.5f, 88200);
    InitDevice();
    const uint32_t channel = m_device->PlaySample(m_device->GetSample("tone.wav", false), 1.0f);
    Mix(1000);
    m_device->Pause();
    // The output still delivers frames while paused, but they are silent and the sound does not
    // advance.
    EXPECT_EQ(PeakLeft(Mix(1000)), 0.0f);
    m_device->Resume();
    // The sound at the starting volume gives 0.5 x 0.42 = 0.21, just above this bound.
    EXPECT_GT(PeakLeft(Mix(1000)), 0.2f);
    // Of the 3000 frames mixed, the 1000 mixed during the pause do not count, so the position is
    // 2000 frames.
    EXPECT_NEAR(m_device->GetChannelPosition(channel), 2000.0f / 44100.0f, 1e-4);
}

// The video sound feeds push streams of the device's mixer from its decoder threads.
TEST_F(DeviceEffects, PushStreamFedFromAnotherThreadPlaysThroughTheDeviceMixer) {
    InitDevice();
    mixer::Mixer& mix = m_device->GetMixer();
    const mixer::Handle stream = mix.StreamCreatePush(kRate, 1);
    ASSERT_NE(stream, 0u);
    // The stream's volume is set directly, so the effect gain formula plays no part and the 0.25
    // comes out unchanged.
    mix.ChannelSetAttribute(stream, mixer::Attribute::Volume, 1.0f);
    ASSERT_TRUE(mix.ChannelPlay(stream, false));
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        const std::vector<float> frames(4000, 0.25f);
        // Four blocks of 1000 frames are pushed. The buffer ends with the thread, so the mixer
        // must have taken over the data by the time each call returns.
        for (int i = 0; i < 4; ++i) mix.StreamPutData(stream, frames.data() + i * 1000, 1000);
        fed = true;
    });
    // Joining before mixing makes the result repeatable: all 4000 frames are queued, more than the
    // 3000 mixed next, so the stream does not run dry at frame 2000.
    feeder.join();
    ASSERT_TRUE(fed);
    std::vector<float> out = Mix(3000);
    EXPECT_NEAR(out[2 * 2000], 0.25f, 1e-4);
    EXPECT_NEAR(m_device->GetLevel(stream), 0.25f, 1e-3);
}

}  // namespace
}  // namespace audiotest
