// Channel calls: play, stop, attributes, positions, byte conversions and the level meter.
#include <cmath>

#include "platform/audio/mixer_state.h"

namespace mixer {

using detail::Fail;
using detail::SetLastError;

namespace {

// Bytes a frame counts in the channel's positions and lengths.
int64_t FrameBytes(const detail::Channel& channel) {
    // 16-bit stereo gives 2 × 2 = 4 bytes, float stereo on a push stream 2 × 4 = 8. The result is
    // used as a divisor below, so neither factor may be 0.
    const detail::Source& source = channel.GetSource();
    return int64_t{source.Channels()} * source.BytesPerSample();
}

}  // namespace

bool Mixer::ChannelPlay(Handle channel, bool restart) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    // A source that cannot seek ignores restart and simply plays on from what it has.
    entry->channel->Play(restart && entry->channel->GetSource().CanSeek());
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::ChannelStop(Handle channel) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    // A stopped sample channel leaves the table, so a second stop of the same handle fails with
    // Error::Handle. Other kinds stay and can be played again.
    if (entry->channel->Kind() == ChannelKind::Sample) {
        m_state->EraseChannel(channel);
    } else {
        entry->channel->Stop();
    }
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::ChannelPause(Handle channel) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    // An already paused channel is not playing either, so pausing twice fails the second time.
    if (!entry->channel->IsPlaying()) {
        return Fail(Error::NoPlay, false);
    }
    entry->channel->Pause();
    SetLastError(Error::Ok);
    return true;
}

Activity Mixer::ChannelIsActive(Handle channel) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        // The lookup has left Error::Handle or Error::Init, which tells a dead handle from a
        // stream that is merely stopped, where the code is Ok.
        return Activity::Stopped;
    }
    SetLastError(Error::Ok);
    return entry->channel->GetActivity();
}

bool Mixer::ChannelSetAttribute(Handle channel, Attribute attribute, float value) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    // Comparisons with NaN are false, so the range limits below could not hold it, and converting
    // it to an integer is undefined.
    if (std::isnan(value)) {
        return Fail(Error::IllParam, false);
    }
    detail::Channel& target = *entry->channel;
    switch (attribute) {
        case Attribute::Volume:
            target.SetVolume(value);
            break;
        case Attribute::Pan:
            target.SetPan(value);
            break;
        case Attribute::Frequency:
            if (value < 0.0f) {
                return Fail(Error::IllParam, false);
            }
            // Capped before the cast, since a float beyond the integer's range has no defined
            // result. Adding 0.5 rounds to the nearest: 22050.6 becomes 22051. A value of 0.3
            // rounds to 0 and so restores the source's rate, while 50 is raised to kMinRate by
            // SetFrequency.
            target.SetFrequency(static_cast<uint32_t>(std::min(value, static_cast<float>(kMaxRate)) + 0.5f));
            break;
        default:
            return Fail(Error::IllType, false);
    }
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::ChannelGetAttribute(Handle channel, Attribute attribute, float& value) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    const detail::Channel& target = *entry->channel;
    switch (attribute) {
        case Attribute::Volume:
            value = target.Volume();
            break;
        case Attribute::Pan:
            value = target.Pan();
            break;
        case Attribute::Frequency:
            // Reads back what took effect: after setting 0 this is the source's rate, not 0.
            value = static_cast<float>(target.Frequency());
            break;
        default:
            return Fail(Error::IllType, false);
    }
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::ChannelSetLoop(Handle channel, bool loop) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    // Looping has to take the source back to its start, so one that cannot seek is refused.
    if (!entry->channel->GetSource().CanSeek()) {
        return Fail(Error::NotAvail, false);
    }
    entry->channel->SetLoop(loop);
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::ChannelGetInfo(Handle channel, ChannelInfo& out) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    const detail::Channel& target = *entry->channel;
    // The source's own rate, unaffected by the frequency attribute: a 44100 Hz sound played at
    // 88200 still reports 44100.
    out.frequency = target.GetSource().Rate();
    out.channels = target.GetSource().Channels();
    out.kind = target.Kind();
    out.sample = entry->sample;
    out.loop = target.Loop();
    SetLastError(Error::Ok);
    return true;
}

int64_t Mixer::ChannelGetLength(Handle channel) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return -1;
    }
    int64_t frames = entry->channel->LengthFrames();
    // A negative length means unknown and must not be scaled to bytes.
    if (frames < 0) {
        return Fail<int64_t>(Error::NotAvail, -1);
    }
    SetLastError(Error::Ok);
    return frames * FrameBytes(*entry->channel);
}

int64_t Mixer::ChannelGetPosition(Handle channel) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return -1;
    }
    SetLastError(Error::Ok);
    // Scaled as in ChannelGetLength, so the two can be compared; frame 44100 of 16-bit stereo is
    // byte 176400.
    return entry->channel->PositionFrames() * FrameBytes(*entry->channel);
}

bool Mixer::ChannelSetPosition(Handle channel, int64_t bytes) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return false;
    }
    detail::Channel& target = *entry->channel;
    if (!target.GetSource().CanSeek()) {
        return Fail(Error::NotAvail, false);
    }
    if (bytes < 0) {
        return Fail(Error::IllParam, false);
    }
    // Integer division drops a partial frame: byte 10 with 4-byte frames is frame 2, which starts
    // at byte 8.
    int64_t frame = bytes / FrameBytes(target);
    int64_t length = target.LengthFrames();
    // The exact end is allowed, as frame == length passes. With an unknown length the source alone
    // decides, through SeekFrames.
    if ((length >= 0 && frame > length) || !target.SeekFrames(frame)) {
        return Fail(Error::Position, false);
    }
    SetLastError(Error::Ok);
    return true;
}

double Mixer::ChannelBytes2Seconds(Handle channel, int64_t bytes) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return -1.0;
    }
    if (bytes < 0) {
        return Fail(Error::IllParam, -1.0);
    }
    SetLastError(Error::Ok);
    // Uses the source's rate, so the result is time within the sound, not listening time at a
    // changed frequency: 176400 bytes of 16-bit stereo at 44100 Hz are 1.0 s.
    return static_cast<double>(bytes) /
           (static_cast<double>(FrameBytes(*entry->channel)) * entry->channel->GetSource().Rate());
}

int64_t Mixer::ChannelSeconds2Bytes(Handle channel, double seconds) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return -1;
    }
    // Written as a negated comparison so that NaN fails too. The upper bound keeps the frame and
    // byte counts well inside int64_t.
    if (!(seconds >= 0.0) || seconds > 1e9) {
        return Fail<int64_t>(Error::IllParam, -1);
    }
    // The small allowance keeps whole frames whole after the round trip through seconds.
    double frames = std::floor(seconds * entry->channel->GetSource().Rate() + 1e-6);
    SetLastError(Error::Ok);
    // Multiplying after the floor keeps the result on a frame boundary: 0.5 s at 44100 Hz is 22050
    // frames, or 88200 bytes with 4-byte frames.
    return static_cast<int64_t>(frames) * FrameBytes(*entry->channel);
}

uint32_t Mixer::ChannelGetLevel(Handle channel) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const ChannelEntry* entry = m_state->FindChannel(channel);
    if (!entry) {
        return 0;
    }
    // Level would return 0 here as well; the separate test lets the caller tell a silent channel
    // from one that is not playing.
    if (!entry->channel->IsPlaying()) {
        return Fail<uint32_t>(Error::NoPlay, 0);
    }
    SetLastError(Error::Ok);
    // No block is mixed while the output is paused, so the channel still holds the peaks of the
    // last one; report 0 instead.
    return m_state->paused ? 0 : entry->channel->Level();
}

}  // namespace mixer
