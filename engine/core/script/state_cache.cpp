/*
 * Keeps one Lua state per script key while the cache is on and hands it to later callers. Load
 * looks up the key of a path and, on a miss, makes a state, runs the file and stores the outcome;
 * Release finds the record again by its state pointer and lowers the count, and ClearCache closes
 * the states. While m_enabled is off, Load and Release skip the records and states pass straight
 * between the caller and ScriptHelper.
 */
#include "engine/core/script/state_cache.h"

#include <memory>
#include <vector>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"

namespace script {

namespace {

// Puts the prefer-compiled switch back on every way out of a load.
class PreferCompiledScope {
public:
    // Saves the switch before forcing it on, so the destructor puts back what the caller had; with
    // forceOn false it writes back the value saved here.
    explicit PreferCompiledScope(bool forceOn) : m_saved(ScriptHelper::GetPreferCompiled()) {
        if (forceOn) ScriptHelper::SetPreferCompiled(true);
    }
    ~PreferCompiledScope() { ScriptHelper::SetPreferCompiled(m_saved); }
    PreferCompiledScope(const PreferCompiledScope&) = delete;
    PreferCompiledScope& operator=(const PreferCompiledScope&) = delete;

private:
    bool m_saved;
};

}  // namespace

StateCache& StateCache::Instance() {
    // Made on first use and not destroyed at exit, so code that runs in static destructors can
    // still reach it.
    static StateCache& cache = *new StateCache();
    return cache;
}

StateCache::StateCache() : m_cache(true, true, false) {}

StateCache::~StateCache() = default;

std::string StateCache::KeyOf(const std::string& path) const {
    // Both "unit.lua" and "unit.luac" give "unit.lua". While the cache is off the path comes back
    // unchanged.
    if (m_enabled && path.size() > 2 && path.back() == 'c') return path.substr(0, path.size() - 1);
    return path;
}

const StateCache::LuaStateCache* StateCache::FindRecord(const std::string& path) const {
    return m_cache.Find(KeyOf(path));
}

lua_State* StateCache::Load(const std::string& path, bool noReference) {
    PreferCompiledScope preferCompiled(m_enabled);
    const std::string key = KeyOf(path);
    if (m_enabled) {
        if (LuaStateCache* record = m_cache.Find(key)) {
            if (!record->valid) {
                LOG_ERROR << "Unable to load script " << path << "!";
                return nullptr;
            }
            if (!noReference) ++record->refCount;
            return record->state.get();
        }
    }

    StatePtr state(ScriptHelper::CreateState(false));
    // Runs the path as the caller wrote it, not the key, so DoFile looks for a twin of that
    // spelling.
    const bool ran = state && ScriptHelper::DoFile(state.get(), path, false);
    if (!ran) {
        LOG_ERROR << "Unable to load script " << path << "!";
        state.reset();
    }
    if (!m_enabled) return state.release();

    auto record = std::make_unique<LuaStateCache>();
    record->name = key;
    // A failed file gets a record too, with a null state and a count of 0, so a later Load of its
    // key returns null without running it again.
    record->valid = ran;
    record->refCount = (ran && !noReference) ? 1 : 0;
    record->state = std::move(state);
    lua_State* result = record->state.get();
    if (m_cache.Add(key, record.get())) record.release();
    return result;
}

void StateCache::Release(lua_State* state) {
    if (!state) return;
    if (m_enabled) {
        for (auto item : m_cache) {
            LuaStateCache* record = item.value;
            // Callers hand back a bare state, so the search compares pointers. Without a match, as
            // for a state loaded while the cache was off, control falls through to CloseState.
            if (record->valid && record->state.get() == state) {
                --record->refCount;
                return;
            }
        }
        LOG_WARNING << "Could not find the state to release!!!";
    }
    ScriptHelper::CloseState(state);
}

void StateCache::PreloadFolder(const std::string& folder, const std::string& extension,
                               const std::function<void()>& progress) {
    if (folder.empty() || !m_enabled) return;
    std::vector<std::string> files;
    // The disk folder is scanned only when the virtual file system finds nothing, so the two
    // sources are not mixed.
    if (vfs::VFS::Instance().FindFiles(files, folder, extension) == 0) {
        util::FileList list;
        list.Scan(folder + "/*." + extension);
        for (int i = 0; i < list.GetCount(); ++i)
            if (!list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) files.push_back(list.GetEntry(i)->path);
    }
    for (const std::string& file : files) {
        Load(file, true);
        if (progress) progress();
    }
}

bool StateCache::ClearCache() {
    if (!m_enabled) return true;
    // States are closed while their records still hold the name and count that the message needs;
    // only then is the set emptied.
    for (auto item : m_cache) ClearCacheCB(*item.value);
    m_cache.Clear();
    return true;
}

void StateCache::ClearCacheCB(LuaStateCache& record) {
    if (!record.valid) return;
    if (record.refCount > 0)
        LOG_ERROR << "Warning!!! Forced clear state " << record.name << ", still open!!!";
    record.state.reset();
    record.refCount = 0;
}

}  // namespace script
