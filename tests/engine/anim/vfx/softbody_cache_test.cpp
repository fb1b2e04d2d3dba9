// The soft-body cache: cache files and their screen-size check, settled states stored by the
// first load and put on later ones, and the loading list's cache entry.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/anim/vfx/softbody/sfx_softbody_loader.h"
#include "engine/core/log/logger.h"
#include "engine/core/params/param_set.h"
#include "engine/gameflow/loading/asset_entry.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "tests/engine/anim/vfx/softbody_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using softbodytest::kCalmCloth;
using softbodytest::kFile;
using vfx::SFXSoftbody;
using vfx::SFXSoftbodyCache;

// Writes small Lua cache files and body definitions, loads them and compares the resulting bodies
// with the stored states. The cache is one shared instance: Load replaces its entries, Store adds
// a settled body, and a body loaded with the cache turned on takes its state from there. Fixed and
// unfixed bodies have separate states under one file name, so an entry may serve one mode and not
// the other.
class SoftbodyCache : public softbodytest::SoftbodyTest {
protected:
    SFXSoftbodyCache& Cache() { return SFXSoftbodyCache::Instance(); }

    // A cache file for the size holding the entries (Lua table items).
    std::string WriteCacheFile(int width, int height, const std::string& entries,
                               const std::string& file = "precache/sbd_cache.lua") {
        // The items are pasted into the Entries table as they are. An item must end in a comma if
        // another follows; Lua accepts one after the last as well.
        return WriteFile(file, "SoftbodyCache = { Width = " + std::to_string(width) +
                                   ", Height = " + std::to_string(height) + ", Entries = {" + entries + "} }\n");
    }
};

// One entry with a fixed-mode state for node (1, 1) and one wind state.
constexpr const char* kBannerEntry = R"(
    { Name = "Effects/Test.sbd",
      FixedData = { { x = 1, y = 1, LastPos = {0.05, 0.05}, Pos = {0.07, 0.06}, Speed = {0.5, -0.25} },
                    { x = 0, LastPos = {0, 0}, Pos = {1, 1} } },
      FixedForces = { "Force[0.75], Progress[(0.5; 2)]" } },)";

TEST_F(SoftbodyCache, AFileForAnotherScreenSizeIsIgnoredWithAFatalEntry) {
    // The screen here is 1000 x 500.
    Cache().Store("effects/other.sbd", *LoadBody(kCalmCloth));
    // The entry stored just before gives the failing load something to empty, so the count of 0
    // below has a meaning.
    WriteCacheFile(1024, 768, kBannerEntry);
    testsupport::LogCapture log;
    EXPECT_FALSE(Cache().Load("precache/sbd_cache.lua"));
    EXPECT_EQ(Cache().Count(), 0u);  // emptied first
    const std::string message =
        "Failed to load precache/sbd_cache.lua cache for this platform (screen resolution mismatch), please run "
        "sbdtool.exe /w=### /h=### to recreate";
    ASSERT_EQ(log.Count(message), 1) << log.Text();
    for (const auto& entry : log.Entries()) {
        if (entry.text.find(message) != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_FATAL);
        }
    }

    WriteCacheFile(0, 0, kBannerEntry);
    EXPECT_FALSE(Cache().Load("precache/sbd_cache.lua"));
    log.Clear();
    EXPECT_FALSE(Cache().Load("precache/missing.lua"));
    EXPECT_TRUE(log.Contains("Unable to load script precache/missing.lua!")) << log.Text();
}

TEST_F(SoftbodyCache, AFileForThisScreenFillsTheEntriesItCan) {
    WriteCacheFile(1000, 500, std::string(kBannerEntry) + R"(
        { Name = "", FixedData = { { x = 0, y = 0 } } },
        { Name = "effects/empty.sbd", FixedForces = { "Force[1]" } },
        { Name = "effects/unfixed.sbd", UnfixedData = { { x = 0, y = 0 } } },
        { Name = "EFFECTS/UNFIXED.SBD", UnfixedData = { { x = 1, y = 1 } } },)");
    ASSERT_TRUE(Cache().Load("precache/sbd_cache.lua"));
    // Of the five items two remain. The one with forces but no node states is dropped, and the
    // upper-case name is the same key as the lower-case one before it, so it adds nothing.
    EXPECT_EQ(Cache().Count(), 2u);
    // Written as Effects/Test.sbd in the file and found in lower case: names are compared without
    // regard to case.
    const SFXSoftbodyCache::SbdCacheInfo* banner = Cache().Find("effects/test.sbd");
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->fixedNodes.size(), 1u);  // the state without "y" is skipped
    EXPECT_EQ(banner->fixedNodes[0].column, 1);
    EXPECT_FLOAT_EQ(banner->fixedNodes[0].position.x, 0.07f);
    ASSERT_EQ(banner->fixedForces.size(), 1u);
    EXPECT_FLOAT_EQ(banner->fixedForces[0]->GetFloat("Force", 0.0f), 0.75f);
    EXPECT_TRUE(banner->unfixedNodes.empty());
    // A repeated name keeps its first entry.
    EXPECT_EQ(Cache().Find("effects/unfixed.sbd")->unfixedNodes[0].column, 0);
}

TEST_F(SoftbodyCache, ApplyMovesFreeNodesByTheStoredOffsetAndRestoresForces) {
    WriteCacheFile(1000, 500, kBannerEntry);
    ASSERT_TRUE(Cache().Load("precache/sbd_cache.lua"));
    WriteDefinition(std::string(kCalmCloth) + R"( Forces = { { Type = "wind", Duration = {9, 9} } },)");
    SFXSoftbody body(true);
    ASSERT_TRUE(body.Load(kFile, true));
    const vfx::SFXSoftbodyNode& node = *body.GetNode(1, 1);
    // The stored Pos less LastPos is added to the node's home: 0.07 - 0.05 = 0.02 across and 0.06
    // - 0.05 = 0.01 down. The absolute places in the file are not used as they stand.
    EXPECT_NEAR(node.position.x, node.home.x + 0.02f, 1e-6f);
    EXPECT_NEAR(node.position.y, node.home.y + 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(node.velocity.x, 0.5f);
    const auto& wind = static_cast<const vfx::SFXSoftbodyForceWind&>(*body.GetForces()[0]);
    EXPECT_FLOAT_EQ(wind.GetStrength(), 0.75f);
    // Progress[(0.5; 2)] is read as time left and full duration, so the stored pair replaces the 9
    // s of the definition.
    EXPECT_FLOAT_EQ(wind.GetTimer().m_remaining, 0.5f);
    EXPECT_FLOAT_EQ(wind.GetTimer().m_duration, 2.0f);

    // A pinned node keeps its place; force states of another count are left alone.
    WriteDefinition(std::string(kCalmCloth) +
                    R"( Clamping = "banner", Forces = { { Type = "wind", Duration = {9, 9} }, { Type = "wave" } },)");
    SFXSoftbody other(true);
    ASSERT_TRUE(other.Load(kFile, true));
    // The entry holds one force state and this body has two forces, so the wind keeps its own 9 s
    // instead of a state that may belong to another force.
    EXPECT_FLOAT_EQ(static_cast<const vfx::SFXSoftbodyForceWind&>(*other.GetForces()[0]).GetTimer().m_duration, 9.0f);
    // An unfixed body finds no states for its mode.
    SFXSoftbody unfixed(false);
    ASSERT_TRUE(unfixed.Load(kFile, false));
    EXPECT_FALSE(Cache().Apply(kFile, unfixed));
}

TEST_F(SoftbodyCache, TheFirstLoadStoresItsSettledStateAndLaterLoadsReuseIt) {
    const std::string keys = R"(Type = "cloth", Width = 3, Height = 3, Clamping = "top", StartTime = {0.5, 0.5},
        Forces = { { Type = "wind", Duration = {2, 2}, Acceleration = {0.3, 0.3} } },)";
    auto first = LoadBody(keys, true, true);
    const SFXSoftbodyCache::SbdCacheInfo* entry = Cache().Find(kFile);
    ASSERT_NE(entry, nullptr);
    // Nine nodes less the three pinned in the top row leave six.
    EXPECT_EQ(entry->fixedNodes.size(), 6u);  // the free nodes only
    ASSERT_EQ(entry->fixedForces.size(), 1u);
    // y grows downwards, so a larger y than home means the cloth has sagged.
    EXPECT_GT(first->GetNode(1, 2)->position.y, first->GetNode(1, 2)->home.y);  // it settled

    auto second = LoadBody(keys, true, true);
    for (size_t i = 0; i < first->GetNodes().size(); ++i) {
        EXPECT_FLOAT_EQ(second->GetNodes()[i]->position.x, first->GetNodes()[i]->position.x) << i;
        EXPECT_FLOAT_EQ(second->GetNodes()[i]->position.y, first->GetNodes()[i]->position.y) << i;
        EXPECT_EQ(second->GetNodes()[i]->velocity.y, first->GetNodes()[i]->velocity.y) << i;
    }
    const auto wind = [](const SFXSoftbody& body) {
        return static_cast<const vfx::SFXSoftbodyForceWind*>(body.GetForces()[0].get());
    };
    EXPECT_EQ(wind(*second)->GetTimer().m_remaining, wind(*first)->GetTimer().m_remaining);
    // The pre-simulation did not run again: nothing is left over from it.
    EXPECT_EQ(second->GetStepRemainder(), 0.0f);

    // Storing again for the same mode changes nothing; without the cache nothing is stored.
    const float storedY = entry->fixedNodes[0].position.y;
    // A second more of movement makes this body differ from the stored state, so an overwriting
    // Store would show against the value copied above.
    first->Update(1.0f);
    Cache().Store(kFile, *first);
    EXPECT_EQ(Cache().Find(kFile)->fixedNodes[0].position.y, storedY);
    Cache().Clear();
    LoadBody(keys, true, false);
    EXPECT_EQ(Cache().Count(), 0u);
}

TEST_F(SoftbodyCache, TheLoadingListEntryReadsTheDefaultFile) {
    WriteCacheFile(1000, 500, kBannerEntry);
    // This has to come before LoadAsset, which reaches the cache through the loader registered
    // here.
    vfx::ConnectSoftbodyCacheLoader();
    // The name _default stands for precache/sbd_cache.lua, the path WriteCacheFile uses when none
    // is given.
    const gameflow::AssetEntry entry{"_default", gameflow::kAssetSoftbodyCache};
    gameflow::AssetLoader::LoadAsset(&entry);
    EXPECT_NE(Cache().Find("effects/test.sbd"), nullptr);

    WriteCacheFile(1000, 500, R"({ Name = "effects/b.sbd", FixedData = { { x = 0, y = 0 } } },)", "precache/b.lua");
    const gameflow::AssetEntry named{"precache/b.lua", gameflow::kAssetSoftbodyCache};
    gameflow::AssetLoader::LoadAsset(&named);
    // Loading replaces the entries instead of adding to them, so the first file's name is gone.
    EXPECT_EQ(Cache().Find("effects/test.sbd"), nullptr);
    EXPECT_NE(Cache().Find("effects/b.sbd"), nullptr);
    // The loader is held statically and would stay connected for later tests, so it is taken out
    // again.
    gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetSoftbodyCache, nullptr);
}

}  // namespace
