// The manager: open clips and the worker threads that decode them ahead.
//
// A worker takes the clip that needs a frame and has the fewest queued, marks it busy under
// the manager's lock (so no other worker and no DestroyClip touches it meanwhile), decodes
// one frame without the lock and hands the clip back. Lock order: the manager's lock, then
// a clip's; a clip wakes the workers only after releasing its own.
#include <theora/codec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/video/ogg_decoder.h"
#include "platform/video/video.h"
#include "platform/video/video_clip.h"

namespace video {

namespace manager_detail {

constexpr int32_t kDefaultPrecached = 4;
constexpr int32_t kMaxPrecached = 64;
constexpr int32_t kMaxWorkers = 64;

}  // namespace manager_detail

// The manager's state, and the ClipHost its clips are given. `mutex` guards `clips`, `wanted` and
// the clips' m_busy and m_closing flags; it is not recursive, so code that holds it must not call
// WakeWorkers.
struct Manager::Impl final : ClipHost {
    std::atomic<LogFunction> log{nullptr};
    AudioSinkFactory* factory = nullptr;

    std::mutex mutex;
    std::condition_variable wake;  // work may be waiting, or a worker should stop
    std::condition_variable idle;  // a worker handed a clip back
    std::vector<std::unique_ptr<VideoClip>> clips;
    int32_t wanted = 0;  // workers whose index is below this keep running

    std::vector<std::thread> workers;  // main thread only

    void WakeWorkers() override {
        // Taking the mutex closes the gap between a worker's empty PickClip and its wait: a
        // notification sent in that gap would be lost and the worker would sleep on.
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_all();
    }

    void Log(const std::string& line) override {
        LogFunction function = log.load();
        if (function != nullptr) {
            function(line);
        }
    }

    // Under the lock: the clip a worker should decode next, or null.
    VideoClip* PickClip() {
        // The strict comparison keeps the earlier clip on a tie: with 3, 1 and 1 frames queued the
        // second clip wins. NeedsWork has to run before the comparison, since `queued` is 0 until
        // it fills it in.
        VideoClip* best = nullptr;
        size_t bestQueued = std::numeric_limits<size_t>::max();
        for (const std::unique_ptr<VideoClip>& clip : clips) {
            size_t queued = 0;
            if (!clip->m_busy && !clip->m_closing && clip->NeedsWork(queued) && queued < bestQueued) {
                best = clip.get();
                bestQueued = queued;
            }
        }
        return best;
    }

    void Work(int32_t index) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Tested on every round, so a worker told to stop first finishes the frame it has.
            // Comparing indices makes the leavers the last ones in `workers`: going from 4 to 2
            // ends workers 2 and 3.
            if (index >= wanted) {
                return;
            }
            VideoClip* clip = PickClip();
            if (clip == nullptr) {
                // A wake-up promises nothing, so the loop tests `wanted` and picks again; spurious
                // ones do no harm.
                wake.wait(lock);
                continue;
            }
            clip->m_busy = true;
            lock.unlock();
            clip->DecodeStep();
            lock.lock();
            clip->m_busy = false;
            idle.notify_all();
        }
    }

    void SetWorkers(int32_t count) {
        // Zero or a negative count still gives one worker.
        count = std::clamp(count, 1, manager_detail::kMaxWorkers);
        {
            std::lock_guard<std::mutex> lock(mutex);
            wanted = count;
            wake.notify_all();
        }
        // Joined without the lock, since a worker needs it to leave its wait and see the new
        // `wanted`.
        while (static_cast<int32_t>(workers.size()) > count) {
            workers.back().join();
            workers.pop_back();
        }
        while (static_cast<int32_t>(workers.size()) < count) {
            int32_t index = static_cast<int32_t>(workers.size());
            workers.emplace_back([this, index] { Work(index); });
        }
    }
};

Manager::Manager(int32_t workerThreads) : m_impl(std::make_unique<Impl>()) { m_impl->SetWorkers(workerThreads); }

// Removes the clips while the workers still run, then sets `wanted` to 0 directly, as SetWorkers
// would clamp it to 1. The lock is dropped before each DestroyClip, which takes it itself.
Manager::~Manager() {
    while (true) {
        Clip* last = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_impl->mutex);
            if (m_impl->clips.empty()) {
                break;
            }
            last = m_impl->clips.back().get();
        }
        DestroyClip(last);
    }
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->wanted = 0;
        m_impl->wake.notify_all();
    }
    for (std::thread& worker : m_impl->workers) {
        worker.join();
    }
}

std::string Manager::GetVersionString() { return std::string(th_version_string()) + "; " + vorbis_version_string(); }

void Manager::SetLogFunction(LogFunction log) { m_impl->log.store(log); }

void Manager::SetAudioFactory(AudioSinkFactory* factory) { m_impl->factory = factory; }

AudioSinkFactory* Manager::GetAudioFactory() const { return m_impl->factory; }

int32_t Manager::GetNumWorkerThreads() const { return static_cast<int32_t>(m_impl->workers.size()); }

void Manager::SetNumWorkerThreads(int32_t count) { m_impl->SetWorkers(count); }

// The manager keeps ownership of the clip: the pointer holds until DestroyClip or the manager's
// end.
Clip* Manager::CreateClip(const std::string& path, PixelMode mode, int32_t precachedFrames, bool powerOfTwoStride) {
    if (mode != PixelMode::BGRX) {
        m_impl->Log("video: " + path + ": unsupported pixel mode");
        return nullptr;
    }
    auto decoder = std::make_unique<OggDecoder>();
    std::string error;
    if (!decoder->Open(path, error)) {
        m_impl->Log("video: cannot open " + path + ": " + error);
        return nullptr;
    }
    // Zero or less picks the default of 4, and larger requests are capped: 100 becomes 64.
    int32_t precached = precachedFrames > 0 ? std::min(precachedFrames, manager_detail::kMaxPrecached)
                                            : manager_detail::kDefaultPrecached;
    auto clip = std::make_unique<VideoClip>(path, std::move(decoder), precached, powerOfTwoStride, *m_impl);
    // The sink is attached before the clip enters the list, since from then on a worker may pick
    // it.
    if (clip->HasAudio() && m_impl->factory != nullptr) {
        clip->SetSink(m_impl->factory->CreateSink(*clip, clip->AudioChannels(), clip->AudioRate()));
    }
    VideoClip* out = clip.get();
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->clips.push_back(std::move(clip));
        m_impl->wake.notify_all();
    }
    return out;
}

// A pointer that is not in the list, null included, is ignored without being read.
void Manager::DestroyClip(Clip* clip) {
    // Declared outside the lock's scope so that FreeSink and the clip's destructor run without the
    // manager's lock.
    std::unique_ptr<VideoClip> owned;
    {
        std::unique_lock<std::mutex> lock(m_impl->mutex);
        auto found = std::find_if(m_impl->clips.begin(), m_impl->clips.end(),
                                  [&](const std::unique_ptr<VideoClip>& c) { return c.get() == clip; });
        if (found == m_impl->clips.end()) {
            return;
        }
        VideoClip* target = found->get();
        // Set before the wait, so that PickClip passes the clip over and no worker takes it again
        // after the current frame.
        target->m_closing = true;
        m_impl->idle.wait(lock, [&] { return !target->m_busy; });
        // The wait lets go of the mutex, so the list may have changed and the old iterator may be
        // invalid.
        found = std::find_if(m_impl->clips.begin(), m_impl->clips.end(),
                             [&](const std::unique_ptr<VideoClip>& c) { return c.get() == target; });
        owned = std::move(*found);
        m_impl->clips.erase(found);
    }
    owned->FreeSink();
}

int32_t Manager::CountClips() const {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return static_cast<int32_t>(m_impl->clips.size());
}

void Manager::Update(float seconds) {
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        for (const std::unique_ptr<VideoClip>& clip : m_impl->clips) {
            clip->Advance(seconds);
        }
    }
    // Comes after the block because WakeWorkers locks the same mutex.
    m_impl->WakeWorkers();
}

}  // namespace video
