#pragma once
// gameflow::AssetList: reads an asset-list file ("infos/spritelist.lua" and the game's extra
// lists) into loading-screen entries. The file is a Lua chunk run in a fresh state; all of
// its globals are optional:
//
//   Config        = { FindSprites = false }  -- true: every "<folder>/sprites.lua" of the data
//                                            -- folder, and every "sprites.lua" in the mounted
//                                            -- archives, is a sprite set too
//   Sprites       = { "ui/sprites.lua", ... } -- sprite sets (kind 0)
//   SpritesCE     = { ... }                   -- more sprite sets, after Sprites
//   Skins         = { ... }                   -- kind 1
//   Bipeds        = { LoadMegaPak = true }    -- one kind-2 entry with an empty name
//   SpriteBin     = { ... }                   -- kind 3
//   Scripts       = { "ui[lua]", "ui/lua" }   -- kind 4: a folder and a file extension
//   Particles     = { ... }                   -- kind 5
//   Masks         = { LoadAll = true } or { LoadAll = false, "3", "7" }   -- kind 6
//   SoftbodyCache = { LoadAll = true } or { LoadAll = false, "a.lua" }    -- kind 7
//
// Entries are appended in that order. Sprite-set names repeated (ignoring case) anywhere in
// the list, and empty names, are skipped. The filter sees every candidate, the single
// entries with the names "_all", "_default" and "" included.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gameflow/loading/asset_entry.h"

namespace gameflow {

class AssetList {
public:
    // Answers whether the candidate joins the list.
    using Filter = std::function<bool(const std::string& name, int32_t kind)>;

    static constexpr const char* kAllMasks = "_all";
    static constexpr const char* kDefaultSoftbodyCache = "_default";

    // Appends the file's entries that the filter accepts (an empty filter accepts all).
    // False, logged "Error loading script <file>", when the file does not run; nothing is
    // appended then.
    static bool Load(std::vector<AssetEntry>& out, const std::string& file, const Filter& filter);

    // The sprite-set files Config.FindSprites adds, in this order: "<folder>/sprites.lua" for
    // each folder of the working (data) folder holding one, by name; then the "sprites.lua"
    // files of the mounted archives, in archive order.
    static std::vector<std::string> FindSpriteFiles();
};

}  // namespace gameflow
