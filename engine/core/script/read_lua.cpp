/*
 * Reads Lua tables through a cursor: m_current is the table the getters use and m_stack holds the
 * tables to go back to. Entering a table pushes the old one and EndTable pops it. An iteration
 * takes one stack level as well, walks its table with lua_next and moves the cursor from element
 * to element. Open and Attach choose the state and put the cursor on its globals.
 */
#include "engine/core/script/read_lua.h"

#include <cstdio>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"

namespace script {

namespace {

// Compares by identity, not by content; the guard removes the pushed value on return.
bool IsGlobals(const LuaRef& value) {
    if (!value.IsTable()) return false;
    lua_State* state = value.GetState();
    LuaStackGuard guard(state);
    value.Push();
    return lua_rawequal(state, -1, LUA_GLOBALSINDEX) != 0;
}

}  // namespace

ReadLua::~ReadLua() { DropState(); }

bool ReadLua::Open(const std::string& path, int32_t flags, Trust trust) {
    // The old state goes first, so a failed Open leaves the reader with no state.
    DropState();
    lua_State* state = ScriptHelper::CreateState(false, trust);
    if (!state || !ScriptHelper::DoFile(state, path, (flags & kKeepCase) != 0, trust)) {
        LOG_ERROR << "\t Error loading script file " << path;
        ScriptHelper::CloseState(state);
        return false;
    }
    if (flags & kReserveStack) lua_checkstack(state, kStackReserve);
    return Attach(state, true);
}

bool ReadLua::Attach(lua_State* state, bool owned) {
    // Attaching the state already held must not drop it, since that would close an owned state
    // that is about to be used again.
    if (state != m_state) DropState();
    m_state = state;
    m_owned = owned;
    Reset();
    return true;
}

void ReadLua::Reset() {
    StopIteration();
    m_stack.clear();
    m_current = m_state ? LuaRef::Globals(m_state) : LuaRef();
}

void ReadLua::DropState() {
    // References go before the state they live in.
    StopIteration();
    m_stack.clear();
    m_current.Reset();
    if (m_owned) ScriptHelper::CloseState(m_state);
    m_state = nullptr;
    m_owned = false;
}

bool ReadLua::BeginTable(const std::string& name) {
    if (!m_state) return false;
    const bool inTable = m_current.IsTable();
    LuaRef next = inTable ? ScriptHelper::GetSubTable(m_current, name)
                          : ScriptHelper::GetGlobalTable(m_state, name);
    if (!next.IsTable()) return false;
    if (inTable) m_stack.push_back(m_current);
    m_current = std::move(next);
    return true;
}

bool ReadLua::BeginTableIndex(int32_t index) {
    // The index counts from 0 and Lua's from 1: index 2 needs at least 3 entries and reads element
    // 3.
    if (index < 0 || ScriptHelper::CountEntries(m_current) < index + 1) return false;
    LuaRef next = ScriptHelper::GetTableElement(m_current, index + 1);
    if (!next.IsTable()) return false;
    m_stack.push_back(m_current);
    m_current = std::move(next);
    return true;
}

bool ReadLua::EndTable() {
    if (m_stack.empty()) return false;
    m_current = std::move(m_stack.back());
    m_stack.pop_back();
    // Back at the globals with nothing left to return to, the reader starts afresh, which also
    // ends an iteration still running.
    if (m_stack.empty() && IsGlobals(m_current)) Reset();
    return true;
}

int32_t ReadLua::GetTableCount() const { return ScriptHelper::CountEntries(m_current); }

void ReadLua::ReadString(const std::string& key, std::string& out, const char* defaultValue) const {
    // Numbers are written in Lua's own number format, so 3 reads as "3" and 0.5 as "0.5".
    if (ScriptHelper::GetSubTable(m_current, key).IsNumber()) {
        char text[64];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, ScriptHelper::GetTableDouble(m_current, key, 0.0));
        out = text;
        return;
    }
    out = ScriptHelper::GetTableString(m_current, key, defaultValue);
}

void ReadLua::ReadInt(const std::string& key, int32_t& out, int32_t defaultValue) const {
    out = ScriptHelper::GetTableInt(m_current, key, defaultValue);
}

void ReadLua::ReadFloat(const std::string& key, float& out, float defaultValue) const {
    out = ScriptHelper::GetTableFloat(m_current, key, defaultValue);
}

bool ReadLua::StartTableIteration(int32_t startIndex) {
    if (m_iterating || !m_current.IsTable()) return false;
    m_iterTable = m_current;
    m_iterKey = LuaRef();
    if (!Advance()) {
        // Cleared by hand because EndTableIteration does nothing until m_iterating is set.
        m_iterTable.Reset();
        return false;
    }
    m_iterating = true;
    // Remembers the iterated table, so that EndTableIteration can return to it; the failures below
    // go through it for the same reason.
    m_stack.push_back(m_current);
    for (int32_t i = 0; i < startIndex; ++i) {
        if (!Advance()) {
            LOG_ERROR << "Invalid StartIndex " << startIndex << " for table iteration";
            EndTableIteration();
            return false;
        }
    }
    // For startIndex 2 the key has advanced three times, and the element is fetched by number 3.
    LuaRef element = ScriptHelper::GetTableElement(m_iterTable, startIndex + 1);
    if (!element.IsTable()) {
        EndTableIteration();
        return false;
    }
    m_current = std::move(element);
    return true;
}

bool ReadLua::NextTableElement() {
    if (!m_iterating) return false;
    // Entries that are not tables are skipped. At the end the cursor stays on the last element and
    // the iteration stays open until EndTableIteration.
    while (Advance()) {
        if (m_iterValue.IsTable()) {
            m_current = m_iterValue;
            return true;
        }
    }
    return false;
}

bool ReadLua::EndTableIteration() {
    if (!m_iterating) return false;
    StopIteration();
    // Pops exactly one level, so a table entered inside an element must have been left before this
    // call.
    EndTable();
    return true;
}

void ReadLua::StopIteration() {
    m_iterating = false;
    m_iterTable.Reset();
    m_iterKey.Reset();
    m_iterValue.Reset();
}

bool ReadLua::Advance() {
    if (!m_iterTable.IsTable()) return false;
    // An empty key stands before the first entry; a nil key at the end.
    if (!m_iterKey.IsEmpty() && m_iterKey.IsNil()) return false;
    lua_State* state = m_iterTable.GetState();
    LuaStackGuard guard(state);
    m_iterTable.Push();
    const int table = lua_gettop(state);
    if (m_iterKey.IsEmpty()) {
        lua_pushnil(state);
    } else {
        // lua_next raises on a key the table no longer holds: a table changed under the
        // iteration ends it instead.
        m_iterKey.Push();
        // lua_rawget replaces the key it looks up, so it gets a copy and the original stays for
        // lua_next.
        lua_pushvalue(state, -1);
        lua_rawget(state, table);
        const bool present = !lua_isnil(state, -1);
        lua_pop(state, 1);
        // Dropping the key brings the stack back to the table's height, which the next test takes
        // as the end.
        if (!present) lua_settop(state, table);
    }
    if (lua_gettop(state) == table || !lua_next(state, table)) {
        lua_pushnil(state);
        // Stores a nil key that still has a state, so it is not empty and later calls stop at
        // once.
        m_iterKey = LuaRef::Pop(state);
        m_iterValue.Reset();
        return false;
    }
    // lua_next leaves the value above the key, so the value is popped first.
    m_iterValue = LuaRef::Pop(state);
    m_iterKey = LuaRef::Pop(state);
    return true;
}

}  // namespace script
