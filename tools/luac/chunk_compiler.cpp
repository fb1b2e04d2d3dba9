/*
 * Compiles a Lua file to chunk bytes in memory and writes bytes to disk by replacing the target.
 * The two steps are separate, so a caller can compile merely to check the syntax and write
 * nothing.
 */
#include "tools/luac/chunk_compiler.h"

#include <lua.hpp>

#include <cstdio>
#include <memory>

namespace luac {
namespace {

struct StateCloser {
    void operator()(lua_State* state) const { lua_close(state); }
};

// lua_dump hands over the chunk in pieces, so they are appended; returning 0 tells it to go on.
int AppendToString(lua_State*, const void* bytes, size_t size, void* user) {
    static_cast<std::string*>(user)->append(static_cast<const char*>(bytes), size);
    return 0;
}

}  // namespace

CompileResult CompileFile(const std::string& sourcePath) {
    CompileResult result;
    std::unique_ptr<lua_State, StateCloser> state(luaL_newstate());
    if (!state) {
        result.error = "not enough memory for a Lua state";
        return result;
    }
    lua_State* L = state.get();
    // Loading compiles the file without running it and leaves the function on top of the stack,
    // where lua_dump expects it.
    if (luaL_loadfile(L, sourcePath.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        // The message belongs to the Lua state, so it is copied into the result before the state
        // closes on return.
        result.error = message ? message : "cannot load " + sourcePath;
        return result;
    }
    if (lua_dump(L, AppendToString, &result.chunk) != 0) {
        result.error = "cannot write the chunk of " + sourcePath;
        // A failed dump may have appended some pieces already.
        result.chunk.clear();
        return result;
    }
    result.ok = true;
    return result;
}

bool WriteFileReplacing(const std::string& outputPath, const std::string& bytes, std::string& error) {
    const std::string temporary = outputPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot open " + temporary + " for writing";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the result counts because buffered bytes
    // may reach the disk only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        error = "cannot write " + temporary;
        return false;
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot replace " + outputPath;
        return false;
    }
    return true;
}

}  // namespace luac
