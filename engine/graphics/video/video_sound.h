#pragma once
// Where video sound goes. The kit decodes a clip's Vorbis track on its worker threads and
// hands the samples to a sink; the sinks made here push them into a push stream of the
// audio device. The graphics layer cannot see the audio layer, so the application fills a
// VideoSoundRoute with the audio device's push-stream operations (engine/gameflow/app).
//
// Threads: the route's putData, setVolume and play run on the kit's worker threads and must
// be safe there; create and free run on the main thread. The workers read nothing of the
// window handler or the save store: the main thread publishes, once a frame, whether sound
// may be heard (focused and not inside the frame-pacing sleep) and the sound volume, and
// the sinks read only those two atomics.

#include <cstdint>
#include <memory>
#include <vector>

namespace video {
class AudioSinkFactory;
}  // namespace video

namespace graphics {

struct VideoSoundRoute {
    // A push stream of float samples (channels interleaved); 0 when none can be made (no
    // initialised device).
    uint32_t (*createStream)(uint32_t frequency, uint32_t channels) = nullptr;
    // Queues `frames` frames of `channels` interleaved floats. Any thread.
    void (*putData)(uint32_t stream, const float* samples, uint32_t frames) = nullptr;
    // Linear volume 0..1. Any thread.
    void (*setVolume)(uint32_t stream, float volume) = nullptr;
    // Starts the stream, or lets it go on where it is. Any thread.
    void (*play)(uint32_t stream) = nullptr;
    void (*freeStream)(uint32_t stream) = nullptr;
};

// Installs the route (an empty one: clips play silently). Main thread; clips already open
// keep the route they were made with.
void SetVideoSoundRoute(const VideoSoundRoute& route);
const VideoSoundRoute& GetVideoSoundRoute();

// Once a frame from the main thread: may video sound be heard now, and at which volume
// (linear, 0..1). The sinks read these on the workers.
void PublishVideoSoundState(bool audible, float volume);
bool IsVideoSoundAudible();
float GetVideoSoundVolume();

// One clip's sound: a push stream fed from the worker that decodes the clip.
class BassStreamInterface {
public:
    BassStreamInterface(uint32_t frequency, uint32_t channels);
    ~BassStreamInterface();
    BassStreamInterface(const BassStreamInterface&) = delete;
    BassStreamInterface& operator=(const BassStreamInterface&) = delete;

    // `channels` arrays of `count` samples; more than one channel is interleaved into the
    // buffer first. After the push the stream plays at the published volume while sound is
    // audible; otherwise the block only queues. Worker thread.
    void InsertData(const float* const* channels, int32_t count);
    // Frees the push stream. Main thread.
    void FreeStream();

    uint32_t GetStream() const { return m_stream; }
    uint32_t GetChannels() const { return m_channels; }
    // Bytes the interleaving buffer holds now.
    size_t GetBufferBytes() const { return m_buffer.size() * sizeof(float); }

private:
    // The route as it was when the sink was made: the workers never read the shared one,
    // which the main thread may replace.
    const VideoSoundRoute m_route;
    uint32_t m_frequency = 0;
    uint32_t m_channels = 0;
    uint32_t m_stream = 0;
    std::vector<float> m_buffer;
};

// The process-wide sink factory handed to the kit's manager.
video::AudioSinkFactory& GetAudioInterfaceFac();

}  // namespace graphics
