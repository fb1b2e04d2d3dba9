/*
 * Runs a data file in a Lua state of its own and answers reads of its globals, while a
 * process-wide list tracks the live tables for reloading. Load replaces the held state, and the
 * getters go through GetTable to the typed reads of ScriptHelper. The list is shared between
 * threads, so Register, Unregister, IsRegistered and the copy in ReloadAll take its lock.
 */
#include "engine/core/script/state_holder.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"

namespace script {

namespace {

// Tables may be built on the loading worker while the main thread builds others.
struct Registry {
    std::mutex lock;
    // Plain pointers, not owned; their order is the order in which ReloadAll loads.
    std::vector<StateHolder*> tables;
};

Registry& TheRegistry() {
    // Not destroyed at exit, so a table with static lifetime can still unregister itself then.
    static Registry& registry = *new Registry();
    return registry;
}

}  // namespace

StateHolder::~StateHolder() = default;

bool StateHolder::Load(const std::string& fileName) {
    // The earlier state goes before the new file is tried, so a failed load leaves no state rather
    // than the old one.
    Close();
    m_state.reset(ScriptHelper::CreateState(false));
    if (m_state && ScriptHelper::DoFile(m_state.get(), fileName, false)) return true;
    LOG_ERROR << "Unable to load Script from " << fileName << "!";
    Close();
    return false;
}

void StateHolder::Close() { m_state.reset(); }

LuaRef StateHolder::GetTable(const std::string& name) const {
    if (!m_state) {
        LOG_WARNING << "Unable to find Object " << name << " : Invalid script file";
        return {};
    }
    return ScriptHelper::GetGlobalTable(m_state.get(), name);
}

std::string StateHolder::GetString(const std::string& tableName, const std::string& key,
                                   const std::string& defaultValue) const {
    // Returning here keeps a read without a state quiet; GetTable would log a warning.
    if (!m_state) return defaultValue;
    return ScriptHelper::GetTableString(GetTable(tableName), key, defaultValue);
}

bool StateHolder::GetBool(const std::string& tableName, const std::string& key, bool defaultValue) const {
    if (!m_state) return defaultValue;
    return ScriptHelper::GetTableBool(GetTable(tableName), key, defaultValue);
}

void StateHolder::TickLoadingProgress() {
    if (!LoadProgress::IsLoadProgressOn()) return;
    LoadProgress::Callback callback = LoadProgress::GetCallback();
    if (callback) callback(LoadProgress::GetUser());
}

void StateHolder::Register(StateHolder* holder) {
    if (!holder) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (std::find(registry.tables.begin(), registry.tables.end(), holder) == registry.tables.end())
        registry.tables.push_back(holder);
}

void StateHolder::Unregister(StateHolder* holder) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    // A holder that is not in the list leaves it unchanged.
    registry.tables.erase(std::remove(registry.tables.begin(), registry.tables.end(), holder),
                          registry.tables.end());
}

bool StateHolder::IsRegistered(const StateHolder* holder) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    // Compares addresses only and does not touch the object, so it can be asked about a table that
    // is already gone.
    return std::find(registry.tables.begin(), registry.tables.end(), holder) != registry.tables.end();
}

void StateHolder::ReloadAll() {
    std::vector<StateHolder*> tables;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        // Loads run from a copy with the lock released: a table built during a load calls
        // Register, which would block on a held lock and could move the list during the walk. The
        // IsRegistered check skips tables that an earlier load destroyed.
        tables = registry.tables;
    }
    // A load may build further tables; they register themselves and load on their own.
    for (StateHolder* table : tables)
        if (IsRegistered(table)) table->Load();
}

}  // namespace script
