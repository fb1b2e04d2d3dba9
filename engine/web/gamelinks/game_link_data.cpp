/*
 * Loads the addresses and entries of the more-games tables and answers lookups by name. Each Load
 * clears its records, reads the base folder and then the pack folder, and LoadObject turns each
 * Lua element into a record. GameLinkData takes addresses from GameUrlData while that table holds
 * records, so the address table has to be loaded first; its Instance sees to that. The tree of
 * entries is built only after both folders are read.
 */
#include "engine/web/gamelinks/game_link_data.h"

#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/vfs/vfs.h"
#include "engine/web/gamelinks/game_link_manager.h"

namespace gameflow {

using script::ScriptHelper::GetTableInt;
using script::ScriptHelper::GetTableString;

namespace {

// A function-local static is built on first use, so it is ready even when called during the
// start-up of other static objects.
std::string& PackFolder() {
    static std::string folder;
    return folder;
}

// A table file that is not there leaves the table as it is, without a message: the pack
// and the address table are optional.
bool Exists(const std::string& path) { return vfs::VFS::Instance().FileExists(path); }

// LoadObject and FindUrl must both build keys here, or lookups miss. "orchard", "Win32Url", "full"
// and "english" give "orchardWin32Urlfullenglish".
std::string Key(const std::string& name, const std::string& platform, const std::string& version,
                const std::string& language) {
    return name + platform + version + language;
}

}  // namespace

void GameLinkFolders::SetPackFolder(const std::string& folder) { PackFolder() = folder; }

const std::string& GameLinkFolders::GetPackFolder() { return PackFolder(); }

std::vector<std::string> SplitTrailers(const std::string& trailers) {
    std::vector<std::string> pieces;
    std::string piece;
    const auto flush = [&] {
        // A piece of blanks alone has no first character to keep and is dropped; blanks inside a
        // piece stay. " a ; ,b c" gives "a" and "b c".
        const size_t first = piece.find_first_not_of(" \t");
        const size_t last = piece.find_last_not_of(" \t");
        if (first != std::string::npos) pieces.push_back(piece.substr(first, last - first + 1));
        piece.clear();
    };
    for (char c : trailers) {
        if (c == ',' || c == ';' || c == '|') {
            flush();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it, so it is stored here.
    flush();
    return pieces;
}

// ---- Addresses ----

GameUrlData& GameUrlData::Instance() {
    // Allocated once and not deleted, so references stay valid even while other static objects are
    // destroyed at exit.
    static GameUrlData* data = [] {
        auto* built = new GameUrlData();
        built->Load();
        return built;
    }();
    return *data;
}

void GameUrlData::Load() {
    m_records.Clear();
    const std::string base = std::string(GameLinkFolders::kBaseFolder) + kFile;
    if (Exists(base)) LoadFromFile(base, kTable, false);
    // The folder is looked up at load time: SetPackFolder has to come before the first Instance
    // call for that load to include the pack.
    const std::string& pack = GameLinkFolders::GetPackFolder();
    if (!pack.empty() && Exists(pack + kFile)) LoadFromFile(pack + kFile, kTable, false);
    Close();
}

void GameUrlData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<GameUrlInfo>();
    info->Name = GetTableString(entry, "Name", "");
    info->Language = GetTableString(entry, "Language", "");
    info->Version = GetTableString(entry, "Version", "");
    info->Platform = GetTableString(entry, "Platform", "");
    info->URL = GetTableString(entry, "URL", "");
    const std::string key = Key(info->Name, info->Platform, info->Version, info->Language);
    if (key.empty()) return;
    // The record set takes ownership only when Add succeeds; otherwise the unique_ptr still holds
    // the record and frees it.
    if (m_records.Add(key, info.get())) info.release();
}

std::string GameUrlData::FindUrl(const std::string& name, const std::string& platform, const std::string& version,
                                 const std::string& language) const {
    const GameUrlInfo* info = m_records.Find(Key(name, platform, version, language));
    return info ? info->URL : std::string();
}

// ---- Entries ----

GameLinkData& GameLinkData::Instance() {
    static GameLinkData* data = [] {
        auto* built = new GameLinkData(&GameUrlData::Instance());
        built->Load();
        return built;
    }();
    return *data;
}

void GameLinkData::Load() {
    // LoadObject only ever sets this flag, so a reload has to reset it.
    m_hasTrailers = false;
    m_records.Clear();
    LoadFolder(GameLinkFolders::kBaseFolder, false);
    const std::string& pack = GameLinkFolders::GetPackFolder();
    // Passing false keeps the base folder's entries, which the pack adds to.
    if (!pack.empty()) LoadFolder(pack, false);
    Close();
    // Comes last because a parent may stand after its children, or in the other folder's file.
    AddChildren();
}

void GameLinkData::LoadFolder(const std::string& folder, bool clearFirst) {
    const std::string path = folder + kFile;
    if (Exists(path)) LoadFromFile(path, kTable, clearFirst);
}

void GameLinkData::LoadObject(const script::LuaRef& entry) {
    const std::string name = GetTableString(entry, "Name", "");
    // The first entry of a name wins: the base folder's over the pack's.
    if (name.empty() || m_records.Find(name)) return;
    const GameLinkManager& manager = GameLinkManager::Instance();
    auto info = std::make_unique<GameLinkInfo>();
    info->Name = name;
    info->ImageWidgetName = GetTableString(entry, "ImageWidgetName", "");
    info->TextWidgetName = GetTableString(entry, "TextWidgetName", "");
    info->Text = GetTableString(entry, "Text", "");
    // A text for one version is the fallback, used only when "Text" is empty: with the tag "full"
    // the key is "Text_full".
    if (info->Text.empty()) info->Text = GetTableString(entry, "Text_" + manager.GetVersionTag(), "");
    info->ImageOff = GetTableString(entry, "ImageOff", "");
    info->ImageOver = GetTableString(entry, "ImageOver", "");
    info->Parent = GetTableString(entry, "Parent", "");
    info->ParentUI = GetTableString(entry, "ParentUI", "");
    info->Trailer = GetTableString(entry, "Trailer", "");
    info->ScreenshotList = GetTableString(entry, "ScreenshotList", "");
    info->ScreenshotPopup = GetTableString(entry, "ScreenshotPopup", "");
    info->ScreenshotBaseName = GetTableString(entry, "ScreenshotBaseName", "");
    info->ScreenshotCount = GetTableInt(entry, "ScreenshotCount", 0);
    // With address records loaded, only slot 0 is filled, for the current platform, version and
    // language. The entry's own address keys are then not read, even if the lookup finds nothing.
    // Without such records, each key of kUrlKeys fills the slot of the same position.
    if (m_urls && !m_urls->GetRecords().IsEmpty()) {
        info->Urls[0] = m_urls->FindUrl(name, manager.GetUrlKey(), manager.GetVersionTag(), manager.GetLanguage());
    } else {
        for (size_t i = 0; i < GameLinkInfo::kUrlKeys.size(); ++i) {
            info->Urls[i] = GetTableString(entry, GameLinkInfo::kUrlKeys[i], "");
        }
    }
    info->UIFile = GetTableString(entry, "UIFile", "");
    info->CloseBtn = GetTableString(entry, "CloseBtn", "");
    if (!info->Trailer.empty()) m_hasTrailers = true;
    // Taken before Add, so it equals the entry's position in the set: the third entry gets 2.
    info->Index = static_cast<int32_t>(m_records.Count());
    if (m_records.Add(name, info.get())) info.release();
}

// Returns a pointer to the table's own record, so it must not be kept across Load, which clears
// the records.
GameLinkInfo* GameLinkData::FindEntry(const std::string& name) const {
    return name.empty() ? nullptr : m_records.Find(name);
}

std::vector<GameLinkInfo*> GameLinkData::GetEntries() const {
    // The set keeps the order of adding, which is the order of Index.
    std::vector<GameLinkInfo*> entries;
    // The pointers refer to the table's records; only the vector is the caller's.
    for (size_t i = 0; i < m_records.Count(); ++i) entries.push_back(m_records.At(i));
    return entries;
}

}  // namespace gameflow
