// The saved forms of Keywords: the binary blocks of the save file and the Lua tables.
//
// Binary block, little-endian:
//   tag          u32  0x6B7764vv, vv = version (0, 1 and 2 read; 2 written)
//   count        u32  then that many entries of the global scope
//   [legacy / no profile chunks: u32 7, then per profile scope a u32 count and its entries]
//   end marker   u32  0x075DB389
// Entry v2: u8 name length (<= 250), the name, i32 value, u8 flags.
// Entry v1: 250-byte zero-padded name field, i32 value, u8 flags. v0: v1 without flags.
// A profile block (stores with profile chunks) is tag, count, entries, end marker.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/gameflow/keywords/keywords.h"

namespace gameflow {

namespace {

constexpr uint32_t kLegacyFieldLength = 250;

// Without a store the scopes travel as the base store keeps them: all in the global block.
bool StoreUsesProfileChunks() {
    const save::GameRMS* store = save::GameRMS::Instance();
    return store && store->UsesChunkedLayout();
}

bool LoadedLegacyLayout() {
    const save::GameRMS* store = save::GameRMS::Instance();
    return !store || store->IsConverting();
}

bool ReadKeywordU32(vfs::VFSFile& file, uint32_t& value) { return file.Read(&value, sizeof(value)); }

bool WriteKeywordU32(util::AbstractFile& file, uint32_t value) { return file.Write(&value, sizeof(value)); }

int32_t ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- Binary blocks -----------------------------------------------------------------------

bool Keywords::ReadTag(vfs::VFSFile& file, uint32_t& version) {
    uint32_t tag = 0;
    if (!ReadKeywordU32(file, tag)) return false;
    version = tag & 0xFF;
    if ((tag & 0xFFFFFF00) != kBlockTag || version > kBlockVersion) {
        LOG_BADDATA << "Keywords: unknown block tag " << tag;
        return false;
    }
    return true;
}

bool Keywords::ReadEndMarker(vfs::VFSFile& file) {
    uint32_t marker = 0;
    if (ReadKeywordU32(file, marker) && marker == kEndMarker) return true;
    LOG_BADDATA << "Keywords: block end marker missing";
    return false;
}

bool Keywords::ReadEntry(vfs::VFSFile& file, uint32_t version, Scope& scope) {
    char name[kLegacyFieldLength + 1] = {};
    uint32_t length = kLegacyFieldLength;
    if (version >= 2) {
        uint8_t stored = 0;
        if (!file.Read(&stored, 1)) return false;
        if (stored > kMaxNameLength) {
            LOG_BADDATA << "Keywords: name of " << int32_t(stored) << " bytes";
            return false;
        }
        length = stored;
    }
    if (!file.Read(name, length)) return false;
    int32_t value = 0;
    uint8_t flags = 0;
    if (!file.Read(&value, sizeof(value))) return false;
    if (version >= 1 && !file.Read(&flags, 1)) return false;
    const size_t nameLength = version >= 2 ? length : strnlen(name, kLegacyFieldLength);
    AddEntry(scope, std::string(name, nameLength), value, flags);
    return true;
}

// Entries one by one: a damaged count ends in a short read, never in a large allocation.
bool Keywords::ReadEntries(vfs::VFSFile& file, uint32_t version, Scope& scope) {
    uint32_t count = 0;
    if (!ReadKeywordU32(file, count)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadEntry(file, version, scope)) {
            LOG_BADDATA << "Keywords: entry " << i << " of " << count << " unreadable";
            return false;
        }
    return true;
}

bool Keywords::WriteEntries(util::AbstractFile& file, const Scope& scope) {
    if (!WriteKeywordU32(file, static_cast<uint32_t>(scope.Count()))) return false;
    size_t written = 0;
    for (auto item : scope) {
        const KEYWORD_DATA& entry = *item.value;
        const uint8_t length = static_cast<uint8_t>(std::min(entry.name.size(), kMaxNameLength));
        const uint8_t flags = static_cast<uint8_t>(entry.flags & 0xFF);
        if (!file.Write(&length, 1) || !file.Write(entry.name.data(), length) ||
            !file.Write(&entry.value, sizeof(entry.value)) || !file.Write(&flags, 1))
            return false;
        ++written;
    }
    return written == scope.Count();
}

bool Keywords::Load(vfs::VFSFile& file) {
    uint32_t version = 0;
    if (!ReadTag(file, version)) return false;
    const bool legacy = LoadedLegacyLayout();
    if (legacy)
        ClearAll();
    else
        ClearSet(*m_global);
    if (!ReadEntries(file, version, *m_global)) return false;
    if (legacy) {
        uint32_t scopes = 0;
        if (!ReadKeywordU32(file, scopes) || scopes != uint32_t(kProfileScopes)) {
            LOG_BADDATA << "Keywords: expected " << kProfileScopes << " profile scopes";
            return false;
        }
        for (auto& scope : m_profiles)
            if (!ReadEntries(file, version, *scope)) return false;
    }
    return ReadEndMarker(file);
}

bool Keywords::Save(util::AbstractFile& file) const {
    if (!WriteKeywordU32(file, kBlockTag | kBlockVersion) || !WriteEntries(file, *m_global)) return false;
    if (!StoreUsesProfileChunks()) {
        if (!WriteKeywordU32(file, kProfileScopes)) return false;
        for (const auto& scope : m_profiles)
            if (!WriteEntries(file, *scope)) return false;
    }
    return WriteKeywordU32(file, kEndMarker);
}

bool Keywords::ReadScope(vfs::VFSFile& file, int32_t index) {
    Scope* scope = GetProfileScope(index);
    if (!scope) return false;
    if (LoadedLegacyLayout()) return true;
    uint32_t version = 0;
    if (!ReadTag(file, version)) return false;
    ClearSet(*scope);
    return ReadEntries(file, version, *scope) && ReadEndMarker(file);
}

bool Keywords::WriteScope(util::AbstractFile& file, int32_t index) const {
    const Scope* scope = GetProfileScope(index);
    if (!scope) return false;
    if (!StoreUsesProfileChunks()) return true;
    return WriteKeywordU32(file, kBlockTag | kBlockVersion) && WriteEntries(file, *scope) && WriteKeywordU32(file, kEndMarker);
}

// ---- Lua form ----------------------------------------------------------------------------

// The array elements of the current table that are tables, in order. The reader keeps one
// iteration at a time, so the nested tables are visited by position.
void Keywords::ReadLuaEntries(script::ReadLua& reader, Scope& scope) {
    const int32_t count = reader.GetTableCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.BeginTableIndex(i)) continue;
        std::string name;
        reader.ReadString("Name", name, "");
        const int32_t value = ClampToInt(script::ScriptHelper::GetTableDouble(reader.GetCurrent(), "Val", 0.0));
        const int32_t flags = ClampToInt(script::ScriptHelper::GetTableDouble(reader.GetCurrent(), "Flags", 0.0));
        if (!name.empty()) AddEntry(scope, name, value, flags);
        reader.EndTable();
    }
}

void Keywords::ReadLua(script::ReadLua& reader) {
    if (reader.BeginTable("Globals")) {
        ReadLuaEntries(reader, *m_global);
        reader.EndTable();
    }
    if (!reader.BeginTable("Locals")) return;
    const int32_t count = reader.GetTableCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.BeginTableIndex(i)) continue;
        int32_t index = 0;
        reader.ReadInt("Index", index, 0);
        Scope* scope = GetProfileScope(index);
        if (scope && reader.BeginTable("Keywords")) {
            ReadLuaEntries(reader, *scope);
            reader.EndTable();
        }
        reader.EndTable();
    }
    reader.EndTable();
}

void Keywords::WriteLuaEntries(script::WriteLua& writer, const Scope& scope) {
    for (auto item : scope) {
        writer.BeginTable(nullptr);
        writer.WriteString("Name", item.value->name);
        writer.WriteInt("Val", item.value->value);
        writer.WriteInt("Flags", item.value->flags);
        writer.EndTable(true);
    }
}

void Keywords::WriteLua(script::WriteLua& writer) const {
    // At the top of a file the tables are statements, inside a table they are fields.
    const bool nested = writer.GetDepth() > 0;
    writer.BeginTable("Globals");
    WriteLuaEntries(writer, *m_global);
    writer.EndTable(nested);
    writer.BeginTable("Locals");
    for (int32_t i = 0; i < kProfileScopes; ++i) {
        writer.BeginTable(nullptr);
        writer.WriteInt("Index", i);
        writer.BeginTable("Keywords");
        WriteLuaEntries(writer, *m_profiles[i]);
        writer.EndTable(true);
        writer.EndTable(true);
    }
    writer.EndTable(nested);
}

}  // namespace gameflow
