#pragma once
// The more-games tables. gameflow::GameUrlData reads the addresses of "urls.lua" (table
// "Urls"), keyed by Name + Platform + Version + Language (case ignored):
//
//   Urls = { { Name = "orchard", Platform = "Win32Url", Version = "full", Language = "english",
//              URL = "https://example.com/orchard" } }
//
// gameflow::GameLinkData reads the entries of "game_links.lua" (table "GameLinks", keys of
// GameLinkInfo) and builds their tree:
//
//   GameLinks = { { Name = "more_games", UIFile = "moregames", CloseBtn = "exit_btn" },
//                 { Name = "orchard", Parent = "more_games", Win32Url = "https://example.com/o" } }
//
// Both read their file from the base folder "distro/" and then, once the more-games pack is
// mounted, from the pack folder "moregames_distro/" without clearing: a name (or address
// key) already read is kept, so the base folder wins over the pack. A missing file leaves
// the table as it is. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/script/state_data.h"
#include "engine/web/gamelinks/game_link_info.h"

namespace gameflow {

// The folders both tables read from.
struct GameLinkFolders {
    static constexpr const char* kBaseFolder = "distro/";
    static constexpr const char* kPackFolder = "moregames_distro/";
    static constexpr const char* kPanelFolder = "ui/";
    // Empty until the pack is found (GameLinkManager::Init).
    static void SetPackFolder(const std::string& folder);
    static const std::string& GetPackFolder();
};

class GameUrlData : public script::StateDataAbstract<GameUrlInfo> {
public:
    static constexpr const char* kFile = "urls.lua";
    static constexpr const char* kTable = "Urls";

    // The process's table, loaded on first use.
    static GameUrlData& Instance();

    // Clears, then reads the base folder's file and the pack folder's.
    void Load() override;
    using StateDataAbstract::Load;
    void LoadObject(const script::LuaRef& entry) override;

    // The address for an entry, or "".
    std::string FindUrl(const std::string& name, const std::string& platform, const std::string& version,
                        const std::string& language) const;
};

class GameLinkData : public script::StateDataAbstract<GameLinkInfo> {
public:
    static constexpr const char* kFile = "game_links.lua";
    static constexpr const char* kTable = "GameLinks";

    // The process's table: the first call loads it (and the address table), closes its Lua
    // state and builds the tree.
    static GameLinkData& Instance();

    // With an address table, an entry's address comes from it while it holds records.
    explicit GameLinkData(const GameUrlData* urls = nullptr) : m_urls(urls) {}

    // Clears, then reads the base folder's file and the pack folder's. The tree is built by
    // AddChildren.
    void Load() override;
    using StateDataAbstract::Load;
    void LoadObject(const script::LuaRef& entry) override;
    // Lists each entry under its parent and works out which entries can be shown (an entry
    // with an address; a parent with a valid child that has an address or a popup of its
    // own); the others are reported, once, after "[game links debug] " (ui_game_links.cpp).
    void AddChildren();

    // The entry of that name (case ignored), or null.
    GameLinkInfo* FindEntry(const std::string& name) const;
    // Every entry in Index order.
    std::vector<GameLinkInfo*> GetEntries() const;
    // Some entry has a trailer.
    bool HasTrailers() const { return m_hasTrailers; }

private:
    void LoadFolder(const std::string& folder, bool clearFirst);

    const GameUrlData* m_urls;
    bool m_hasTrailers = false;
};

// Splits a trailer list at ",", ";" and "|", each piece trimmed of blanks and tabs; empty
// pieces are dropped.
std::vector<std::string> SplitTrailers(const std::string& trailers);

}  // namespace gameflow
