// The mixer as a whole: start-up and shut-down, errors, devices, global pause, and the
// real-time outputs (SDL's dummy driver and the silent timer thread).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/audio/audio_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_until.h"

namespace audiotest {
namespace {

using mixer::Activity;
using mixer::Error;
using mixer::Handle;

// Until `done` holds; false after five seconds.
template <typename Predicate>
bool WaitFor(Predicate done) {
    // Tests whose output runs on its own thread can't step the mixing by hand, so they wait here
    // on a channel's state instead of counting frames.
    return testsupport::WaitUntil(done, std::chrono::seconds(5), std::chrono::milliseconds(5));
}

// LastError is read straight after the call it belongs to, because a later call can replace it.
// Device queries are the exception to the rule: index 0 can be read without Init.
TEST(MixerLifecycle, EveryCallFailsWithInitBeforeInit) {
    mixer::Mixer mixer;
    std::string wav = Encode(FileKind::Wav16, kRate, 1, Constant(0.5f, 100));
    float out[4];
    EXPECT_EQ(mixer.SampleLoad(wav.data(), wav.size(), 1, false), 0u);
    EXPECT_EQ(mixer::LastError(), Error::Init);
    // Two stereo frames take 2 * 2 = 4 floats, which is the size of the buffer.
    EXPECT_FALSE(mixer.Mix(out, 2));
    EXPECT_EQ(mixer::LastError(), Error::Init);
    // An activity query has no failing return value: it answers Stopped, and the error alone tells
    // a mixer that isn't running from a channel that has ended.
    EXPECT_EQ(mixer.ChannelIsActive(1), Activity::Stopped);
    EXPECT_EQ(mixer::LastError(), Error::Init);
    EXPECT_EQ(mixer.StreamCreatePush(kRate, 2), 0u);
    EXPECT_FALSE(mixer.Pause());
    EXPECT_FALSE(mixer.Free());
    EXPECT_EQ(mixer::LastError(), Error::Init);

    mixer::DeviceInfo device;
    ASSERT_TRUE(mixer.GetDeviceInfo(0, device));
    EXPECT_EQ(device.name, "No sound");
    EXPECT_FALSE(mixer.GetDeviceInfo(1, device));
    EXPECT_EQ(mixer::LastError(), Error::Device);
}

TEST(MixerLifecycle, InitRefusesASecondInitAndOddRates) {
    mixer::Mixer mixer;
    mixer::MixerDesc desc;
    desc.output = mixer::Output::Manual;
    // 50 lies under the minimum rate of 100 checked below. The refusal must also leave the mixer
    // uninitialised, or the Init at 48000 would fail with Already.
    desc.rate = 50;
    EXPECT_FALSE(mixer.Init(desc));
    EXPECT_EQ(mixer::LastError(), Error::Format);
    desc.rate = 48000;
    ASSERT_TRUE(mixer.Init(desc));
    EXPECT_EQ(mixer::LastError(), Error::Ok);
    // The settings are the same valid ones as before, so the refusal comes from the mixer already
    // running and not from the descriptor.
    EXPECT_FALSE(mixer.Init(desc));
    EXPECT_EQ(mixer::LastError(), Error::Already);
    mixer::OutputInfo info;
    ASSERT_TRUE(mixer.GetInfo(info));
    EXPECT_EQ(info.rate, 48000u);
    // The same limits, 100 and 200000, bound a channel's Frequency attribute in sample_test.cpp.
    EXPECT_EQ(info.minRate, 100u);
    EXPECT_EQ(info.maxRate, 200000u);
    EXPECT_EQ(info.output, mixer::Output::Manual);
}

TEST(MixerLifecycle, FreeForgetsEverythingAndHandlesAreNotReused) {
    mixer::Mixer mixer;
    mixer::MixerDesc desc;
    desc.output = mixer::Output::Manual;
    ASSERT_TRUE(mixer.Init(desc));
    std::string wav = Encode(FileKind::Wav16, kRate, 1, Constant(0.5f, 100));
    Handle sample = mixer.SampleLoad(wav.data(), wav.size(), 2, false);
    Handle channel = mixer.SampleGetChannel(sample);
    ASSERT_TRUE(mixer.SampleFree(sample));
    // The same bytes are loaded again just after the free, when a recycled handle would be most
    // likely to show. The new handle is compared with the old channel too, since samples and
    // channels share the Handle type and a stale value must not reach the new sound.
    Handle again = mixer.SampleLoad(wav.data(), wav.size(), 2, false);
    EXPECT_NE(again, sample);
    EXPECT_NE(again, channel);

    ASSERT_TRUE(mixer.Free());
    EXPECT_FALSE(mixer.IsInitialised());
    ASSERT_TRUE(mixer.Init(desc));
    // This sample was never freed by itself, so it is the mixer's Free that dropped it. The error
    // is Handle and not Init, because the mixer is running again by now.
    EXPECT_EQ(mixer.SampleGetChannel(again), 0u);
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST(MixerErrors, NamesFollowTheTable) {
    // The last row casts 99, which stands for no error in the table, and expects the same fallback
    // text as Error::Unknown.
    const struct {
        Error error;
        const char* name;
    } cases[] = {{Error::Ok, "OK"},           {Error::Mem, "MEM"},        {Error::Driver, "DRIVER"},
                 {Error::Handle, "HANDLE"},   {Error::Init, "INIT"},      {Error::Already, "ALREADY"},
                 {Error::NoChan, "NOCHAN"},   {Error::No3D, "NO3D"},      {Error::Device, "DEVICE"},
                 {Error::Timeout, "TIMEOUT"}, {Error::FileForm, "FILEFORM"}, {Error::Busy, "BUSY"},
                 {Error::Unknown, "UNKNOWN"}, {static_cast<Error>(99), "UNKNOWN"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(mixer::ErrorName(c.error), c.name);
    }
    // The numbers are pinned as well as the names: renumbering these enumerators breaks the test.
    EXPECT_EQ(static_cast<int>(Error::NoChan), 18);
    EXPECT_EQ(static_cast<int>(Error::Timeout), 40);
}

TEST(MixerErrors, EachThreadKeepsItsOwnLastError) {
    mixer::Mixer mixer;
    EXPECT_FALSE(mixer.Free());
    // Starts as Unknown so that the Ok checked below must have been written by the other thread.
    // The join makes that write complete before it is read here.
    Error other = Error::Unknown;
    std::thread([&] { other = mixer::LastError(); }).join();
    EXPECT_EQ(other, Error::Ok);
    EXPECT_EQ(mixer::LastError(), Error::Init);
}

using GlobalPause = ManualMixerTest;

// Global pause stops time for all channels but leaves each channel's own state alone, so both
// still report Playing while the output is silent.
TEST_F(GlobalPause, HoldsEveryChannelAndSilencesNewStartsUntilStart) {
    std::vector<float> ramp = Ramp(5000, 0.5f);
    Handle first = PlaySamples(ramp);
    MixFrames(100);
    ASSERT_TRUE(m_mixer.Pause());
    EXPECT_TRUE(m_mixer.IsPaused());
    Handle second = PlaySamples(Constant(0.25f, 5000));
    std::vector<float> paused = MixFrames(500);
    EXPECT_FLOAT_EQ(*std::max_element(paused.begin(), paused.end()), 0.0f);
    // Positions count 16-bit mono bytes: 100 frames * 2 = 200. The 500 frames mixed during the
    // pause have not moved it.
    EXPECT_EQ(m_mixer.ChannelGetPosition(first), 100 * 2);
    EXPECT_EQ(m_mixer.ChannelIsActive(first), Activity::Playing);
    EXPECT_EQ(m_mixer.ChannelIsActive(second), Activity::Playing);

    // A seek while paused is taken and holds when the output resumes.
    ASSERT_TRUE(m_mixer.ChannelSetPosition(first, 200 * 2));
    ASSERT_TRUE(m_mixer.Start());
    std::vector<float> resumed = MixFrames(1);
    // Byte 400 is frame 200, so the first frame after the pause is ramp[200] plus the 0.25 of the
    // channel that was started while paused.
    EXPECT_FLOAT_EQ(resumed[0], ramp[200] + 0.25f);
}

TEST(MixerOutputs, ManualMixIsRefusedWhenAThreadMixes) {
    mixer::Mixer mixer;
    mixer::MixerDesc desc;
    desc.output = mixer::Output::Null;
    ASSERT_TRUE(mixer.Init(desc));
    float out[8];
    // A second caller would take frames away from the thread that drives this output, so the call
    // is turned down with NotAvail.
    EXPECT_FALSE(mixer.Mix(out, 4));
    EXPECT_EQ(mixer::LastError(), Error::NotAvail);
}

TEST(MixerOutputs, SilentOutputStillPlaysSoundsInRealTime) {
    mixer::Mixer mixer;
    mixer::MixerDesc desc;
    desc.output = mixer::Output::Null;
    ASSERT_TRUE(mixer.Init(desc));
    mixer::DeviceInfo device;
    ASSERT_TRUE(mixer.GetDeviceInfo(0, device));
    EXPECT_EQ(device.name, "No sound");
    // With the silent output running, device 0 is both the default and the initialised one. With a
    // sound card it keeps just the enabled flag, as the last test checks.
    EXPECT_EQ(device.flags, mixer::kDeviceEnabled | mixer::kDeviceDefault | mixer::kDeviceInitialised);
    EXPECT_FALSE(mixer.GetDeviceInfo(1, device));

    // A tenth of a second of sound, far below the five-second limit of the wait. Nothing here
    // mixes by hand, so the channel can end only if the output's own thread advances it.
    std::string wav = Encode(FileKind::Wav16, kRate, 1, Constant(0.5f, kRate / 10));
    Handle sample = mixer.SampleLoad(wav.data(), wav.size(), 1, false);
    Handle channel = mixer.SampleGetChannel(sample);
    ASSERT_TRUE(mixer.ChannelPlay(channel, true));
    EXPECT_TRUE(WaitFor([&] { return mixer.ChannelIsActive(channel) == Activity::Stopped; }));
}

TEST(MixerOutputs, WithoutASoundCardTheGameRunsSilently) {
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string driver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing has to begin before Init, which writes the message looked for below.
    testsupport::LogCapture log;
    mixer::Mixer mixer;
    bool initialised = mixer.Init(mixer::MixerDesc());
    // Put back before the first ASSERT: a failing ASSERT leaves the test at once, and later tests
    // would then run with the bogus driver.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    ASSERT_TRUE(initialised);
    EXPECT_TRUE(log.Contains("No sound output (")) << log.Text();
    mixer::OutputInfo info;
    ASSERT_TRUE(mixer.GetInfo(info));
    // The default descriptor asks for the sound card. Init still succeeds, but falls back to the
    // silent output at the usual rate.
    EXPECT_EQ(info.output, mixer::Output::Null);
    EXPECT_EQ(info.rate, kRate);
    mixer::DeviceInfo device;
    ASSERT_TRUE(mixer.GetDeviceInfo(0, device));
    EXPECT_EQ(device.flags & mixer::kDeviceInitialised, mixer::kDeviceInitialised);
}

TEST(MixerOutputs, SoundCardOutputMixesOnSdlsThread) {
    mixer::Mixer mixer;
    mixer::MixerDesc desc;  // the default output; tests run SDL's dummy audio driver
    ASSERT_TRUE(mixer.Init(desc));
    mixer::OutputInfo info;
    ASSERT_TRUE(mixer.GetInfo(info));
    // Fatal on purpose: after a fallback to the silent output, the checks below would be testing
    // the wrong thing.
    ASSERT_EQ(info.output, mixer::Output::Device) << "no SDL audio driver";
    EXPECT_EQ(info.driver, "dummy");
    mixer::DeviceInfo device;
    ASSERT_TRUE(mixer.GetDeviceInfo(1, device));
    EXPECT_EQ(device.name, "Default");
    EXPECT_EQ(device.driver, "dummy");
    EXPECT_EQ(device.flags, mixer::kDeviceEnabled | mixer::kDeviceDefault | mixer::kDeviceInitialised);
    ASSERT_TRUE(mixer.GetDeviceInfo(0, device));
    EXPECT_EQ(device.flags, mixer::kDeviceEnabled);

    // A push stream fed here while SDL's thread mixes it.
    Handle stream = mixer.StreamCreatePush(info.rate, 2);
    mixer.ChannelPlay(stream, false);
    // 441 stereo frames, pushed 20 times, make 8820 frames in all.
    std::vector<float> block(2 * 441, 0.25f);
    for (int i = 0; i < 20; ++i) {
        mixer.StreamPutData(stream, block.data(), 441);
    }
    // All data is queued before this wait, so Stalled means that the thread has used up what it
    // can.
    EXPECT_TRUE(WaitFor([&] { return mixer.ChannelIsActive(stream) == Activity::Stalled; }));
    // A float stereo frame is 8 bytes. The bound is 8800 frames or 70400 bytes, a little below the
    // 8820 pushed, because the stream holds back its last frame until more data comes.
    EXPECT_GE(mixer.ChannelGetPosition(stream), 20 * 440 * 8);
    // Free is called with the stream still alive and the output still running, so it has to shut
    // both down itself.
    EXPECT_TRUE(mixer.Free());
}

}  // namespace
}  // namespace audiotest
