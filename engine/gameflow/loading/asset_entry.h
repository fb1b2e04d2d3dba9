#pragma once
// gameflow::AssetEntry: one asset the loading screen loads, as named by an asset list
// ("infos/spritelist.lua"): a name (usually a file) and the kind that says how it loads.

#include <cstdint>
#include <string>

namespace gameflow {

enum AssetKind : int32_t {
    kAssetSpriteSet = 0,      // a Lua sprite-set file
    kAssetSkin = 1,           // a skin file
    kAssetBipeds = 2,         // the animation packs; the entry has an empty name
    kAssetSpriteBinary = 3,   // a binary sprite-set file
    kAssetScripts = 4,        // a folder of Lua files to pre-cache ("folder[ext]" or "folder/ext")
    kAssetParticles = 5,      // counts as one asset, loads nothing
    kAssetMasks = 6,          // a mask archive by folder id, or "_all"
    kAssetSoftbodyCache = 7,  // a soft-body cache file, or "_default"
};

struct AssetEntry {
    std::string name;
    int32_t kind = kAssetSpriteSet;

    bool operator==(const AssetEntry& other) const = default;
};

}  // namespace gameflow
