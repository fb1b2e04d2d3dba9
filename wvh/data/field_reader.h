#pragma once
// wvh::FieldReader: reads the fields of one entry table of a framework data file. Every
// read answers the default when the key is missing or holds a value of another Lua type.
// A value of another type is bad data and logs a BADDATA line with the file, the key and the
// entry's name; a missing key is logged only while the engine's missing-key report is on.
//
// Kinds, as the records store them:
//   Int        a Lua number truncated toward zero
//   Bool       a boolean, or a number that is true when truncated toward zero it is not 0
//   Name       HashedName of a string; hash -1 when the text is empty
//   Keyed      'name[key]'
//   lists      the text parsed by the engine's list parsers (hashed_lists.h)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "engine/core/script/lua_ref.h"

namespace wvh {

// The valued-name list of the data files ('name[0.5,2] other[1,-3]').
using ValuedName = names::NamedFloats;
using ValuedNameList = names::NamedFloatList;

class FieldReader {
public:
    // fileName: the data file the entry comes from, for the log.
    FieldReader(const script::LuaRef& entry, const char* fileName) : m_Entry(entry), m_FileName(fileName) {}

    std::string String(const char* key, const char* defaultValue = "") const;
    int32_t Int(const char* key, int32_t defaultValue) const;
    float Float(const char* key, float defaultValue) const;
    bool Bool(const char* key, bool defaultValue) const;
    names::HashedName Name(const char* key, const char* defaultValue = "") const;
    names::KeyedName Keyed(const char* key, const char* defaultValue = "") const;
    names::HashedNameList NameList(const char* key) const;
    names::KeyedNameList KeyedList(const char* key) const;
    names::IndexedNameList IndexedList(const char* key) const;
    std::vector<int> IntList(const char* key) const;
    ValuedNameList ValuedList(const char* key) const;

private:
    // Logs the field when it is present and neither of the Lua types a read of this kind
    // takes; what names the expected kind for the log.
    void Expect(const char* key, const char* what, int type, int otherType) const;

    const script::LuaRef& m_Entry;
    const char* m_FileName;
};

}  // namespace wvh
