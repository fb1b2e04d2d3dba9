/*
 * Hands out copies of preloaded assets, frees them on request and counts nested priority scopes.
 * The loader lock covers both tables and the depth. An asset's own lock comes second, in TakeAsset
 * as on the way from DropAsset through DropFrom to ReleaseAsset, so the two paths cannot deadlock.
 */
#include "engine/core/vfs/background_loader.h"

#include <cstring>

namespace vfs {

// Allocated once and never deleted, so threads and static destructors can still use it during
// process exit.
BackgroundLoader& BackgroundLoader::Instance() {
    static BackgroundLoader& loader = *new BackgroundLoader();
    return loader;
}

bool BackgroundLoader::TakeAsset(const std::string& key, std::unique_ptr<uint8_t[]>& data, uint32_t& size) {
    std::lock_guard<std::mutex> loaderGuard(m_lock);
    BgLoaderAsset* asset = m_assets.Find(key);
    if (!asset || !asset->lock) return false;
    std::lock_guard<std::recursive_mutex> guard(*asset->lock);
    if (asset->released) return false;
    data.reset();
    size = 0;
    // A 3-byte asset gives a 4-byte buffer, the last byte zero; an empty one still answers true,
    // with null data and size 0.
    if (asset->data && asset->size != 0) {
        data.reset(new uint8_t[size_t(asset->size) + 1]);
        std::memcpy(data.get(), asset->data.get(), asset->size);
        data[asset->size] = 0;
        size = asset->size;
    }
    return true;
}

bool BackgroundLoader::ReleaseAsset(BgLoaderAsset& asset) {
    if (!asset.lock) return true;
    {
        std::lock_guard<std::recursive_mutex> guard(*asset.lock);
        if (asset.inUse) return false;
        asset.released = true;
        asset.size = 0;
        asset.data.reset();
    }
    // Done after the guard's block has closed: destroying a mutex that is still held is undefined.
    asset.lock.reset();
    return true;
}

void BackgroundLoader::DropFrom(num::NamedSet<BgLoaderAsset>& assets, const std::string& key) {
    BgLoaderAsset* asset = assets.Find(key);
    if (asset && ReleaseAsset(*asset)) assets.Erase(key);
}

void BackgroundLoader::DropAsset(const std::string& key) {
    std::lock_guard<std::mutex> guard(m_lock);
    DropFrom(m_assets, key);
    DropFrom(m_secondAssets, key);
}

int32_t BackgroundLoader::GetPriorityScopeDepth() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_priorityDepth;
}

void BackgroundLoader::BeginPriorityScope() {
    std::lock_guard<std::mutex> guard(m_lock);
    // With a worker, depth 0 -> 1 would lower its priority to the lowest.
    ++m_priorityDepth;
}

void BackgroundLoader::EndPriorityScope() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_priorityDepth > 0) --m_priorityDepth;
    // With a worker, reaching 0 would put its priority back to below normal.
}

}  // namespace vfs
