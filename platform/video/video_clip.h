#pragma once
// One open clip: its decoder, its queue of decoded frames and its clock.
//
// The main thread owns the clock and the paused flag. The queue, the free buffers and the
// decoding state are shared with the workers under m_mutex; a worker decodes the clip only
// while the manager has marked it busy, and then under m_decodeMutex. A seek or restart
// only records its target and bumps the generation: the worker rewinds the decoder on its
// next turn and throws away a frame of an older generation that was being decoded.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video/ogg_decoder.h"
#include "platform/video/video.h"

namespace video {

// What a clip needs of its manager: waking the workers and the log.
class ClipHost {
public:
    virtual ~ClipHost() = default;
    virtual void WakeWorkers() = 0;
    virtual void Log(const std::string& line) = 0;
};

class VideoClip final : public Clip {
public:
    VideoClip(std::string path, std::unique_ptr<OggDecoder> decoder, int32_t precachedFrames, bool powerOfTwoStride,
              ClipHost& host);
    ~VideoClip() override;

    const Frame* GetNextFrame() override;
    void PopFrame() override;
    bool SeekToNextFrame() override;
    float GetTimePosition() const override;
    float GetDuration() const override;
    float GetFPS() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetStride() const override;
    bool HasAudio() const override;
    const std::string& GetPath() const override;
    void Pause() override;
    void Resume() override;
    bool IsPaused() const override;
    void Restart() override;
    void Seek(float seconds) override;
    bool IsDone() const override;

    // --- The manager's side --------------------------------------------------------------

    int32_t AudioChannels() const;
    int32_t AudioRate() const;
    // Takes the sink the factory made; the decoder feeds it. Before any worker sees the clip.
    void SetSink(std::unique_ptr<AudioSink> sink);
    // Frees the sink's stream (main thread, when no worker holds the clip).
    void FreeSink();
    // Moves the clock by `seconds` unless paused.
    void Advance(double seconds);
    // Whether a worker has something to do here, and how full the queue is (to serve the
    // emptiest clip first).
    bool NeedsWork(size_t& queued) const;
    // Decodes one frame into the queue (a worker, while the manager marks the clip busy).
    void DecodeStep();

    // Guarded by the manager's lock.
    bool m_busy = false;
    bool m_closing = false;

private:
    struct Queued {
        Frame frame;
        std::vector<uint8_t> pixels;
    };

    void RecycleFront();                // under m_mutex
    std::vector<uint8_t> TakeBuffer();  // under m_mutex
    void RequestSeek(double seconds);

    const std::string m_path;
    const std::unique_ptr<OggDecoder> m_decoder;
    const size_t m_capacity;
    const int32_t m_stride;
    ClipHost& m_host;
    std::unique_ptr<AudioSink> m_sink;

    // Main thread only.
    double m_clock = 0.0;
    bool m_paused = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_frameArrived;
    std::deque<Queued> m_queue;
    std::vector<std::vector<uint8_t>> m_free;
    uint64_t m_generation = 0;
    bool m_seekPending = false;
    int64_t m_seekFrame = 0;
    bool m_ended = false;

    // The worker's, under m_decodeMutex.
    std::mutex m_decodeMutex;
    int64_t m_firstIndex = 0;
    bool m_failed = false;
};

}  // namespace video
