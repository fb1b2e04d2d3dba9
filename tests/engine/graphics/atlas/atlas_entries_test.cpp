// The atlas cache's entries: adding, acquiring and releasing by name with reference counts,
// what marks the cache dirty, and a second entry of a name that is already present.
#include <gtest/gtest.h>

#include "tests/engine/graphics/atlas/atlas_test_support.h"

namespace atlastest {
namespace {

using AtlasEntriesTest = AtlasTest;

TEST_F(AtlasEntriesTest, AcquireRaisesTheCountAndOnlyAChangedOptionMarksTheCacheDirty) {
    graphics::AtlasCache::AtlasEntry* added = Add("Menu/Button", 10, 10);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetRefCount(), 1);
    EXPECT_TRUE(m_cache->IsDirty());
    m_cache->Update();
    ASSERT_FALSE(m_cache->IsDirty());

    // Same option: one more user, nothing to re-pack. Names match without regard to case.
    EXPECT_EQ(m_cache->AcquireEntry("MENU/BUTTON", false), added);
    EXPECT_EQ(added->GetRefCount(), 2);
    EXPECT_FALSE(m_cache->IsDirty());

    // Another option: stored, and the picture must be packed again.
    EXPECT_EQ(m_cache->AcquireEntry("menu/button", true), added);
    EXPECT_EQ(added->GetRefCount(), 3);
    EXPECT_TRUE(added->GetOption());
    EXPECT_TRUE(m_cache->IsDirty());

    EXPECT_EQ(m_cache->AcquireEntry("menu/other", false), nullptr);
}

TEST_F(AtlasEntriesTest, ReleasingDestroysTheEntryWhenItsLastUserLetsGo) {
    Add("icon", 10, 10);
    m_cache->AcquireEntry("icon", false);
    m_cache->Update();

    graphics::AtlasCache::AtlasEntry* still = m_cache->ReleaseImage("ICON", false);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetRefCount(), 1);
    EXPECT_EQ(m_destroyed, 0);
    EXPECT_FALSE(m_cache->IsDirty());

    EXPECT_EQ(m_cache->ReleaseImage("icon", false), nullptr);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(m_cache->GetEntryCount(), 0u);
    EXPECT_EQ(m_cache->FindEntry("icon"), nullptr);

    // A second release finds nothing; asked to, it still marks the cache dirty.
    EXPECT_EQ(m_cache->ReleaseImage("icon", false), nullptr);
    EXPECT_FALSE(m_cache->IsDirty());
    EXPECT_EQ(m_cache->ReleaseImage("icon", true), nullptr);
    EXPECT_TRUE(m_cache->IsDirty());
    EXPECT_EQ(m_destroyed, 1);

    // The re-pack after a release no longer packs the entry.
    m_cache->Update();
    EXPECT_TRUE(m_cache->GetPages().empty());
}

TEST_F(AtlasEntriesTest, AddingAKnownNameKeepsTheRegisteredEntryAndDestroysTheNewOne) {
    graphics::AtlasCache::AtlasEntry* first = Add("panel", 10, 10);
    m_cache->Update();

    graphics::AtlasCache::AtlasEntry* again = Add("PANEL", 50, 50);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(m_cache->GetEntryCount(), 1u);
    EXPECT_FALSE(m_cache->IsDirty());

    // Both users release: the one entry goes with the second release.
    EXPECT_EQ(m_cache->ReleaseImage("panel", false), first);
    EXPECT_EQ(m_cache->ReleaseImage("panel", false), nullptr);
    EXPECT_EQ(m_destroyed, 2);
}

TEST_F(AtlasEntriesTest, AnEntryWithoutANameIsNotAdded) {
    EXPECT_EQ(m_cache->AddImage(nullptr), nullptr);
    EXPECT_EQ(Add("", 10, 10), nullptr);
    EXPECT_EQ(m_destroyed, 1);
    EXPECT_EQ(m_cache->GetEntryCount(), 0u);
    EXPECT_FALSE(m_cache->IsDirty());
}

}  // namespace
}  // namespace atlastest
