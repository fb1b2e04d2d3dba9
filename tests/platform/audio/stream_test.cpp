// File streams, push streams fed from other threads, and tracker modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/support/audio/audio_test_support.h"
#include "tests/support/temp_dir.h"

namespace audiotest {
namespace {

using mixer::Activity;
using mixer::Error;
using mixer::Handle;

// The largest absolute value over both sides, so negative samples count as sound too. It returns 0
// for an empty buffer.
float PeakOf(const std::vector<float>& frames) {
    float peak = 0.0f;
    for (float v : frames) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

using FileStreams = ManualMixerTest;

TEST_F(FileStreams, PlaysFromDiskAndKeepsItsHandleAfterTheEnd) {
    testsupport::TempDir dir;
    std::vector<float> ramp = Ramp(3000);
    std::string path = dir.Write("music/theme.wav", Encode(FileKind::WavFloat, kRate, 1, ramp));
    Handle stream = m_mixer.StreamCreateFile(path, false);
    ASSERT_NE(stream, 0u) << mixer::ErrorName(mixer::LastError());
    // A new stream is stopped until it is played, and its full length is already known: 3000
    // frames * 2 bytes.
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Stopped);
    EXPECT_EQ(m_mixer.ChannelGetLength(stream), 6000);
    ASSERT_TRUE(m_mixer.ChannelPlay(stream, false));
    // Mixes 100 frames past the end, so that the end itself and the silence after it are both
    // covered.
    std::vector<float> out = MixFrames(3100);
    for (uint32_t k = 0; k < 3000; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], ramp[k]) << k;
    }
    EXPECT_FLOAT_EQ(out[2 * 3000], 0.0f);
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Stopped);
    // The position stays at the end of the stream instead of going back to 0, which is why a play
    // without restart gives no sound below.
    EXPECT_EQ(m_mixer.ChannelGetPosition(stream), 6000);

    // Play without restart stays at the end; with restart it begins again.
    m_mixer.ChannelPlay(stream, false);
    EXPECT_FLOAT_EQ(PeakOf(MixFrames(100)), 0.0f);
    m_mixer.ChannelPlay(stream, true);
    // Index 20 is the left side of frame 10, the last of the 11 frames mixed.
    EXPECT_FLOAT_EQ(MixFrames(11)[20], ramp[10]);
    EXPECT_TRUE(m_mixer.StreamFree(stream));
    // The first free made the handle invalid, so a second one fails with Handle and does no harm.
    EXPECT_FALSE(m_mixer.StreamFree(stream));
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST_F(FileStreams, LoopingStreamWrapsAndStopResumesInPlace) {
    std::vector<float> ramp = Ramp(1000);
    Handle stream = m_mixer.StreamCreateMemory(
        [&] {
            std::string bytes = Encode(FileKind::WavFloat, kRate, 1, ramp);
            // The stream takes a vector of bytes while the encoder returns a string, so the data
            // is copied over here.
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        }(),
        true);
    ASSERT_NE(stream, 0u);
    m_mixer.ChannelPlay(stream, false);
    std::vector<float> out = MixFrames(2500);
    for (uint32_t k = 0; k < 2500; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], ramp[k % 1000]) << k;
    }
    // 2500 frames in passes of 1000 leave 500 frames, counted as 16-bit bytes.
    EXPECT_EQ(m_mixer.ChannelGetPosition(stream), 500 * 2);
    // Stopping a stream keeps its handle and its place, so it acts like a pause that play without
    // restart picks up at frame 500. A sample's channel gives up its place when stopped.
    ASSERT_TRUE(m_mixer.ChannelStop(stream));
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Stopped);
    EXPECT_FLOAT_EQ(PeakOf(MixFrames(50)), 0.0f);
    m_mixer.ChannelPlay(stream, false);
    EXPECT_FLOAT_EQ(MixFrames(1)[0], ramp[500]);
}

TEST_F(FileStreams, SeeksInCompressedStreams) {
    std::vector<float> sine = Sine(441.0, kRate, kRate);
    for (FileKind kind : {FileKind::Ogg, FileKind::Flac}) {
        std::string bytes = Encode(kind, kRate, 1, sine);
        Handle stream = m_mixer.StreamCreateMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), false);
        ASSERT_NE(stream, 0u);
        // Half a second of mono is 22050 frames * 2 bytes = 44100. The seek is given in decoded
        // bytes and not in bytes of the compressed file.
        int64_t half = m_mixer.ChannelSeconds2Bytes(stream, 0.5);
        ASSERT_TRUE(m_mixer.ChannelSetPosition(stream, half));
        m_mixer.ChannelPlay(stream, false);
        std::vector<float> out = MixFrames(kRate / 4);
        // A start at 0.5 s plus a quarter of a second mixed gives 0.75 s, so the seek has to land
        // close to the exact frame.
        EXPECT_NEAR(m_mixer.ChannelBytes2Seconds(stream, m_mixer.ChannelGetPosition(stream)), 0.75, 1e-3);
        EXPECT_NEAR(PeakOf(out), 0.5f, 0.05f);
        // A quarter of a second is still unplayed, and it would mix into the next format's output
        // if the stream were kept.
        m_mixer.StreamFree(stream);
    }
}

TEST_F(FileStreams, MissingFileIsRefused) {
    testsupport::TempDir dir;
    EXPECT_EQ(m_mixer.StreamCreateFile(dir.File("no/such.ogg"), false), 0u);
    EXPECT_EQ(mixer::LastError(), Error::FileOpen);
    EXPECT_EQ(m_mixer.StreamCreateFile(dir.Path(), false), 0u);  // a folder
    // For a folder the test asks just that some error is set, without fixing which one.
    EXPECT_NE(mixer::LastError(), Error::Ok);
}

using PushStreams = ManualMixerTest;

TEST_F(PushStreams, StallWithoutDataAndPlayWhatIsPushedInOrder) {
    Handle stream = m_mixer.StreamCreatePush(kRate, 2);
    ASSERT_NE(stream, 0u);
    m_mixer.ChannelPlay(stream, false);
    // A push stream that is played with no data is Stalled, not Stopped: it has not ended and goes
    // on as soon as data arrives.
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Stalled);
    std::vector<float> frames;
    for (int i = 0; i < 200; ++i) {
        // Each frame has its own value and the sides have opposite signs, so lost, repeated or
        // swapped samples would all show.
        frames.push_back(0.001f * (i + 1));
        frames.push_back(-0.001f * (i + 1));
    }
    // Push streams count float bytes: 100 frames * 2 sides * 4 bytes = 800. The frame count is
    // passed in, but bytes are returned.
    EXPECT_EQ(m_mixer.StreamPutData(stream, frames.data(), 100), 100 * 2 * 4);
    // The state changes with the push itself, before anything is mixed.
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Playing);
    std::vector<float> first = MixFrames(150);
    EXPECT_EQ(m_mixer.ChannelIsActive(stream), Activity::Stalled);
    // Interpolation needs the next frame, so one frame waits for the next push.
    for (int k = 0; k < 99; ++k) {
        ASSERT_FLOAT_EQ(first[2 * k], frames[2 * k]) << k;
        ASSERT_FLOAT_EQ(first[2 * k + 1], frames[2 * k + 1]) << k;
    }
    // Frame 99 was pushed but is held back, so this output frame is silent.
    EXPECT_FLOAT_EQ(first[2 * 99], 0.0f);
    // 200 floats are 100 stereo frames, so this pushes the second half.
    m_mixer.StreamPutData(stream, frames.data() + 200, 100);
    std::vector<float> second = MixFrames(50);
    // The held frame comes out first and the new data follows it with no gap or repeat.
    EXPECT_FLOAT_EQ(second[0], frames[2 * 99]);
    EXPECT_FLOAT_EQ(second[2], frames[2 * 100]);
    // A push stream has no known end, so its length is -1 with NotAvail, and seeking is refused as
    // well.
    EXPECT_EQ(m_mixer.ChannelGetLength(stream), -1);
    EXPECT_EQ(mixer::LastError(), Error::NotAvail);
    EXPECT_FALSE(m_mixer.ChannelSetPosition(stream, 0));
}

TEST_F(PushStreams, FramesFromAnotherThreadArriveWholeAndInOrder) {
    constexpr int kChunks = 40;
    constexpr uint32_t kChunkFrames = 256;
    // 40 * 256 = 10240 frames.
    constexpr uint32_t kTotal = kChunks * kChunkFrames;
    Handle stream = m_mixer.StreamCreatePush(kRate, 1);
    ASSERT_TRUE(m_mixer.ChannelPlay(stream, false));
    std::thread producer([&] {
        std::vector<float> chunk(kChunkFrames);
        for (int c = 0; c < kChunks; ++c) {
            for (uint32_t i = 0; i < kChunkFrames; ++i) {
                // Values rise from 1 / 10240 up to 1 and are never zero, so a zero in the output
                // can only be a gap while the stream waited for data.
                chunk[i] = static_cast<float>(c * kChunkFrames + i + 1) / kTotal;
            }
            EXPECT_GE(m_mixer.StreamPutData(stream, chunk.data(), kChunkFrames), 0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    std::vector<float> heard;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Expects one frame less than was pushed, since the last one waits for a successor that never
    // comes. The deadline keeps a lost frame from hanging the test.
    while (heard.size() < kTotal - 1 && std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < 128; ++i) {
            // 97 does not divide the chunk size of 256, so the mixing calls keep crossing the
            // borders between chunks.
            std::vector<float> out = MixFrames(97);
            for (size_t k = 0; k < out.size(); k += 2) {
                if (out[k] != 0.0f) {
                    heard.push_back(out[k]);
                }
            }
        }
        std::this_thread::yield();
    }
    // Joined before the first ASSERT, because leaving the test with a running std::thread would
    // end the whole program.
    producer.join();
    ASSERT_EQ(heard.size(), kTotal - 1);
    for (uint32_t i = 0; i < kTotal - 1; ++i) {
        ASSERT_FLOAT_EQ(heard[i], static_cast<float>(i + 1) / kTotal) << i;
    }
}

TEST_F(PushStreams, RefuseBadFormatsAndOtherChannels) {
    EXPECT_EQ(m_mixer.StreamCreatePush(kRate, 0), 0u);
    EXPECT_EQ(mixer::LastError(), Error::Format);
    // 10 is below the lowest allowed rate of 100.
    EXPECT_EQ(m_mixer.StreamCreatePush(10, 2), 0u);
    float frame[2] = {0.0f, 0.0f};
    EXPECT_EQ(m_mixer.StreamPutData(12345, frame, 1), -1);
    EXPECT_EQ(mixer::LastError(), Error::Handle);
    Handle channel = PlaySamples(Constant(0.5f, 10));
    // The channel exists but belongs to a sample, so the error is NotAvail. A number that names
    // nothing gives Handle, as above.
    EXPECT_EQ(m_mixer.StreamPutData(channel, frame, 1), -1);
    EXPECT_EQ(mixer::LastError(), Error::NotAvail);
}

using Modules = ManualMixerTest;

TEST_F(Modules, PlayOnceAtTheOutputRateAndKeepTheirHandle) {
    std::string mod = MakeModule();
    Handle music = m_mixer.MusicLoad(mod.data(), mod.size(), false);
    ASSERT_NE(music, 0u) << mixer::ErrorName(mixer::LastError());
    mixer::ChannelInfo info;
    ASSERT_TRUE(m_mixer.ChannelGetInfo(music, info));
    EXPECT_EQ(info.kind, mixer::ChannelKind::Module);
    // A module has no sample rate of its own here: it reports the output rate and two sides.
    EXPECT_EQ(info.frequency, kRate);
    EXPECT_EQ(info.channels, 2u);
    // Rows last 0.12 s, so 1.92 s is 16 rows.
    EXPECT_NEAR(m_mixer.ChannelBytes2Seconds(music, m_mixer.ChannelGetLength(music)), 1.92, 0.01);

    m_mixer.ChannelPlay(music, true);
    EXPECT_GT(PeakOf(MixFrames(kRate / 2)), 0.05f);
    EXPECT_EQ(m_mixer.ChannelIsActive(music), Activity::Playing);
    // Together with the half second above this makes 2.5 s, which leaves 0.58 s after the song for
    // the last note to fade.
    MixFrames(kRate * 2);  // the last note rings a little past the song's end
    EXPECT_EQ(m_mixer.ChannelIsActive(music), Activity::Stopped);
    EXPECT_FLOAT_EQ(PeakOf(MixFrames(1000)), 0.0f);
    EXPECT_TRUE(m_mixer.MusicFree(music));
    // Stopped is also what a finished module reports, so only the Handle error shows that this one
    // is gone.
    EXPECT_EQ(m_mixer.ChannelIsActive(music), Activity::Stopped);
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST_F(Modules, LoopAndSeekToARow) {
    std::string mod = MakeModule();
    Handle music = m_mixer.MusicLoad(mod.data(), mod.size(), true);
    ASSERT_NE(music, 0u);
    m_mixer.ChannelPlay(music, true);
    MixFrames(kRate * 3);
    EXPECT_EQ(m_mixer.ChannelIsActive(music), Activity::Playing);
    // Three seconds of a 1.92 s song: the second pass is 1.08 s in.
    EXPECT_NEAR(m_mixer.ChannelBytes2Seconds(music, m_mixer.ChannelGetPosition(music)), 1.08, 0.001);
    EXPECT_GT(PeakOf(MixFrames(kRate / 4)), 0.05f);

    // Rows last 0.12 s: a seek to 1.0 s lands on the start of a row next to it.
    ASSERT_TRUE(m_mixer.ChannelSetPosition(music, m_mixer.ChannelSeconds2Bytes(music, 1.0)));
    double landed = m_mixer.ChannelBytes2Seconds(music, m_mixer.ChannelGetPosition(music));
    // 1.0 s lies between row 8 at 0.96 s and row 9 at 1.08 s, and either is within one row of the
    // target.
    EXPECT_NEAR(landed, 1.0, 0.12);
    // std::remainder measures the signed distance to the nearest multiple. A landing just under a
    // row start therefore reads near 0, where fmod would give nearly 0.12.
    EXPECT_NEAR(std::remainder(landed, 0.12), 0.0, 0.001) << landed;
    // A module must be freed with MusicFree; StreamFree treats its handle as unknown.
    EXPECT_FALSE(m_mixer.StreamFree(music));
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST_F(Modules, ForeignBytesAreRefused) {
    std::string text = "this is not music at all, just a line of text";
    // Covers plain text, no bytes at all, and a real module cut off after 30 bytes. All three must
    // fail with the same FileForm error.
    for (const std::string& bytes : {text, std::string(), MakeModule().substr(0, 30)}) {
        EXPECT_EQ(m_mixer.MusicLoad(bytes.data(), bytes.size(), false), 0u);
        EXPECT_EQ(mixer::LastError(), Error::FileForm);
    }
}

}  // namespace
}  // namespace audiotest
