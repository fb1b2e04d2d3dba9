/*
 * Ties a trust level and a budget to a Lua state through its allocator's user value, and applies
 * them around runs. NewRuledState attaches the rules, and RulesOf finds them again from the bare
 * state for the other functions here. RunBudget brackets a run: it turns the memory cap on for
 * user data, or starts an instruction count for an outermost game-data file. The count hook then
 * charges the budget while Lua code runs, and IsRunSpent tells whether it ran out.
 */
#include "engine/core/script/state_rules.h"

#include "engine/core/script/lua_ref.h"

namespace script {

struct StateRules {
    Trust trust = Trust::GameData;
    LuaBudget budget;      // capped only while a user-data run is in progress
    int32_t fileRuns = 0;  // game data: file runs in progress, nested ones included
};

namespace {

// The hook fires once per this many instructions, so a budget of 200000 is checked 200 times; a
// smaller step would stop a run more promptly but cost more calls.
constexpr int32_t kHookStep = 1000;

// Every global of Lua's standard libraries, and the engine's own "print" and "dofile".
constexpr const char* kLibraryGlobals[] = {
    "_G",       "_VERSION",   "assert",  "collectgarbage", "coroutine", "debug",  "dofile",
    "error",    "gcinfo",     "getfenv", "getmetatable",   "io",        "ipairs", "load",
    "loadfile", "loadstring", "math",    "module",         "newproxy",  "next",   "os",
    "package",  "pairs",      "pcall",   "print",          "rawequal",  "rawget", "rawset",
    "require",  "select",     "setfenv", "setmetatable",   "string",    "table",  "tonumber",
    "tostring", "type",       "unpack",  "xpcall",
};

void* RuledAlloc(void* rules, void* block, size_t oldSize, size_t newSize) {
    return BudgetAlloc(&static_cast<StateRules*>(rules)->budget, block, oldSize, newSize);
}

StateRules* RulesOf(lua_State* state) {
    if (!state) return nullptr;
    void* user = nullptr;
    // The allocator's address is the mark of a state made here. With another allocator the user
    // value is something else and must not be cast.
    return lua_getallocf(state, &user) == &RuledAlloc ? static_cast<StateRules*>(user) : nullptr;
}

void StopOverBudget(lua_State* state, lua_Debug* /*record*/) {
    if (StateRules* rules = RulesOf(state)) SpendSteps(state, rules->budget);
}

void SetUserDataBudget(lua_State* state, LuaBudget& budget) {
    // The limit sits on top of what the state holds now: with 300000 bytes in use it becomes
    // 300000 + 1048576 = 1348576. Setting it does not switch it on; RunBudget does that through
    // capped.
    budget.memoryBytes = budget.used + kUserDataMemory;
    budget.instructions = kUserDataInstructions;
    budget.steps = 0;
    budget.overrunMessage = "user data runs too long";
    lua_sethook(state, &StopOverBudget, LUA_MASKCOUNT, kHookStep);
}

// Raw accesses only: a metatable on the globals could run Lua code or lead elsewhere, so it
// goes too, and so does the strings' metatable, through which strings keep the methods of
// the "string" library.
void RemoveLibraries(lua_State* state) {
    LuaStackGuard guard(state);
    for (const char* name : kLibraryGlobals) {
        lua_pushstring(state, name);
        lua_rawget(state, LUA_GLOBALSINDEX);
        const bool present = !lua_isnil(state, -1);
        lua_pop(state, 1);
        // Absent names are skipped because a raw write of nil to a missing key can still insert a
        // slot and grow the table.
        if (!present) continue;
        lua_pushstring(state, name);
        lua_pushnil(state);
        lua_rawset(state, LUA_GLOBALSINDEX);
    }
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_pushnil(state);
    lua_setmetatable(state, -2);
    // Strings share one metatable in Lua, so clearing it through a single string value clears it
    // for them all.
    lua_pushliteral(state, "");
    lua_pushnil(state);
    lua_setmetatable(state, -2);
}

}  // namespace

lua_State* NewRuledState(Trust trust) {
    auto* rules = new StateRules();
    // Uncapped from the start, because lua_newstate already allocates through these rules before
    // any limit has been set.
    rules->budget.capped = false;
    lua_State* state = lua_newstate(&RuledAlloc, rules);
    if (!state) {
        delete rules;
        return nullptr;
    }
    if (trust == Trust::UserData) {
        rules->trust = Trust::UserData;
        SetUserDataBudget(state, rules->budget);
    }
    return state;
}

void CloseRuledState(lua_State* state) {
    if (!state) return;
    // The rules are looked up before the close, while the state can still be asked, and deleted
    // after it, because lua_close frees its blocks through RuledAlloc, which uses them.
    StateRules* rules = RulesOf(state);
    lua_close(state);
    delete rules;
}

Trust GetRuledTrust(lua_State* state) {
    const StateRules* rules = RulesOf(state);
    return rules ? rules->trust : Trust::UserData;
}

void ApplyUserDataRules(lua_State* state) {
    StateRules* rules = RulesOf(state);
    // Stopping here for a state already under these rules matters: going on would set its steps
    // back to 0 and grant it a second lifetime budget.
    if (!rules || rules->trust == Trust::UserData) return;
    rules->trust = Trust::UserData;
    SetUserDataBudget(state, rules->budget);
    RemoveLibraries(state);
}

RunBudget::RunBudget(lua_State* state, Kind kind) : m_rules(RulesOf(state)), m_state(state) {
    if (!m_rules) return;
    LuaBudget& budget = m_rules->budget;
    // Kept so that a nested run puts back the cap of the run around it: an inner user-data run
    // ends with capped still true, the outermost one with false.
    m_wasCapped = budget.capped;
    if (m_rules->trust == Trust::UserData) {
        budget.capped = true;
        return;
    }
    if (kind != Kind::File) return;
    m_countsFileRun = true;
    // Only the step from 0 to 1 starts a new count; a nested file spends what the outer one left.
    // A text run is not counted, so a file it starts is outermost and gets a full budget.
    if (m_rules->fileRuns++ > 0) return;
    budget.instructions = kGameDataInstructions;
    budget.steps = 0;
    budget.overrunMessage = "data file runs too long";
    lua_sethook(state, &StopOverBudget, LUA_MASKCOUNT, kHookStep);
}

RunBudget::~RunBudget() {
    if (!m_rules) return;
    m_rules->budget.capped = m_wasCapped;
    // Decided by what the constructor counted, not by the present trust, which may have changed
    // during the run; otherwise fileRuns would stay too high.
    if (!m_countsFileRun) return;
    // A state that took on the user-data rules during the run keeps its hook.
    if (--m_rules->fileRuns == 0 && m_rules->trust == Trust::GameData) lua_sethook(m_state, nullptr, 0, 0);
}

bool IsRunSpent(lua_State* state) {
    const StateRules* rules = RulesOf(state);
    if (!rules) return false;
    // The steps of a finished game-data file stay in the budget until the next outermost file
    // resets them, so without the fileRuns test a later text run could look spent.
    const bool budgeted = rules->trust == Trust::UserData || rules->fileRuns > 0;
    return budgeted && IsSpent(rules->budget);
}

void StopIfRunSpent(lua_State* state) {
    // luaL_error does not return. RulesOf cannot be null here, since IsRunSpent is false for a
    // state without rules.
    if (IsRunSpent(state)) luaL_error(state, "%s", RulesOf(state)->budget.overrunMessage);
}

}  // namespace script
