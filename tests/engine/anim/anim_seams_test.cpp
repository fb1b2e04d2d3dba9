// The library's seams as the program connects them: unloading the game empties the particle
// cache, whose pooled systems hold sprites.

#include <gtest/gtest.h>

#include "engine/anim/anim_seams.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/gameflow/app/app_language_hooks.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/flow/ui_state_scene.h"
#include "engine/gameflow/loading/asset_loader.h"
#include "engine/gameflow/transition/swirl_picture.h"
#include "engine/ui/movers/ui_mover.h"
#include "tests/engine/anim/part2d/part2d_test_support.h"

namespace {

using AnimSeams = part2dtest::Part2DTest;

TEST_F(AnimSeams, UnloadingTheGameEmptiesTheParticleCache) {
    WriteFile("effects/seam.p2d", R"(Part2D = { { Image = "effects/dot.png", MaxC = 3 } })");
    anim::ConnectSeams();
    anim::ConnectSeams();  // a second connection adds nothing twice

    part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
    cache.Release(cache.Acquire("effects/seam.p2d"));
    ASSERT_NE(cache.FindRecord("effects/seam.p2d"), nullptr);

    gameflow::AppServices::Get().ClearContentCaches();
    EXPECT_EQ(cache.FindRecord("effects/seam.p2d"), nullptr);
    // The cache works again afterwards: the file is read anew.
    part2d::Part2D* again = cache.Acquire("effects/seam.p2d");
    ASSERT_NE(again, nullptr);
    cache.Release(again);

    // The other seams go back to their unconnected state for the next tests.
    ui::SetMoverParticlesMaker(nullptr);
    gameflow::SetSwirlPictureMaker(nullptr);
    gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetBipeds, nullptr);
    gameflow::AssetLoader::SetExternalLoader(gameflow::kAssetSoftbodyCache, nullptr);
    gameflow::AppLanguageHooks::SetTextClearer(nullptr);
    gameflow::UIStateScene::SetFactory(nullptr);
}

}  // namespace
