#include "engine/core/script/bounded_chunk.h"

#include <cstdlib>

namespace script {

namespace {

// The state's allocator data: refuses to grow past the budget while capped.
struct Allocation {
    size_t budget = 0;
    size_t used = 0;
    bool capped = true;
    int32_t stepLimit = 0;  // instructions
    int32_t steps = 0;      // run so far, counted at each hook call
    const char* overrunMessage = nullptr;
};

void* BudgetAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
    Allocation& allocation = *static_cast<Allocation*>(user);
    if (newSize == 0) {
        std::free(block);
        allocation.used -= block ? oldSize : 0;
        return nullptr;
    }
    const size_t held = block ? oldSize : 0;
    if (allocation.capped && newSize > held && allocation.used - held + newSize > allocation.budget) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) allocation.used = allocation.used - held + newSize;
    return grown;
}

// Called every hook step; a chunk that runs too long is stopped with an error.
void StopLongRuns(lua_State* state, lua_Debug* /*record*/) {
    void* user = nullptr;
    lua_getallocf(state, &user);
    Allocation& allocation = *static_cast<Allocation*>(user);
    allocation.steps += lua_gethookcount(state);
    if (allocation.steps >= allocation.stepLimit) luaL_error(state, "%s", allocation.overrunMessage);
}

}  // namespace

bool RunBoundedChunk(const std::string& text, const char* chunkName, const ChunkBudget& budget,
                     const std::function<void(const LuaRef& globals)>& read, std::string& error) {
    error.clear();
    Allocation allocation;
    allocation.budget = budget.memoryBytes;
    allocation.stepLimit = budget.instructions;
    allocation.overrunMessage = budget.overrunMessage;
    lua_State* state = lua_newstate(&BudgetAlloc, &allocation);
    if (!state) return false;
    bool ran = false;
    {
        LuaStackGuard guard(state);
        lua_sethook(state, &StopLongRuns, LUA_MASKCOUNT, budget.hookStep);
        ran = luaL_loadbuffer(state, text.data(), text.size(), chunkName) == 0 && lua_pcall(state, 0, 0, 0) == 0;
        if (!ran) error = lua_isstring(state, -1) ? lua_tostring(state, -1) : "?";
    }
    if (ran) {
        lua_sethook(state, nullptr, 0, 0);
        allocation.capped = false;
        read(LuaRef::Globals(state));
    }
    lua_close(state);
    return ran;
}

}  // namespace script
