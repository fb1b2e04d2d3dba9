// Linear-interpolation resampling over a small frame buffer.
#include "platform/audio/resampler.h"

#include <algorithm>
#include <cstring>

namespace mixer::detail {

namespace {

constexpr uint32_t kMaxResampleChannels = 8;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

}  // namespace

Resampler::Resampler() : m_buffer(size_t{kChunk + 2} * 2), m_raw(size_t{kChunk + 1} * kMaxResampleChannels) {}

void Resampler::Reset(int64_t startFrame) {
    m_frames = 0;
    m_position = 0;
    m_bufferStart = startFrame;
    m_skip = 0;
    m_drained = false;
    m_end = 0;
}

void Resampler::SetRates(uint32_t sourceRate, uint32_t outputRate) {
    m_step = ((uint64_t{sourceRate} << 32) + outputRate / 2) / outputRate;
    if (m_step == 0) {
        m_step = 1;
    }
}

uint32_t Resampler::Limit() const {
    // Interpolating at frame i needs frame i + 1; a drained buffer ends with a held frame.
    if (m_drained) {
        return m_end;
    }
    return m_frames > 0 ? m_frames - 1 : 0;
}

bool Resampler::HasBuffered() const { return (m_position >> 32) < Limit(); }

int64_t Resampler::PlayedFrames() const {
    uint64_t index = m_position >> 32;
    if (m_drained) {
        index = std::min<uint64_t>(index, m_end);
    }
    return m_bufferStart + static_cast<int64_t>(index);
}

uint32_t Resampler::Produce(Source& source, bool loop, float* out, uint32_t frames, Status& status) {
    status = Status::Playing;
    if (m_drained && loop && m_end > 0 && source.CanSeek()) {
        // Looping was switched on just before the end: read on instead of ending.
        m_frames = m_end;
        m_drained = false;
    }
    uint32_t produced = 0;
    while (produced < frames) {
        if ((m_position >> 32) >= Limit()) {
            if (m_drained) {
                status = Status::Ended;
                break;
            }
            Refill(source, loop);
            if ((m_position >> 32) >= Limit()) {
                status = m_drained ? Status::Ended : Status::Stalled;
                break;
            }
        }
        uint64_t room = (uint64_t{Limit()} << 32) - m_position;
        uint64_t available = (room + m_step - 1) / m_step;
        uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(frames - produced, available));
        Interpolate(out + size_t{produced} * 2, count);
        produced += count;
    }
    return produced;
}

void Resampler::Interpolate(float* out, uint32_t count) {
    const float* frames = m_buffer.data();
    if (m_step == (uint64_t{1} << 32) && (m_position & 0xFFFFFFFFu) == 0) {
        // Same rate, on a frame: a copy.
        std::memcpy(out, frames + (m_position >> 32) * 2, size_t{count} * 2 * sizeof(float));
        m_position += uint64_t{count} << 32;
        return;
    }
    uint64_t position = m_position;
    const uint64_t step = m_step;
    for (uint32_t k = 0; k < count; ++k) {
        const float* a = frames + (position >> 32) * 2;
        float t = static_cast<float>(static_cast<uint32_t>(position)) * kFractionScale;
        out[2 * k] = a[0] + (a[2] - a[0]) * t;
        out[2 * k + 1] = a[1] + (a[3] - a[1]) * t;
        position += step;
    }
    m_position = position;
}

void Resampler::Refill(Source& source, bool loop) {
    // Keep the frames from the playback point on; frames the point jumped past are
    // skipped in the source.
    uint64_t index = m_position >> 32;
    if (index >= m_frames) {
        m_skip += static_cast<int64_t>(index - m_frames);
        m_frames = 0;
    } else {
        uint32_t keep = m_frames - static_cast<uint32_t>(index);
        std::memmove(m_buffer.data(), m_buffer.data() + index * 2, size_t{keep} * 2 * sizeof(float));
        m_frames = keep;
    }
    m_bufferStart += static_cast<int64_t>(index);
    m_position &= 0xFFFFFFFFu;

    bool readSinceWrap = true;
    while (m_frames < kChunk + 1) {
        uint32_t got = ReadStereo(source, m_buffer.data() + size_t{m_frames} * 2, kChunk + 1 - m_frames);
        m_frames += got;
        if (got > 0) {
            readSinceWrap = true;
            continue;
        }
        if (!source.AtEnd()) {
            return;  // a push stream with nothing queued
        }
        // At the end: read on from the start, unless a whole pass gave nothing.
        if (!loop || !readSinceWrap || source.Seek(0) != 0) {
            break;
        }
        readSinceWrap = false;
    }
    if (m_frames >= kChunk + 1) {
        return;  // the end, if reached, is handled once these frames are played
    }
    // The end: hold the last frame for its length, then stop.
    if (m_frames > 0) {
        m_buffer[size_t{m_frames} * 2] = m_buffer[size_t{m_frames} * 2 - 2];
        m_buffer[size_t{m_frames} * 2 + 1] = m_buffer[size_t{m_frames} * 2 - 1];
        m_end = m_frames;
        ++m_frames;
    } else {
        m_end = 0;
    }
    m_drained = true;
}

uint32_t Resampler::ReadStereo(Source& source, float* out, uint32_t frames) {
    const uint32_t channels = source.Channels();
    while (m_skip > 0) {
        uint32_t want = static_cast<uint32_t>(std::min<int64_t>(m_skip, kChunk));
        uint32_t got = source.Read(m_raw.data(), want);
        m_skip -= got;
        if (got < want) {
            return 0;
        }
    }
    if (channels == 2) {
        return source.Read(out, frames);
    }
    uint32_t got = source.Read(m_raw.data(), frames);
    const float* raw = m_raw.data();
    if (channels == 1) {
        for (uint32_t i = 0; i < got; ++i) {
            out[2 * i] = raw[i];
            out[2 * i + 1] = raw[i];
        }
    } else {
        for (uint32_t i = 0; i < got; ++i) {
            out[2 * i] = raw[size_t{i} * channels];
            out[2 * i + 1] = raw[size_t{i} * channels + 1];
        }
    }
    return got;
}

}  // namespace mixer::detail
