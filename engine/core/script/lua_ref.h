#pragma once
// Handles on Lua values for C++ code.
//
// LuaRef keeps one Lua value alive outside the Lua stack, through a reference in the
// state's registry, so a table can be handed to the typed getters, stored as a reader's
// current table and kept across calls. Copies make a second reference to the same value;
// moves hand the reference over. An empty LuaRef (no state) stands for "no value" and
// reads like nil.
//
// Lifetime rule: a LuaRef must be reset or destroyed before its state is closed. Owners
// that hold both (the reader, the data tables) release their references first.
//
// LuaStackGuard puts the Lua stack back to the height it had when the guard was made, so
// a function that pushes temporaries cannot leave them behind on any way out.

#include <lua.hpp>

namespace script {

class LuaRef {
public:
    LuaRef() = default;
    // References the value at the stack index; the stack is unchanged.
    LuaRef(lua_State* state, int index);
    // References the value on top of the stack and pops it.
    static LuaRef Pop(lua_State* state);
    // The state's table of globals.
    static LuaRef Globals(lua_State* state);

    LuaRef(const LuaRef& other);
    LuaRef& operator=(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    ~LuaRef();

    // Pushes the value on the state's stack. Only for a ref that is not empty.
    void Push() const;
    // Drops the reference; the ref becomes empty.
    void Reset();

    lua_State* GetState() const { return m_state; }
    // LUA_TNONE for an empty ref, else the Lua type of the value.
    int GetType() const { return m_type; }
    bool IsEmpty() const { return m_state == nullptr; }
    bool IsTable() const { return m_type == LUA_TTABLE; }
    bool IsString() const { return m_type == LUA_TSTRING; }
    bool IsNumber() const { return m_type == LUA_TNUMBER; }
    // Nil or empty: no value at all.
    bool IsNil() const { return m_type == LUA_TNIL || m_type == LUA_TNONE; }

private:
    lua_State* m_state = nullptr;
    int m_ref = LUA_NOREF;
    int m_type = LUA_TNONE;
};

class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* state) : m_state(state), m_top(state ? lua_gettop(state) : 0) {}
    ~LuaStackGuard() {
        if (m_state) lua_settop(m_state, m_top);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

}  // namespace script
