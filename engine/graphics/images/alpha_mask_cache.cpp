/*
 * Hands out hit masks as bare pointers while two lists own them: one for masks in use, one for
 * free masks waiting to be reused. Get moves or adds a mask to the used list and then trims the
 * free list against the budget; FreeMask moves it back. Separately, LoadCache keeps opened
 * archives by name, and LoadMask copies bits from them into a mask the caller already holds. A
 * pointer stays valid until its mask is trimmed, deleted or cleared by Shutdown.
 */
#include "engine/graphics/images/alpha_mask_cache.h"

#include <algorithm>

#include "engine/core/files/file_list.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/res/memory_sources.h"
#include "engine/core/vfs/vfs_file.h"
#include "engine/graphics/images/surface.h"
#include "engine/graphics/images/loader_priority_scope.h"

namespace graphics {

namespace {

// Dereferences each entry, so neither list may hold a null pointer between calls.
uint32_t BytesOf(const std::vector<std::unique_ptr<AlphaMask>>& masks) {
    uint32_t bytes = 0;
    for (const auto& mask : masks) {
        if (mask->GetBits()) bytes += static_cast<uint32_t>(mask->GetByteSize());
    }
    return bytes;
}

}  // namespace

AlphaMaskCache& AlphaMaskCache::Instance() {
    // Held by reference to a heap object, so no static destructor destroys the cache and calls
    // made late in process exit still reach it.
    static AlphaMaskCache& cache = *new AlphaMaskCache();
    return cache;
}

AlphaMaskCache::AlphaMaskCache() : m_caching(true) {
    // The callback goes through Instance() and must not run before this constructor has returned,
    // as the static is still being initialised until then.
    res::SetAlphaMaskStats([]() {
        res::PoolStats stats;
        Instance().GetStats(stats.freeBytes, stats.usedBytes, stats.used, stats.free);
        return stats;
    });
}

AlphaMaskCache::~AlphaMaskCache() {
    res::SetAlphaMaskStats(nullptr);
    m_caching = false;
}

std::unique_ptr<AlphaMask> AlphaMaskCache::Take(std::vector<std::unique_ptr<AlphaMask>>& list,
                                                const AlphaMask* mask) {
    auto it = std::find_if(list.begin(), list.end(), [mask](const auto& held) { return held.get() == mask; });
    if (it == list.end()) return nullptr;
    // The entry is moved out before the erase, which would otherwise destroy the mask. The order
    // of the rest is kept.
    std::unique_ptr<AlphaMask> taken = std::move(*it);
    list.erase(it);
    return taken;
}

AlphaMask* AlphaMaskCache::Get(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    // Both sides must match, not just the byte size: 16 x 8 and 8 x 16 both need 16 bytes, but the
    // row width decides which bit a pixel has.
    auto it = std::find_if(m_free.begin(), m_free.end(), [&](const auto& mask) {
        return mask->GetWidth() == width && mask->GetHeight() == height;
    });
    AlphaMask* handed = nullptr;
    if (it != m_free.end()) {
        m_used.push_back(std::move(*it));
        // Removes the slot the move has just left null.
        m_free.erase(it);
        handed = m_used.back().get();
        // A recycled mask still has its last user's bits and perhaps a dirty flag; this resets
        // both.
        handed->Clear(false);
    } else {
        m_used.push_back(std::make_unique<AlphaMask>(this));
        handed = m_used.back().get();
        handed->Init(width, height);
    }
    // The mask being handed out is already in the used list, so the trim cannot destroy it, though
    // its bytes count towards the total.
    Trim();
    return handed;
}

void AlphaMaskCache::Release(AlphaMask* mask) {
    // A second release of the same mask finds nothing in the used list and changes nothing, so a
    // mask cannot enter the free list twice.
    if (std::unique_ptr<AlphaMask> taken = Take(m_used, mask)) m_free.push_back(std::move(taken));
}

void AlphaMaskCache::FreeMask(AlphaMask*& mask) {
    if (!mask) return;
    if (m_caching && mask->GetOwner() == this) {
        Release(mask);
    } else {
        DeleteMask(mask);
    }
    mask = nullptr;
}

void AlphaMaskCache::DeleteMask(AlphaMask* mask) {
    if (!mask) return;
    if (mask->GetOwner() != this) {
        delete mask;
        return;
    }
    // A mask of ours is destroyed with its list entry; one found in neither list is gone
    // already.
    if (m_shuttingDown) return;
    // The pointer returned by Take is dropped at once, and that destroys the mask.
    if (!Take(m_used, mask)) Take(m_free, mask);
}

void AlphaMaskCache::Shutdown() {
    m_shuttingDown = true;
    m_used.clear();
    m_free.clear();
    m_shuttingDown = false;
}

void AlphaMaskCache::GetStats(uint32_t& freeBytes, uint32_t& usedBytes, uint32_t& usedCount,
                              uint32_t& freeCount) const {
    freeBytes = BytesOf(m_free);
    usedBytes = BytesOf(m_used);
    usedCount = static_cast<uint32_t>(m_used.size());
    freeCount = static_cast<uint32_t>(m_free.size());
}

void AlphaMaskCache::MarkMasksDirty() {
    // Free masks need no flag, since Get clears them before they are used again.
    for (const auto& mask : m_used) mask->SetDirty(true);
}

// Over budget, free masks go by size from both ends: the largest, then the smallest, then
// the largest left, and so on, until the pool fits or nothing is free.
void AlphaMaskCache::Trim() {
    // A budget of 0 means no limit, and with two free masks or fewer no trim starts, even over
    // budget.
    if (kBudget == 0 || m_free.size() <= 2) return;
    uint32_t freeBytes = 0, usedBytes = 0, usedCount = 0, freeCount = 0;
    GetStats(freeBytes, usedBytes, usedCount, freeCount);
    uint64_t total = uint64_t(freeBytes) + usedBytes;
    if (total <= kBudget) return;
    std::stable_sort(m_free.begin(), m_free.end(),
                     [](const auto& a, const auto& b) { return a->GetByteSize() < b->GetByteSize(); });
    bool largest = true;
    // With 262144 bytes in use and free masks of 8192, 32768 and 65536, the total is 368640. The
    // masks go in the order 65536, 8192, 32768, and the loop ends at 262144, still over budget,
    // because masks in use are not touched.
    while (total > kBudget && !m_free.empty()) {
        auto victim = largest ? m_free.end() - 1 : m_free.begin();
        if ((*victim)->GetBits()) total -= static_cast<uint32_t>((*victim)->GetByteSize());
        m_free.erase(victim);
        largest = !largest;
    }
}

void AlphaMaskCache::LoadCache(const std::string& folderId, const std::string& key) {
    std::string path = folderId;
    std::string name = key;
    // The id "ui" opens "precache/mask_ui.bin" under the key "ui", unless a key was given.
    if (folderId.find_first_of("/\\.") == std::string::npos) {
        path = "precache/mask_" + folderId + ".bin";
        if (name.empty()) name = folderId;
    } else if (name.empty()) {
        return;
    }
    if (m_archives.Find(name)) {
        LOG_WARNING << "Duplicate alphamaskcache bin file for folder id " << name;
        return;
    }
    auto archive = std::make_unique<vfs::Archive>();
    if (!archive->LoadArchive(path)) return;
    m_archives.Add(name, new MaskArchive{name, std::move(archive)});
    LOG_COMMENT << "Loaded precached mask file " << path;
}

void AlphaMaskCache::LoadAllCaches() {
    util::FileList files;
    files.Scan("precache/mask_*.bin");
    for (int i = 0; i < files.GetCount(); ++i) {
        const std::string title = files.GetBaseName(i);
        // Cuts the 5 characters of "mask_": "mask_ui" gives "ui", and a bare "mask_" is skipped
        // because no id is left.
        if (title.size() > 5) LoadCache(title.substr(5), "");
    }
}

bool AlphaMaskCache::LoadMask(AlphaMask* mask, const Surface* surface) {
    if (!mask || !surface || m_archives.IsEmpty()) return false;
    const std::string& name = surface->GetName();
    const MaskArchive* record = m_archives.Find(util::GetDirectoryName(name));
    if (!record) return false;
    // Begun only once an archive is known to exist, and ended by whichever return follows.
    LoaderPriorityScope quietLoader;
    vfs::VFSFile entry;
    if (!record->archive->GetFile(names::NameHash(util::GetFileBaseName(name), true), entry)) return false;
    // Checked before SetMask, which would copy part of a mismatched entry; on false the mask is
    // unchanged.
    if (entry.GetSize() != static_cast<uint32_t>(mask->GetByteSize())) return false;
    mask->SetMask(static_cast<int32_t>(entry.GetSize()), entry.GetData());
    return true;
}

}  // namespace graphics
