/*
 * Reads typed settings from one global table of a Lua file. Load runs the file in the state
 * holder; each typed read then fetches the table anew through GetTable and returns the caller's
 * default when that comes back empty.
 */
#include "engine/gameflow/app/app_config.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"

namespace gameflow {

bool AppConfig::Load(const std::string& fileName) { return m_holder.Load(fileName); }

script::LuaRef AppConfig::GetTable() const {
    lua_State* state = m_holder.GetState();
    if (!state) return {};
    script::LuaRef table = script::ScriptHelper::GetGlobalTable(state, kTableName);
    // A global of another type, as after Config = 5, also becomes an empty reference, so the typed
    // reads need only the one IsEmpty test.
    return table.IsTable() ? table : script::LuaRef();
}

std::string AppConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    const script::LuaRef table = GetTable();
    return table.IsEmpty() ? defaultValue : script::ScriptHelper::GetTableString(table, key, defaultValue);
}

int32_t AppConfig::GetInt(const std::string& key, int32_t defaultValue) const {
    const script::LuaRef table = GetTable();
    return table.IsEmpty() ? defaultValue : script::ScriptHelper::GetTableInt(table, key, defaultValue);
}

bool AppConfig::GetBool(const std::string& key, bool defaultValue) const {
    const script::LuaRef table = GetTable();
    return table.IsEmpty() ? defaultValue : script::ScriptHelper::GetTableBool(table, key, defaultValue);
}

std::vector<std::string> AppConfig::SplitVersionTags(const std::string& value) {
    // For example "hd| wide;;" gives the two names "hd" and "wide".
    return util::Tokenize(value, ",;|+", true);
}

}  // namespace gameflow
