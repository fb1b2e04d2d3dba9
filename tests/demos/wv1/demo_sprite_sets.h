#pragma once
// For tests of the demo's pictures: a sprite set taken from the loading screen's asset list as
// the loading screen takes it, and a sprite that shows its picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace demotest {

// Adds the sprite set when the asset list names it; false when it does not (or the list is
// unreadable).
inline bool AddListedSpriteSet(const std::string& set) {
    std::vector<gameflow::AssetEntry> entries;
    if (!gameflow::AssetList::Load(entries, gameflow::LoadingState::kAssetListFile, {})) return false;
    bool listed = false;
    for (const gameflow::AssetEntry& entry : entries) {
        if (entry.kind != gameflow::kAssetSpriteSet || entry.name != set) continue;
        listed = true;
        ui::SpriteSet::GetInstance().AddSet(entry.name, false);
    }
    return listed;
}

// The loaded sprite sets hold the sprite and a sprite made from it has its picture.
inline void ExpectSpriteLoads(const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_NE(ui::SpriteSet::GetInstance().GetSprite(name), nullptr);
    ui::UISprite sprite;
    ASSERT_TRUE(sprite.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false));
    EXPECT_NE(sprite.GetImage(), nullptr);
}

}  // namespace demotest
