#include "engine/core/script/state_data.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"

namespace script {

bool WalkEntryTables(const StateHolder& holder, const std::string& fileName, const std::string& tableName,
                     const std::function<void(const LuaRef& entry)>& parse) {
    const LuaRef table = holder.GetTable(tableName);
    if (!table.IsTable()) {
        if (!table.IsNil())
            LOG_BADDATA << fileName << ": " << tableName << " is a " << lua_typename(table.GetState(), table.GetType())
                        << ", not a table";
        return false;
    }
    // Counted once, before any entry is parsed. An empty table is a table with no records;
    // an empty entry is a slip.
    const int32_t count = ScriptHelper::CountEntries(table);
    for (int32_t i = 1; i <= count; ++i) {
        const LuaRef entry = ScriptHelper::GetTableElement(table, i);
        if (!entry.IsTable()) continue;
        if (ScriptHelper::CountEntries(entry) == 0)
            LOG_BADDATA << fileName << ": entry " << tableName << "[" << i << "] is empty";
        parse(entry);
        if (LoadProgress::IsEntryProgressOn()) StateHolder::TickLoadingProgress();
    }
    return true;
}

}  // namespace script
