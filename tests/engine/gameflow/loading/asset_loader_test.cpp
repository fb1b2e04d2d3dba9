// Loading one entry: the Scripts entry forms, pre-caching a folder, the kinds that load
// nothing or through a registered loader, and the units each load reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/script/load_progress.h"
#include "engine/core/script/state_cache.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using gameflow::AssetEntry;
using gameflow::AssetLoader;
using AssetLoading = loadingtest::LoadingTest;

// The counter and the hook live outside the tests because the callback is a plain function
// pointer. The count carries over between tests, so each test that reads it sets it to 0 first.
int g_units = 0;
void CountUnit(void*) { ++g_units; }

// Names handed to the recording loader, in call order. The test that uses it clears it first.
std::vector<std::string> g_external;
void RecordExternal(const std::string& name) { g_external.push_back(name); }

// The folder ends at a bracket, a slash or a backslash. One leading separator is dropped, and so
// are the star and the dot before the extension: both "/ui[lua]" and "ui[*.lua]" give "ui" and
// "lua". An entry with no separator, an empty part or a second separator inside is refused.
TEST(ScriptsEntry, SplitsIntoFolderAndExtension) {
    struct Case {
        const char* entry;
        bool ok;
        const char* folder;
        const char* extension;
    };
    const Case cases[] = {
        {"ui[lua]", true, "ui", "lua"},
        {"ui[*.lua]", true, "ui", "lua"},
        {"ui/*lua", true, "ui", "lua"},
        {"ui/*.lua", true, "ui", "lua"},
        {"scripts\\lua", true, "scripts", "lua"},
        {"/ui[lua]", true, "ui", "lua"},
        {"\\data/lua", true, "data", "lua"},
        {"/[lua]", true, "/", "lua"},           // a folder of one character keeps it
        {"ui[.]", true, "ui", "."},             // so does an extension of one
        {"ui", false, "", ""},
        {"ui/", false, "", ""},
        {"a/b/c", false, "", ""},
        {"[lua]", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Filled beforehand, so an accepted entry must overwrite both strings rather than add to
        // them.
        std::string folder = "junk";
        std::string extension = "junk";
        EXPECT_EQ(AssetLoader::SplitScriptsEntry(c.entry, folder, extension), c.ok);
        // For a refused entry only the result is checked. What the two strings then hold is left
        // open.
        if (c.ok) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(extension, c.extension);
        }
    }
}

TEST_F(AssetLoading, AScriptsEntryPreCachesEveryFileOfTheFolderWithAUnitEach) {
    WriteFile("ui/one.lua", "One = 1");
    WriteFile("ui/two.lua", "Two = 2");
    WriteFile("ui/notes.txt", "not Lua");
    g_units = 0;
    script::LoadProgress::SetCallback(&CountUnit, nullptr);

    const AssetEntry entry{"ui/*.lua", gameflow::kAssetScripts};
    AssetLoader::LoadAsset(&entry);
    EXPECT_TRUE(script::StateCache::Instance().IsEnabled());
    // Only the two Lua files are cached. The text file is passed over by its extension.
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 2u);
    EXPECT_EQ(g_units, 3);  // one per file, one for the entry

    testsupport::LogCapture log;
    // No separator, so the entry cannot be split into folder and extension.
    const AssetEntry bad{"ui", gameflow::kAssetScripts};
    AssetLoader::LoadAsset(&bad);
    EXPECT_TRUE(log.Contains("Failed to load spritelist Scripts entry 'ui' !!"));
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 2u);
    // The refused entry still counts its one unit, 3 + 1 = 4, so a bad entry does not hold the
    // progress back.
    EXPECT_EQ(g_units, 4);
}

TEST_F(AssetLoading, SpriteSetsJoinTheRegistryOnce) {
    WriteFile("menu/sprites.lua", R"(Sprites = { { Name = "star", ImageFile = "menu/star.png", SpriteC = 1 } })");
    // Set before loading because the test writes no menu/star.png: the sprite only has to be
    // registered, not its image read.
    ui::SpriteSet::GetInstance().SetLoadOnDemand(true);
    const AssetEntry entry{"menu/sprites.lua", gameflow::kAssetSpriteSet};
    AssetLoader::LoadAsset(&entry);
    AssetLoader::LoadAsset(&entry);
    // Found although the list spells it in lower case, as sprite names are looked up without
    // regard to case.
    EXPECT_NE(ui::SpriteSet::GetInstance().GetSprite("STAR"), nullptr);
    // The second load of the same file adds neither a sprite nor another file name.
    EXPECT_EQ(ui::SpriteSet::GetInstance().GetCount(), 1u);
    EXPECT_EQ(ui::SpriteSet::GetInstance().GetFiles(), std::vector<std::string>{"menu/sprites.lua"});
}

TEST_F(AssetLoading, KindsAboveTheShellGoThroughTheirRegisteredLoaders) {
    g_units = 0;
    g_external.clear();
    script::LoadProgress::SetCallback(&CountUnit, nullptr);
    // Two of the five entries are soft body caches, one with the load-all name and one with a
    // file, since the loader gets a different name for each.
    const std::vector<AssetEntry> entries = {
        {"", gameflow::kAssetBipeds},           {"_default", gameflow::kAssetSoftbodyCache},
        {"sb/b.lua", gameflow::kAssetSoftbodyCache}, {"sparks", gameflow::kAssetParticles},
        {"", gameflow::kAssetMasks},
    };
    // Without loaders the entries only count.
    for (const AssetEntry& entry : entries) AssetLoader::LoadAsset(&entry);
    EXPECT_TRUE(g_external.empty());
    EXPECT_EQ(g_units, 5);

    // Only these two kinds get a loader. Particles and masks stay without one and show that such
    // entries still just count.
    AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, &RecordExternal);
    AssetLoader::SetExternalLoader(gameflow::kAssetSoftbodyCache, &RecordExternal);
    for (const AssetEntry& entry : entries) AssetLoader::LoadAsset(&entry);
    // The loaders are registered for the whole process, so they are taken out again before another
    // test loads these kinds.
    AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, nullptr);
    AssetLoader::SetExternalLoader(gameflow::kAssetSoftbodyCache, nullptr);
    // The name _default is replaced by the path of the cache file. Other names, the empty one
    // included, reach the loader unchanged.
    EXPECT_EQ(g_external, (std::vector<std::string>{"", "precache/sbd_cache.lua", "sb/b.lua"}));
    // Both passes add 5: an entry counts one unit with or without a loader.
    EXPECT_EQ(g_units, 10);
}

TEST_F(AssetLoading, ANullEntryIsAProgrammerError) {
    g_units = 0;
    script::LoadProgress::SetCallback(&CountUnit, nullptr);
    testsupport::LogCapture log;
    AssetLoader::LoadAsset(nullptr);
    ASSERT_EQ(log.Count("--- PROGRAMMER ASSERT!!! ---"), 1);
    // The null entry is reported and then left, without counting a unit.
    EXPECT_EQ(g_units, 0);
}

}  // namespace
