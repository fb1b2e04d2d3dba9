#pragma once
// script::ReadLua: reads back Lua text such as WriteLua writes. The text runs in a state;
// the reader then stands on a current table (the globals at first), enters tables by key or
// by position (remembering the tables it entered on a stack), reads typed fields with
// defaults and iterates over the table elements of a table.
//
//   ReadLua reader;
//   if (reader.Open("levels/one.lua") && reader.BeginTable("Level")) {
//       reader.ReadInt("Width", width, 0);
//       if (reader.StartTableIteration(0)) {
//           do { reader.ReadString("Name", name, ""); } while (reader.NextTableElement());
//           reader.EndTableIteration();
//       }
//       reader.EndTable();
//   }
//
// Nothing the file holds can make a read fail other than by giving the default.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/script/lua_ref.h"
#include "engine/core/script/script_trust.h"

namespace script {

class ReadLua {
public:
    // Bits of Open's flags.
    static constexpr int32_t kKeepCase = 0x1;     // do not lower-case the path
    static constexpr int32_t kReserveStack = 0x4; // ask the state for kStackReserve free slots
    static constexpr int kStackReserve = 50;

    ReadLua() = default;
    // Closes the state when the reader owns it.
    ~ReadLua();
    ReadLua(const ReadLua&) = delete;
    ReadLua& operator=(const ReadLua&) = delete;

    // Runs the file in a new state of its own (DoFile: compiled twin preferred, lower-cased
    // path unless kKeepCase). False, with a log line and no state, when it does not run.
    bool Open(const std::string& path, int32_t flags = 0, Trust trust = Trust::GameData);
    // Reads from a state that has run already; the reader closes it at the end only when
    // owned. A state not owned must outlive the reader.
    bool Attach(lua_State* state, bool owned);
    // Leaves every entered table and stops an iteration: the globals are current again.
    void Reset();

    // Enters current[name] (or the global of that name when the current value is not a
    // table). False, standing where it stood, when that is not a table.
    bool BeginTable(const std::string& name);
    // Enters element index + 1 of the current table. False, standing where it stood, when
    // the index is beyond the entry count or the element is not a table.
    bool BeginTableIndex(int32_t index);
    // Back to the table entered last; false when none was entered.
    bool EndTable();
    // The entry count of the current value (every key/value pair), 0 when not a table.
    int32_t GetTableCount() const;

    // Typed fields of the current table; the out value is the default when the key is
    // missing, of another type or the reader stands on no table. ReadString also takes a
    // number and gives its Lua text ("%.14g").
    void ReadString(const std::string& key, std::string& out, const char* defaultValue) const;
    void ReadInt(const std::string& key, int32_t& out, int32_t defaultValue) const;
    void ReadFloat(const std::string& key, float& out, float defaultValue) const;

    // Iterates over the current table: the element at key startIndex + 1 becomes current
    // (true when it is a table); NextTableElement moves on to the next element, in Lua's
    // traversal order, that is a table; EndTableIteration stops and returns to the iterated
    // table. For an array of tables start index 0 visits elements 1, 2, 3 ... in order.
    bool StartTableIteration(int32_t startIndex);
    bool NextTableElement();
    bool EndTableIteration();

    lua_State* GetState() const { return m_state; }
    // The value the reader stands on, for reads of other types through ScriptHelper.
    const LuaRef& GetCurrent() const { return m_current; }
    // How many tables are entered (the tables on the stack).
    size_t GetDepth() const { return m_stack.size(); }

private:
    // Moves the traversal one entry on; false at the end.
    bool Advance();
    void StopIteration();
    void DropState();

    lua_State* m_state = nullptr;
    bool m_owned = false;
    LuaRef m_current;
    std::vector<LuaRef> m_stack;
    // The running iteration: the iterated table, its traversal position and the value there.
    bool m_iterating = false;
    LuaRef m_iterTable;
    LuaRef m_iterKey;
    LuaRef m_iterValue;
};

}  // namespace script
