#pragma once
// The memory and running-time budget of a Lua state that runs text from outside the game.
// The state is made with BudgetAlloc and a LuaBudget as its allocator data, and given
// StopLongRuns as its count hook every hookStep instructions: an allocation past the memory
// budget fails as a memory error, and a run past the instruction budget stops with an error.

#include <cstddef>
#include <cstdint>

#include <lua.hpp>

namespace script {

struct LuaBudget {
    size_t memoryBytes = 0;
    size_t used = 0;
    bool capped = true;        // while false the memory budget is not applied
    int32_t instructions = 0;  // for the state's whole life
    int32_t steps = 0;         // run so far, counted at each hook call
    const char* overrunMessage = "chunk runs too long";
};

// lua_Alloc over a LuaBudget; fresh blocks start zero-filled.
void* BudgetAlloc(void* budget, void* block, size_t oldSize, size_t newSize);
// The count hook of a state whose allocator data is the LuaBudget: SpendSteps on it.
void StopLongRuns(lua_State* state, lua_Debug* record);
// Counts one hook call (the state's hook count of instructions) against the budget and stops
// the run with the overrun message once the instructions are spent; every later call stops
// it again, so a run that catches the error cannot go on for long.
void SpendSteps(lua_State* state, LuaBudget& budget);
// True once the budget's instructions are spent.
inline bool IsSpent(const LuaBudget& budget) { return budget.steps >= budget.instructions; }

}  // namespace script
