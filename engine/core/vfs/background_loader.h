#pragma once
// The table of assets a worker thread could read ahead of time, which the file system asks
// before it searches. Nothing fills it in this system and no worker of its own runs, so
// its look-ups miss; the file system still brackets every search with a priority scope,
// which lowers a worker's priority while the main thread reads. Every thread that reads
// through the file system asks it, so its tables and scope depth are locked.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/containers/named_set.h"

namespace vfs {

class BackgroundLoader {
public:
    struct BgLoaderAsset {
        std::string name;
        std::unique_ptr<std::recursive_mutex> lock;  // null once the asset is released
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        bool released = false;
        bool inUse = false;  // the worker is reading it: it must not be freed
    };

    static BackgroundLoader& Instance();

    // A copy of a loaded asset's bytes (size + 1 bytes, the last one zero; none when the
    // asset is empty). False when the key has no live asset.
    bool TakeAsset(const std::string& key, std::unique_ptr<uint8_t[]>& data, uint32_t& size);
    // Frees and forgets the key's asset in both tables, unless the worker is using it.
    void DropAsset(const std::string& key);

    // Bracket work during which a worker would run at the lowest priority. The depth starts
    // at -1, so the first scope after creation neither lowers the priority nor, at its
    // end, counts down; from then on it is 0 between scopes.
    void BeginPriorityScope();
    void EndPriorityScope();
    int32_t GetPriorityScopeDepth() const;

private:
    BackgroundLoader() = default;
    // No worker of the loader's own exists in this system, so the priority scopes only
    // count. False when the asset is in use and stays.
    static bool ReleaseAsset(BgLoaderAsset& asset);
    static void DropFrom(num::NamedSet<BgLoaderAsset>& assets, const std::string& key);

    // The loader lock: the tables and the depth, since every thread that reads through the
    // file system asks the loader first. Taken before an asset's own lock.
    mutable std::mutex m_lock;
    int32_t m_priorityDepth = -1;
    num::NamedSet<BgLoaderAsset> m_assets{true, true, false};
    num::NamedSet<BgLoaderAsset> m_secondAssets{true, true, false};
};

}  // namespace vfs
