// Creating and freeing what plays: samples, file streams, push streams and modules.
// Decoding and file opening run outside the lock so that the mixing thread never waits
// for them.
#include "platform/audio/mixer_state.h"
#include "platform/audio/module_source.h"
#include "platform/audio/stream_source.h"
#include "platform/base/report.h"

namespace mixer {

using detail::Fail;
using detail::SetLastError;

namespace {

// Turns encoded bytes, file paths and pushed floats into handles that the mixer can play. The
// calls that load something check that the mixer is initialised, do the slow work on local
// objects, then register the result under the state's lock, checking again because the mixer may
// have been freed meanwhile. A sample holds decoded data and hands out channels that share it,
// while a stream or module is itself one channel. Failures leave their reason in the calling
// thread's last error.
constexpr uint32_t kMaxSourceChannels = 8;
constexpr uint32_t kMaxSampleChannels = 65535;

void LogRefused(const char* what, Error error, const std::string& reason) {
    base::Report(base::Level::Warning) << what << " not loaded (" << ErrorName(error) << "): " << reason;
}

}  // namespace

// --- Samples ---------------------------------------------------------------------------

Handle Mixer::SampleLoad(const void* data, size_t size, uint32_t maxChannels, bool loop) {
    if (!IsInitialised()) {
        return Fail<Handle>(Error::Init, 0);
    }
    // Null data with size 0 passes this check and is refused below as FileForm, not IllParam.
    if ((!data && size > 0) || maxChannels < 1 || maxChannels > kMaxSampleChannels) {
        return Fail<Handle>(Error::IllParam, 0);
    }
    Error error = Error::Ok;
    std::string reason;
    std::shared_ptr<const detail::SampleData> decoded =
        size > 0 ? detail::DecodeSample(data, size, error, reason) : nullptr;
    if (!decoded) {
        // The decoder did not run for size 0 and error is still Ok, so it has to be set here or
        // the failure would be reported as Ok.
        if (size == 0) {
            error = Error::FileForm;
            reason = "no data";
        }
        LogRefused("Sample", error, reason);
        return Fail<Handle>(error, 0);
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->initialised) {
        return Fail<Handle>(Error::Init, 0);
    }
    Handle handle = m_state->NewHandle();
    SampleEntry& entry = m_state->samples[handle];
    entry.data = std::move(decoded);
    entry.maxChannels = maxChannels;
    entry.loop = loop;
    SetLastError(Error::Ok);
    return handle;
}

bool Mixer::SampleFree(Handle sample) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    SampleEntry* entry = m_state->FindSample(sample);
    // FindSample has already set the last error, so returning is enough.
    if (!entry) {
        return false;
    }
    // EraseChannel also removes the channel from entry->channels, so the loop walks a copy; going
    // over the list itself would leave the iterators invalid.
    for (Handle channel : std::vector<Handle>(entry->channels)) {
        m_state->EraseChannel(channel);
    }
    m_state->samples.erase(sample);
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::SampleGetInfo(Handle sample, SampleInfo& out) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const SampleEntry* entry = m_state->FindSample(sample);
    if (!entry) {
        return false;
    }
    const detail::SampleData& data = *entry->data;
    out.frequency = data.rate;
    out.channels = data.channels;
    // Frames times channels times two, so 1000 stereo frames give 4000; this is not a frame count.
    out.length = data.frames * data.channels * 2;
    out.maxChannels = entry->maxChannels;
    out.loop = entry->loop;
    SetLastError(Error::Ok);
    return true;
}

Handle Mixer::SampleGetChannel(Handle sample) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    SampleEntry* entry = m_state->FindSample(sample);
    if (!entry) {
        return 0;
    }
    // A full sample refuses with NoChan rather than stopping an older channel: with maxChannels 2,
    // a third call fails until one of the two is erased.
    if (entry->channels.size() >= entry->maxChannels) {
        return Fail<Handle>(Error::NoChan, 0);
    }
    Handle handle =
        m_state->AddChannel(ChannelKind::Sample, std::make_unique<detail::SampleSource>(entry->data), entry->loop);
    // The link goes both ways: the channel names its sample so that EraseChannel can find the
    // list, and the list tells SampleFree which channels to erase.
    m_state->channels[handle].sample = sample;
    entry->channels.push_back(handle);
    SetLastError(Error::Ok);
    return handle;
}

// Returns a copy of the list, so a handle in it may be freed by the time the caller uses it. An
// empty result means no channels or a bad handle; the last error tells which.
std::vector<Handle> Mixer::SampleGetChannels(Handle sample) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const SampleEntry* entry = m_state->FindSample(sample);
    if (!entry) {
        return {};
    }
    SetLastError(Error::Ok);
    return entry->channels;
}

// --- Streams -----------------------------------------------------------------------------

Handle Mixer::StreamCreateFile(const std::string& path, bool loop) {
    if (!IsInitialised()) {
        return Fail<Handle>(Error::Init, 0);
    }
    Error error = Error::Ok;
    std::string reason;
    std::unique_ptr<detail::SoundFile> file = detail::SoundFile::OpenPath(path, error, reason);
    if (!file) {
        LogRefused(("Stream \"" + path + "\"").c_str(), error, reason);
        return Fail<Handle>(error, 0);
    }
    // AddOpened locks the mutex itself, so it must be called without the lock held.
    return m_state->AddOpened(ChannelKind::FileStream, std::make_unique<detail::StreamSource>(std::move(file)), loop);
}

Handle Mixer::StreamCreateMemory(std::vector<uint8_t> bytes, bool loop) {
    if (!IsInitialised()) {
        return Fail<Handle>(Error::Init, 0);
    }
    Error error = Error::Ok;
    std::string reason;
    // Moves the caller's vector into shared storage, so the bytes are not copied here.
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    std::unique_ptr<detail::SoundFile> file = detail::SoundFile::OpenMemory(shared, error, reason);
    if (!file) {
        LogRefused("Stream", error, reason);
        return Fail<Handle>(error, 0);
    }
    return m_state->AddOpened(ChannelKind::FileStream, std::make_unique<detail::StreamSource>(std::move(file)), loop);
}

Handle Mixer::StreamCreatePush(uint32_t frequency, uint32_t channels) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->initialised) {
        return Fail<Handle>(Error::Init, 0);
    }
    // The resampler's raw buffer is sized for eight channels, so a higher limit here would need a
    // larger buffer there.
    if (frequency < kMinRate || frequency > kMaxRate || channels < 1 || channels > kMaxSourceChannels) {
        return Fail<Handle>(Error::Format, 0);
    }
    // The queue gets two owners: the source, which the mixing thread reads, and the table entry,
    // where StreamPutData finds it. The source takes its copy first because the pointer is then
    // moved into the entry.
    auto queue = std::make_shared<detail::PushQueue>(channels);
    Handle handle = m_state->AddChannel(ChannelKind::PushStream,
                                        std::make_unique<detail::PushSource>(frequency, channels, queue), false);
    m_state->channels[handle].queue = std::move(queue);
    SetLastError(Error::Ok);
    return handle;
}

int64_t Mixer::StreamPutData(Handle stream, const float* frames, uint32_t frameCount) {
    // Holds a share of the queue beyond the locked block, so Put still has a valid queue if the
    // stream is freed meanwhile.
    std::shared_ptr<detail::PushQueue> queue;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        ChannelEntry* entry = m_state->FindChannel(stream);
        if (!entry) {
            return -1;
        }
        if (!entry->queue) {
            return Fail<int64_t>(Error::NotAvail, -1);
        }
        queue = entry->queue;
    }
    if (!frames && frameCount > 0) {
        return Fail<int64_t>(Error::IllParam, -1);
    }
    size_t queued = queue->Put(frames, frameCount);
    SetLastError(Error::Ok);
    // Gives the bytes now waiting, not just those added: 100 stereo frames put on a backlog of 50
    // make 300 samples, so 1200. A call with zero frames just reports the backlog.
    return static_cast<int64_t>(queued * sizeof(float));
}

bool Mixer::StreamFree(Handle stream) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(stream);
    if (!entry) {
        return false;
    }
    ChannelKind kind = entry->channel->Kind();
    // Sample channels and modules live in the same table, so the kind is checked to keep this call
    // from freeing them.
    if (kind != ChannelKind::FileStream && kind != ChannelKind::PushStream) {
        return Fail(Error::Handle, false);
    }
    m_state->EraseChannel(stream);
    SetLastError(Error::Ok);
    return true;
}

// --- Modules -----------------------------------------------------------------------------

Handle Mixer::MusicLoad(const void* data, size_t size, bool loop) {
    uint32_t rate = 0;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->initialised) {
            return Fail<Handle>(Error::Init, 0);
        }
        // Copied out so that the module can be parsed without the lock; the module is rendered at
        // this rate.
        rate = m_state->rate;
    }
    if (!data && size > 0) {
        return Fail<Handle>(Error::IllParam, 0);
    }
    std::string reason;
    std::unique_ptr<detail::ModuleSource> module = detail::ModuleSource::Load(data, size, rate, reason);
    if (!module) {
        LogRefused("Module", Error::FileForm, reason);
        return Fail<Handle>(Error::FileForm, 0);
    }
    return m_state->AddOpened(ChannelKind::Module, std::move(module), loop);
}

bool Mixer::MusicFree(Handle music) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ChannelEntry* entry = m_state->FindChannel(music);
    if (!entry) {
        return false;
    }
    if (entry->channel->Kind() != ChannelKind::Module) {
        return Fail(Error::Handle, false);
    }
    m_state->EraseChannel(music);
    SetLastError(Error::Ok);
    return true;
}

}  // namespace mixer
