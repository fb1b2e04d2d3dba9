// Asset lists: which entries each table gives, in which order, through which filter, and
// what a list that does not run gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/loading/asset_list.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using gameflow::AssetEntry;
using gameflow::AssetList;
using AssetLists = spritetest::SpriteTest;

// Reads a list that is expected to run, starting from an empty vector. The check is an EXPECT
// because the fatal ASSERT forms cannot be used in a function that returns a value.
std::vector<AssetEntry> Read(const std::string& file, const AssetList::Filter& filter = {}) {
    std::vector<AssetEntry> entries;
    EXPECT_TRUE(AssetList::Load(entries, file, filter));
    return entries;
}

TEST_F(AssetLists, EachTableGivesItsKindInListOrder) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<AssetEntry> expected;
    };
    // The number beside each expected name is its kind. Entries come out by rising kind, however
    // the tables are written, and in list order within a kind, with SpritesCE following Sprites.
    // An empty Bipeds table still gives one entry without a name, while Masks and SoftbodyCache
    // give their own names only when LoadAll is false.
    const std::vector<Case> cases = {
        {"nothing", "", {}},
        {"every table, written out of order",
         R"(SoftbodyCache = { LoadAll = false, "sb/a.lua" }
            Masks = { LoadAll = false, "3", "7" }
            Particles = { "sparks" }
            Scripts = { "ui[lua]" }
            SpriteBin = { "all.bin" }
            Bipeds = {}
            Skins = { "skin.lua" }
            SpritesCE = { "ce/sprites.lua" }
            Sprites = { "a/sprites.lua", "b/sprites.lua" })",
         {{"a/sprites.lua", 0}, {"b/sprites.lua", 0}, {"ce/sprites.lua", 0}, {"skin.lua", 1}, {"", 2},
          {"all.bin", 3}, {"ui[lua]", 4}, {"sparks", 5}, {"3", 6}, {"7", 6}, {"sb/a.lua", 7}}},
        {"sprite sets repeated in any case or empty are skipped",
         R"(Sprites = { "a/sprites.lua", "", "A/Sprites.lua" } SpritesCE = { "a/SPRITES.lua", "c.lua" })",
         {{"a/sprites.lua", 0}, {"c.lua", 0}}},
        {"values that are not strings are passed over", R"(Sprites = { "a.lua", 5, {}, "b.lua" })",
         {{"a.lua", 0}, {"b.lua", 0}}},
        {"masks and caches load all by default", R"(Masks = { "3", "7" } SoftbodyCache = {})",
         {{"_all", 6}, {"_default", 7}}},
        {"masks and caches that are not tables give nothing", R"(Masks = "3" SoftbodyCache = true)", {}},
        {"the mega pack only when asked", R"(Bipeds = { LoadMegaPak = false })", {}},
        {"a table that is not an array gives nothing", R"(Sprites = "a.lua" Skins = 7)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so Read has to run the script anew each time and
        // may not keep an earlier result.
        WriteFile("infos/list.lua", c.text);
        EXPECT_EQ(Read("infos/list.lua"), c.expected);
    }
}

TEST_F(AssetLists, TheFilterSeesEveryCandidateAndDropsWhatItRefuses) {
    WriteFile("infos/list.lua", R"(Sprites = { "a.lua" } Bipeds = {} Masks = {} SoftbodyCache = {} Particles = { "p" })");
    std::vector<AssetEntry> seen;
    // Records before it decides, so the seen list also holds the candidates it refuses.
    const auto filter = [&seen](const std::string& name, int32_t kind) {
        seen.push_back({name, kind});
        return kind != gameflow::kAssetMasks && kind != gameflow::kAssetBipeds;
    };
    // Kinds 2 and 6 are refused and missing here. The rest keep their order without gaps.
    EXPECT_EQ(Read("infos/list.lua", filter),
              (std::vector<AssetEntry>{{"a.lua", 0}, {"p", 5}, {"_default", 7}}));
    // The filter is asked once for each candidate, in the order of the final list, and also for
    // entries without a name and for the load-all names.
    EXPECT_EQ(seen, (std::vector<AssetEntry>{{"a.lua", 0}, {"", 2}, {"p", 5}, {"_all", 6}, {"_default", 7}}));
}

TEST_F(AssetLists, FindSpritesAddsTheDataFoldersSpriteSetsFirst) {
    // Written before alpha, although alpha is expected first: the found sets are ordered by folder
    // name, not by creation.
    WriteFile("zeta/sprites.lua", "Sprites = {}");
    WriteFile("alpha/sprites.lua", "Sprites = {}");
    // A folder without a sprites.lua adds no entry.
    WriteFile("empty/readme.txt", "no sprites here");
    // ALPHA/sprites.lua names a set the folder search has already added. Case is ignored, so it is
    // dropped and the found spelling stays.
    WriteFile("infos/list.lua", R"(Config = { FindSprites = true } Sprites = { "mine.lua", "ALPHA/sprites.lua" })");
    EXPECT_EQ(Read("infos/list.lua"),
              (std::vector<AssetEntry>{{"alpha/sprites.lua", 0}, {"zeta/sprites.lua", 0}, {"mine.lua", 0}}));

    // Off by default.
    WriteFile("infos/list.lua", R"(Config = {} Sprites = { "mine.lua" })");
    // The alpha and zeta sets are still on disk, so it is the missing switch that keeps them out.
    EXPECT_EQ(Read("infos/list.lua"), (std::vector<AssetEntry>{{"mine.lua", 0}}));
}

TEST_F(AssetLists, AListThatDoesNotRunAddsNothing) {
    // The table is never closed, which is a syntax error in Lua: the script fails before any of it
    // runs.
    WriteFile("infos/broken.lua", "Sprites = { \"a.lua\" ");
    for (const char* file : {"infos/broken.lua", "infos/missing.lua"}) {
        SCOPED_TRACE(file);
        // An entry from before the call shows that a failed load leaves the caller's vector alone
        // instead of clearing it.
        std::vector<AssetEntry> entries = {{"kept.lua", 0}};
        testsupport::LogCapture log;
        EXPECT_FALSE(AssetList::Load(entries, file, {}));
        EXPECT_TRUE(log.Contains(std::string("Error loading script ") + file));
        EXPECT_EQ(entries, (std::vector<AssetEntry>{{"kept.lua", 0}}));
    }
}

TEST_F(AssetLists, AppendsToTheListAndKeepsSpriteSetsUniqueAcrossLists) {
    WriteFile("infos/one.lua", R"(Sprites = { "a.lua" } Particles = { "p" })");
    // A.lua matches the a.lua that the first list put into the vector, so uniqueness is checked
    // against what is already there. Particles have no such check, and p appears twice.
    WriteFile("infos/two.lua", R"(Sprites = { "A.lua", "b.lua" } Particles = { "p" })");
    std::vector<AssetEntry> entries;
    ASSERT_TRUE(AssetList::Load(entries, "infos/one.lua", {}));
    ASSERT_TRUE(AssetList::Load(entries, "infos/two.lua", {}));
    EXPECT_EQ(entries, (std::vector<AssetEntry>{{"a.lua", 0}, {"p", 5}, {"b.lua", 0}, {"p", 5}}));
}

}  // namespace
