/*
 * Runs one text in a fresh Lua state whose allocator and count hook share a single LuaBudget, then
 * lets the caller read the globals before the state closes.
 */
#include "engine/core/script/bounded_chunk.h"

#include "engine/core/script/lua_budget.h"

namespace script {

bool RunBoundedChunk(const std::string& text, const char* chunkName, const ChunkBudget& budget,
                     const std::function<void(const LuaRef& globals)>& read, std::string& error) {
    error.clear();
    LuaBudget allocation;
    allocation.memoryBytes = budget.memoryBytes;
    allocation.instructions = budget.instructions;
    allocation.overrunMessage = budget.overrunMessage;
    lua_State* state = lua_newstate(&BudgetAlloc, &allocation);
    if (!state) return false;
    bool ran = false;
    {
        // This block must end before lua_close, as the guard's destructor still uses the state.
        LuaStackGuard guard(state);
        lua_sethook(state, &StopLongRuns, LUA_MASKCOUNT, budget.hookStep);
        ran = luaL_loadbuffer(state, text.data(), text.size(), chunkName) == 0 && lua_pcall(state, 0, 0, 0) == 0;
        if (!ran) error = lua_isstring(state, -1) ? lua_tostring(state, -1) : "?";
    }
    if (ran) {
        // Reading happens outside lua_pcall, where a Lua error would have no handler, so both
        // limits are lifted first.
        lua_sethook(state, nullptr, 0, 0);
        allocation.capped = false;
        read(LuaRef::Globals(state));
    }
    lua_close(state);
    return ran;
}

}  // namespace script
