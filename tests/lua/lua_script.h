#pragma once
// Runs Lua code through the real patched VM for the language tests: a fresh state with
// the standard libraries, chunks named "=test" so messages read "test:<line>: ...".

#include <string>

struct lua_State;

namespace luatest {

class LuaScript {
public:
    LuaScript();
    ~LuaScript();
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    lua_State* State() const { return m_state; }

    // Compiles text or a precompiled chunk and runs it; "" on success, else the error.
    // The chunk's first result stays on the stack for the readers below.
    std::string Run(const std::string& chunk, const std::string& name = "=test");
    // Only compiles; "" on success, else the error.
    std::string Compile(const std::string& chunk, const std::string& name = "=test");

    // Value of one expression of the language ("return " + expression); a failed run or
    // a value of another type fails the current test.
    double Number(const std::string& expression);
    std::string String(const std::string& expression);

    // The function returned by the last Run dumped with lua_dump ("" when none).
    std::string DumpResult();

private:
    lua_State* m_state;
};

}  // namespace luatest
