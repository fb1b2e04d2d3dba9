/*
 * Hands out ready particle systems by file name: the first Acquire loads a prototype, and each
 * call takes an idle copy or makes one when the pool is empty. Release finds the record through
 * the system's own name, which CopyFrom took from the prototype, so that name must stay unchanged
 * while the system is out.
 */
#include "engine/anim/part2d/part2d_cache.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/log/logger.h"

namespace part2d {

Part2DCache& Part2DCache::Instance() {
    // Allocated and not deleted, so the cache stays usable while other static objects are
    // destroyed at exit.
    static Part2DCache& cache = *new Part2DCache();
    return cache;
}

Part2DCache::Part2DCache() : m_records(true, true, false) {}

Part2DCache::~Part2DCache() = default;

Part2DCache::PART_CACHE* Part2DCache::CreateNewElement(const std::string& file) {
    auto record = std::make_unique<PART_CACHE>();
    record->prototype = std::make_unique<Part2D>();
    record->valid = record->prototype->Load(file);
    if (!record->valid) LOG_WARNING << "Attempt to cache invalid part2d file " << file << " ! ";
    PART_CACHE* stored = record.get();
    // A failed load is stored as well, so that it is not tried again. Ownership passes to the set
    // only when Add succeeds; otherwise the unique_ptr deletes the record.
    if (!m_records.Add(file, record.get())) return nullptr;
    record.release();
    return stored;
}

Part2D* Part2DCache::Acquire(const std::string& file) {
    PART_CACHE* record = m_records.Find(file);
    if (!record) record = CreateNewElement(file);
    if (!record || !record->valid) return nullptr;
    if (record->pool.empty())
        record->pool.emplace_back(Part2D::CopyFrom(*record->prototype, nullptr));
    Part2D* system = record->pool.front().release();
    record->pool.pop_front();
    return system;
}

void Part2DCache::Release(Part2D* system) {
    if (!system) return;
    // Taking ownership first lets the early return delete the system, as when Clear has dropped
    // its record in the meantime.
    std::unique_ptr<Part2D> owned(system);
    PART_CACHE* record = m_records.Find(system->GetName());
    if (!record || !record->valid) return;
    system->Reset();
    system->SetTint({1.0f, 1.0f, 1.0f, 1.0f});
    for (int32_t i = 0; i < system->GetGroupCount(); ++i) system->GetGroup(i)->ClearAccumulator();
    record->pool.push_back(std::move(owned));
}

void Part2DCache::Clear() { m_records.Clear(); }

const Part2DCache::PART_CACHE* Part2DCache::FindRecord(const std::string& file) const {
    return m_records.Find(file);
}

}  // namespace part2d
