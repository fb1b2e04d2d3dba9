#pragma once
// script::StateHolder: owns the Lua state in which a data file runs, and answers reads of
// the file's globals. The base of every data table (state_data.h) and of the named
// constants.
//
// The process keeps a registry of live data tables: each table registers itself when it is
// built and leaves when it is destroyed, so that ReloadAll can read every table afresh.

#include <string>

#include "engine/core/script/lua_ref.h"
#include "engine/core/script/scripthelper.h"

namespace script {

class StateHolder {
public:
    StateHolder() = default;
    // Closes a state that is still held.
    virtual ~StateHolder();
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;

    // The table's own loading; the base does nothing.
    virtual void Load() {}

    // Runs the file in a new state (the state of an earlier load is closed first). False,
    // with a log line and no state held, when the file cannot be read or fails to run.
    bool Load(const std::string& fileName);
    // Closes the held state, if any, and forgets it.
    void Close();
    lua_State* GetState() const { return m_state.get(); }

    // The global of that name in the held state (nil when absent); an empty value, with a
    // log line, when no state is held. Valid while the holder keeps this state.
    LuaRef GetTable(const std::string& name) const;
    // Field key of global tableName; the default without a state or field.
    std::string GetString(const std::string& tableName, const std::string& key,
                          const std::string& defaultValue) const;
    bool GetBool(const std::string& tableName, const std::string& key, bool defaultValue) const;

    // Calls the loading screen's progress callback while load progress is on.
    static void TickLoadingProgress();

    // The registry of live data tables. Register ignores a table already registered.
    static void Register(StateHolder* holder);
    static void Unregister(StateHolder* holder);
    static bool IsRegistered(const StateHolder* holder);
    // Calls Load on every registered table, in the order they registered.
    static void ReloadAll();

private:
    StatePtr m_state;
};

}  // namespace script
