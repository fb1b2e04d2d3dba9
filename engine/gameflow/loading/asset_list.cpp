/*
 * Runs an asset-list script in its own Lua state and turns its global tables into entries appended
 * to the caller's vector. Load hands the tables one by one to a ListBuilder, which applies the
 * duplicate check and the filter and writes straight into that vector, so sprite sets already in
 * it count as duplicates too. Sprite files found on disk and in the archives go in ahead of the
 * script's own tables, so a name present in both keeps the earlier place.
 */
#include "engine/gameflow/loading/asset_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"

namespace gameflow {

namespace {

using script::LuaRef;
namespace SH = script::ScriptHelper;

// Appends entries to the output through the filter, keeping sprite sets unique.
class ListBuilder {
public:
    ListBuilder(std::vector<AssetEntry>& out, const AssetList::Filter& filter) : m_out(out), m_filter(filter) {}

    void Add(const std::string& name, int32_t kind) {
        // Tested before the filter, so a sprite set already listed never reaches it. Other kinds
        // may repeat or have an empty name, which the Bipeds entry relies on.
        if (kind == kAssetSpriteSet && (name.empty() || HasSpriteSet(name))) return;
        if (m_filter && !m_filter(name, kind)) return;
        m_out.push_back(AssetEntry{name, kind});
    }

    // The strings of table[1..n], up to the first nil; other values are passed over.
    void AddStrings(const LuaRef& table, int32_t kind) {
        if (!table.IsTable()) return;
        // Only integer keys are visited, so LoadAll is never taken for a name. { "a.lua", true,
        // "b.lua" } gives two entries, { "a.lua", nil, "b.lua" } just the first.
        for (int32_t i = 1;; ++i) {
            const LuaRef element = SH::GetTableElement(table, i);
            if (element.IsNil()) break;
            if (element.IsString()) Add(SH::ToString(element, ""), kind);
        }
    }

    // A table with LoadAll (default true): the single entry; else its strings.
    void AddAllOrList(const LuaRef& table, int32_t kind, const char* allName) {
        // A missing table adds nothing, but an empty one counts as LoadAll and adds the single
        // entry.
        if (!table.IsTable()) return;
        if (SH::GetTableBool(table, "LoadAll", true))
            Add(allName, kind);
        else
            AddStrings(table, kind);
    }

private:
    bool HasSpriteSet(const std::string& name) const {
        return std::any_of(m_out.begin(), m_out.end(), [&](const AssetEntry& entry) {
            return entry.kind == kAssetSpriteSet && util::ToLower(entry.name) == util::ToLower(name);
        });
    }

    // Held by reference: the vector and the filter must outlive the builder.
    std::vector<AssetEntry>& m_out;
    const AssetList::Filter& m_filter;
};

bool IsSpritesFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    return util::ToLower(fileName) == "sprites.lua";
}

}  // namespace

bool AssetList::Load(std::vector<AssetEntry>& out, const std::string& file, const Filter& filter) {
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), file)) {
        LOG_WARNING << "Error loading script " << file;
        return false;
    }
    ListBuilder list(out, filter);
    {
        const LuaRef config = SH::GetGlobalTable(state.get(), "Config");
        if (SH::GetTableBool(config, "FindSprites", false)) {
            for (const std::string& found : FindSpriteFiles()) list.Add(found, kAssetSpriteSet);
        }
        list.AddStrings(SH::GetGlobalTable(state.get(), "Sprites"), kAssetSpriteSet);
        list.AddStrings(SH::GetGlobalTable(state.get(), "SpritesCE"), kAssetSpriteSet);
        list.AddStrings(SH::GetGlobalTable(state.get(), "Skins"), kAssetSkin);
        const LuaRef bipeds = SH::GetGlobalTable(state.get(), "Bipeds");
        if (bipeds.IsTable() && SH::GetTableBool(bipeds, "LoadMegaPak", true)) list.Add("", kAssetBipeds);
        list.AddStrings(SH::GetGlobalTable(state.get(), "SpriteBin"), kAssetSpriteBinary);
        list.AddStrings(SH::GetGlobalTable(state.get(), "Scripts"), kAssetScripts);
        list.AddStrings(SH::GetGlobalTable(state.get(), "Particles"), kAssetParticles);
        list.AddAllOrList(SH::GetGlobalTable(state.get(), "Masks"), kAssetMasks, kAllMasks);
        list.AddAllOrList(SH::GetGlobalTable(state.get(), "SoftbodyCache"), kAssetSoftbodyCache,
                          kDefaultSoftbodyCache);
    }  // the references go before the state closes
    return true;
}

std::vector<std::string> AssetList::FindSpriteFiles() {
    std::vector<std::string> folders;
    std::error_code error;
    // The calls in the body overwrite error, but increment sets it afresh before the condition is
    // tested, so an unreadable entry does not end the scan.
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        if (!it->is_directory(error)) continue;
        const std::string folder = it->path().filename().string();
        if (std::filesystem::is_regular_file(it->path() / "sprites.lua", error)) folders.push_back(folder);
    }
    // Directory order is unspecified, so sorting keeps the result stable. Folder names are sorted
    // before the suffix is added: "ui" comes before "ui-2", whereas the full paths would sort the
    // other way, as '-' is below '/'.
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> files;
    for (const std::string& folder : folders) files.push_back(folder + "/sprites.lua");

    std::vector<std::string> inArchives;
    vfs::VFS::Instance().FindFilesEx(inArchives, "sprites", "lua");
    for (const std::string& path : inArchives) {
        if (IsSpritesFile(path)) files.push_back(path);
    }
    return files;
}

}  // namespace gameflow
