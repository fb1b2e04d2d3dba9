// Samples on a manually mixed mixer: volume, pan, pitch, loops, positions, the level meter
// and the channel limit of each sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/audio/audio_test_support.h"

namespace audiotest {
namespace {

using mixer::Activity;
using mixer::Attribute;
using mixer::Error;
using mixer::Handle;

using SampleMixing = ManualMixerTest;

// The last two rows are the clamp: 1.5 is heard as 1.0 and -0.5 as silence. Setting such a value
// still succeeds.
TEST_F(SampleMixing, VolumeScalesLinearlyAndIsClamped) {
    const struct {
        float volume;
        float heard;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    Handle sample = LoadSample(Encode(FileKind::WavFloat, kRate, 1, Constant(1.0f, 1000)), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        // Each case takes a new channel and sets the volume before the start, so the level holds
        // from the first frame. A change during play would glide instead.
        Handle channel = m_mixer.SampleGetChannel(sample);
        ASSERT_TRUE(m_mixer.ChannelSetAttribute(channel, Attribute::Volume, c.volume));
        ASSERT_TRUE(m_mixer.ChannelPlay(channel, true));
        std::vector<float> out = MixFrames(256);
        for (float v : out) {
            ASSERT_FLOAT_EQ(v, c.heard);
        }
        // The sample has 1000 frames and only 256 were mixed, so without this stop the channel
        // would add its sound to the next case.
        m_mixer.ChannelStop(channel);
    }
}

// Pan only turns down the far side. At -0.5 the left stays at 0.5 and the right becomes 0.5 * (1 -
// 0.5) = 0.25. A pan of -3 is clamped to -1, which mutes the right.
TEST_F(SampleMixing, PanIsABalanceThatKeepsTheNearSideAtFullLevel) {
    const struct {
        float pan;
        float left;
        float right;
    } cases[] = {{-1.0f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.25f}, {0.0f, 0.5f, 0.5f},
                 {0.5f, 0.25f, 0.5f}, {1.0f, 0.0f, 0.5f},   {-3.0f, 0.5f, 0.0f}};
    Handle sample = LoadSample(Encode(FileKind::WavFloat, kRate, 1, Constant(0.5f, 1000)), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        Handle channel = m_mixer.SampleGetChannel(sample);
        m_mixer.ChannelSetAttribute(channel, Attribute::Pan, c.pan);
        m_mixer.ChannelPlay(channel, true);
        std::vector<float> out = MixFrames(64);
        EXPECT_FLOAT_EQ(out[0], c.left);
        EXPECT_FLOAT_EQ(out[1], c.right);
        // Indexes 126 and 127 are the two sides of frame 63, the last one mixed. Equal first and
        // last frames show that a pan set before the start does not glide in.
        EXPECT_FLOAT_EQ(out[126], c.left);
        EXPECT_FLOAT_EQ(out[127], c.right);
        m_mixer.ChannelStop(channel);
    }
}

TEST_F(SampleMixing, StereoSidesStayApartAndChannelsAddUp) {
    std::vector<float> stereo;
    for (int i = 0; i < 500; ++i) {
        stereo.push_back(0.5f);
        stereo.push_back(-0.25f);
    }
    PlaySamples(stereo, kRate, 2);
    // The mono sound goes to both sides, so the sums are 0.5 + 0.125 = 0.625 on the left and -0.25
    // + 0.125 = -0.125 on the right.
    PlaySamples(Constant(0.125f, 500));
    std::vector<float> out = MixFrames(100);
    EXPECT_FLOAT_EQ(out[0], 0.625f);
    EXPECT_FLOAT_EQ(out[1], -0.125f);
}

TEST_F(SampleMixing, VolumeChangeWhilePlayingGlidesOverOneBlock) {
    Handle channel = PlaySamples(Constant(1.0f, 5000));
    // Gets the channel under way first, since a volume set before the start applies at once and
    // would show no glide.
    MixFrames(64);
    m_mixer.ChannelSetAttribute(channel, Attribute::Volume, 0.5f);
    std::vector<float> glide = MixFrames(64);
    // The first frame has already left 1.0 but not reached 0.5, and the last of the 64 frames is
    // exactly on target. A jump in level would be heard as a click.
    EXPECT_GT(glide[0], 0.5f);
    EXPECT_LT(glide[0], 1.0f);
    EXPECT_FLOAT_EQ(glide[126], 0.5f);
    // Steps by two to compare left values with left values; the level may never rise on its way
    // down.
    for (size_t i = 2; i < glide.size(); i += 2) {
        EXPECT_LE(glide[i], glide[i - 2]);
    }
    std::vector<float> after = MixFrames(64);
    EXPECT_FLOAT_EQ(after[0], 0.5f);
}

TEST_F(SampleMixing, LowerRateIsInterpolatedLinearlyAndLastsLonger) {
    std::vector<float> ramp = Ramp(1000);
    Handle channel = PlaySamples(ramp, kRate / 2);
    std::vector<float> out = MixFrames(2100);
    // Source frame k falls on output frame 2k, whose left value is at index 4k. Output frame 2k +
    // 1 at index 4k + 2 lies halfway to the next source frame. The loop ends before frame 999,
    // which has no right-hand neighbour to blend with.
    for (uint32_t k = 0; k < 999; ++k) {
        ASSERT_NEAR(out[4 * k], ramp[k], 1e-6f) << k;
        ASSERT_NEAR(out[4 * k + 2], (ramp[k] + ramp[k + 1]) / 2, 1e-6f) << k;
    }
    // 1000 frames at half the output rate: 2000 output frames, the last one held.
    EXPECT_FLOAT_EQ(out[2 * 1999], ramp[999]);
    // Output frame 2000 is the first one past the end, so it must be silent.
    EXPECT_FLOAT_EQ(out[2 * 2000], 0.0f);
    EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Stopped);
}

TEST_F(SampleMixing, FrequencyAttributeChangesSpeedAndIsClamped) {
    Handle sample = LoadSample(Encode(FileKind::WavFloat, kRate, 1, Constant(1.0f, 4410)));
    Handle channel = m_mixer.SampleGetChannel(sample);
    // At double speed the 4410 frames last 2205 output frames: frame 2204 still sounds and frame
    // 2205 is silent.
    ASSERT_TRUE(m_mixer.ChannelSetAttribute(channel, Attribute::Frequency, 2.0f * kRate));
    m_mixer.ChannelPlay(channel, true);
    std::vector<float> out = MixFrames(3000);
    EXPECT_FLOAT_EQ(out[2 * 2204], 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 2205], 0.0f);

    // The first channel has played to its end and its handle is gone, so the clamping is checked
    // on a second one that is never started.
    Handle other = m_mixer.SampleGetChannel(sample);
    const struct {
        float set;
        float read;
    } cases[] = {{50.0f, 100.0f}, {1e7f, 200000.0f}, {22050.0f, 22050.0f}, {0.0f, 44100.0f}};
    for (const auto& c : cases) {
        float value = 0.0f;
        ASSERT_TRUE(m_mixer.ChannelSetAttribute(other, Attribute::Frequency, c.set));
        ASSERT_TRUE(m_mixer.ChannelGetAttribute(other, Attribute::Frequency, value));
        EXPECT_EQ(value, c.read) << c.set;
    }
    // A negative rate is refused with an error, unlike 50, which is quietly raised to 100.
    EXPECT_FALSE(m_mixer.ChannelSetAttribute(other, Attribute::Frequency, -1.0f));
    EXPECT_EQ(mixer::LastError(), Error::IllParam);
    mixer::ChannelInfo info;
    ASSERT_TRUE(m_mixer.ChannelGetInfo(other, info));
    EXPECT_EQ(info.frequency, kRate);  // the default rate stays the base for pitch changes
}

TEST_F(SampleMixing, PitchedSineKeepsItsShape) {
    // 441 Hz at 44100 played at 22050 Hz is a 220.5 Hz sine: 200 frames a cycle.
    Handle channel = PlaySamples(Sine(441.0, kRate, kRate));
    m_mixer.ChannelSetAttribute(channel, Attribute::Frequency, kRate / 2.0f);
    std::vector<float> out = MixFrames(4000);
    for (uint32_t k = 0; k < 4000; ++k) {
        float expected = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 220.5 * k / kRate));
        // The source has 100 frames a cycle. Halfway between two frames, linear interpolation
        // misses the sine by at most 0.5 * (1 - cos(pi / 100)), about 0.00025, well inside the
        // tolerance.
        ASSERT_NEAR(out[2 * k], expected, 2e-3f) << k;
    }
}

TEST_F(SampleMixing, LoopingSampleWrapsAndReportsItsPositionWithinOnePass) {
    std::vector<float> ramp = Ramp(1000);
    Handle channel = PlaySamples(ramp, kRate, 1, true);
    std::vector<float> out = MixFrames(2500);
    for (uint32_t k = 0; k < 2500; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], ramp[k % 1000]) << k;
    }
    EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Playing);
    // 2500 frames are two full passes and 500 frames, so the position is 1000 bytes and not 5000.
    EXPECT_EQ(m_mixer.ChannelGetPosition(channel), 500 * 2);  // 16-bit mono bytes
}

TEST_F(SampleMixing, LoopCanBeSwitchedOnWhilePlaying) {
    std::vector<float> ramp = Ramp(3000);
    Handle channel = PlaySamples(ramp);
    MixFrames(2900);  // the end is already buffered
    ASSERT_TRUE(m_mixer.ChannelSetLoop(channel, true));
    std::vector<float> out = MixFrames(200);
    // Output frame 150 is source frame 2900 + 150 = 3050, which is frame 50 of the second pass.
    // Switching the loop on must therefore still work after the end of the sound has been read
    // ahead.
    EXPECT_FLOAT_EQ(out[2 * 150], ramp[50]);
    EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Playing);
}

TEST_F(SampleMixing, EndedSampleChannelIsGone) {
    Handle channel = PlaySamples(Constant(0.5f, 100));
    MixFrames(200);
    EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Stopped);
    // A sample's channel is used up once it ends, and even a restart fails with Handle. File
    // streams and modules keep their handles after the end.
    EXPECT_FALSE(m_mixer.ChannelPlay(channel, true));
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST_F(SampleMixing, PositionsAndSecondsConvertExactly) {
    std::vector<float> ramp = Ramp(4000);
    Handle sample = LoadSample(Encode(FileKind::WavFloat, kRate, 1, ramp));
    Handle channel = m_mixer.SampleGetChannel(sample);
    // Lengths and positions count 16-bit samples even though the file holds floats: 4000 frames *
    // 2 bytes = 8000.
    EXPECT_EQ(m_mixer.ChannelGetLength(channel), 8000);
    ASSERT_TRUE(m_mixer.ChannelSetPosition(channel, 1001));  // rounds down to frame 500
    // Played without restart, since a restart would throw away the seek.
    m_mixer.ChannelPlay(channel, false);
    std::vector<float> out = MixFrames(300);
    EXPECT_FLOAT_EQ(out[0], ramp[500]);
    EXPECT_EQ(m_mixer.ChannelGetPosition(channel), (500 + 300) * 2);

    // One frame past the length of 8000 is refused with Position, not clamped to the end.
    EXPECT_FALSE(m_mixer.ChannelSetPosition(channel, 8002));
    EXPECT_EQ(mixer::LastError(), Error::Position);

    EXPECT_DOUBLE_EQ(m_mixer.ChannelBytes2Seconds(channel, 88200), 1.0);
    // Bytes to seconds and back must give the same number. 12346 bytes have no exact value in
    // seconds, so a plain truncation on the way back could lose a frame. The last value is a full
    // hour, 317520000 bytes.
    for (int64_t bytes : {int64_t{0}, int64_t{2}, int64_t{88200}, int64_t{12346}, int64_t{88200} * 3600}) {
        double seconds = m_mixer.ChannelBytes2Seconds(channel, bytes);
        EXPECT_EQ(m_mixer.ChannelSeconds2Bytes(channel, seconds), bytes) << bytes;
    }
    EXPECT_EQ(m_mixer.ChannelSeconds2Bytes(channel, -1.0), -1);
    EXPECT_EQ(mixer::LastError(), Error::IllParam);

    Handle stereo = LoadSample(Encode(FileKind::Wav16, kRate / 2, 2, Constant(0.1f, 100, 2)));
    Handle stereoChannel = m_mixer.SampleGetChannel(stereo);
    // Stereo frames take 4 bytes, and half a second at 22050 Hz is 11025 frames, which gives 44100
    // bytes.
    EXPECT_EQ(m_mixer.ChannelSeconds2Bytes(stereoChannel, 0.5), 11025 * 4);
    EXPECT_EQ(m_mixer.ChannelGetLength(stereoChannel), 400);
}

TEST_F(SampleMixing, LevelMeterShowsThePeakOfTheLastBlockBeforeVolume) {
    std::vector<float> stereo;
    for (int i = 0; i < 5000; ++i) {
        // One negative peak on the left at frame 100, inside the first 512 frames mixed and
        // outside the second 512.
        stereo.push_back(i == 100 ? -0.25f : 0.125f);
        stereo.push_back(0.5f);
    }
    Handle channel = PlaySamples(stereo, kRate, 2);
    m_mixer.ChannelSetAttribute(channel, Attribute::Volume, 0.1f);
    MixFrames(512);
    // The left peak is in the low 16 bits and the right in the high 16, with 32768 as full scale:
    // 0.25 gives 8192 and 0.5 gives 16384. The sign of the peak is dropped, and the volume of 0.1
    // does not show.
    EXPECT_EQ(m_mixer.ChannelGetLevel(channel), 8192u | (16384u << 16));
    MixFrames(512);  // the -0.25 peak is no longer in the last block
    // Only the steady 0.125 is left on this side: 0.125 * 32768 = 4096.
    EXPECT_EQ(m_mixer.ChannelGetLevel(channel), 4096u | (16384u << 16));

    m_mixer.Pause();
    // The meter reads zero while the whole output is paused, even though the channel itself counts
    // as playing. The pause of a single channel below also sets NoPlay.
    EXPECT_EQ(m_mixer.ChannelGetLevel(channel), 0u);
    m_mixer.Start();
    m_mixer.ChannelPause(channel);
    EXPECT_EQ(m_mixer.ChannelGetLevel(channel), 0u);
    EXPECT_EQ(mixer::LastError(), Error::NoPlay);
}

TEST_F(SampleMixing, LevelOfAFullScaleMonoSoundIs32768OnBothSides) {
    Handle channel = PlaySamples(Constant(1.0f, 1000));
    MixFrames(100);
    // Full scale is 32768, one more than a signed 16-bit value can hold, so each half must be read
    // as unsigned.
    EXPECT_EQ(m_mixer.ChannelGetLevel(channel), 32768u | (32768u << 16));
}

TEST_F(SampleMixing, SampleRefusesChannelsBeyondItsLimitWithoutStealing) {
    Handle sample = LoadSample(Encode(FileKind::WavFloat, kRate, 1, Constant(0.5f, 100)), 3);
    std::vector<Handle> channels;
    for (int i = 0; i < 3; ++i) {
        channels.push_back(m_mixer.SampleGetChannel(sample));
        ASSERT_NE(channels.back(), 0u);
        m_mixer.ChannelPlay(channels.back(), true);
    }
    // The fourth request fails and leaves the three playing channels untouched, so callers must be
    // ready for a zero handle.
    EXPECT_EQ(m_mixer.SampleGetChannel(sample), 0u);
    EXPECT_EQ(mixer::LastError(), Error::NoChan);
    EXPECT_EQ(m_mixer.SampleGetChannels(sample).size(), 3u);
    for (Handle channel : channels) {
        EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Playing);
    }

    // A stopped channel frees its place at once.
    ASSERT_TRUE(m_mixer.ChannelStop(channels[0]));
    Handle replacement = m_mixer.SampleGetChannel(sample);
    EXPECT_NE(replacement, 0u);
    // The freed place is given out under a new handle, so the old one goes on reporting Stopped
    // rather than the state of its successor.
    EXPECT_NE(replacement, channels[0]);
    EXPECT_EQ(m_mixer.ChannelIsActive(channels[0]), Activity::Stopped);

    // Ended channels free theirs; a channel never started keeps its place.
    MixFrames(200);
    // The sound has 100 frames, so after 200 the two playing channels have ended. The replacement
    // was never started and is the one left.
    EXPECT_EQ(m_mixer.SampleGetChannels(sample), std::vector<Handle>{replacement});
    // With one of three places taken, two more requests succeed and the third fails.
    EXPECT_NE(m_mixer.SampleGetChannel(sample), 0u);
    EXPECT_NE(m_mixer.SampleGetChannel(sample), 0u);
    EXPECT_EQ(m_mixer.SampleGetChannel(sample), 0u);

    ASSERT_TRUE(m_mixer.SampleFree(sample));
    // Freeing a sample takes its channels with it, including one that never played.
    EXPECT_EQ(m_mixer.ChannelIsActive(replacement), Activity::Stopped);
    EXPECT_EQ(m_mixer.SampleGetChannel(sample), 0u);
    EXPECT_EQ(mixer::LastError(), Error::Handle);
}

TEST_F(SampleMixing, SampleInfoCountsSixteenBitBytes) {
    Handle sample = LoadSample(Encode(FileKind::WavFloat, 22050, 2, Constant(0.5f, 300, 2)), 7, true);
    mixer::SampleInfo info;
    ASSERT_TRUE(m_mixer.SampleGetInfo(sample, info));
    EXPECT_EQ(info.frequency, 22050u);
    EXPECT_EQ(info.channels, 2u);
    // 300 frames * 2 channels * 2 bytes = 1200, whatever the sample format of the file.
    EXPECT_EQ(info.length, 300 * 4);
    EXPECT_EQ(info.maxChannels, 7u);
    EXPECT_TRUE(info.loop);
}

TEST_F(SampleMixing, PausedChannelResumesWhereItStood) {
    std::vector<float> ramp = Ramp(2000);
    Handle channel = PlaySamples(ramp);
    MixFrames(100);
    ASSERT_TRUE(m_mixer.ChannelPause(channel));
    EXPECT_EQ(m_mixer.ChannelIsActive(channel), Activity::Paused);
    std::vector<float> silent = MixFrames(100);
    EXPECT_FLOAT_EQ(*std::max_element(silent.begin(), silent.end()), 0.0f);
    m_mixer.ChannelPlay(channel, false);
    // The 100 frames mixed during the pause did not move the channel: it goes on at frame 100.
    // Play with restart then returns to frame 0, without a stop in between.
    EXPECT_FLOAT_EQ(MixFrames(1)[0], ramp[100]);
    m_mixer.ChannelPlay(channel, true);
    EXPECT_FLOAT_EQ(MixFrames(1)[0], ramp[0]);
}

// Joins the manual mixer fixture with a file kind as parameter, so that one test body runs for
// each kind listed below.
class SampleFormats : public ManualMixerTest, public ::testing::WithParamInterface<FileKind> {};

TEST_P(SampleFormats, DecodeFromMemoryAndPlay) {
    std::vector<float> sine = Sine(441.0, kRate, kRate);
    std::string bytes = Encode(GetParam(), kRate, 1, sine);
    ASSERT_FALSE(bytes.empty());
    Handle sample = LoadSample(bytes);
    mixer::SampleInfo info;
    ASSERT_TRUE(m_mixer.SampleGetInfo(sample, info));
    EXPECT_EQ(info.frequency, kRate);
    EXPECT_EQ(info.channels, 1u);
    // Lossy coders may add a little silence at the ends.
    EXPECT_NEAR(static_cast<double>(info.length), kRate * 2.0, GetParam() == FileKind::Mp3 ? 8000.0 : 0.0);

    Handle channel = m_mixer.SampleGetChannel(sample);
    m_mixer.ChannelPlay(channel, true);
    // Measures a quarter of a second in, away from the ends, where lossy coders may have added
    // silence.
    MixFrames(kRate / 4);
    uint32_t level = m_mixer.ChannelGetLevel(channel);
    // A sine with a peak of 0.5 reads 16384. The margin of 1200, about 0.037 of full scale, leaves
    // room for coding loss.
    EXPECT_NEAR(static_cast<double>(level & 0xFFFF), 16384.0, 1200.0);
    // A mono sound has to read the same on both sides.
    EXPECT_EQ(level & 0xFFFF, level >> 16);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SampleFormats,
                         ::testing::Values(FileKind::WavFloat, FileKind::Wav16, FileKind::Flac, FileKind::Ogg,
                                           FileKind::Mp3));

}  // namespace
}  // namespace audiotest
