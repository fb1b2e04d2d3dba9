#pragma once
// The mixer's inside, shared by the files that implement Mixer: the handle tables, the
// output and the lock that guards them against the mixing thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/channel.h"
#include "platform/audio/errors.h"
#include "platform/audio/mixer.h"
#include "platform/audio/output.h"
#include "platform/audio/push_source.h"
#include "platform/audio/sample_source.h"

namespace mixer {

struct SampleEntry {
    std::shared_ptr<const detail::SampleData> data;
    uint32_t maxChannels = 0;
    bool loop = false;
    std::vector<Handle> channels;
};

struct ChannelEntry {
    std::unique_ptr<detail::Channel> channel;
    Handle sample = 0;                         // for sample channels
    std::shared_ptr<detail::PushQueue> queue;  // for push streams
};

struct Mixer::State {
    // Frames mixed in one pass; the level meter's longest window.
    static constexpr uint32_t kMaxBlock = 4096;

    mutable std::mutex mutex;
    bool initialised = false;
    bool paused = false;
    Output output = Output::Null;
    uint32_t rate = 0;
    std::unique_ptr<detail::OutputDriver> driver;
    std::vector<DeviceInfo> devices;
    Handle nextHandle = 1;
    std::unordered_map<Handle, SampleEntry> samples;
    std::unordered_map<Handle, ChannelEntry> channels;
    std::vector<float> scratch = std::vector<float>(size_t{kMaxBlock} * 2);

    // All below expect the lock held.
    Handle NewHandle();
    // Mixes every playing channel into `out` (replacing it); silence while paused.
    void MixBlock(float* out, uint32_t frames);
    // Null with Handle (or Init) as the last error when `handle` is no channel / sample.
    ChannelEntry* FindChannel(Handle handle);
    const ChannelEntry* FindChannel(Handle handle) const;
    SampleEntry* FindSample(Handle handle);
    const SampleEntry* FindSample(Handle handle) const;
    // Frees a channel, and removes it from its sample's list.
    void EraseChannel(Handle handle);
    Handle AddChannel(ChannelKind kind, std::unique_ptr<detail::Source> source, bool loop);

    // Takes the lock itself: adds a stream or module opened outside the lock, unless the
    // mixer was freed meanwhile (Init).
    Handle AddOpened(ChannelKind kind, std::unique_ptr<detail::Source> source, bool loop);
    // Takes the lock itself: holds or resumes all mixing.
    bool SetPaused(bool on);
};

namespace detail {

// Sets the calling thread's error and returns `value`: `return Fail(Error::Handle, 0);`.
template <typename T>
T Fail(Error error, T value) {
    SetLastError(error);
    return value;
}

}  // namespace detail

}  // namespace mixer
