/*
 * Runs one asset load on a thread of its own and collects the units it reports in an atomic
 * counter. Start copies the entry and launches the thread procedure, which points the loader at
 * the counter around the load. Finish joins the thread and empties the counter, and has to come
 * before the next Start.
 */
#include "engine/gameflow/loading/asset_worker.h"

#include "engine/core/log/logger.h"
#include "engine/gameflow/loading/asset_loader.h"

namespace gameflow {

AssetWorker::~AssetWorker() { Finish(); }

bool AssetWorker::Start(const AssetEntry& entry) {
    if (m_thread) return false;
    m_entry = entry;
    m_units.store(0, std::memory_order_relaxed);
    // Raised first, because a short load could otherwise lower the flag before Start raised it and
    // leave it stuck at true.
    m_busy.store(true, std::memory_order_release);
    m_thread = std::make_unique<util::KestrelThread>(&AssetWorker::procLoadSpriteSet, this);
    if (m_thread->GetState() != util::KestrelThread::STATE_STARTED) {
        m_thread.reset();
        m_busy.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

int32_t AssetWorker::Finish() {
    if (!m_thread) return 0;
    m_thread->Wait();
    m_thread->Stop();
    m_thread.reset();
    return m_units.exchange(0, std::memory_order_acquire);
}

int32_t AssetWorker::procLoadSpriteSet(util::KestrelThread& thread) {
    AssetWorker& self = *static_cast<AssetWorker*>(thread.GetOwner());
    LOG_COMMENT << "new thread for " << self.m_entry.name;
    AssetLoader::DeferUnitsTo(&self.m_units);
    AssetLoader::LoadAsset(&self.m_entry);
    AssetLoader::DeferUnitsTo(nullptr);
    LOG_COMMENT << "done thread for " << self.m_entry.name;
    self.m_busy.store(false, std::memory_order_release);
    return 0;
}

}  // namespace gameflow
