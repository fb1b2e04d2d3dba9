/*
 * Reads typed fields out of one Lua entry and converts text fields into the engine's name and list
 * types. Each read first lets Expect report a value of the wrong type, then fetches the value or
 * its default; the name and list readers all go through String, so they share its check. The
 * reader keeps a reference to the entry, which must outlive it.
 */
#include "wvh/data/field_reader.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"

namespace wvh {

namespace SH = script::ScriptHelper;

// Reports only and changes no result: the caller's own read still runs afterwards. Kinds with a
// single accepted type pass it twice.
void FieldReader::Expect(const char* key, const char* what, int type, int otherType) const {
    const script::LuaRef value = SH::GetSubTable(m_Entry, key);
    if (value.IsNil() || value.GetType() == type || value.GetType() == otherType) return;
    // Fetched directly rather than through String, which calls Expect: a mistyped "Name" would
    // otherwise recurse without end.
    const std::string name = SH::GetTableString(m_Entry, "Name", "");
    LOG_BADDATA << m_FileName << ": " << key << " of entry '" << name << "' is a "
                << lua_typename(value.GetState(), value.GetType()) << " where " << what << " is expected";
}

std::string FieldReader::String(const char* key, const char* defaultValue) const {
    Expect(key, "text", LUA_TSTRING, LUA_TSTRING);
    return SH::GetTableString(m_Entry, key, defaultValue);
}

int32_t FieldReader::Int(const char* key, int32_t defaultValue) const {
    Expect(key, "a number", LUA_TNUMBER, LUA_TNUMBER);
    return SH::GetTableInt(m_Entry, key, defaultValue);
}

float FieldReader::Float(const char* key, float defaultValue) const {
    Expect(key, "a number", LUA_TNUMBER, LUA_TNUMBER);
    return SH::GetTableFloat(m_Entry, key, defaultValue);
}

bool FieldReader::Bool(const char* key, bool defaultValue) const {
    // Numbers are accepted here too, so a flag written as 1 or 0 is not reported.
    Expect(key, "a boolean", LUA_TBOOLEAN, LUA_TNUMBER);
    return SH::GetTableBool(m_Entry, key, defaultValue);
}

names::HashedName FieldReader::Name(const char* key, const char* defaultValue) const {
    return names::HashedName(String(key, defaultValue));
}

names::KeyedName FieldReader::Keyed(const char* key, const char* defaultValue) const {
    names::KeyedName keyed;
    // The default goes through the same parser, so callers write it in the 'name[key]' form.
    keyed.Parse(String(key, defaultValue));
    return keyed;
}

names::HashedNameList FieldReader::NameList(const char* key) const {
    names::HashedNameList list;
    list.Parse(String(key));
    return list;
}

names::KeyedNameList FieldReader::KeyedList(const char* key) const {
    names::KeyedNameList list;
    list.Parse(String(key));
    return list;
}

names::IndexedNameList FieldReader::IndexedList(const char* key) const {
    names::IndexedNameList list;
    list.Parse(String(key));
    return list;
}

std::vector<int> FieldReader::IntList(const char* key) const {
    std::vector<int> list;
    names::ParseIntList(String(key), list);
    return list;
}

ValuedNameList FieldReader::ValuedList(const char* key) const {
    ValuedNameList list;
    list.Parse(String(key));
    return list;
}

}  // namespace wvh
