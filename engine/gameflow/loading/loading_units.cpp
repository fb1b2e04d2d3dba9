#include "engine/gameflow/loading/loading_units.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <lua.hpp>

#include "engine/core/log/logger.h"
#include "engine/core/script/write_lua.h"

namespace gameflow {

namespace {

constexpr size_t kMemoryBudget = 256 * 1024;  // bytes for the whole state
constexpr int kInstructionBudget = 100000;
constexpr int kHookStep = 1000;

// The allocator of the reading state: refuses to grow past its budget, which Lua turns into
// a memory error.
struct Budget {
    size_t used = 0;
};

void* BudgetAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
    Budget& budget = *static_cast<Budget*>(user);
    if (newSize == 0) {
        std::free(block);
        budget.used -= block ? oldSize : 0;
        return nullptr;
    }
    const size_t held = block ? oldSize : 0;
    if (newSize > held && budget.used - held + newSize > kMemoryBudget) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) budget.used = budget.used - held + newSize;
    return grown;
}

// Counts instructions; a chunk that runs too long is stopped with an error.
void StopLongRuns(lua_State* state, lua_Debug* /*record*/) {
    lua_getfield(state, LUA_REGISTRYINDEX, "wv_steps");
    const int steps = static_cast<int>(lua_tointeger(state, -1)) + kHookStep;
    lua_pop(state, 1);
    lua_pushinteger(state, steps);
    lua_setfield(state, LUA_REGISTRYINDEX, "wv_steps");
    if (steps >= kInstructionBudget) luaL_error(state, "units file runs too long");
}

bool ReadSmallFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > LoadingUnits::kMaxFileSize) {
        LOG_WARNING << "Ignoring " << path << ": too large for a units file";
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Loading.Units when the chunk left a believable number there; 0 otherwise.
int32_t TakeUnits(lua_State* state) {
    lua_pushliteral(state, "Loading");
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (!lua_istable(state, -1)) return 0;
    lua_pushliteral(state, "Units");
    lua_rawget(state, -2);
    if (lua_type(state, -1) != LUA_TNUMBER) return 0;
    const lua_Number units = lua_tonumber(state, -1);
    if (!std::isfinite(units) || units < 1.0 || units > LoadingUnits::kMaxUnits) return 0;
    return static_cast<int32_t>(units);
}

}  // namespace

int32_t LoadingUnits::Read(const std::string& path) {
    std::string bytes;
    if (!ReadSmallFile(path, bytes)) return 0;
    if (!bytes.empty() && bytes[0] == LUA_SIGNATURE[0]) {
        LOG_ERROR << "Precompiled chunk refused: user data runs as Lua text only: " << path;
        return 0;
    }
    Budget budget;
    lua_State* state = lua_newstate(&BudgetAlloc, &budget);
    if (!state) return 0;
    lua_sethook(state, &StopLongRuns, LUA_MASKCOUNT, kHookStep);
    int32_t units = 0;
    if (luaL_loadbuffer(state, bytes.data(), bytes.size(), "=loading.lua") == 0 &&
        lua_pcall(state, 0, 0, 0) == 0) {
        units = TakeUnits(state);
        if (units == 0) LOG_WARNING << "No usable Loading.Units in " << path;
    } else {
        LOG_WARNING << "Unable to read " << path << ": " << (lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
    }
    lua_close(state);
    return units;
}

bool LoadingUnits::Write(const std::string& path, int32_t units) {
    script::WriteLua writer;
    if (!writer.Open(path)) {
        LOG_ERROR << "Unable to write " << path;
        return false;
    }
    writer.BeginTable("Loading");
    writer.WriteInt("Units", units);
    writer.EndTable(false);
    if (!writer.Close()) {
        LOG_ERROR << "Unable to write " << path;
        return false;
    }
    return true;
}

}  // namespace gameflow
