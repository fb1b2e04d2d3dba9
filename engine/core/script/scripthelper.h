#pragma once
// The Lua embedding: making states, running files and chunks in them, and reading typed
// values out of Lua tables. Every read takes a default that stands in for a missing or
// ill-typed value; nothing here throws or raises into the caller.
//
// States made here live by the rules of state_rules.h (budgets by trust) and open none of
// Lua's standard libraries unless asked. A game-data state holds exactly four globals of its
// own: "LOG", "_ALERT" and "print" (all three log their arguments at level SCRIPT) and
// "dofile" (runs a file through DoFile); a user-data state only "LOG" and "_ALERT". A state
// is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <lua.hpp>

#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/script_trust.h"
#include "engine/core/vfs/vfs_file.h"

namespace script {

// Closes a state made by ScriptHelper::CreateState.
struct StateCloser {
    void operator()(lua_State* state) const;
};
using StatePtr = std::unique_ptr<lua_State, StateCloser>;

// The log hook of the Lua core: one SCRIPT entry labelled "LuaPlus" per error text, cut to
// 1023 characters. The core calls it with the full message just before it raises.
void UtilCLogger(const char* text);

namespace ScriptHelper {

// ---- states and running ----

// A new state, or null when none can be made. A state for user data never opens the
// standard libraries, even when asked, runs Lua text only (see script_trust.h), has neither
// "print" nor "dofile", and lives on the user-data budget of state_rules.h.
lua_State* CreateState(bool openStandardLibraries, Trust trust = Trust::GameData);
// Closes the state; a null state is ignored.
void CloseState(lua_State* state);
// The trust the state was made with; a state made elsewhere counts as user data, and so
// does a game-data state once it has run user data (it lives by the user-data rules from
// then on).
Trust GetStateTrust(lua_State* state);

// Runs a file read through the virtual file system. Unless keepCase, the path is lower-cased
// first (absolute paths keep their case: the disk below them is not ours to rename). While
// the prefer-compiled switch is on, the compiled twin (path + "c") wins whenever it exists
// and can be read, whether it then runs or fails; user data never looks for a twin.
bool DoFile(lua_State* state, const std::string& path, bool keepCase = false, Trust trust = Trust::GameData);
// Compiles the file's bytes as one unnamed chunk (text, or precompiled for game data only)
// and calls it protected with no arguments and no results, within the state's budget; a run
// its budget stopped is logged with the file's name.
bool DoBlock(lua_State* state, const vfs::VFSFile& file, Trust trust = Trust::GameData);
// Runs a line of Lua text (console commands): text only, never a precompiled chunk. A
// game-data state runs it without an instruction budget; a user-data state within its own.
bool DoString(lua_State* state, const std::string& text);
// True for the bytes of a precompiled chunk (they start with Lua's signature byte).
bool IsPrecompiled(const char* bytes, size_t size);

// ---- process-wide switches ----

// On at start. While on, DoFile prefers the compiled twin of a file.
void SetPreferCompiled(bool on);
bool GetPreferCompiled();
// Off at start. While on, every typed getter logs the key it did not find, at BADDATA,
// as the key followed by a type tag such as "[int]".
void SetLogMissingKeys(bool on);
bool GetLogMissingKeys();

// ---- tables ----

// The global of that name, of any type (nil when absent); empty for a null state.
LuaRef GetGlobalTable(lua_State* state, const std::string& name);
// table[key] and table[index]; empty when the table value is not a table.
LuaRef GetSubTable(const LuaRef& table, const std::string& key);
LuaRef GetTableElement(const LuaRef& table, int32_t index);
// The number of key/value pairs, array and hash part together (not the length operator);
// 0 for anything but a table.
int32_t CountEntries(const LuaRef& table);
// Calls visit with every key and value of the table (of any types), in Lua's traversal
// order; nothing for anything but a table. visit must not add keys to the table.
void ForEachEntry(const LuaRef& table, const std::function<void(const LuaRef& key, const LuaRef& value)>& visit);
// The length operator's border of a table (#t); 0 for anything but a table.
int32_t GetLength(const LuaRef& value);
// Global tableName's field key when it is a number; the default for a null state or a
// missing or ill-typed field.
float GetGlobalFloat(lua_State* state, const std::string& tableName, const std::string& key, float defaultValue);

// ---- typed reads of one field ----
// A number reads as int by truncation toward zero, as bool by truncation then != 0; a bool
// field is only a boolean or a number; a string field is only a string (a number is not
// converted); a vector is a table of exactly 2 or 4 entries whose elements 1..n are numbers
// (an element that is not a number keeps the default's component).

int32_t GetTableInt(const LuaRef& table, const char* key, int32_t defaultValue);
int32_t GetTableInt(const LuaRef& table, const std::string& key, int32_t defaultValue);
bool GetTableBool(const LuaRef& table, const char* key, bool defaultValue);
bool GetTableBool(const LuaRef& table, const std::string& key, bool defaultValue);
double GetTableDouble(const LuaRef& table, const char* key, double defaultValue);
double GetTableDouble(const LuaRef& table, const std::string& key, double defaultValue);
float GetTableFloat(const LuaRef& table, const char* key, float defaultValue);
float GetTableFloat(const LuaRef& table, const std::string& key, float defaultValue);
std::string GetTableString(const LuaRef& table, const char* key, const std::string& defaultValue);
std::string GetTableString(const LuaRef& table, const std::string& key, const std::string& defaultValue);
// A null default counts as empty.
std::string GetTableString(const LuaRef& table, const char* key, const char* defaultValue);
std::string GetTableString(const LuaRef& table, const std::string& key, const char* defaultValue);
math::Vec2 GetTableVec2(const LuaRef& table, const char* key, const math::Vec2& defaultValue);
math::Vec2 GetTableVec2(const LuaRef& table, const std::string& key, const math::Vec2& defaultValue);
math::Vec4 GetTableVec4(const LuaRef& table, const char* key, const math::Vec4& defaultValue);
math::Vec4 GetTableVec4(const LuaRef& table, const std::string& key, const math::Vec4& defaultValue);

// The same rules for one value.
int32_t ToInt(const LuaRef& value, int32_t defaultValue);
float ToFloat(const LuaRef& value, float defaultValue);
double ToDouble(const LuaRef& value, double defaultValue);
std::string ToString(const LuaRef& value, const std::string& defaultValue);
math::Vec2 ToVec2(const LuaRef& value, const math::Vec2& defaultValue);
math::Vec4 ToVec4(const LuaRef& value, const math::Vec4& defaultValue);

}  // namespace ScriptHelper

}  // namespace script
