#pragma once
// gameflow::AssetWorker: the loading screen's short-lived worker: one thread that loads one
// asset entry while the main thread keeps ticking and drawing. At most one load runs at a
// time; the main thread sees it only through IsBusy and Finish.
//
// The busy flag is raised by Start before the thread exists and lowered by the thread as
// its last act (release/acquire), so a false IsBusy means the load and everything it wrote
// are done. The thread is always joined, never detached: Finish and the destructor wait
// for it.
//
// Units the load reports (AssetLoader::CallLoadingHook) are counted, not reported on the
// worker; Finish hands the count back for the main thread to report.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/threads/kestrel_thread.h"
#include "engine/gameflow/loading/asset_entry.h"

namespace gameflow {

class AssetWorker {
public:
    AssetWorker() = default;
    // Waits for a running load.
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    // Starts a thread that loads a copy of the entry (AssetLoader::LoadAsset). False when a
    // thread is still held (Finish first) or none could be started; nothing loads then.
    bool Start(const AssetEntry& entry);
    // The load runs.
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    // A thread is held (running or done, not yet joined).
    bool HasThread() const { return m_thread != nullptr; }
    // Waits for the load to end and joins the thread; the units it reported. 0 without one.
    int32_t Finish();

private:
    // The thread's entry function: logs, loads, lowers the busy flag.
    static int32_t procLoadSpriteSet(util::KestrelThread& thread);

    AssetEntry m_entry;
    std::atomic<bool> m_busy{false};
    std::atomic<int32_t> m_units{0};
    std::unique_ptr<util::KestrelThread> m_thread;
};

}  // namespace gameflow
