/*
 * Hands out cutscene entries and keeps returned ones for reuse. GetEntry finds or makes the cache
 * of a kind, which reuses a released entry of the same path or loads a new one; ReleaseEntry finds
 * that cache again through the entry's own type. Ownership moves between the two lists of a cache,
 * while callers hold plain pointers that stay valid until ClearAll.
 */
#include "engine/cutscene/entries/entry_cache.h"

#include <algorithm>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/graphics/graphics.h"

namespace cutscene {

namespace {

// UI cutscenes draw into render targets and cannot play without them.
bool KindNeedsMissingRenderTargets(const std::string& typeName) {
    if (util::ToLower(typeName) != "uianim") return false;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Without a renderer the kind is not refused; only a renderer that lacks render targets blocks
    // it.
    return renderer && !renderer->SupportsRenderTargets();
}

}  // namespace

num::NamedSet<VFXEntryCache>& VFXEntryCache::GetCacheSet() {
    static num::NamedSet<VFXEntryCache> caches(true, true);
    return caches;
}

VFXEntry* VFXEntryCache::GetEntry(const std::string& typeName, const std::string& entryName) {
    if (entryName.empty() || KindNeedsMissingRenderTargets(typeName)) return nullptr;
    num::NamedSet<VFXEntryCache>& caches = GetCacheSet();
    VFXEntryCache* cache = caches.Find(typeName);
    if (!cache) {
        cache = new VFXEntryCache(typeName);
        caches.Add(typeName, cache);
    }
    // The cache stays in the set even when this returns null, so a later request for the kind
    // finds it.
    return cache->CreateEmpty(entryName);
}

void VFXEntryCache::ReleaseEntry(VFXEntry* entry) {
    if (!entry) return;
    // The entry is read before it is known to be handed out, so the pointer must still be alive
    // here.
    VFXEntryCache* cache = GetCacheSet().Find(entry->GetEntryType());
    if (!cache) return;
    if (!cache->Release(entry)) {
        LOG_ERROR << "Cutscene entry given back while not handed out: " << entry->GetFileName();
    }
}

void VFXEntryCache::ClearAll() {
    num::NamedSet<VFXEntryCache>& caches = GetCacheSet();
    for (const auto item : caches) item.value->DeleteEntries();
    caches.Clear();
}

void VFXEntryCache::GetCounts(int32_t& released, int32_t& inUse) {
    released = 0;
    inUse = 0;
    for (const auto item : GetCacheSet()) {
        released += static_cast<int32_t>(item.value->GetReleasedCount());
        inUse += static_cast<int32_t>(item.value->GetInUseCount());
    }
}

std::string VFXEntryCache::ResolvePath(const std::string& entryName) {
    std::string path = entryName;
    if (util::GetFileExtension(entryName).empty()) path += ".lua";
    if (entryName.find('/') == std::string::npos) path = "cutscenes/" + path;
    return path;
}

VFXEntryCache::VFXEntryCache(const std::string& typeName) : m_typeName(typeName) {}

VFXEntryCache::~VFXEntryCache() = default;

VFXEntry* VFXEntryCache::CreateEmpty(const std::string& entryName) {
    // The resolved path is the key for reuse, so "intro" and "cutscenes/intro.lua" share released
    // entries.
    const std::string path = ResolvePath(entryName);
    if (VFXEntry* reused = TakeReleased(path)) return reused;

    std::unique_ptr<VFXEntry> entry = VFXEntry::CreateFromType(m_typeName);
    if (!entry) {
        LOG_ERROR << "Unable to create a VFX Entry of type " << m_typeName;
        return nullptr;
    }
    if (!entry->Load(path)) return nullptr;  // Load has said why
    m_inUse.push_back(std::move(entry));
    // Growth of the vector moves only the owning pointers, so this address stays good.
    return m_inUse.back().get();
}

VFXEntry* VFXEntryCache::TakeReleased(const std::string& path) {
    const auto found = std::find_if(m_released.begin(), m_released.end(),
                                    [&path](const auto& entry) { return entry->GetFileName() == path; });
    if (found == m_released.end()) return nullptr;
    // The plain pointer is taken first because the move below leaves the slot null.
    VFXEntry* entry = found->get();
    entry->Restart();
    entry->ResetState();
    m_inUse.push_back(std::move(*found));
    m_released.erase(found);
    return entry;
}

bool VFXEntryCache::Release(VFXEntry* entry) {
    // The newest hand-outs are the likeliest to come back first.
    const auto found = std::find_if(m_inUse.rbegin(), m_inUse.rend(),
                                    [entry](const auto& held) { return held.get() == entry; });
    if (found == m_inUse.rend()) return false;
    std::unique_ptr<VFXEntry> owned = std::move(*found);
    // A reverse iterator's base() is one past its element, hence the next(): for index 1 of 3,
    // found.base() is index 2 and next(found).base() is index 1. The slot was emptied above, so
    // erasing it deletes no entry.
    m_inUse.erase(std::next(found).base());
    owned->OnRelease();
    m_released.push_back(std::move(owned));
    return true;
}

void VFXEntryCache::DeleteEntries() {
    for (auto* list : {&m_released, &m_inUse}) {
        // Every entry of a list gives up its resources before any entry of that list is destroyed.
        for (const auto& entry : *list) entry->ReleaseResources();
        list->clear();
    }
}

}  // namespace cutscene
