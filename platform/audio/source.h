#pragma once
// What a channel plays: decoded float frames at the sound's own rate, read in order.
// One implementation per kind of sound (sample in memory, decoding stream, module, push
// queue). Only the mixing thread reads a source, under the mixer's lock.

#include <cstdint>

namespace mixer::detail {

class Source {
public:
    virtual ~Source() = default;

    virtual uint32_t Rate() const = 0;
    // Interleaved samples a frame; 1 to 8.
    virtual uint32_t Channels() const = 0;
    // What one sample counts in byte positions: 2 for decoded sound, 4 for float pushes.
    virtual uint32_t BytesPerSample() const { return 2; }
    // Frames in the whole sound, -1 when unknown. Decoders that overestimate (a truncated
    // file) correct it when they reach the real end.
    virtual int64_t Length() const = 0;
    // Reads up to `frames` frames into `out` (frames × Channels() floats). Fewer means
    // the end was reached (AtEnd) or, for a push queue, nothing more is queued yet.
    virtual uint32_t Read(float* out, uint32_t frames) = 0;
    virtual bool AtEnd() const = 0;
    // Moves to a frame; returns the frame it landed on, -1 when it cannot.
    virtual int64_t Seek(int64_t frame) = 0;
    virtual bool CanSeek() const { return true; }
    // False only for a push queue that is empty now.
    virtual bool HasData() const { return true; }
    // A source that loops by itself (a module follows its own restart point) never
    // reaches its end while this is on; the others leave looping to the channel.
    virtual void SetLoop(bool loop) {}
};

}  // namespace mixer::detail
