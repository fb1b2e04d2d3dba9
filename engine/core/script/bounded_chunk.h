#pragma once
// Lua text from outside the game read in a state of its own whose memory and running time
// are capped: a small settings file the user can edit, which must never hang or bloat the
// game. The state has no standard libraries and none of our globals; it lives for one run
// and one read.
//
//   ChunkBudget budget;
//   std::string error;
//   RunBoundedChunk(text, "=settings.lua", budget,
//                   [&](const LuaRef& globals) { value = ScriptHelper::GetTableInt(globals, "Value", 0); },
//                   error);

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/script/lua_ref.h"

namespace script {

struct ChunkBudget {
    size_t memoryBytes = 256 * 1024;  // for the whole state; Lua meets a refused block as a memory error
    int32_t instructions = 100000;    // counted in steps of hookStep; the run stops with an error past it
    int32_t hookStep = 1000;
    const char* overrunMessage = "chunk runs too long";  // the error text when it stops a run
};

// Runs the text as one chunk under the budget, then calls read with the state's globals
// (the memory cap no longer applies while reading). False when the chunk does not load or
// run, with Lua's message in error ("?" when it left none), or when no state can be made
// (error left empty); read is not called then. Refusing precompiled chunks is the caller's
// part (ScriptHelper::IsPrecompiled).
bool RunBoundedChunk(const std::string& text, const char* chunkName, const ChunkBudget& budget,
                     const std::function<void(const LuaRef& globals)>& read, std::string& error);

}  // namespace script
