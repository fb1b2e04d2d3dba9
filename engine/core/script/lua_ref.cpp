/*
 * Holds Lua values through registry references. New references and copies push the value and let
 * Pop take it off the stack, while moves only hand over the slot number. Reset gives the slot
 * back, so each slot has one owner.
 */
#include "engine/core/script/lua_ref.h"

#include <utility>

namespace script {

LuaRef::LuaRef(lua_State* state, int index) {
    if (!state) return;
    lua_pushvalue(state, index);
    *this = Pop(state);
}

LuaRef LuaRef::Pop(lua_State* state) {
    LuaRef ref;
    if (!state) return ref;
    ref.m_state = state;
    // Read before luaL_ref, which pops the value.
    ref.m_type = lua_type(state, -1);
    // A nil value gets LUA_REFNIL and takes no registry slot.
    ref.m_ref = luaL_ref(state, LUA_REGISTRYINDEX);
    return ref;
}

LuaRef LuaRef::Globals(lua_State* state) { return LuaRef(state, LUA_GLOBALSINDEX); }

LuaRef::LuaRef(const LuaRef& other) {
    if (other.IsEmpty()) return;
    other.Push();
    *this = Pop(other.m_state);
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
    if (this == &other) return *this;
    LuaRef copy(other);
    *this = std::move(copy);
    return *this;
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : m_state(other.m_state), m_ref(other.m_ref), m_type(other.m_type) {
    // The source is emptied so that its destructor does not free the slot now owned here.
    other.m_state = nullptr;
    other.m_ref = LUA_NOREF;
    other.m_type = LUA_TNONE;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    // Without this test, Reset would drop the reference before it is taken over.
    if (this == &other) return *this;
    Reset();
    m_state = other.m_state;
    m_ref = other.m_ref;
    m_type = other.m_type;
    other.m_state = nullptr;
    other.m_ref = LUA_NOREF;
    other.m_type = LUA_TNONE;
    return *this;
}

LuaRef::~LuaRef() { Reset(); }

void LuaRef::Push() const {
    if (!m_state) return;
    // For LUA_REFNIL this pushes nil, so a nil value needs no case of its own.
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_ref);
}

void LuaRef::Reset() {
    if (m_state) luaL_unref(m_state, LUA_REGISTRYINDEX, m_ref);
    m_state = nullptr;
    m_ref = LUA_NOREF;
    m_type = LUA_TNONE;
}

}  // namespace script
