#pragma once
// Keywords: named integer values in one global scope and seven profile scopes, one per
// profile slot of the save store. The current profile scope is always the one of the save
// store's current profile index (GameRMS::Instance); without a store or a selected profile
// there is none and the profile operations act on nothing.
//
// Three saved forms:
//   list text   "a,b[3],d[2[1]]": bare names count 1, a value in brackets, flags nested
//   Lua         tables "Globals" and "Locals" (Index, Keywords) of { Name, Val, Flags }
//   binary      tagged blocks inside the save file (see keywords_io.cpp for the layout)
// Everything read from these forms is outside input: numbers are clamped into 32 bits and
// stored counts never size an allocation.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/files/abstract_file.h"
#include "engine/core/vfs/vfs_file.h"

namespace script {
class ReadLua;
class WriteLua;
}  // namespace script

namespace gameflow {

class Keywords {
public:
    struct KEYWORD_DATA {
        std::string name;
        int32_t value = 0;
        int32_t flags = 0;  // only the low 8 bits travel in the binary form
    };
    using Scope = num::NamedSet<KEYWORD_DATA>;

    static constexpr int32_t kProfileScopes = 7;
    static constexpr int32_t kGlobalScopeIndex = -1;   // for ParseList and ExportList
    static constexpr uint32_t kBlockTag = 0x6B776400;  // upper 24 bits; low byte = version
    static constexpr uint32_t kBlockVersion = 2;
    static constexpr uint32_t kEndMarker = 0x075DB389;
    static constexpr size_t kMaxNameLength = 250;

    explicit Keywords(bool clampsAtZero);
    ~Keywords();
    Keywords(const Keywords&) = delete;
    Keywords& operator=(const Keywords&) = delete;

    // ---- Values ------------------------------------------------------------------------
    // Assigns (or with add, adds) in the current profile scope or the global scope, making
    // the entry when absent; returns the new value. 0, changing nothing, when in profile
    // and there is no current profile scope.
    int32_t Set(const std::string& name, bool inProfile, int32_t value, bool add);
    // The current profile's value when asked and present, else the global one when asked
    // and present, else 0.
    int32_t Get(const std::string& name, bool inProfile, bool inGlobal) const;
    // Get above 0; "!name" is true when Get of name is 0 or less; false for "".
    bool IsSet(const std::string& name, bool inProfile, bool inGlobal) const;
    KEYWORD_DATA* Find(const std::string& name, bool inProfile) const;
    void Remove(const std::string& name, bool fromProfile, bool fromGlobal);
    int32_t GetLocalCount() const;
    KEYWORD_DATA* FindLocal(int32_t index) const;

    // ---- Scopes ------------------------------------------------------------------------
    void ClearSet(Scope& scope);
    // Profile scope 0..6; other indices do nothing.
    void ClearScope(int32_t profile);
    void ClearAll();
    // Follows the save store's renumbering: scope index is emptied and the later scopes
    // move down one slot, leaving scope 6 empty.
    void RemoveProfile(int32_t index);

    // ---- List text ---------------------------------------------------------------------
    // scopeIndex -1 is the global scope, 0..6 a profile scope; others fail.
    bool ParseList(const std::string& text, int32_t scopeIndex);
    // Items of the non-zero entries joined by ","; sorted byte-wise when asked.
    bool ExportList(std::string& out, int32_t scopeIndex, bool sort) const;
    // "name[value[flags]]" with a flags byte, else "name" for 1, else "name[value]".
    static std::string FormatEntry(const KEYWORD_DATA& entry);

    // ---- Lua form ----------------------------------------------------------------------
    // Reads "Globals" and "Locals" of the reader's current table; names already present
    // keep their entries.
    void ReadLua(script::ReadLua& reader);
    void WriteLua(script::WriteLua& writer) const;

    // ---- Binary blocks -----------------------------------------------------------------
    // The global block (with the seven profile scopes when the store keeps no profile
    // chunks). False on any damage; what was read before it stays.
    bool Load(vfs::VFSFile& file);
    bool Save(util::AbstractFile& file) const;
    // One profile's block; nothing is read or written where the global block carries them.
    bool ReadScope(vfs::VFSFile& file, int32_t index);
    bool WriteScope(util::AbstractFile& file, int32_t index) const;

    // The global and the current profile's entries, sorted by name, at comment level.
    void OutputLog() const;

    // ---- Access ------------------------------------------------------------------------
    bool ClampsAtZero() const { return m_clampsAtZero; }
    Scope& GetGlobalScope() { return *m_global; }
    const Scope& GetGlobalScope() const { return *m_global; }
    // Null outside 0..6.
    Scope* GetProfileScope(int32_t index) const;
    // Null without a store or a selected profile.
    Scope* GetCurrentScope() const;
    // The scope of a list-text index (-1 global, 0..6); null for any other.
    Scope* GetListScope(int32_t scopeIndex) const;

    // "  -12x" -> -12 as atoi reads it, but clamped into 32 bits instead of overflowing.
    static int32_t ParseInt(const std::string& text);

private:
    int32_t Clamp(int64_t value) const;
    // Adds a new entry; a name already present keeps its entry (false).
    bool AddEntry(Scope& scope, const std::string& name, int32_t value, int32_t flags);
    void MergeItem(Scope& scope, const std::string& item);
    bool ReadEntries(vfs::VFSFile& file, uint32_t version, Scope& scope);
    bool ReadEntry(vfs::VFSFile& file, uint32_t version, Scope& scope);
    static bool WriteEntries(util::AbstractFile& file, const Scope& scope);
    static bool ReadTag(vfs::VFSFile& file, uint32_t& version);
    static bool ReadEndMarker(vfs::VFSFile& file);
    void ReadLuaEntries(script::ReadLua& reader, Scope& scope);
    static void WriteLuaEntries(script::WriteLua& writer, const Scope& scope);

    std::unique_ptr<Scope> m_global;
    std::unique_ptr<Scope> m_profiles[kProfileScopes];
    bool m_clampsAtZero;
};

}  // namespace gameflow
