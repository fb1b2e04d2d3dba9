// Channel playback: state, attributes, gains and the level meter.
#include "platform/audio/channel.h"

#include <algorithm>
#include <cmath>

namespace mixer::detail {

// Turns one source into sound: MixInto pulls resampled frames into scratch, measures their peaks
// and adds them to the shared block with the gains applied. The volume and pan setters only store
// values; TargetGains combines them at the next block, or when Play starts a channel that was not
// playing. m_ended stands apart from m_state: once the resampler reports the end, later blocks
// produce nothing until a successful SeekFrames clears it, even if Play is called again.
Channel::Channel(ChannelKind kind, std::unique_ptr<Source> source, uint32_t outputRate, bool loop)
    : m_kind(kind), m_source(std::move(source)), m_outputRate(outputRate), m_loop(loop), m_frequency(m_source->Rate()) {
    // m_frequency was read from m_source, which the class declares earlier; the source parameter
    // is already empty after the move.
    m_resampler.SetRates(m_frequency, m_outputRate);
    m_resampler.Reset(0);
    m_source->SetLoop(loop);
}

void Channel::Play(bool restart) {
    if (restart) {
        SeekFrames(0);
    }
    if (m_state != State::Playing) {
        // A start is heard at once at its volume; only changes while playing glide.
        TargetGains(m_gainLeft, m_gainRight);
    }
    m_state = State::Playing;
}

void Channel::Stop() {
    m_state = State::Stopped;
    m_peakLeft = m_peakRight = 0.0f;
}

void Channel::Pause() {
    if (m_state == State::Playing) {
        m_state = State::Paused;
        m_peakLeft = m_peakRight = 0.0f;
    }
}

Activity Channel::GetActivity() const {
    switch (m_state) {
        case State::Paused:
            return Activity::Paused;
        case State::Playing:
            if (!m_resampler.HasBuffered() && !m_source->HasData()) {
                return Activity::Stalled;
            }
            return Activity::Playing;
        default:
            return Activity::Stopped;
    }
}

void Channel::SetLoop(bool loop) {
    m_loop = loop;
    m_source->SetLoop(loop);
}

void Channel::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void Channel::SetPan(float pan) { m_pan = std::clamp(pan, -1.0f, 1.0f); }

void Channel::SetFrequency(uint32_t frequency) {
    m_frequency = frequency == 0 ? m_source->Rate() : std::clamp(frequency, Mixer::kMinRate, Mixer::kMaxRate);
    m_resampler.SetRates(m_frequency, m_outputRate);
}

int64_t Channel::PositionFrames() const {
    int64_t played = m_resampler.PlayedFrames();
    int64_t length = m_source->Length();
    // A looping sound of 1000 frames with 2300 played gives 300, a non-looping one 1000. Lengths
    // of 0 or -1 skip the modulo.
    if (length > 0 && played >= length) {
        // Past the end only across loop passes, or at the end of an ended sound.
        return m_loop ? played % length : length;
    }
    return played;
}

bool Channel::SeekFrames(int64_t frame) {
    int64_t landed = m_source->Seek(frame);
    if (landed < 0) {
        return false;
    }
    // Resets to where the source landed, which may differ from the frame asked for; a failed seek
    // leaves the resampler and m_ended alone.
    m_resampler.Reset(landed);
    m_ended = false;
    return true;
}

void Channel::TargetGains(float& left, float& right) const {
    // Balance: the far side fades out, the near side stays at full level.
    left = m_volume * std::min(1.0f, 1.0f - m_pan);
    // Volume 0.5 and pan 0.25 give left 0.375 and right 0.5.
    right = m_volume * std::min(1.0f, 1.0f + m_pan);
}

bool Channel::MixInto(float* block, uint32_t frames, float* scratch) {
    Resampler::Status status = Resampler::Status::Playing;
    uint32_t count = m_ended ? 0 : m_resampler.Produce(*m_source, m_loop, scratch, frames, status);

    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    TargetGains(targetLeft, targetRight);
    float left = m_gainLeft;
    float right = m_gainRight;
    // Dividing by the frames produced, not those asked for, lands the glide on the target at the
    // last frame heard.
    float stepLeft = count > 0 ? (targetLeft - left) / static_cast<float>(count) : 0.0f;
    float stepRight = count > 0 ? (targetRight - right) / static_cast<float>(count) : 0.0f;
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        float l = scratch[2 * i];
        float r = scratch[2 * i + 1];
        peakLeft = std::max(peakLeft, std::fabs(l));
        peakRight = std::max(peakRight, std::fabs(r));
        left += stepLeft;
        right += stepRight;
        block[2 * i] += l * left;
        block[2 * i + 1] += r * right;
    }
    // Stored exactly, so rounding in the steps does not build up.
    m_gainLeft = targetLeft;
    m_gainRight = targetRight;
    m_peakLeft = peakLeft;
    m_peakRight = peakRight;

    if (status == Resampler::Status::Ended || m_ended) {
        m_ended = true;
        m_state = State::Stopped;
        return false;
    }
    return true;
}

uint32_t Channel::Level() const {
    if (m_state != State::Playing) {
        return 0;
    }
    // Full scale is 32768, which fits 16 bits: peaks of 0.5 left and 1.0 right pack to 0x80004000.
    auto scale = [](float peak) { return static_cast<uint32_t>(std::lround(std::min(peak, 1.0f) * 32768.0f)); };
    return scale(m_peakLeft) | (scale(m_peakRight) << 16);
}

}  // namespace mixer::detail
