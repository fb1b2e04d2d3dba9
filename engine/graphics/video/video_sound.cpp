/*
 * Carries the kit's decoded samples to the audio device. The factory gives a clip a sink, whose
 * BassStreamInterface copies the route installed at that moment and opens a push stream through
 * it; InsertData then queues block after block and starts the stream while sound is audible. The
 * route has to be installed before a clip is opened, or that clip stays silent.
 */
#include "engine/graphics/video/video_sound.h"

#include <atomic>
#include <new>

#include "engine/core/log/logger.h"
#include "platform/video/video.h"

namespace graphics {

namespace {

VideoSoundRoute g_route;
std::atomic<bool> g_audible{false};
std::atomic<float> g_volume{1.0f};

// The kit's sink over one BassStreamInterface.
class AudioInterface : public video::AudioSink {
public:
    AudioInterface(uint32_t frequency, uint32_t channels) : m_stream(frequency, channels) {}
    void InsertData(const float* const* channels, int32_t count) override { m_stream.InsertData(channels, count); }
    void FreeStream() override { m_stream.FreeStream(); }

private:
    BassStreamInterface m_stream;
};

class AudioInterfaceFac : public video::AudioSinkFactory {
public:
    std::unique_ptr<video::AudioSink> CreateSink(video::Clip&, int32_t channels, int32_t frequency) override {
        // Tested before the casts, which would turn -1 into 4294967295.
        if (channels <= 0 || frequency <= 0) return nullptr;
        return std::make_unique<AudioInterface>(static_cast<uint32_t>(frequency), static_cast<uint32_t>(channels));
    }
};

}  // namespace

void SetVideoSoundRoute(const VideoSoundRoute& route) { g_route = route; }

const VideoSoundRoute& GetVideoSoundRoute() { return g_route; }

void PublishVideoSoundState(bool audible, float volume) {
    // Volume first, then the flag with release order: a worker that reads the flag from this call
    // also sees this volume or a newer one.
    g_volume.store(volume, std::memory_order_relaxed);
    g_audible.store(audible, std::memory_order_release);
}

bool IsVideoSoundAudible() { return g_audible.load(std::memory_order_acquire); }

float GetVideoSoundVolume() { return g_volume.load(std::memory_order_relaxed); }

BassStreamInterface::BassStreamInterface(uint32_t frequency, uint32_t channels)
    : m_route(g_route), m_frequency(frequency), m_channels(channels) {
    // Without a device the route answers 0 and the clip plays silently.
    if (m_route.createStream) m_stream = m_route.createStream(frequency, channels);
}

BassStreamInterface::~BassStreamInterface() { FreeStream(); }

void BassStreamInterface::InsertData(const float* const* channels, int32_t count) {
    if (m_stream == 0 || count <= 0 || !channels || m_channels == 0 || !m_route.putData) return;
    const size_t frames = static_cast<size_t>(count);
    const float* data = channels[0];
    if (m_channels > 1) {
        const size_t needed = frames * m_channels;
        // A smaller block does not shrink the buffer: 1024 stereo frames need 2048 floats, and a
        // later block of 512 uses the first 1024 of them.
        if (m_buffer.size() < needed) {
            try {
                m_buffer.resize(needed);
            } catch (const std::bad_alloc&) {
                LOG_ERROR << "Unable to alloc memory for stream audio!!";
                // This block is lost; the next one tries the allocation again.
                m_buffer.clear();
                m_buffer.shrink_to_fit();
                return;
            }
        }
        for (size_t j = 0; j < frames; ++j) {
            // In stereo, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
            for (uint32_t c = 0; c < m_channels; ++c) m_buffer[j * m_channels + c] = channels[c][j];
        }
        data = m_buffer.data();
    }
    m_route.putData(m_stream, data, static_cast<uint32_t>(frames));
    if (!IsVideoSoundAudible()) return;
    if (m_route.setVolume) m_route.setVolume(m_stream, GetVideoSoundVolume());
    if (m_route.play) m_route.play(m_stream);
}

void BassStreamInterface::FreeStream() {
    if (m_stream != 0 && m_route.freeStream) m_route.freeStream(m_stream);
    // Zero marks it freed, so that the destructor does nothing after an explicit FreeStream and
    // InsertData drops its blocks.
    m_stream = 0;
}

video::AudioSinkFactory& GetAudioInterfaceFac() {
    static AudioInterfaceFac& factory = *new AudioInterfaceFac();
    return factory;
}

}  // namespace graphics
