/*
 * Runs Lua chunks under the rules of their trust level and reads typed values out of Lua tables
 * with defaults. A file goes from DoFile, which picks the name and the trust, to DoBlock, which
 * may lower the trust and refuse the chunk, and on to RunChunk, which compiles and calls it under
 * a budget. Reads go through StackValue, which pushes a value and restores the stack afterwards,
 * and then through the small At functions, which check the exact Lua type. The states share one
 * process-wide log hook and two atomic switches.
 */
#include "engine/core/script/scripthelper.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/log/logger.h"
#include "engine/core/script/state_rules.h"
#include "engine/core/vfs/vfs.h"

namespace script {

namespace {

// Consulted by DoFile for game data only; user data goes straight to the text file.
std::atomic<bool> g_preferCompiled{true};
std::atomic<bool> g_logMissingKeys{false};

// The hook is one for the whole process; it is set before the first state runs.
void InstallLogHook() {
    static std::once_flag once;
    std::call_once(once, [] { lua_setloghook(&UtilCLogger); });
}

// Drops the fraction and clamps to the int32_t range: 3.9 gives 3, -3.9 gives -3 and 3e9 gives
// INT32_MAX. Casting an out-of-range double would be undefined behaviour.
int32_t TruncateToInt(lua_Number value) {
    // NaN compares false with both limits below, so without this test it would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Turns a top-relative index into one that stays valid while more values are pushed: with 5 values
// on the stack, -1 becomes 5 + (-1) + 1 = 5. Pseudo-indices such as the registry and the globals
// pass through unchanged.
int AbsoluteIndex(lua_State* state, int index) {
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(state) + index + 1 : index;
}

// Walks the whole table, so the cost grows with its size, and named keys count too: {10, 20, x =
// 1} gives 3.
int32_t CountEntriesAt(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TTABLE) return 0;
    // The nil pushed below would shift a relative index onto the wrong slot.
    index = AbsoluteIndex(state, index);
    int32_t count = 0;
    lua_pushnil(state);
    while (lua_next(state, index)) {
        ++count;
        // Takes off the value but leaves the key, which lua_next needs to find the following
        // entry; the last lua_next call removes the key itself.
        lua_pop(state, 1);
    }
    return count;
}

// The type is tested first because lua_tonumber would also convert text: the string "12" gives the
// fallback here, not 12.
int32_t IntAt(lua_State* state, int index, int32_t fallback) {
    return lua_type(state, index) == LUA_TNUMBER ? TruncateToInt(lua_tonumber(state, index)) : fallback;
}

// A number counts as true when its whole part is not 0, so 1 is true but 0.5 is false. Text such
// as "true" gives the fallback.
bool BoolAt(lua_State* state, int index, bool fallback) {
    switch (lua_type(state, index)) {
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) != 0;
        case LUA_TNUMBER:
            return TruncateToInt(lua_tonumber(state, index)) != 0;
        default:
            return fallback;
    }
}

double DoubleAt(lua_State* state, int index, double fallback) {
    return lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index) : fallback;
}

// A number gives the fallback too; lua_tolstring would otherwise turn it into a string in its
// stack slot. Passing the length keeps zero bytes inside the text.
std::string StringAt(lua_State* state, int index, const std::string& fallback) {
    if (lua_type(state, index) != LUA_TSTRING) return fallback;
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string(text, length);
}

// Fills out[0..count) from the elements 1..count of the table at index when the table has
// exactly count entries; an element that is not a number leaves its component alone.
void ReadVector(lua_State* state, int index, float* out, int32_t count) {
    // The count must match exactly, so {1, 2, 3} read as two components changes nothing. {x = 1, y
    // = 2} passes this test, but its elements 1 and 2 are nil, so the components keep their values
    // as well.
    if (CountEntriesAt(state, index) != count) return;
    index = AbsoluteIndex(state, index);
    for (int32_t i = 0; i < count; ++i) {
        lua_rawgeti(state, index, i + 1);
        if (lua_type(state, -1) == LUA_TNUMBER) out[i] = static_cast<float>(lua_tonumber(state, -1));
        lua_pop(state, 1);
    }
}

// Starts from the fallback and overwrites what can be read: {5, "a"} with fallback (1, 2) gives
// (5, 2). A value that is no table counts as 0 entries and gives the whole fallback.
math::Vec2 Vec2At(lua_State* state, int index, const math::Vec2& fallback) {
    float c[2] = {fallback.x, fallback.y};
    ReadVector(state, index, c, 2);
    return {c[0], c[1]};
}

math::Vec4 Vec4At(lua_State* state, int index, const math::Vec4& fallback) {
    float c[4] = {fallback.x, fallback.y, fallback.z, fallback.w};
    ReadVector(state, index, c, 4);
    return {c[0], c[1], c[2], c[3]};
}

// One value on top of the stack for the life of the object: table[key] (or table[index]),
// or the value itself. Nothing is pushed when there is nothing to read (State() is null);
// the stack is put back at the end.
class StackValue {
public:
    // The guard is built before anything is pushed, so the height it goes back to does not include
    // the value.
    explicit StackValue(const LuaRef& value) : m_guard(value.GetState()) {
        if (value.IsEmpty()) return;
        value.Push();
        m_state = value.GetState();
    }
    // The raw lookup skips __index metamethods, so reading a field does not run script code. A
    // null key is looked up as the empty string.
    StackValue(const LuaRef& table, const char* key) : m_guard(table.GetState()) {
        if (!table.IsTable()) return;
        m_state = table.GetState();
        table.Push();
        lua_pushstring(m_state, key ? key : "");
        // The key lies on top of the table, hence -2. The value replaces the key, and the table
        // stays beneath it until the guard clears both.
        lua_rawget(m_state, -2);
    }
    StackValue(const LuaRef& table, int32_t index) : m_guard(table.GetState()) {
        if (!table.IsTable()) return;
        m_state = table.GetState();
        table.Push();
        lua_rawgeti(m_state, -1, index);
    }
    StackValue(const StackValue&) = delete;
    StackValue& operator=(const StackValue&) = delete;

    lua_State* State() const { return m_state; }
    // Lua does not tell an absent key from one set to nil, so both count as missing, as does a
    // source that is no table.
    bool IsMissing() const { return !m_state || lua_isnil(m_state, -1); }
    // The reference is made while the value is still on the stack, so callers may return it from a
    // temporary StackValue. An absent key gives a reference to nil; a source that is no table
    // gives a default-built one.
    LuaRef Take() const { return m_state ? LuaRef(m_state, -1) : LuaRef(); }

private:
    LuaStackGuard m_guard;
    lua_State* m_state = nullptr;
};

// Lua-callable "LOG", "_ALERT" and "print": strings and numbers joined into one SCRIPT
// entry; other values are left out.
int ScriptHelperPrint(lua_State* state) {
    std::string text;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        const int type = lua_type(state, i);
        if (type == LUA_TSTRING) {
            size_t length = 0;
            const char* piece = lua_tolstring(state, i, &length);
            text.append(piece, length);
        } else if (type == LUA_TNUMBER) {
            // Numbers are formatted apart from the stack and pieces get no separator: LOG("a", 1,
            // "b") writes a1b.
            char number[64];
            std::snprintf(number, sizeof(number), LUA_NUMBER_FMT, lua_tonumber(state, i));
            text += number;
        }
    }
    // A call with nothing printable, such as LOG(nil), writes no entry.
    if (!text.empty()) LOG_SCRIPT << text;
    return 0;
}

// Lua-callable "dofile": runs a file on the same state. It raises only when the run's
// instruction budget is spent: the file that called it stops too.
int ScriptHelperLoad(lua_State* state) {
    if (lua_type(state, 1) == LUA_TSTRING)
        ScriptHelper::DoFile(state, lua_tostring(state, 1), false);
    else
        LOG_SCRIPT << "Unable to load file!";
    // The nested run ends in its own protected call, which swallows the error, so the calling file
    // would carry on past the spent budget without this check.
    StopIfRunSpent(state);
    return 0;
}

enum class RunOutcome { Ran, Failed, OutOfTime, OutOfMemory };

// Loads and calls one chunk under the state's rules. Compile and run-time errors reach the
// log through the core's hook; the chunk loader's own complaints (a truncated or foreign
// precompiled chunk) do not, so they are logged here.
RunOutcome RunChunk(lua_State* state, const char* bytes, size_t size, RunBudget::Kind kind) {
    // On failure Lua leaves an error message on the stack; the guard removes it on every return
    // path.
    LuaStackGuard guard(state);
    // In place before the load, so that it covers compiling as well as running, and still alive
    // after the call, when IsSpent is asked.
    RunBudget budget(state, kind);
    // No chunk name: Lua's messages show the chunk as "?".
    const int loaded = luaL_loadbuffer(state, bytes, size, nullptr);
    if (loaded != 0) {
        if (loaded != LUA_ERRMEM && ScriptHelper::IsPrecompiled(bytes, size)) UtilCLogger(lua_tostring(state, -1));
        return loaded == LUA_ERRMEM ? RunOutcome::OutOfMemory : RunOutcome::Failed;
    }
    const int ran = lua_pcall(state, 0, 0, 0);
    if (ran == 0) return RunOutcome::Ran;
    // Tested before the budget, so a run that failed for memory is reported as that even if its
    // instructions were spent too.
    if (ran == LUA_ERRMEM) return RunOutcome::OutOfMemory;
    return budget.IsSpent() ? RunOutcome::OutOfTime : RunOutcome::Failed;
}

// A run its budget stopped, with what ran ("script file x", "script text").
void ReportStop(RunOutcome outcome, const std::string& what) {
    if (outcome == RunOutcome::OutOfTime)
        LOG_ERROR << "Stopped " << what << ": it ran past its instruction budget";
    else if (outcome == RunOutcome::OutOfMemory)
        LOG_ERROR << "Stopped " << what << ": it ran out of memory";
}

// User data when the call, the state or the file's folder says so.
Trust EffectiveTrust(lua_State* state, const std::string& fileName, Trust asked) {
    if (asked == Trust::UserData || ScriptHelper::GetStateTrust(state) == Trust::UserData) return Trust::UserData;
    return IsUserDataPath(fileName) ? Trust::UserData : Trust::GameData;
}

}  // namespace

void StateCloser::operator()(lua_State* state) const { ScriptHelper::CloseState(state); }

void UtilCLogger(const char* text) {
    if (!text || !util::Logger::IsEnabled(util::MSG_SCRIPT)) return;
    // The log drops any piece of 1024 characters or more; keep the head of a long text.
    char shortened[util::Logger::kBufferSize];
    // The text is passed as an argument and not as the format, so a percent sign in a script
    // message is copied as it stands. snprintf cuts the text to the buffer and ends it with a
    // zero.
    std::snprintf(shortened, sizeof(shortened), "%s", text);
    util::Logger& log = util::Logger::Instance();
    log.BeginMessage(util::MSG_SCRIPT, "LuaPlus", __LINE__);
    log.Append(shortened);
    log.EndMessage();
}

namespace ScriptHelper {

// Looks at the first byte only, which is also how the Lua 5.1 loader chooses between its
// precompiled reader and its parser. An empty chunk counts as text.
bool IsPrecompiled(const char* bytes, size_t size) { return size > 0 && bytes[0] == LUA_SIGNATURE[0]; }

// The state's rules (state_rules.h) come with it: user data gets its budgets and no way to
// reach files.
lua_State* CreateState(bool openStandardLibraries, Trust trust) {
    InstallLogHook();
    lua_State* state = NewRuledState(trust);
    if (!state) return nullptr;
    lua_register(state, "LOG", &ScriptHelperPrint);
    lua_register(state, "_ALERT", &ScriptHelperPrint);
    // Returns before print and dofile are registered, so of the functions added here user data
    // gets LOG and _ALERT alone.
    if (trust == Trust::UserData) {
        if (openStandardLibraries) LOG_WARNING << "Standard libraries are never opened for user data";
        return state;
    }
    if (openStandardLibraries) luaL_openlibs(state);
    // Must follow luaL_openlibs, whose base library sets its own print and dofile; registered
    // earlier, these two would be overwritten. They also exist when the libraries are not opened.
    lua_register(state, "print", &ScriptHelperPrint);
    lua_register(state, "dofile", &ScriptHelperLoad);
    return state;
}

void CloseState(lua_State* state) { CloseRuledState(state); }

Trust GetStateTrust(lua_State* state) { return GetRuledTrust(state); }

bool DoFile(lua_State* state, const std::string& path, bool keepCase, Trust trust) {
    const std::string name = keepCase ? path : vfs::VFS::CorrectCase(path);
    if (name.empty()) {
        LOG_ERROR << "Failed to load script file " << name << ". Program may become unstable.";
        return false;
    }
    // Judged on the corrected name, the one that is opened, and before the twin is looked for, so
    // user data does not reach that branch.
    trust = EffectiveTrust(state, name, trust);
    vfs::VFS& files = vfs::VFS::Instance();
    vfs::VFSFile file;
    if (trust == Trust::GameData && GetPreferCompiled()) {
        // "levels/one.lua" has the twin "levels/one.luac". Once a trusted twin is found its result
        // is final: if it fails to run, the text file is not tried.
        const std::string twin = name + "c";
        // A twin from a downloaded package is passed over: it could only be refused.
        if (files.FileExists(twin) && files.GetFile(twin, file) && file.IsTrusted()) return DoBlock(state, file, trust);
        // The same object is reused for the text file, so the rejected twin is let go first.
        file.Release();
    }
    if (files.GetFile(name, file)) return DoBlock(state, file, trust);
    LOG_SCRIPT << "Unable to load script file " << name;
    return false;
}

// Settles the trust again from the file itself, since it can be called without DoFile. A file
// without data runs as an empty chunk, which succeeds.
bool DoBlock(lua_State* state, const vfs::VFSFile& file, Trust trust) {
    const std::string& name = file.GetName();
    const char* bytes = file.GetData() ? reinterpret_cast<const char*>(file.GetData()) : "";
    const size_t size = file.GetData() ? file.GetSize() : 0;
    if (!file.IsTrusted()) trust = Trust::UserData;
    if (state) trust = EffectiveTrust(state, name, trust);
    RunOutcome outcome = RunOutcome::Failed;
    // Must come before RunChunk, as the loader there would accept precompiled bytes from any
    // source.
    if (state && trust == Trust::UserData && IsPrecompiled(bytes, size)) {
        LOG_ERROR << "Precompiled chunk refused: user data runs as Lua text only: " << name;
    } else if (state) {
        // The state may have been made for game data, so the user data rules are put on it before
        // the chunk runs.
        if (trust == Trust::UserData) ApplyUserDataRules(state);
        outcome = RunChunk(state, bytes, size, RunBudget::Kind::File);
    }
    // A null state also ends here, with the outcome still at Failed. A stopped run gets two
    // entries, the reason and then this general one.
    if (outcome != RunOutcome::Ran) {
        ReportStop(outcome, "script file " + name);
        LOG_SCRIPT << "Unable to parse script file " << name;
        return false;
    }
    LOG_INIT << "LUA Script loaded from " << name;
    return true;
}

// Precompiled bytes are refused whatever the state's trust, since a plain string has no file name
// or archive to judge it by.
bool DoString(lua_State* state, const std::string& text) {
    if (state && !IsPrecompiled(text.data(), text.size())) {
        const RunOutcome outcome = RunChunk(state, text.data(), text.size(), RunBudget::Kind::Text);
        if (outcome == RunOutcome::Ran) return true;
        ReportStop(outcome, "script text");
    }
    LOG_SCRIPT << "Unable to run script text";
    return false;
}

void SetPreferCompiled(bool on) { g_preferCompiled = on; }
bool GetPreferCompiled() { return g_preferCompiled; }
void SetLogMissingKeys(bool on) { g_logMissingKeys = on; }
bool GetLogMissingKeys() { return g_logMissingKeys; }

// Returns whatever the global holds, be it a number or nil, so callers must test IsTable. The raw
// lookup ignores a metatable set on the globals.
LuaRef GetGlobalTable(lua_State* state, const std::string& name) {
    if (!state) return {};
    LuaStackGuard guard(state);
    lua_pushlstring(state, name.data(), name.size());
    lua_rawget(state, LUA_GLOBALSINDEX);
    return LuaRef::Pop(state);
}

LuaRef GetSubTable(const LuaRef& table, const std::string& key) { return StackValue(table, key.c_str()).Take(); }

// The index is Lua's own, starting at 1; no offset is added.
LuaRef GetTableElement(const LuaRef& table, int32_t index) { return StackValue(table, index).Take(); }

int32_t CountEntries(const LuaRef& table) {
    if (!table.IsTable()) return 0;
    StackValue value(table);
    return CountEntriesAt(value.State(), -1);
}

float GetGlobalFloat(lua_State* state, const std::string& tableName, const std::string& key, float defaultValue) {
    if (!state) return defaultValue;
    // The table reference is a temporary that ends with this line, but the table and the field
    // stay on the stack for as long as the StackValue lives. A missing field is not logged here.
    StackValue field(GetGlobalTable(state, tableName), key.c_str());
    if (field.IsMissing()) return defaultValue;
    return static_cast<float>(DoubleAt(field.State(), -1, defaultValue));
}

// Each getter logs its own missing-key report, so that the entry carries the getter's name.
#define WV_REPORT_MISSING_KEY(key, tag) \
    if (GetLogMissingKeys()) LOG_BADDATA << ((key) ? (key) : "") << (tag)

// Only a missing key is reported. A value of the wrong type gives the default silently: Width =
// "10" with default 5 returns 5. The getters below work the same way.
int32_t GetTableInt(const LuaRef& table, const char* key, int32_t defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return IntAt(field.State(), -1, defaultValue);
    WV_REPORT_MISSING_KEY(key, "[int]");
    return defaultValue;
}

bool GetTableBool(const LuaRef& table, const char* key, bool defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return BoolAt(field.State(), -1, defaultValue);
    WV_REPORT_MISSING_KEY(key, "[bool]");
    return defaultValue;
}

double GetTableDouble(const LuaRef& table, const char* key, double defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return DoubleAt(field.State(), -1, defaultValue);
    WV_REPORT_MISSING_KEY(key, "[double]");
    return defaultValue;
}

float GetTableFloat(const LuaRef& table, const char* key, float defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return static_cast<float>(DoubleAt(field.State(), -1, defaultValue));
    WV_REPORT_MISSING_KEY(key, "[float]");
    return defaultValue;
}

std::string GetTableString(const LuaRef& table, const char* key, const std::string& defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return StringAt(field.State(), -1, defaultValue);
    // The other getters also report when the source is no table; this one stays quiet then.
    if (table.IsTable()) WV_REPORT_MISSING_KEY(key, "[string]");
    return defaultValue;
}

// A table with the wrong number of entries is not missing, so it gives the default without a
// report.
math::Vec2 GetTableVec2(const LuaRef& table, const char* key, const math::Vec2& defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return Vec2At(field.State(), -1, defaultValue);
    WV_REPORT_MISSING_KEY(key, "[Vec2]");
    return defaultValue;
}

math::Vec4 GetTableVec4(const LuaRef& table, const char* key, const math::Vec4& defaultValue) {
    StackValue field(table, key);
    if (!field.IsMissing()) return Vec4At(field.State(), -1, defaultValue);
    WV_REPORT_MISSING_KEY(key, "[Vec4]");
    return defaultValue;
}

#undef WV_REPORT_MISSING_KEY

// The std::string overloads pass on c_str(), so a key ends at its first zero byte.
int32_t GetTableInt(const LuaRef& table, const std::string& key, int32_t defaultValue) {
    return GetTableInt(table, key.c_str(), defaultValue);
}
bool GetTableBool(const LuaRef& table, const std::string& key, bool defaultValue) {
    return GetTableBool(table, key.c_str(), defaultValue);
}
double GetTableDouble(const LuaRef& table, const std::string& key, double defaultValue) {
    return GetTableDouble(table, key.c_str(), defaultValue);
}
float GetTableFloat(const LuaRef& table, const std::string& key, float defaultValue) {
    return GetTableFloat(table, key.c_str(), defaultValue);
}
std::string GetTableString(const LuaRef& table, const std::string& key, const std::string& defaultValue) {
    return GetTableString(table, key.c_str(), defaultValue);
}
// A null default becomes empty text, as building a std::string from a null pointer is undefined.
std::string GetTableString(const LuaRef& table, const char* key, const char* defaultValue) {
    return GetTableString(table, key, std::string(defaultValue ? defaultValue : ""));
}
std::string GetTableString(const LuaRef& table, const std::string& key, const char* defaultValue) {
    return GetTableString(table, key.c_str(), std::string(defaultValue ? defaultValue : ""));
}
math::Vec2 GetTableVec2(const LuaRef& table, const std::string& key, const math::Vec2& defaultValue) {
    return GetTableVec2(table, key.c_str(), defaultValue);
}
math::Vec4 GetTableVec4(const LuaRef& table, const std::string& key, const math::Vec4& defaultValue) {
    return GetTableVec4(table, key.c_str(), defaultValue);
}

// The To functions convert the value itself and report nothing; an empty reference pushes nothing
// and gives the default.
int32_t ToInt(const LuaRef& value, int32_t defaultValue) {
    StackValue v(value);
    return v.State() ? IntAt(v.State(), -1, defaultValue) : defaultValue;
}

float ToFloat(const LuaRef& value, float defaultValue) {
    StackValue v(value);
    return v.State() ? static_cast<float>(DoubleAt(v.State(), -1, defaultValue)) : defaultValue;
}

// Text only: a number gives the default, not its digits.
std::string ToString(const LuaRef& value, const std::string& defaultValue) {
    StackValue v(value);
    return v.State() ? StringAt(v.State(), -1, defaultValue) : defaultValue;
}

math::Vec2 ToVec2(const LuaRef& value, const math::Vec2& defaultValue) {
    StackValue v(value);
    return v.State() ? Vec2At(v.State(), -1, defaultValue) : defaultValue;
}

math::Vec4 ToVec4(const LuaRef& value, const math::Vec4& defaultValue) {
    StackValue v(value);
    return v.State() ? Vec4At(v.State(), -1, defaultValue) : defaultValue;
}

double ToDouble(const LuaRef& value, double defaultValue) {
    StackValue v(value);
    return v.State() ? DoubleAt(v.State(), -1, defaultValue) : defaultValue;
}

// The visitor may change or clear existing entries but must not add keys to the table, because
// lua_next does not allow that during a traversal.
void ForEachEntry(const LuaRef& table, const std::function<void(const LuaRef& key, const LuaRef& value)>& visit) {
    if (!table.IsTable()) return;
    lua_State* state = table.GetState();
    LuaStackGuard guard(state);
    table.Push();
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        const int top = lua_gettop(state);
        visit(LuaRef(state, -2), LuaRef(state, -1));
        // With the table at 1, the key at 2 and the value at 3, top is 3 and the stack is cut to
        // 2, which also drops anything the visitor left behind. The visitor must not pop the key.
        lua_settop(state, top - 1);  // the key stays for the next step
    }
}

// Uses Lua's length, not the entry count: {1, 2, x = 3} gives 2 where CountEntries gives 3. With
// holes in the array Lua may stop at any border, so use this for gapless arrays.
int32_t GetLength(const LuaRef& value) {
    if (!value.IsTable()) return 0;
    StackValue v(value);
    return static_cast<int32_t>(lua_objlen(v.State(), -1));
}

}  // namespace ScriptHelper

}  // namespace script
