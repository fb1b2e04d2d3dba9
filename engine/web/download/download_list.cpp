/*
 * Turns the Lua table "Downloads" into a vector of entries that callers read through one shared
 * instance. Load fetches the bytes from the virtual file system and hands them to LoadText, which
 * refuses precompiled chunks, runs the text under a budget and collects entries in a callback over
 * the chunk's globals. Both replace the previous entries, so a missing file or a refused chunk
 * leaves the list empty.
 */
#include "engine/web/download/download_list.h"

#include <unordered_set>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/bounded_chunk.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/vfs/vfs.h"

namespace web {

namespace {

// A list is a few dozen small tables.
const script::ChunkBudget kListBudget{1024 * 1024, 1000000, 1000, "download list runs too long"};

// Changes ASCII letters only, independent of the locale, so "Pack" and "PACK" get the same hash
// while other bytes stay as they are.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

DownloadFileInfo ReadEntry(const script::LuaRef& element) {
    using script::ScriptHelper::GetTableBool;
    using script::ScriptHelper::GetTableString;
    DownloadFileInfo info;
    info.Name = GetTableString(element, "Name", "");
    info.NameHash = info.Name.empty() ? 0xFFFFFFFFu : names::NameHash(UpperCase(info.Name), false);
    info.DownloadURL = GetTableString(element, "DownloadURL", "");
    info.DownloadDest = GetTableString(element, "DownloadDest", "");
    info.Sha256 = GetTableString(element, "SHA256", "");
    info.IsHidden = GetTableBool(element, "IsHidden", false);
    info.CheckUpdates = GetTableBool(element, "CheckUpdates", true);
    info.ExtractWhenDone = GetTableBool(element, "ExtractWhenDone", false);
    info.ExtractOnRestart = GetTableBool(element, "ExtractOnRestart", false);
    return info;
}

}  // namespace

// The result of Load is not looked at: after a failure callers get an empty list, and no later
// call tries again.
const DownloadList& DownloadList::Instance() {
    static DownloadList list = [] {
        DownloadList loaded;
        loaded.Load();
        return loaded;
    }();
    return list;
}

bool DownloadList::Load(const std::string& path) {
    vfs::VFSFile file;
    if (!vfs::VFS::Instance().GetFile(path, file)) {
        m_entries.clear();
        return false;
    }
    return LoadText(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), "=downloads.lua");
}

bool DownloadList::LoadText(const std::string& text, const char* chunkName) {
    m_entries.clear();
    if (script::ScriptHelper::IsPrecompiled(text.data(), text.size())) {
        LOG_ERROR << "Precompiled chunk refused: the download list is read as Lua text only";
        return false;
    }
    const auto read = [this](const script::LuaRef& globals) {
        const script::LuaRef table = script::ScriptHelper::GetSubTable(globals, "Downloads");
        std::unordered_set<uint32_t> seen;
        const int32_t count = script::ScriptHelper::GetLength(table);
        // Lua arrays count from 1, so the last index is count itself.
        for (int32_t i = 1; i <= count; ++i) {
            const script::LuaRef element = script::ScriptHelper::GetTableElement(table, i);
            if (!element.IsTable()) continue;
            DownloadFileInfo info = ReadEntry(element);
            // Checked before the name is recorded, so an element without an address does not use
            // up its name for a later one.
            if (info.DownloadURL.empty()) continue;
            // Nameless entries all carry 0xFFFFFFFF and count as one name: the first with an
            // address stays, the next is dropped.
            if (!seen.insert(info.NameHash).second) {
                LOG_ERROR << "Download list: the name \"" << info.Name << "\" is used twice; the second is dropped";
                continue;
            }
            m_entries.push_back(std::move(info));
        }
    };
    std::string error;
    if (!script::RunBoundedChunk(text, chunkName, kListBudget, read, error)) {
        LOG_ERROR << "Unable to read the download list: " << error;
        return false;
    }
    return !m_entries.empty();
}

}  // namespace web
