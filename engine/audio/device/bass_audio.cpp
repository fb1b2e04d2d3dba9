// The device over the mixer: start-up and shut-down, samples and effect channels, channel
// control, pause with its queue of stops and seeks, and the per-frame fades.
#include "engine/audio/device/bass_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/bank/audio_set.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/threads/process_teardown.h"
#include "engine/core/vfs/vfs.h"

namespace audio {

// The output's thread is stopped by the process teardown, before the exit handlers run.
Audio& Audio::Instance() {
    // Built once, on the first call. The object is made with new and no delete is registered here,
    // so the raw pointer held by the teardown callback and the returned reference both outlive the
    // static objects.
    static BassAudio& device = [] () -> BassAudio& {
        BassAudio* made = new BassAudio();
        util::AddProcessTeardown([made] { made->Shutdown(); });
        return *made;
    }();
    return device;
}

// Both fades start out stopped, because Update and ApplyMusicVolume decide by IsCounterRunning
// whether a fade applies.
BassAudio::BassAudio(mixer::Output output) : m_output(output) {
    StopCounter(m_fadeOut);
    StopCounter(m_fadeIn);
}

// The mixer member closes the output when it goes.
BassAudio::~BassAudio() = default;

// When the mixer does not open, the error is logged and the base Init is not reached.
// m_initialised is then not set, and the methods that test it return 0 or do nothing.
void BassAudio::Init(const std::string& bankPath, bool preload) {
    mixer::MixerDesc desc;
    desc.rate = kOutputRate;
    desc.output = m_output;
    if (!m_mixer.Init(desc)) {
        ProcessError();
        return;
    }
    EnumerateDevices();
    // The mixer's volume curve is linear and channels started while paused stay silent
    // until the output resumes, as the device expects; nothing to configure.
    m_fadeOut.m_duration = kDefaultFadeTime;
    m_fadeIn.m_duration = kDefaultFadeTime;
    StopCounter(m_fadeOut);
    StopCounter(m_fadeIn);
    // Initialised as soon as the output is open, so that the bank's preloads and the
    // segment table load in the base Init.
    m_initialised = true;
    m_paused = false;
    Audio::Init(bankPath, preload);
}

// Drops the mixer but keeps the sample records, so sample ids handed out earlier can still be
// looked up. The channel handles are only zeroed, not released one by one, because they belonged
// to the mixer just freed.
void BassAudio::Free() {
    m_mixer.Free();
    m_initialised = false;
    m_paused = false;
    m_musicChannel = m_oldMusicChannel = m_voiceChannel = 0;
    m_pendingOps.clear();
    // The library samples died with the mixer: records load again on their next use.
    for (auto item : m_samples) item.value->handle = 0;
}

// Music and content go first, while the mixer they use is still open. OnShutdown comes last, when
// the handles and the queue are already cleared.
void BassAudio::Shutdown() {
    HaltMusic();
    ReleaseContent();
    // The test of m_initialised comes first, so a second Shutdown does not free the mixer again.
    if (m_initialised && !m_mixer.Free()) ProcessError();
    m_initialised = false;
    m_paused = false;
    m_musicChannel = m_oldMusicChannel = m_voiceChannel = 0;
    m_pendingOps.clear();
    OnShutdown();
}

// Fades and the voice clean-up stand still while paused, so a fade goes on from where it was after
// Resume. The base Update runs in either case.
void BassAudio::Update(float dt) {
    if (m_initialised && !m_paused) {
        if (IsCounterRunning(m_fadeOut)) {
            m_fadeOut.Tick(dt);
            if (m_fadeOut.IsDone()) {
                // A finished old channel is released, not just turned down to zero, so that its
                // stream or module is freed. With the handle at 0, a repeat of this branch does
                // nothing, as ReleaseChannel ignores 0.
                ReleaseChannel(m_oldMusicChannel);
                m_oldMusicChannel = 0;
            } else {
                ApplyOldMusicVolume();
            }
        }
        if (IsCounterRunning(m_fadeIn)) {
            m_fadeIn.Tick(dt);
            ApplyMusicVolume();
        }
        // A voice that ended by itself still holds its stream, so it is freed here, on the first
        // unpaused update after the end.
        if (m_voiceChannel != 0 && !IsChannelActive(m_voiceChannel)) {
            ReleaseChannel(m_voiceChannel);
            m_voiceChannel = 0;
        }
    }
    Audio::Update(dt);
}

// ---- Samples ----------------------------------------------------------------------------

uint32_t BassAudio::LoadSample(vfs::VFSFile& file, bool loop) {
    if (!m_initialised) return 0;
    // The library sample is made before the path is looked up, which is why a duplicate has to be
    // freed again below.
    const mixer::Handle handle = m_mixer.SampleLoad(file.GetData(), file.GetSize(), kSampleChannels, loop);
    if (handle == 0) return 0;
    const std::string& path = file.GetName();
    if (Sample* known = m_samples.Find(path)) {
        // Loaded again under a path already known: keep one library sample.
        if (known->handle == 0) {
            // The record's sample had been freed, so it takes over the new handle. Its loop flag
            // and file size stay as first recorded.
            known->handle = handle;
        } else {
            m_mixer.SampleFree(handle);
        }
        return known->id;
    }
    auto sample = std::make_unique<Sample>();
    sample->fileSize = static_cast<int32_t>(file.GetSize());
    sample->loop = loop;
    sample->handle = handle;
    sample->id = names::NameHash(path, true);
    sample->path = path;
    // The id is copied before release() empties the unique_ptr; reading sample->id after the Add
    // would go through a null pointer.
    const uint32_t id = sample->id;
    m_samples.Add(path, sample.release());
    return id;
}

// A handle of 0 marks a record whose library sample was freed. The file is then read again from
// the recorded path with the recorded loop flag. If that fails the handle stays 0, so the next use
// tries again.
Sample* BassAudio::FindLoadedSample(uint32_t sampleId) {
    Sample* sample = m_samples.Find(static_cast<int32_t>(sampleId));
    if (!sample || sample->handle != 0) return sample;
    vfs::VFSFile file;
    if (!vfs::VFS::Instance().GetFile(sample->path, file)) return nullptr;
    sample->handle = m_mixer.SampleLoad(file.GetData(), file.GetSize(), kSampleChannels, sample->loop);
    return sample->handle != 0 ? sample : nullptr;
}

bool BassAudio::IsSamplePlaying(const Sample& sample) const {
    if (sample.handle == 0) return false;
    for (mixer::Handle channel : m_mixer.SampleGetChannels(sample.handle)) {
        // Any state other than Stopped counts as playing, which keeps the sample from being freed
        // under such a channel.
        if (m_mixer.ChannelIsActive(channel) != mixer::Activity::Stopped) return true;
    }
    return false;
}

uint32_t BassAudio::PlaySample(uint32_t sampleId, float volume) {
    if (!m_initialised) return 0;
    // The test uses the volume in percent, without the effect gain. A sound volume of 40 and a
    // play volume of 0.1 give 4, which is below the minimum of 5, so no file is read and no
    // channel taken.
    if (volume * m_soundVolume <= kMinimumAudible) return 0;
    Sample* sample = FindLoadedSample(sampleId);
    const mixer::Handle channel = sample ? m_mixer.SampleGetChannel(sample->handle) : 0;
    if (channel == 0) {
        ProcessError();
        return 0;
    }
    // With an effect gain of 0.6, a sound volume of 50 and a play volume of 1, the channel gets
    // 0.6 x 50 x 1 x 0.01 = 0.3.
    SetVolumeAttribute(channel, m_effectGain * m_soundVolume * volume * 0.01f);
    m_mixer.ChannelPlay(channel, true);
    return channel;
}

// Asking for the length of a freed sample loads it again, since the length comes from the library
// sample and not from the record.
int32_t BassAudio::GetSampleLength(uint32_t sampleId) {
    if (!m_initialised) return 0;
    Sample* sample = FindLoadedSample(sampleId);
    mixer::SampleInfo info;
    if (!sample || !m_mixer.SampleGetInfo(sample->handle, info)) return 0;
    return static_cast<int32_t>(info.length);
}

void BassAudio::StopSample(uint32_t sampleId) {
    if (!m_initialised) return;
    // Looks up the bare record instead of calling FindLoadedSample, so that stopping a freed
    // sample does not load it. While paused, StopChannel queues each of these stops.
    const Sample* sample = m_samples.Find(static_cast<int32_t>(sampleId));
    if (!sample || sample->handle == 0) return;
    for (mixer::Handle channel : m_mixer.SampleGetChannels(sample->handle)) StopChannel(channel);
}

// Frees memory but keeps the records: FindLoadedSample can load a sample again by its id. Samples
// still playing are skipped and stay loaded.
void BassAudio::FreeSamples() {
    if (!m_initialised) return;
    for (auto item : m_samples) {
        Sample& sample = *item.value;
        if (sample.handle == 0 || IsSamplePlaying(sample)) continue;
        m_mixer.SampleFree(sample.handle);
        sample.handle = 0;
    }
}

// Does the same as FreeSamples for the variants of one bank entry. If two variants share a sample,
// the second finds the handle at 0 and skips it.
void BassAudio::FreeBankSamples(const std::string& entryName, bool includeForceCached) {
    if (!m_initialised || !m_banks) return;
    const AudioSubset* subset = m_banks->Find(entryName);
    if (!subset) return;
    for (const SoundVariant& variant : subset->variants) {
        if (variant.failed || (variant.forceCache > 0 && !includeForceCached)) continue;
        Sample* sample = m_samples.Find(static_cast<int32_t>(variant.sampleId));
        if (!sample || sample->handle == 0 || IsSamplePlaying(*sample)) continue;
        m_mixer.SampleFree(sample->handle);
        sample->handle = 0;
    }
}

// ---- Channels ---------------------------------------------------------------------------

void BassAudio::ReleaseChannel(uint32_t channel) {
    if (channel == 0) return;
    mixer::ChannelInfo info;
    // The kind is read before the stop, as it decides which call frees the channel. A sample's
    // channel is only stopped, since its data belongs to the library sample. Unlike StopChannel,
    // this acts at once even while paused.
    const bool known = m_mixer.ChannelGetInfo(channel, info);
    m_mixer.ChannelStop(channel);
    if (!known) return;
    if (info.kind == mixer::ChannelKind::FileStream) {
        m_mixer.StreamFree(channel);
    } else if (info.kind == mixer::ChannelKind::Module) {
        m_mixer.MusicFree(channel);
    }
}

// Takes a factor, not a percent: callers with percent volumes multiply by 0.01 first.
void BassAudio::SetVolumeAttribute(uint32_t channel, float volume) {
    m_mixer.ChannelSetAttribute(channel, mixer::Attribute::Volume, volume);
}

void BassAudio::SetChannelPitch(uint32_t channel, float factor) {
    if (!m_initialised || channel == 0) return;
    mixer::OutputInfo output;
    mixer::ChannelInfo info;
    if (!m_mixer.GetInfo(output) || !m_mixer.ChannelGetInfo(channel, info)) return;
    // The sign of the factor is ignored and the rate is cut to a whole number, then held within
    // the output's limits. For a channel at 44100, both 0.5 and -0.5 ask for 22050, and a factor
    // of 0 ends at the output's minimum rate.
    const double wanted = std::trunc(std::fabs(static_cast<double>(factor)) * info.frequency);
    const double frequency = std::clamp(wanted, static_cast<double>(output.minRate),
                                        static_cast<double>(output.maxRate));
    m_mixer.ChannelSetAttribute(channel, mixer::Attribute::Frequency, static_cast<float>(frequency));
}

void BassAudio::SetChannelVolume(uint32_t channel, float volume) {
    if (!m_initialised) return;
    // The effect volumes are the default; the music and voice channels are recognised by their
    // handles. The tests for 0 keep an empty member from matching channel 0.
    float base = m_effectGain * m_soundVolume;
    if (channel != 0 && channel == m_musicChannel) {
        base = m_musicGain * m_musicVolume;
    } else if (channel != 0 && channel == m_voiceChannel) {
        base = m_voiceGain * m_voiceVolume;
    }
    SetVolumeAttribute(channel, base * volume * 0.01f);
}

bool BassAudio::IsChannelActive(uint32_t channel) {
    if (!m_initialised || channel == 0) return false;
    return m_mixer.ChannelIsActive(channel) != mixer::Activity::Stopped;
}

// While paused the stop is only queued, and Resume calls this again for it. Music and voice are
// released because they may own a stream or module, and their members are zeroed so that later
// position and volume calls do nothing. Other channels are just stopped.
void BassAudio::StopChannel(uint32_t channel) {
    if (!m_initialised || channel == 0) return;
    if (m_paused) {
        QueueStop(channel);
        return;
    }
    if (!IsChannelActive(channel)) return;  // an ended music channel keeps its handle
    if (channel == m_musicChannel) {
        ReleaseChannel(channel);
        m_musicChannel = 0;
    } else if (channel == m_voiceChannel) {
        ReleaseChannel(channel);
        m_voiceChannel = 0;
    } else {
        m_mixer.ChannelStop(channel);
    }
}

float BassAudio::GetLevel(uint32_t channel) {
    if (!m_initialised || channel == 0) return 0.0f;
    // Only the low 16 bits, the left level, are used. A value of 16384 gives 0.5 and 32768 gives
    // 1.
    const uint32_t left = m_mixer.ChannelGetLevel(channel) & 0xFFFFu;
    return static_cast<float>(left) / 32768.0f;
}

// A negative byte count or a failed conversion becomes 0, so callers get no negative times.
float BassAudio::ChannelSeconds(uint32_t channel, int64_t bytes) const {
    if (bytes < 0) return 0.0f;
    const double seconds = m_mixer.ChannelBytes2Seconds(channel, bytes);
    return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

float BassAudio::GetChannelLength(uint32_t channel) {
    if (!m_initialised || channel == 0) return 0.0f;
    return ChannelSeconds(channel, m_mixer.ChannelGetLength(channel));
}

float BassAudio::GetChannelPosition(uint32_t channel) {
    if (!m_initialised || channel == 0) return 0.0f;
    return ChannelSeconds(channel, m_mixer.ChannelGetPosition(channel));
}

// A length of 0 also covers channel 0 and a closed device, as GetChannelLength returns 0 for both.
// Seeking to 12 in a track of 10 seconds goes to 10, and a negative time goes to 0. The pause is
// not looked at here; SetChannelPosition does that.
void BassAudio::SeekSeconds(uint32_t channel, float seconds) {
    const float length = GetChannelLength(channel);
    if (length <= 0.0f) return;
    const float clamped = std::clamp(seconds, 0.0f, length);
    const int64_t bytes = m_mixer.ChannelSeconds2Bytes(channel, clamped);
    if (bytes >= 0) m_mixer.ChannelSetPosition(channel, bytes);
}

void BassAudio::SetChannelPosition(uint32_t channel, float seconds) {
    if (!m_initialised || channel == 0) return;
    if (m_paused) {
        // The seconds are queued as given and clamped only when Resume runs the seek.
        QueueSetPosition(channel, seconds);
        return;
    }
    SeekSeconds(channel, seconds);
}

// ---- Pause and the queue ----------------------------------------------------------------

BassAudio::PendingOp* BassAudio::FindPendingOp(uint32_t channel) {
    // There is at most one entry for each channel, because both queue methods look here before
    // adding. The pointer returned is good only until the vector next changes.
    for (PendingOp& op : m_pendingOps) {
        if (op.channel == channel) return &op;
    }
    return nullptr;
}

// A stop replaces a queued seek of the same channel and goes to the end of the queue. A second
// stop adds nothing.
void BassAudio::QueueStop(uint32_t channel) {
    if (PendingOp* op = FindPendingOp(channel)) {
        if (op->kind == PendingOp::Stop) return;
        // The pointer is turned into an index, as erase needs an iterator.
        m_pendingOps.erase(m_pendingOps.begin() + (op - m_pendingOps.data()));
    }
    m_pendingOps.push_back({channel, PendingOp::Stop, 0.0f});
}

// The last seek wins but keeps its first place in the queue: seeks to 3 and then 8 leave one seek
// to 8. After a queued stop, a seek is dropped.
void BassAudio::QueueSetPosition(uint32_t channel, float seconds) {
    if (PendingOp* op = FindPendingOp(channel)) {
        if (op->kind == PendingOp::SetPosition) op->seconds = seconds;
        return;
    }
    m_pendingOps.push_back({channel, PendingOp::SetPosition, seconds});
}

void BassAudio::Pause() {
    if (!m_initialised) return;
    m_mixer.Pause();
    // From here on Update holds the fades, and StopChannel and SetChannelPosition queue their
    // requests.
    m_paused = true;
}

void BassAudio::Resume() {
    if (!m_initialised) return;
    m_mixer.Start();
    // Must be cleared before the queue runs, or StopChannel and SetChannelPosition would queue
    // each request again.
    m_paused = false;
    std::vector<PendingOp> ops;
    // The queue is moved to a local list, so the member is already empty while the requests run
    // and the loop does not depend on it.
    ops.swap(m_pendingOps);
    for (const PendingOp& op : ops) {
        if (op.kind == PendingOp::Stop) {
            StopChannel(op.channel);
        } else {
            SetChannelPosition(op.channel, op.seconds);
        }
    }
}

uint32_t BassAudio::CreatePushStream(uint32_t frequency, uint32_t channels) {
    if (!m_initialised) return 0;
    const uint32_t stream = m_mixer.StreamCreatePush(frequency, channels);
    if (stream == 0) ProcessError();
    return stream;
}

void BassAudio::PutPushData(uint32_t stream, const float* samples, uint32_t frames) {
    // The device's state is not read here, as this may be called from worker threads.
    m_mixer.StreamPutData(stream, samples, frames);
}

// The volume goes to the mixer as it is, with no gain, setting or percent scaling, unlike in
// SetChannelVolume.
void BassAudio::SetPushVolume(uint32_t stream, float volume) {
    m_mixer.ChannelSetAttribute(stream, mixer::Attribute::Volume, volume);
}

void BassAudio::PlayPushStream(uint32_t stream) { m_mixer.ChannelPlay(stream, false); }

void BassAudio::FreePushStream(uint32_t stream) { m_mixer.StreamFree(stream); }

}  // namespace audio
