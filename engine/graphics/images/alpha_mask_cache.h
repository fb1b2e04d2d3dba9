#pragma once
// AlphaMaskCache: the one process-wide pool of alpha hit masks. It hands masks out by size,
// takes them back and recycles them for the next request of the same size, trimming the
// free ones when the pool outgrows its budget. It also holds the precached mask archives
// ("precache/mask_<folder id>.bin", written by our tool maskpack): a surface looks its
// mask up there by folder and picture title before it reads its pixels.
//
// A mask archive is a "CRAS" archive keyed by folder id; each entry is named by a picture's
// file title (its name without folder and extension) and holds its mask bytes in the
// layout of alpha_mask_layout.h, at the picture's own size.
//
// Masks made by the cache belong to it: callers give them back with FreeMask and never
// delete them. The memory report reads the pool's figures (res::SetAlphaMaskStats).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/vfs/archive.h"
#include "engine/graphics/images/alpha_mask.h"

namespace graphics {

class Surface;

class AlphaMaskCache {
public:
    // Bytes of masks (in use and free) above which a Get trims the free ones.
    static constexpr uint32_t kBudget = 256000;

    struct MaskArchive {
        std::string key;  // the folder id
        std::unique_ptr<vfs::Archive> archive;
    };

    // Made on first use, destroyed at process exit.
    static AlphaMaskCache& Instance();

    AlphaMaskCache(const AlphaMaskCache&) = delete;
    AlphaMaskCache& operator=(const AlphaMaskCache&) = delete;

    // A cleared mask of that size, recycled from the free list when one of exactly that
    // size waits there, else new; null when a side is below 1. The pool is trimmed after.
    AlphaMask* Get(int32_t width, int32_t height);
    // Moves a mask in use to the free list. Masks the cache does not hold are ignored.
    void Release(AlphaMask* mask);
    // Gives a mask back and clears the pointer: a mask of this cache goes to the free list;
    // one made elsewhere (with new) is deleted.
    void FreeMask(AlphaMask*& mask);
    // Destroys a mask: one of this cache leaves its list; one made elsewhere (with new) is
    // deleted.
    void DeleteMask(AlphaMask* mask);
    // Destroys every mask, in use and free. The application calls it at shutdown; masks
    // that callers still point at are gone afterwards.
    void Shutdown();
    // Bytes of the free and the used masks that have bits, and the count of each.
    void GetStats(uint32_t& freeBytes, uint32_t& usedBytes, uint32_t& usedCount, uint32_t& freeCount) const;
    // Sets the dirty flag of every mask in use (device loss).
    void MarkMasksDirty();

    // Opens one mask archive. A folder id without "/", "\" and "." names the file
    // "precache/mask_" + id + ".bin", kept under `key` or, when that is empty, the id;
    // anything else is taken as the archive's path and needs a key. A key already held
    // logs "Duplicate alphamaskcache bin file for folder id <key>"; an archive that cannot
    // be opened is dropped.
    void LoadCache(const std::string& folderId, const std::string& key);
    // LoadCache for every "precache/mask_*.bin" on disk, keyed by the text after "mask_".
    void LoadAllCaches();
    // Fills the mask from the archive of the surface's folder, entry of its title; true
    // when an entry of exactly the mask's byte size was found.
    bool LoadMask(AlphaMask* mask, const Surface* surface);
    bool HasArchive(const std::string& key) const { return m_archives.Find(key) != nullptr; }

    const std::vector<std::unique_ptr<AlphaMask>>& GetUsedMasks() const { return m_used; }
    const std::vector<std::unique_ptr<AlphaMask>>& GetFreeMasks() const { return m_free; }

private:
    AlphaMaskCache();
    ~AlphaMaskCache();

    void Trim();
    // Takes the mask out of a list; null when the list does not hold it.
    static std::unique_ptr<AlphaMask> Take(std::vector<std::unique_ptr<AlphaMask>>& list, const AlphaMask* mask);

    std::vector<std::unique_ptr<AlphaMask>> m_free;
    std::vector<std::unique_ptr<AlphaMask>> m_used;
    bool m_shuttingDown = false;
    bool m_caching = false;
    num::NamedSet<MaskArchive> m_archives{true, true, false};
};

}  // namespace graphics
