// Video sound: the sinks the video kit feeds from its workers push into push streams of the
// audio device, interleaving the channels, and start them at the volume the main thread
// published only while sound may be heard. The device mixes on the test's thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/device/bass_audio.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/video/video_sound.h"
#include "platform/video/video.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace videosoundtest {

// Drives the video sound sinks against a device opened for manual output, so sound is mixed when a
// test calls Mix. A sink creates its stream, pushes samples and sets the volume through the
// installed route, whose lambdas capture nothing and read g_device at call time.
// PublishVideoSoundState plays the main thread's part by saying whether sound is heard and how
// loud. Route, published state and g_device are global, so the device has to be in place before
// the route and outlast it.
audio::BassAudio* g_device = nullptr;

graphics::VideoSoundRoute ManualDeviceRoute() {
    graphics::VideoSoundRoute route;
    route.createStream = [](uint32_t frequency, uint32_t channels) { return g_device->CreatePushStream(frequency, channels); };
    route.putData = [](uint32_t stream, const float* samples, uint32_t frames) {
        g_device->PutPushData(stream, samples, frames);
    };
    route.setVolume = [](uint32_t stream, float volume) { g_device->SetPushVolume(stream, volume); };
    route.play = [](uint32_t stream) { g_device->PlayPushStream(stream); };
    route.freeStream = [](uint32_t stream) { g_device->FreePushStream(stream); };
    return route;
}

class VideoSound : public ::testing::Test {
protected:
    // The pointer is set before the route goes in, because the route's lambdas dereference
    // g_device without a check.
    void SetUp() override {
        g_device = m_device.get();
        m_device->Init("", false);
        ASSERT_TRUE(m_device->IsInitialised());
        graphics::SetVideoSoundRoute(ManualDeviceRoute());
    }
    // Runs after the sinks of the test body are gone. The route goes first, so nothing can call
    // through g_device once it is null, and the published state returns to silent at full volume
    // for the next test.
    void TearDown() override {
        graphics::SetVideoSoundRoute({});
        graphics::PublishVideoSoundState(false, 1.0f);
        m_device->Free();
        g_device = nullptr;
    }

    // `frames` stereo frames of the mix.
    std::vector<float> Mix(uint32_t frames) {
        // The mix is interleaved stereo, two floats to a frame: Mix(1024) returns 2048 values,
        // with frame n at 2n and 2n + 1.
        std::vector<float> out(size_t{frames} * 2, 0.0f);
        EXPECT_TRUE(m_device->GetMixer().Mix(out.data(), frames));
        return out;
    }
    static float Peak(const std::vector<float>& mix) {
        float peak = 0.0f;
        for (float value : mix) peak = std::max(peak, std::fabs(value));
        return peak;
    }
    float VolumeOf(uint32_t stream) {
        // Starts at -1, which no test expects, so a read that stores nothing fails the comparison.
        float value = -1.0f;
        m_device->GetMixer().ChannelGetAttribute(stream, mixer::Attribute::Volume, value);
        return value;
    }

    std::unique_ptr<audio::BassAudio> m_device = std::make_unique<audio::BassAudio>(mixer::Output::Manual);
};

TEST_F(VideoSound, StereoBlocksAreInterleavedAndPlayAtThePublishedVolume) {
    graphics::PublishVideoSoundState(true, 0.5f);
    graphics::BassStreamInterface sink(44100, 2);
    ASSERT_NE(sink.GetStream(), 0u);
    // Different levels with opposite signs make swapped or merged channels show up in the mix.
    const std::vector<float> left(8192, 0.8f), right(8192, -0.4f);
    const float* channels[] = {left.data(), right.data()};
    sink.InsertData(channels, 8192);
    // The interleaved copy holds frames x channels x sizeof(float): 8192 * 2 * 4 = 65536 bytes.
    EXPECT_EQ(sink.GetBufferBytes(), 8192u * 2 * 4);
    EXPECT_FLOAT_EQ(VolumeOf(sink.GetStream()), 0.5f);

    Mix(2048);  // the volume glides in over the first block
    const std::vector<float> mix = Mix(1024);
    // Frame 500 of the second mix: left 0.8 * 0.5 = 0.4 and right -0.4 * 0.5 = -0.2. The two mixes
    // take 3072 of the 8192 queued frames, so the queue cannot run dry here.
    EXPECT_NEAR(mix[2 * 500], 0.8f * 0.5f, 1e-3) << "left";
    EXPECT_NEAR(mix[2 * 500 + 1], -0.4f * 0.5f, 1e-3) << "right";
}

TEST_F(VideoSound, SoundThatCannotBeHeardQueuesWithoutStartingOrChangingTheVolume) {
    graphics::PublishVideoSoundState(false, 0.9f);
    graphics::BassStreamInterface sink(44100, 1);
    ASSERT_NE(sink.GetStream(), 0u);
    const std::vector<float> mono(4096, 0.5f);
    const float* channels[] = {mono.data()};
    sink.InsertData(channels, 4096);
    EXPECT_EQ(sink.GetBufferBytes(), 0u) << "one channel is pushed as it is";
    // The published 0.9 has not reached the stream, which still has the volume it was created
    // with.
    EXPECT_FLOAT_EQ(VolumeOf(sink.GetStream()), 1.0f);
    EXPECT_EQ(Peak(Mix(1024)), 0.0f);

    graphics::PublishVideoSoundState(true, 0.9f);
    sink.InsertData(channels, 4096);
    EXPECT_FLOAT_EQ(VolumeOf(sink.GetStream()), 0.9f);
    EXPECT_GT(Peak(Mix(1024)), 0.0f) << "the queued block plays once sound is heard";
}

TEST_F(VideoSound, NoStreamWithoutAnInitialisedDeviceAndNoPushOfEmptyBlocks) {
    graphics::PublishVideoSoundState(true, 1.0f);
    {
        graphics::BassStreamInterface sink(44100, 2);
        // Two kinds of empty block: channel pointers that are null with no frames, then no channel
        // array at all with a frame count.
        const float* none[] = {nullptr, nullptr};
        sink.InsertData(none, 0);
        sink.InsertData(nullptr, 16);
        EXPECT_EQ(sink.GetBufferBytes(), 0u);
        EXPECT_EQ(Peak(Mix(256)), 0.0f);
        sink.FreeStream();
        EXPECT_EQ(sink.GetStream(), 0u);
    }
    // The route and g_device still stand, so the zero handle below comes from the device being
    // freed and not from a missing route.
    m_device->Free();
    graphics::BassStreamInterface silent(44100, 2);
    EXPECT_EQ(silent.GetStream(), 0u) << "the clip plays silently";
    const std::vector<float> samples(64, 0.5f);
    const float* channels[] = {samples.data(), samples.data()};
    silent.InsertData(channels, 64);
    EXPECT_EQ(silent.GetBufferBytes(), 0u);
}

TEST_F(VideoSound, AClipsVorbisTrackReachesTheMix) {
    testsupport::TempDir folder;
    const std::string path = folder.File("tone.ogv");
    {
        video::ClipWriter writer;
        video::ClipWriter::Settings settings;
        settings.width = 32;
        settings.height = 32;
        settings.fps = 10;
        settings.audioChannels = 2;
        std::string error;
        ASSERT_TRUE(writer.Open(path, settings, error)) << error;
        const std::vector<uint32_t> picture(32 * 32, 0x00808080);
        std::vector<float> tone(4410);
        // 4410 samples to a picture at 10 pictures a second make 44100 a second, so a step of
        // 0.0627 radians is a tone of about 440 Hz. A block holds almost exactly 44 periods, which
        // lets the repeated blocks join without a jump.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0627f);
        const float* channels[] = {tone.data(), tone.data()};
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_TRUE(writer.WriteFrame(reinterpret_cast<const uint8_t*>(picture.data()), 32));
            ASSERT_TRUE(writer.WriteAudio(channels, 4410));
        }
        ASSERT_TRUE(writer.Close());
    }
    graphics::PublishVideoSoundState(true, 1.0f);
    video::Manager manager(1);
    manager.SetAudioFactory(&graphics::GetAudioInterfaceFac());
    video::Clip* clip = manager.CreateClip(path, video::PixelMode::BGRX, 0, true);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->HasAudio());
    // Decoding runs on workers, so the number of rounds until sound arrives is not fixed. Each
    // round moves the clip on by 0.1 s and mixes 512 frames; the 0.05 threshold lies far below the
    // tone's 0.5, leaving room for lossy coding.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            manager.Update(0.1f);
            clip->GetNextFrame();
            return Peak(Mix(512)) > 0.05f;
        },
        std::chrono::seconds(10)));
    manager.DestroyClip(clip);
}

// Works without the fixture, on the route the application itself installs. A stream is requested
// only while the audio device is not initialised, so the test opens none on a running device.
TEST(GameAppVideoSound, TheApplicationRoutesVideoSoundToTheAudioDevice) {
    gameflow::GameApp::RouteVideoSound();
    const graphics::VideoSoundRoute& route = graphics::GetVideoSoundRoute();
    EXPECT_NE(route.createStream, nullptr);
    EXPECT_NE(route.putData, nullptr);
    EXPECT_NE(route.setVolume, nullptr);
    EXPECT_NE(route.play, nullptr);
    EXPECT_NE(route.freeStream, nullptr);
    if (!audio::Audio::Instance().IsInitialised()) {
        EXPECT_EQ(route.createStream(44100, 2), 0u) << "no stream before the device starts";
    }
    graphics::SetVideoSoundRoute({});
}

}  // namespace videosoundtest
