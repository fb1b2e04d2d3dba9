// A clip's sound handed to the audio mixer's push streams through a sink of the test's own,
// as the engine routes it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/mixer.h"
#include "tests/platform/video/video_test_support.h"

namespace videotest {
namespace {

// Interleaves each block into a push stream of the mixer, which plays it.
class PushSink : public video::AudioSink {
public:
    PushSink(mixer::Mixer& mixer, mixer::Handle stream, int32_t channels)
        : m_mixer(mixer), m_stream(stream), m_channels(channels) {}

    // Sound arrives as one array per channel and the mixer wants the channels interleaved, so
    // sample i of channel c goes to i * channels + c. In stereo, sample 3 of the right channel
    // lands at index 7.
    void InsertData(const float* const* channels, int32_t count) override {
        if (std::this_thread::get_id() == m_mainThread) {
            // The flag is set and never cleared, so a single call on the main thread is enough to
            // be noticed when the test looks at it later.
            m_onMainThread = true;
        }
        m_interleaved.resize(static_cast<size_t>(count) * m_channels);
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t c = 0; c < m_channels; ++c) {
                m_interleaved[static_cast<size_t>(i) * m_channels + c] = channels[c][i];
            }
        }
        // The count is in frames, one sample for each channel, and not in floats.
        m_mixer.StreamPutData(m_stream, m_interleaved.data(), static_cast<uint32_t>(count));
        m_frames += count;
    }
    void FreeStream() override {
        // The sink gives the stream back to the mixer. Clearing the handle keeps it from naming a
        // stream that is gone.
        m_mixer.StreamFree(m_stream);
        m_stream = 0;
    }

    int64_t Frames() const { return m_frames.load(); }
    bool CalledOnMainThread() const { return m_onMainThread.load(); }

private:
    mixer::Mixer& m_mixer;
    mixer::Handle m_stream;
    int32_t m_channels;
    std::vector<float> m_interleaved;  // the worker's
    // Atomic because blocks are added on the decoding thread while the test reads the sum on its
    // own.
    std::atomic<int64_t> m_frames{0};
    const std::thread::id m_mainThread = std::this_thread::get_id();  // made by the factory, on it
    std::atomic<bool> m_onMainThread{false};
};

// Makes one stream and one sink for a clip and notes what it was asked for, so that a test can
// compare the values with the recipe. The notes describe the latest clip alone.
class PushFactory : public video::AudioSinkFactory {
public:
    explicit PushFactory(mixer::Mixer& mixer) : m_mixer(mixer) {}

    std::unique_ptr<video::AudioSink> CreateSink(video::Clip& clip, int32_t channels, int32_t frequency) override {
        m_clip = &clip;
        m_channels = channels;
        m_frequency = frequency;
        m_stream = m_mixer.StreamCreatePush(static_cast<uint32_t>(frequency), static_cast<uint32_t>(channels));
        // Handle 0 means the mixer made no stream, and the clip then gets no sink.
        if (m_stream == 0) {
            return nullptr;
        }
        // The stream is started while still empty, so what the sink pushes later is heard without
        // another call.
        m_mixer.ChannelPlay(m_stream, false);
        auto sink = std::make_unique<PushSink>(m_mixer, m_stream, channels);
        // Ownership goes to the caller with the return. This plain pointer is for looking at the
        // sink and is valid only as long as the clip keeps it.
        m_sink = sink.get();
        return sink;
    }

    mixer::Mixer& m_mixer;
    video::Clip* m_clip = nullptr;
    int32_t m_channels = 0;
    int32_t m_frequency = 0;
    mixer::Handle m_stream = 0;
    PushSink* m_sink = nullptr;
};

class ClipSound : public ::testing::Test {
protected:
    void SetUp() override {
        mixer::MixerDesc desc;
        desc.rate = 44100;
        // With manual output the test itself calls Mix, so the moment at which sound is taken from
        // the stream is under its control.
        desc.output = mixer::Output::Manual;
        ASSERT_TRUE(m_mixer.Init(desc));
        m_manager.SetAudioFactory(&m_factory);
    }

    ClipFolder m_folder;
    // The order matters: the manager is destroyed first, while the factory and the mixer its sinks
    // use still exist.
    mixer::Mixer m_mixer;
    PushFactory m_factory{m_mixer};
    video::Manager m_manager{1};
};

TEST_F(ClipSound, ToneReachesAPlayingPushStream) {
    struct Case {
        int32_t channels;
        int32_t rate;
    };
    // The second case differs from the mixer's own 44100 Hz in rate and is mono, so the stream's
    // format has to be converted on the way out.
    for (const Case& c : {Case{2, 44100}, Case{1, 22050}}) {
        SCOPED_TRACE(c.channels);
        clipgen::Recipe recipe = SmallRecipe();
        recipe.toneHz = 440.0;
        recipe.audioChannels = c.channels;
        recipe.audioRate = c.rate;
        video::Clip* clip = m_manager.CreateClip(m_folder.Make("tone.ogv", recipe), video::PixelMode::BGRX, 0, true);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->HasAudio());
        EXPECT_EQ(m_factory.m_clip, clip);
        EXPECT_EQ(m_factory.m_channels, c.channels);
        EXPECT_EQ(m_factory.m_frequency, c.rate);
        ASSERT_NE(m_factory.m_sink, nullptr);

        // Playing the pictures decodes the sound that goes with them.
        for (int index = 0; index <= 15; ++index) {
            ASSERT_NE(WaitForFrame(*clip), nullptr);
            clip->PopFrame();
            m_manager.Update(1.0f / 30.0f);
        }
        // A quarter of a second is asked for, 11025 frames at 44100 Hz, which leaves room for
        // sound that has not been decoded yet.
        EXPECT_GT(m_factory.m_sink->Frames(), c.rate / 4);
        EXPECT_FALSE(m_factory.m_sink->CalledOnMainThread());
        std::vector<float> out(2 * 1024);
        // At 44100 Hz, 1024 frames hold about ten periods of the 440 Hz tone, enough to reach its
        // peak. The level is read after this because it describes sound that has been mixed.
        ASSERT_TRUE(m_mixer.Mix(out.data(), 1024));
        uint32_t level = m_mixer.ChannelGetLevel(m_factory.m_stream);
        // The tone was written at half the full level: a peak near 16384 on both sides.
        for (uint32_t side : {level & 0xFFFF, level >> 16}) {
            EXPECT_GT(side, 12000u);
            EXPECT_LT(side, 21000u);
        }

        mixer::Handle stream = m_factory.m_stream;
        m_manager.DestroyClip(clip);
        EXPECT_EQ(m_mixer.ChannelIsActive(stream), mixer::Activity::Stopped);
        EXPECT_FALSE(m_mixer.StreamFree(stream));  // the sink freed it
        // The sink went with the clip. Clearing the pointer also makes the next round's ASSERT_NE
        // prove that a new sink was made.
        m_factory.m_sink = nullptr;
    }
}

TEST_F(ClipSound, WithoutASinkTheClipPlaysSilently) {
    clipgen::Recipe recipe = SmallRecipe();
    recipe.toneHz = 440.0;
    std::string path = m_folder.Make("silent.ogv", recipe);
    // The factory is taken away before the clip is created, since that is when a sink would be
    // asked for.
    m_manager.SetAudioFactory(nullptr);
    video::Clip* clip = m_manager.CreateClip(path, video::PixelMode::BGRX, 0, true);
    ASSERT_NE(clip, nullptr);
    // HasAudio speaks of the file's sound track and not of whether anything is listening to it.
    EXPECT_TRUE(clip->HasAudio());
    EXPECT_EQ(m_factory.m_clip, nullptr);
    // All thirty pictures must still come, so sound that has nowhere to go may not hold up
    // decoding.
    EXPECT_EQ(DrainTimes(*clip).size(), 30u);
}

}  // namespace
}  // namespace videotest
