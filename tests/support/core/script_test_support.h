#pragma once
// Helpers shared by the Lua embedding tests: precompiled chunks made by the real Lua, a
// working-folder switch, and a state that is closed at the end.

#include <unistd.h>

#include <string>

#include <lua.hpp>

#include "engine/core/script/scripthelper.h"

namespace scripttest {

// The source compiled by our Lua and dumped as a precompiled chunk.
inline std::string CompileChunk(const std::string& source) {
    lua_State* state = luaL_newstate();
    std::string chunk;
    if (luaL_loadbuffer(state, source.data(), source.size(), "=test") == 0) {
        lua_dump(
            state,
            [](lua_State*, const void* bytes, size_t size, void* out) -> int {
                static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
                return 0;
            },
            &chunk);
    }
    lua_close(state);
    return chunk;
}

// Runs relative paths against another folder for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof(buffer))) m_saved = buffer;
        m_ok = chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder() {
        if (!m_saved.empty() && chdir(m_saved.c_str()) != 0) m_ok = false;
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};

// A global of the state as a string, "" when it is not one.
inline std::string GlobalString(lua_State* state, const char* name) {
    return script::ScriptHelper::ToString(script::ScriptHelper::GetGlobalTable(state, name), "");
}

}  // namespace scripttest
