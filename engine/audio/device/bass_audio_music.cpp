// The device's music and voice: file streams, modules and music samples, cross-fades,
// the music volume, the voice stream and positions.
#include <algorithm>

#include "engine/audio/device/bass_audio.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"

namespace audio {

namespace {

// Ignores case, so asking for "Theme.ogg" while "theme.ogg" plays counts as the same track.
bool SameName(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

// Decides the route of a track: true leads to a stream from the disk file, false to a module
// loaded through the virtual file system.
bool IsStreamedFile(const std::string& name) {
    const std::string extension = util::GetFileExtension(name);
    return extension == "ogg" || extension == "mp3" || extension == "wav";
}

}  // namespace

// ---- Music ------------------------------------------------------------------------------

uint32_t BassAudio::PlayMusic(const std::string& name, float gain, bool loop) {
    if (!m_initialised) return 0;
    // The same track still playing is left alone; the new gain and loop flag are not applied to
    // it.
    if (m_musicChannel != 0 && IsChannelActive(m_musicChannel) && SameName(name, m_musicName)) {
        return m_musicChannel;
    }
    if (name.empty()) return 0;
    // Stored before the start, because ApplyMusicVolume reads it when the channel is made.
    m_musicGain = gain;
    // With the music volume at or below the minimum nothing starts, and music already playing goes
    // on.
    if (m_musicVolume <= kMinimumAudible) return 0;
    if (IsStreamedFile(name)) {
        StartMusicStream(name, loop);
    } else {
        StartMusicModule(name, loop);
    }
    // The name is kept even when the start failed. That does not block another try, since the test
    // above also needs an active channel.
    m_musicName = name;
    return m_musicChannel;
}

void BassAudio::StartMusicModule(const std::string& name, bool loop) {
    // StopMusic also ends both fades. After BeginCrossFade has moved the current music to the old
    // channel, m_musicChannel is 0, so this is skipped and the fades go on.
    if (m_musicChannel != 0) StopMusic();
    vfs::VFSFile file;
    mixer::Handle module = 0;
    if (vfs::VFS::Instance().GetFile(name, file)) module = m_mixer.MusicLoad(file.GetData(), file.GetSize(), loop);
    if (module == 0) {
        LOG_WARNING << "Unable to play music " << name << " (" << mixer::ErrorName(mixer::LastError()) << ")";
        return;
    }
    LOG_COMMENT << "Playing music " << name;
    m_musicChannel = module;
    // The volume is set before playing, so that a fade-in begins at its faded level and not with a
    // burst at full volume.
    ApplyMusicVolume();
    m_mixer.ChannelPlay(module, true);
}

void BassAudio::StartMusicStream(const std::string& name, bool loop) {
    if (m_musicChannel != 0) StopMusic();
    // Music streams from the disk file, not through the virtual file system.
    const mixer::Handle stream = m_mixer.StreamCreateFile(name, loop);
    // The previous music was already stopped above, so after a failure m_musicChannel is 0 and
    // PlayMusic returns 0.
    if (stream == 0) {
        LOG_WARNING << "Unable to play music " << name << " (" << mixer::ErrorName(mixer::LastError()) << ")";
        return;
    }
    m_musicChannel = stream;
    ApplyMusicVolume();
    m_mixer.ChannelPlay(stream, false);
}

uint32_t BassAudio::PlayMusicSample(uint32_t sampleId, float gain, bool loop) {
    if (!m_initialised) return 0;
    m_musicGain = gain;
    if (m_musicVolume <= kMinimumAudible) return 0;
    // Only the current channel is released. StopMusic would also cut the old channel and the fades
    // that CrossFadeMusicSample has just started.
    ReleaseChannel(m_musicChannel);
    m_musicChannel = 0;
    // A sample has no track name; a name left here could make a later PlayMusic take the sample
    // for that track.
    m_musicName.clear();
    Sample* sample = FindLoadedSample(sampleId);
    const mixer::Handle channel = sample ? m_mixer.SampleGetChannel(sample->handle) : 0;
    if (channel == 0) {
        ProcessError();
        return 0;
    }
    m_musicChannel = channel;
    ApplyMusicVolume();
    m_mixer.ChannelPlay(channel, true);
    // Looping is only switched on here. Without the flag, the channel keeps the setting it got
    // from its sample.
    if (loop) m_mixer.ChannelSetLoop(channel, true);
    return channel;
}

uint32_t BassAudio::CrossFadeMusic(const std::string& name, float fadeOut, float fadeIn, float gain,
                                   bool loop) {
    if (!m_initialised) return 0;
    // With no music to fade out and no fade-in wanted, this is a plain start.
    if (m_musicChannel == 0 && fadeIn <= 0.0f) return PlayMusic(name, gain, loop);
    // Tested before BeginCrossFade, which would otherwise turn the playing track into the old
    // channel and start it a second time.
    if (m_musicChannel != 0 && IsChannelActive(m_musicChannel) && SameName(name, m_musicName)) {
        return m_musicChannel;
    }
    BeginCrossFade(fadeOut, fadeIn);
    PlayMusic(name, gain, loop);
    // Nothing started, so the fade-in is stopped and does not carry over to the next track.
    if (m_musicChannel == 0 && m_fadeIn.m_duration > 0.0f) StopCounter(m_fadeIn);
    return m_musicChannel;
}

void BassAudio::BeginCrossFade(float fadeOut, float fadeIn) {
    // There is room for one old channel only. If A is fading out under B when C is asked for, A is
    // cut at once, B becomes the old music and C starts.
    ReleaseChannel(m_oldMusicChannel);
    m_oldMusicChannel = 0;
    if (m_musicChannel != 0 && fadeOut > 0.0f) {
        // The current music fades out as the old channel. With no fade-out the start that
        // follows stops it, and StopMusic stops both fades: the new music is at full volume.
        m_oldMusicChannel = m_musicChannel;
        // The gain is saved because the start that follows overwrites m_musicGain with the new
        // track's gain.
        m_oldMusicGain = m_musicGain;
        m_fadeOut.Start(fadeOut);
        // The channel now belongs to the fade-out. Zeroing this member keeps the next start from
        // stopping it.
        m_musicChannel = 0;
    }
    if (fadeIn > 0.0f) m_fadeIn.Start(fadeIn);
}

uint32_t BassAudio::CrossFadeMusicSample(uint32_t sampleId, float fadeOut, float fadeIn, float gain,
                                         bool loop) {
    if (!m_initialised) return 0;
    BeginCrossFade(fadeOut, fadeIn);
    PlayMusicSample(sampleId, gain, loop);
    // When the sample did not start, the fade-in is stopped only if no old music is fading out
    // either.
    if (m_musicChannel == 0 && m_oldMusicChannel == 0) StopCounter(m_fadeIn);
    return m_musicChannel;
}

// Stops the current and the old music at once, even while paused; nothing is queued.
void BassAudio::StopMusic() {
    if (!m_initialised) return;
    ReleaseChannel(m_musicChannel);
    m_musicChannel = 0;
    ReleaseChannel(m_oldMusicChannel);
    m_oldMusicChannel = 0;
    StopCounter(m_fadeOut);
    StopCounter(m_fadeIn);
}

void BassAudio::SetMusicVolume(int32_t percent) {
    // The base call comes first, as ApplyMusicVolume reads the stored volume. Old music takes up
    // the new volume at the next step of its fade.
    Audio::SetMusicVolume(percent);
    if (m_initialised) ApplyMusicVolume();
}

void BassAudio::ApplyMusicVolume() {
    if (m_musicChannel == 0) return;
    // Without a running fade-in the factor is 1. With a gain of 1, a volume of 80 and progress
    // 0.5, the channel gets 80 x 0.5 x 0.01 = 0.4.
    const float fade = IsCounterRunning(m_fadeIn) ? m_fadeIn.GetProgress() : 1.0f;
    SetVolumeAttribute(m_musicChannel, m_musicGain * m_musicVolume * fade * 0.01f);
}

void BassAudio::ApplyOldMusicVolume() {
    if (m_oldMusicChannel == 0) return;
    // The factor falls as the fade advances: at progress 0.25, a gain of 1 and a volume of 80 give
    // 80 x 0.75 x 0.01 = 0.6.
    const float fade = 1.0f - m_fadeOut.GetProgress();
    SetVolumeAttribute(m_oldMusicChannel, m_oldMusicGain * m_musicVolume * fade * 0.01f);
}

float BassAudio::GetMusicPosition() { return GetChannelPosition(m_musicChannel); }

float BassAudio::GetMusicLength() { return GetChannelLength(m_musicChannel); }

int32_t BassAudio::GetMusicPositionBytes() { return GetPositionBytes(m_musicChannel); }

void BassAudio::SetMusicPositionBytes(uint32_t bytes) { SetPositionBytes(m_musicChannel, bytes); }

// Seeks at once even while paused, where SetChannelPosition would queue the request.
void BassAudio::SetMusicPosition(float seconds) { SeekSeconds(m_musicChannel, seconds); }

int32_t BassAudio::GetPositionBytes(uint32_t channel) {
    if (!m_initialised || channel == 0) return 0;
    const int64_t bytes = m_mixer.ChannelGetPosition(channel);
    // The low 32 bits, as saved positions keep them.
    return bytes < 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(bytes & 0xFFFFFFFF));
}

void BassAudio::SetPositionBytes(uint32_t channel, uint32_t bytes) {
    // The byte position is passed on without clamping, unlike in SeekSeconds.
    if (m_initialised && channel != 0) m_mixer.ChannelSetPosition(channel, bytes);
}

// ---- Voice ------------------------------------------------------------------------------

uint32_t BassAudio::PlayVoice(const std::string& name, float gain) {
    if (!m_initialised || name.empty() || m_voiceVolume <= kMinimumAudible) return 0;
    if (m_voiceChannel != 0) {
        // The same line still being spoken goes on with its old gain; any other voice is cut
        // before the new one starts.
        if (IsChannelActive(m_voiceChannel) && SameName(name, m_voiceName)) return m_voiceChannel;
        ReleaseChannel(m_voiceChannel);
        m_voiceChannel = 0;
    }
    // The gain is kept in a member because SetChannelVolume needs it later for this channel.
    m_voiceGain = gain;
    m_voiceName = name;
    const mixer::Handle stream = m_mixer.StreamCreateFile(name, false);
    if (stream == 0) {
        LOG_WARNING << "Unable to play voice " << name << " (" << mixer::ErrorName(mixer::LastError()) << ")";
        return 0;
    }
    m_voiceChannel = stream;
    SetVolumeAttribute(stream, m_voiceVolume * m_voiceGain * 0.01f);
    m_mixer.ChannelPlay(stream, false);
    return stream;
}

float BassAudio::GetVoicePosition() { return GetChannelPosition(m_voiceChannel); }

float BassAudio::GetVoiceLength() { return GetChannelLength(m_voiceChannel); }

int32_t BassAudio::GetVoicePositionBytes() { return GetPositionBytes(m_voiceChannel); }

void BassAudio::SetVoicePositionBytes(uint32_t bytes) { SetPositionBytes(m_voiceChannel, bytes); }

void BassAudio::SetVoicePosition(float seconds) { SeekSeconds(m_voiceChannel, seconds); }

}  // namespace audio
