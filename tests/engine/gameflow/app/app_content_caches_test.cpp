// What the default services clear when the application unloads the game's content: the
// atlas pages give their render targets back to the renderer's pool.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gameflow/app/app_services.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/support/gl/images_test_support.h"

namespace {

using AppContentCachesTest = imagestest::ImagesGlTest;

TEST_F(AppContentCachesTest, ClearingContentCachesGivesTheAtlasPagesBack) {
    graphics::AtlasCache& atlas = graphics::AtlasCache::Instance();
    const graphics::AtlasCache::AtlasEntry::Rectangle rectangle{0.0f, 0.0f, 0.25f, 0.25f};
    graphics::AtlasCache::AtlasEntry* entry = atlas.AddImage(
        std::make_unique<graphics::AtlasCache::AtlasEntry>("unload_test", nullptr, nullptr, nullptr, false, rectangle));
    atlas.Update();
    ASSERT_NE(entry->GetPage(), nullptr);
    ASSERT_NE(entry->GetPage()->GetTarget(), nullptr);
    graphics::ImageCachePool& pool = *Renderer().GetRenderCachePool();
    const size_t used = pool.GetUsed().size();

    gameflow::AppServices::Get().ClearContentCaches();
    EXPECT_EQ(entry->GetPage()->GetTarget(), nullptr);
    EXPECT_EQ(pool.GetUsed().size(), used - 1);
    // The entry stays for the next re-pack.
    EXPECT_EQ(atlas.FindEntry("unload_test"), entry);

    atlas.ReleaseImage("unload_test", true);
    atlas.Update();
    EXPECT_TRUE(atlas.GetPages().empty());
}

}  // namespace
