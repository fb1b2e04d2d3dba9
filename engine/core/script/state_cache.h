#pragma once
// script::StateCache: one shared Lua state per file, handed to every caller that asks for
// that file, with a reference count per state. Off until the loading screen turns it on;
// while off, every Load makes a fresh state that the caller owns and every Release closes
// it, so callers use the same two operations either way.
//
// While on, the cache keys a file by its path with a trailing "c" dropped (for paths longer
// than two characters), so a ".lua" file and its ".luac" twin share one state. Cached states
// stay open when their count reaches 0 and live until ClearCache; a file that failed once is
// remembered and not tried again. Uses of the cache must not overlap (it takes no lock).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/script/scripthelper.h"

namespace script {

class StateCache {
public:
    struct LuaStateCache {
        StatePtr state;       // null for a file that failed to load
        std::string name;     // the key path
        int32_t refCount = 0; // unreleased loads
        bool valid = false;   // false: the file failed and is not tried again
    };

    static StateCache& Instance();

    // The process uses Instance(); tests may build caches of their own. Destruction closes
    // every cached state.
    StateCache();
    ~StateCache();
    StateCache(const StateCache&) = delete;
    StateCache& operator=(const StateCache&) = delete;

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // The state of the file, run once; null when the file fails. noReference loads without
    // taking a reference (preloading); callers that will Release pass false.
    lua_State* Load(const std::string& path, bool noReference = false);
    // Gives a state back. While on, a cached state only loses a reference; a state the
    // cache does not hold is closed with a warning. While off, the state is closed.
    void Release(lua_State* state);

    // While on: loads every file of the folder with that extension (from the mounted
    // archives, else from the disk folder) without taking references, calling progress
    // after each file.
    void PreloadFolder(const std::string& folder, const std::string& extension,
                       const std::function<void()>& progress);
    void PreCache(const std::string& folder, const std::string& extension,
                  const std::function<void()>& progress) {
        PreloadFolder(folder, extension, progress);
    }

    // While on: closes every cached state (warning about those still referenced) and empties
    // the cache. Always true.
    bool ClearCache();

    // The record of a path (keyed as Load keys it), or null.
    const LuaStateCache* FindRecord(const std::string& path) const;
    size_t GetCount() const { return m_cache.Count(); }

private:
    std::string KeyOf(const std::string& path) const;
    void ClearCacheCB(LuaStateCache& record);

    num::NamedSet<LuaStateCache> m_cache;
    bool m_enabled = false;
};

}  // namespace script
