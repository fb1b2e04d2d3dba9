// The mixer as a whole: initialisation, output, devices, pause, mixing, and the handle
// tables that the other mixer files share.
#include <algorithm>
#include <cstring>

#include "platform/audio/mixer_state.h"
#include "platform/base/report.h"

namespace mixer {

using detail::Fail;
using detail::SetLastError;

// --- State helpers --------------------------------------------------------------------

Handle Mixer::State::NewHandle() {
    // Samples and channels draw from one counter, so a number is looked up in both tables before
    // it is given out. After 0xFFFFFFFF the counter wraps to 0 and is moved on to 1, as 0 means no
    // handle.
    for (;;) {
        Handle handle = nextHandle++;
        if (nextHandle == 0) {
            nextHandle = 1;
        }
        if (handle != 0 && !samples.count(handle) && !channels.count(handle)) {
            return handle;
        }
    }
}

// Does not lock: the caller holds the mutex and keeps it while using the pointer, which dies with
// the entry. A failure leaves its error code here, so callers just return; on success they set
// Error::Ok themselves.
ChannelEntry* Mixer::State::FindChannel(Handle handle) {
    if (!initialised) {
        return Fail<ChannelEntry*>(Error::Init, nullptr);
    }
    auto it = channels.find(handle);
    if (it == channels.end()) {
        return Fail<ChannelEntry*>(Error::Handle, nullptr);
    }
    return &it->second;
}

const ChannelEntry* Mixer::State::FindChannel(Handle handle) const {
    // Dropping const only shares the lookup, which changes nothing in the state.
    return const_cast<State*>(this)->FindChannel(handle);
}

SampleEntry* Mixer::State::FindSample(Handle handle) {
    if (!initialised) {
        return Fail<SampleEntry*>(Error::Init, nullptr);
    }
    auto it = samples.find(handle);
    if (it == samples.end()) {
        return Fail<SampleEntry*>(Error::Handle, nullptr);
    }
    return &it->second;
}

const SampleEntry* Mixer::State::FindSample(Handle handle) const {
    return const_cast<State*>(this)->FindSample(handle);
}

void Mixer::State::EraseChannel(Handle handle) {
    auto it = channels.find(handle);
    if (it == channels.end()) {
        return;
    }
    // The owning sample lists its channels by handle; taking the handle out here keeps that list
    // from naming a channel that is gone. A sample of 0 means the channel has no owner.
    if (it->second.sample != 0) {
        auto sample = samples.find(it->second.sample);
        if (sample != samples.end()) {
            std::erase(sample->second.channels, handle);
        }
    }
    channels.erase(it);
}

// Expects the mutex held and the mixer initialised; AddOpened is the variant that sees to both.
// The channel takes the output rate as it stands now.
Handle Mixer::State::AddChannel(ChannelKind kind, std::unique_ptr<detail::Source> source, bool loop) {
    Handle handle = NewHandle();
    ChannelEntry entry;
    entry.channel = std::make_unique<detail::Channel>(kind, std::move(source), rate, loop);
    channels.emplace(handle, std::move(entry));
    return handle;
}

Handle Mixer::State::AddOpened(ChannelKind kind, std::unique_ptr<detail::Source> source, bool loop) {
    std::lock_guard<std::mutex> lock(mutex);
    // Checked under the lock because the source was built before the call, and the mixer may have
    // been freed since. On failure the source is destroyed with the parameter.
    if (!initialised) {
        return Fail<Handle>(Error::Init, 0);
    }
    Handle handle = AddChannel(kind, std::move(source), loop);
    SetLastError(Error::Ok);
    return handle;
}

bool Mixer::State::SetPaused(bool on) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!initialised) {
        return Fail(Error::Init, false);
    }
    paused = on;
    SetLastError(Error::Ok);
    return true;
}

void Mixer::State::MixBlock(float* out, uint32_t frames) {
    // Channels add to the block, so it must start at zero; the early return below then leaves
    // silence.
    std::memset(out, 0, size_t{frames} * 2 * sizeof(float));
    // The output can ask for blocks before Init has finished or after Free has begun; the flag
    // keeps those silent.
    if (!initialised || paused) {
        return;
    }
    for (uint32_t done = 0; done < frames;) {
        // With kMaxBlock at 4096, a call for 10000 frames runs as 4096, 4096 and 1808, so scratch
        // needs room for one piece only.
        uint32_t count = std::min(frames - done, kMaxBlock);
        float* block = out + size_t{done} * 2;
        for (auto it = channels.begin(); it != channels.end();) {
            detail::Channel& channel = *it->second.channel;
            if (channel.IsPlaying() && !channel.MixInto(block, count, scratch.data()) &&
                channel.Kind() == ChannelKind::Sample) {
                // An ended sample channel is gone, as if stopped.
                Handle handle = it->first;
                // Step on before erasing, since EraseChannel removes the entry the iterator stands
                // on.
                ++it;
                EraseChannel(handle);
                continue;
            }
            ++it;
        }
        done += count;
    }
}

// --- The mixer as a whole --------------------------------------------------------------

Mixer::Mixer() : m_state(std::make_unique<State>()) {}

Mixer::~Mixer() {
    // Without the check, destroying a mixer that was not open would leave Error::Init on the
    // thread.
    if (IsInitialised()) {
        Free();
    }
}

bool Mixer::Init(const MixerDesc& desc) {
    {
        // Held for this check only: the driver opened below may call mix, which takes the same
        // mutex.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->initialised) {
            return Fail(Error::Already, false);
        }
    }
    if (desc.rate < kMinRate || desc.rate > kMaxRate) {
        return Fail(Error::Format, false);
    }
    // A request for 0 frames becomes 64; 1024 stays as it is.
    uint32_t bufferFrames = std::clamp<uint32_t>(desc.bufferFrames, 64, State::kMaxBlock);
    State* state = m_state.get();
    // Captures the state by raw pointer, so the driver has to stop before the state is destroyed;
    // Free does that.
    auto mix = [state](float* out, uint32_t frames) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->MixBlock(out, frames);
    };

    std::unique_ptr<detail::OutputDriver> driver;
    Output output = desc.output;
    if (output == Output::Device) {
        std::string reason;
        driver = detail::OpenDeviceOutput(desc.rate, bufferFrames, mix, reason);
        if (!driver) {
            base::Report(base::Level::Warning) << "No sound output (" << reason << "); sounds play silently";
            // Falls through to the next test, which opens the timer output; Manual passes both
            // tests and gets no driver.
            output = Output::Null;
        }
    }
    if (output == Output::Null) {
        driver = detail::OpenNullOutput(desc.rate, bufferFrames, mix);
    }

    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->output = output;
    // The driver's rate wins over the requested one, because new channels resample to
    // m_state->rate.
    m_state->rate = driver ? driver->Rate() : desc.rate;
    m_state->paused = false;
    m_state->devices.clear();
    uint32_t noSoundFlags = kDeviceEnabled;
    if (output != Output::Device) {
        // Without a sound card the silent device is the one in use and its flags are 1 | 2 | 4 =
        // 7; otherwise they stay 1.
        noSoundFlags |= kDeviceDefault | kDeviceInitialised;
    }
    m_state->devices.push_back({"No sound", "", noSoundFlags});
    if (output == Output::Device) {
        std::vector<DeviceInfo> devices = driver->Devices();
        m_state->devices.insert(m_state->devices.end(), devices.begin(), devices.end());
        base::Report(base::Level::Init) << "Sound output: " << driver->DriverName() << ", " << m_state->rate << " Hz";
    }
    m_state->driver = std::move(driver);
    // Set last, under the same lock as the rest, so no block is mixed from a half-filled state.
    m_state->initialised = true;
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::Free() {
    std::unique_ptr<detail::OutputDriver> driver;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->initialised) {
            return Fail(Error::Init, false);
        }
        // Cleared before the driver stops, so blocks it still asks for are silent and other calls
        // fail with Error::Init.
        m_state->initialised = false;
        driver = std::move(m_state->driver);
    }
    // The output's thread takes the lock to mix: stop it without holding the lock.
    driver.reset();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->channels.clear();
    m_state->samples.clear();
    m_state->devices.clear();
    m_state->paused = false;
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::IsInitialised() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->initialised;
}

bool Mixer::GetDeviceInfo(uint32_t index, DeviceInfo& out) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Init always adds at least one device and Free clears the list, so an empty list means the
    // mixer is not open.
    if (m_state->devices.empty()) {
        // Before Init only the silent device is known.
        if (index != 0) {
            return Fail(Error::Device, false);
        }
        out = {"No sound", "", kDeviceEnabled};
        SetLastError(Error::Ok);
        return true;
    }
    if (index >= m_state->devices.size()) {
        return Fail(Error::Device, false);
    }
    out = m_state->devices[index];
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::GetInfo(OutputInfo& out) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->initialised) {
        return Fail(Error::Init, false);
    }
    out.rate = m_state->rate;
    out.minRate = kMinRate;
    out.maxRate = kMaxRate;
    out.output = m_state->output;
    out.driver = m_state->driver ? m_state->driver->DriverName() : std::string();
    SetLastError(Error::Ok);
    return true;
}

bool Mixer::Pause() { return m_state->SetPaused(true); }

bool Mixer::Start() { return m_state->SetPaused(false); }

bool Mixer::IsPaused() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->initialised && m_state->paused;
}

bool Mixer::Mix(float* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->initialised) {
        return Fail(Error::Init, false);
    }
    // The other outputs mix from their own thread; a call here would move the channels on behind
    // its back.
    if (m_state->output != Output::Manual) {
        return Fail(Error::NotAvail, false);
    }
    if (!out && frames > 0) {
        return Fail(Error::IllParam, false);
    }
    m_state->MixBlock(out, frames);
    SetLastError(Error::Ok);
    return true;
}

}  // namespace mixer
