#pragma once
// Turns a source's frames at its own rate into stereo frames at the output rate by linear
// interpolation between neighbouring frames. Keeps a small buffer of converted source
// frames; the playback point is a 32.32 fixed-point frame index into it.
//
// Mono is heard on both sides; of more than two channels only the first two are kept.
// At the end of a sound the last frame is held for its full length, so a sound of N
// frames at the output rate gives exactly N frames. Looping reads on from the start, so
// interpolation runs smoothly across the loop point.

#include <cstdint>
#include <vector>

#include "platform/audio/source.h"

namespace mixer::detail {

class Resampler {
public:
    enum class Status {
        Playing,
        Stalled,  // the source has nothing yet (push stream)
        Ended,    // the source ended and does not loop
    };

    Resampler();
    // Forgets what is buffered; the source now stands at `startFrame`.
    void Reset(int64_t startFrame);
    // Source frames per output frame = sourceRate / outputRate.
    void SetRates(uint32_t sourceRate, uint32_t outputRate);

    // Writes up to `frames` stereo frames into `out`; fewer when the status is not
    // Playing.
    uint32_t Produce(Source& source, bool loop, float* out, uint32_t frames, Status& status);

    // Source frames from the start of the sound to the playback point, counted on across
    // loop passes since the last Reset.
    int64_t PlayedFrames() const;
    // True when the next output frame can be made without reading the source.
    bool HasBuffered() const;

private:
    static constexpr uint32_t kChunk = 1024;  // source frames read at a time

    uint32_t Limit() const;
    void Refill(Source& source, bool loop);
    uint32_t ReadStereo(Source& source, float* out, uint32_t frames);
    void Interpolate(float* out, uint32_t count);

    std::vector<float> m_buffer;  // stereo source frames; room for kChunk + 1 and a held end
    std::vector<float> m_raw;     // one read in the source's own channel layout
    uint32_t m_frames = 0;        // frames in m_buffer
    uint64_t m_position = 0;      // playback point in m_buffer, 32.32 fixed point
    uint64_t m_step = uint64_t{1} << 32;
    int64_t m_bufferStart = 0;  // source frames before m_buffer[0], across loop passes
    int64_t m_skip = 0;         // source frames to pass over before the next read
    bool m_drained = false;     // the source ended; output stops at m_end
    uint32_t m_end = 0;
};

}  // namespace mixer::detail
