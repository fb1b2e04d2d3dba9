#include "engine/core/script/state_data.h"

#include "engine/core/script/load_progress.h"

namespace script {

bool WalkEntryTables(const StateHolder& holder, const std::string& tableName,
                     const std::function<void(const LuaRef& entry)>& parse) {
    const LuaRef table = holder.GetTable(tableName);
    if (!table.IsTable()) return false;
    // Counted once, before any entry is parsed.
    const int32_t count = ScriptHelper::CountEntries(table);
    for (int32_t i = 1; i <= count; ++i) {
        const LuaRef entry = ScriptHelper::GetTableElement(table, i);
        if (!entry.IsTable()) continue;
        parse(entry);
        if (LoadProgress::IsEntryProgressOn()) StateHolder::TickLoadingProgress();
    }
    return true;
}

}  // namespace script
