#pragma once
// Push streams: float frames queued by any thread, read by the mixing thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/source.h"

namespace mixer::detail {

// The queue itself, shared between the channel and callers of StreamPutData so that a
// producer never holds the mixer's lock while it copies.
class PushQueue {
public:
    explicit PushQueue(uint32_t channels) : m_channels(channels) {}
    // Appends whole frames; returns the samples now queued.
    size_t Put(const float* frames, uint32_t frameCount);
    // Takes up to `frames` frames; returns how many.
    uint32_t Take(float* out, uint32_t frames);
    bool Empty() const;

private:
    const uint32_t m_channels;
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
    size_t m_read = 0;  // samples already taken from the front
};

class PushSource : public Source {
public:
    PushSource(uint32_t rate, uint32_t channels, std::shared_ptr<PushQueue> queue);

    uint32_t Rate() const override { return m_rate; }
    uint32_t Channels() const override { return m_channels; }
    uint32_t BytesPerSample() const override { return 4; }
    int64_t Length() const override { return -1; }
    uint32_t Read(float* out, uint32_t frames) override { return m_queue->Take(out, frames); }
    bool AtEnd() const override { return false; }
    int64_t Seek(int64_t) override { return -1; }
    bool CanSeek() const override { return false; }
    bool HasData() const override { return !m_queue->Empty(); }

private:
    uint32_t m_rate;
    uint32_t m_channels;
    std::shared_ptr<PushQueue> m_queue;
};

}  // namespace mixer::detail
