#pragma once
// cutscene::VFXEntryCache: the one way to obtain a cutscene entry and to give it back. There
// is one cache per entry kind, held in a process-wide set keyed by the kind keyword (case
// ignored, so "Video" and "video" reach one cache). A cache owns every entry it made: the
// ones handed out ("in use", in hand-out order) and the ones given back ("released", oldest
// first). A released entry keeps its loaded content; the next request for the same file
// takes it again (after Restart and ResetState) instead of reading the file, so the number
// of entries of a file grows to the largest number ever in use at once.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/cutscene/entries/vfx_entry.h"

namespace cutscene {

class VFXEntryCache {
public:
    // The caches of all kinds (created on first use, owning, names case-insensitive).
    static num::NamedSet<VFXEntryCache>& GetCacheSet();

    // An entry of the kind for the named file, or null: for an empty name, for "uianim"
    // while the renderer has render targets switched off, for an unknown kind or a file
    // that does not load (both logged). The caller gives it back exactly once with
    // ReleaseEntry and does not keep it across ClearAll.
    static VFXEntry* GetEntry(const std::string& typeName, const std::string& entryName);
    // Gives an entry back to the cache of its kind; null is ignored, and so is (with a log
    // line) an entry that is not handed out, so a second release cannot hand it out twice.
    static void ReleaseEntry(VFXEntry* entry);
    // Deletes every entry of every kind, in use or released, and every cache.
    static void ClearAll();
    // Entries kept for reuse and entries handed out, over all kinds.
    static void GetCounts(int32_t& released, int32_t& inUse);

    // The file an entry name stands for: ".lua" is added to a name without an extension,
    // and a name without "/" is looked for in "cutscenes/" ("intro" -> "cutscenes/intro.lua",
    // "a/b" -> "a/b.lua", "b.txt" -> "cutscenes/b.txt").
    static std::string ResolvePath(const std::string& entryName);

    explicit VFXEntryCache(const std::string& typeName);
    ~VFXEntryCache();
    VFXEntryCache(const VFXEntryCache&) = delete;
    VFXEntryCache& operator=(const VFXEntryCache&) = delete;

    // A released entry of the same file (names compared exactly, case included) after
    // Restart and ResetState, else a new entry of this cache's kind loaded from the file.
    VFXEntry* CreateEmpty(const std::string& entryName);

    // The keyword as spelled by the first request for the kind.
    const std::string& GetTypeName() const { return m_typeName; }
    size_t GetInUseCount() const { return m_inUse.size(); }
    size_t GetReleasedCount() const { return m_released.size(); }

private:
    VFXEntry* TakeReleased(const std::string& path);
    // Moves the entry from in use to released; false when it is not handed out.
    bool Release(VFXEntry* entry);
    // ReleaseResources on every entry, then deletes them: released ones first.
    void DeleteEntries();

    std::string m_typeName;
    std::vector<std::unique_ptr<VFXEntry>> m_inUse;
    std::vector<std::unique_ptr<VFXEntry>> m_released;
};

}  // namespace cutscene
