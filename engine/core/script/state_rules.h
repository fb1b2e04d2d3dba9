#pragma once
// The rules a Lua state made by the embedding lives by. They travel with the state as its
// allocator's user value, out of the reach of scripts, and are freed when it closes.
//
// Game data (the shipped data folder and archives) has no memory limit. Each file it runs
// must finish within kGameDataInstructions, counted from the outermost file of a run (the
// files that one runs with "dofile" share its budget): a data file that loops forever
// fails, named in the log, instead of freezing loading.
//
// User data (anything from the user's writable folders or a downloaded package) lives as the
// profile text inside the save does: none of Lua's standard libraries, kUserDataMemory bytes
// for the whole state while its chunks run, and kUserDataInstructions for the state's whole
// life. Allocations made from C between runs (a reader pushing keys) are never refused: a
// refused allocation outside a protected call would end the process. A game-data state that
// runs user data takes these rules on for good: the standard libraries, "print" and
// "dofile" are removed from its globals (what the game defined stays), and its budgets count
// from then on, the memory on top of what the state held.

#include <cstddef>
#include <cstdint>

#include <lua.hpp>

#include "engine/core/script/lua_budget.h"
#include "engine/core/script/script_trust.h"

namespace script {

struct StateRules;

constexpr size_t kUserDataMemory = 1024 * 1024;
constexpr int32_t kUserDataInstructions = 200000;
// The demo's largest data file runs in about 1,200 instructions, its largest table in 200;
// the budget leaves room for tables thousands of times larger.
constexpr int32_t kGameDataInstructions = 10000000;

// A new state with the rules of that trust (no globals yet); null when none can be made.
lua_State* NewRuledState(Trust trust);
// Closes a state made by NewRuledState and frees its rules; closes any other state as is.
void CloseRuledState(lua_State* state);
// The trust of a state made by NewRuledState; user data for any other state.
Trust GetRuledTrust(lua_State* state);
// Puts a game-data state under the user-data rules (see above); nothing for a state that has
// them already or was not made by NewRuledState.
void ApplyUserDataRules(lua_State* state);

// True while a run is in progress in the state whose instruction budget is spent (always,
// once a user-data state has spent its budget).
bool IsRunSpent(lua_State* state);
// Stops the running chunk with the budget's overrun message when IsRunSpent: a file that
// another file runs and that its budget stopped stops that file too. Only from a C function
// called by Lua.
void StopIfRunSpent(lua_State* state);

// One run of a chunk in a state, for the life of the object: the memory cap of user data
// applies, and a file run that is the outermost of a game-data state gets a fresh instruction
// budget. Nothing for a state not made by NewRuledState.
class RunBudget {
public:
    enum class Kind {
        File,  // a data file
        Text,  // a line of Lua text (console commands): game data runs it without a budget
    };
    RunBudget(lua_State* state, Kind kind);
    ~RunBudget();
    RunBudget(const RunBudget&) = delete;
    RunBudget& operator=(const RunBudget&) = delete;

    // After a run that failed: true when its instruction budget stopped it.
    bool IsSpent() const { return IsRunSpent(m_state); }

private:
    StateRules* m_rules = nullptr;
    bool m_wasCapped = false;
    bool m_countsFileRun = false;
    lua_State* m_state = nullptr;
};

}  // namespace script
