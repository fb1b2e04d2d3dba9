/*
 * Enforces a LuaBudget at two points: bytes in the allocator, instructions in the count hook.
 */
#include "engine/core/script/lua_budget.h"

#include <cstdlib>

namespace script {

void* BudgetAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
    LuaBudget& budget = *static_cast<LuaBudget*>(user);
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        budget.used -= held;
        return nullptr;
    }
    // Only growth can be refused. With 262144 bytes allowed and 262000 used, growing a block from
    // 100 to 300 would need 262200 and fails.
    if (budget.capped && newSize > held && budget.used - held + newSize > budget.memoryBytes) return nullptr;
    void* grown = block ? std::realloc(block, newSize) : std::calloc(1, newSize);
    if (grown) budget.used = budget.used - held + newSize;
    return grown;
}

void StopLongRuns(lua_State* state, lua_Debug* /*record*/) {
    void* user = nullptr;
    lua_getallocf(state, &user);
    SpendSteps(state, *static_cast<LuaBudget*>(user));
}

void SpendSteps(lua_State* state, LuaBudget& budget) {
    // With 100000 instructions and a hook count of 1000, the hundredth call raises the error.
    if (!IsSpent(budget)) budget.steps += lua_gethookcount(state);
    if (IsSpent(budget)) luaL_error(state, "%s", budget.overrunMessage);
}

}  // namespace script
