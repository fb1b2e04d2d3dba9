/*
 * Wraps one Lua state for the tests. Compiling empties the stack and leaves either the function or
 * the error on top; running then replaces the function with its single result, which the readers
 * and the dump take from there.
 */
#include "tests/lua/lua_script.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace luatest {
namespace {

int AppendToString(lua_State*, const void* bytes, size_t size, void* user) {
    static_cast<std::string*>(user)->append(static_cast<const char*>(bytes), size);
    // Zero tells lua_dump to go on; any other value would stop it.
    return 0;
}

}  // namespace

LuaScript::LuaScript() : m_state(luaL_newstate()) {
    luaL_openlibs(m_state);
}

LuaScript::~LuaScript() {
    lua_close(m_state);
}

std::string LuaScript::Compile(const std::string& chunk, const std::string& name) {
    lua_settop(m_state, 0);
    if (luaL_loadbuffer(m_state, chunk.data(), chunk.size(), name.c_str()) == 0) return "";
    // This is null when the error value is neither a string nor a number, for example a table.
    const char* message = lua_tostring(m_state, -1);
    return message ? message : "(no message)";
}

std::string LuaScript::Run(const std::string& chunk, const std::string& name) {
    std::string error = Compile(chunk, name);
    if (!error.empty()) return error;
    // Exactly one result is asked for, so a chunk that returns nothing leaves nil on top.
    if (lua_pcall(m_state, 0, 1, 0) == 0) return "";
    const char* message = lua_tostring(m_state, -1);
    return message ? message : "(no message)";
}

double LuaScript::Number(const std::string& expression) {
    const std::string error = Run("return " + expression);
    if (!error.empty() || !lua_isnumber(m_state, -1)) {
        ADD_FAILURE() << expression << " gave no number " << error;
        return 0;
    }
    return lua_tonumber(m_state, -1);
}

std::string LuaScript::String(const std::string& expression) {
    const std::string error = Run("return " + expression);
    // Lua counts numbers as strings here, so a numeric result is accepted and returned as text.
    if (!error.empty() || !lua_isstring(m_state, -1)) {
        ADD_FAILURE() << expression << " gave no string " << error;
        return "";
    }
    size_t size = 0;
    const char* text = lua_tolstring(m_state, -1, &size);
    // The explicit size keeps zero bytes inside the text.
    return std::string(text, size);
}

std::string LuaScript::DumpResult() {
    std::string bytes;
    if (lua_gettop(m_state) < 1 || !lua_isfunction(m_state, -1)) return bytes;
    lua_dump(m_state, AppendToString, &bytes);
    return bytes;
}

}  // namespace luatest
