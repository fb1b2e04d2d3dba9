#pragma once
// One playing sound: its source, where it stands, its attributes and its level meter.
// Owned by the mixer's channel table; every call happens under the mixer's lock.

#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/resampler.h"
#include "platform/audio/source.h"

namespace mixer::detail {

class Channel {
public:
    Channel(ChannelKind kind, std::unique_ptr<Source> source, uint32_t outputRate, bool loop);

    ChannelKind Kind() const { return m_kind; }
    const Source& GetSource() const { return *m_source; }

    void Play(bool restart);
    void Stop();
    void Pause();
    Activity GetActivity() const;
    bool IsPlaying() const { return m_state == State::Playing; }

    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pan() const { return m_pan; }
    void SetPan(float pan);
    // Hz; 0 restores the source's rate.
    uint32_t Frequency() const { return m_frequency; }
    void SetFrequency(uint32_t frequency);

    // Frames of the whole sound; -1 when unknown.
    int64_t LengthFrames() const { return m_source->Length(); }
    // The frame being heard.
    int64_t PositionFrames() const;
    // False when the source cannot move there.
    bool SeekFrames(int64_t frame);

    // Adds the channel's next `frames` frames, volume and pan applied, to the stereo
    // `block`; `scratch` holds 2 × frames floats. Returns false when the sound ended (the
    // channel is stopped then).
    bool MixInto(float* block, uint32_t frames, float* scratch);
    // The packed level of the last mixed block (left low 16 bits, right high 16 bits).
    uint32_t Level() const;

private:
    enum class State { Stopped, Playing, Paused };

    void TargetGains(float& left, float& right) const;

    ChannelKind m_kind;
    std::unique_ptr<Source> m_source;
    Resampler m_resampler;
    uint32_t m_outputRate;
    State m_state = State::Stopped;
    bool m_loop;
    bool m_ended = false;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    uint32_t m_frequency;
    // Gains reached at the end of the last block; a change of volume or pan glides from
    // them over the next block instead of clicking.
    float m_gainLeft = 0.0f;
    float m_gainRight = 0.0f;
    float m_peakLeft = 0.0f;
    float m_peakRight = 0.0f;
};

}  // namespace mixer::detail
