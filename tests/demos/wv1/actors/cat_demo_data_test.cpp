// The demo's data for the shop cat, as the game's loaders read it: the patience constants, the
// cat's tips (hungry, and at a table of guests who dislike cats) and their texts in both
// languages, and (on the offscreen device) the two pictures of the patience bar as sprites the
// loading screen loads, giving the bar its size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/wv1/actions/wv1_cat_actions.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/script_constants.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_sprite_sets.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/demos/wv1/demo_tips.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/objects/prop/wvh_progress_bar.h"

namespace {

using demotest::ExpectNoProblemLine;

class CatDemoData : public demotest::DemoDataFolderTest {};

// The first day runs 120 s (infos/stages.lua) and its last parties about a minute more: the
// cat's patience outlasts half of that, so a cat fed when it asks stays content to the end.
TEST_F(CatDemoData, TheConstantsGiveTheCatMoreThanHalfTheFirstDay) {
    testsupport::LogCapture log;
    script::ScriptConstants constants;
    constants.LoadConstants(script::ScriptConstants::kFileName);
    const wv1::WV1CatPatience patience = wv1::WV1CatPatience::FromConstants(constants);
    EXPECT_FLOAT_EQ(patience.easy, 120.0f);
    EXPECT_FLOAT_EQ(patience.normal, 100.0f);
    EXPECT_FLOAT_EQ(patience.hard, 80.0f);
    // Each name is defined in the file, not left to the default.
    for (const char* name :
         {"DIFFICULTY_EASY_TUFT_PATIENCE", "DIFFICULTY_NORMAL_TUFT_PATIENCE", "DIFFICULTY_HARD_TUFT_PATIENCE"})
        EXPECT_NE(constants.GetValue(name, -1.0f), -1.0f) << name;
    ExpectNoProblemLine(log);
}

TEST_F(CatDemoData, TheCatsTipsAreInBothLanguages) {
    testsupport::LogCapture log;
    wvh::ReloadFrameworkTables();
    ExpectNoProblemLine(log);
    // The hungry cat's tip, and the one the influence action shows at a table of cat haters.
    for (const char* name : {"tip_cat_angry", wv1::WV1ApplyCatInfluence::kDislikeTip})
        demotest::ExpectTipTextsInBothLanguages(name);
}

class CatDemoGl : public demotest::DemoShopGl {
protected:
    CatDemoGl() : demotest::DemoShopGl({"infos", "ui_img", "vanim"}, {}) {}
};

// The loading screen's asset list names the cat's sprite set; read as it reads it, the set
// gives the bar its two pictures and the bar takes the empty picture's size.
TEST_F(CatDemoGl, TheBarsPicturesAreSpritesTheLoadingScreenLoads) {
    testsupport::LogCapture log;
    ASSERT_TRUE(demotest::AddListedSpriteSet("ui_img/cat/sprites.lua"));
    for (const char* name : {"bartimer_empty", "bartimer_full"}) demotest::ExpectSpriteLoads(name);
    math::Counter patience;
    patience.Start(50.0f);
    wvh::WVHProgressBar bar(nullptr, wv1::WV1CatLogic::kBarName, &patience, {0.0f, 0.0f}, true,
                            wv1::WV1CatLogic::kBarImage);
    EXPECT_GT(bar.GetSize().x, 0.0f);
    EXPECT_GT(bar.GetSize().y, 0.0f);
    // A wide, flat bar.
    EXPECT_GT(bar.GetSize().x * static_cast<float>(math::kDefaultScreenWidth),
              2.0f * bar.GetSize().y * static_cast<float>(math::kDefaultScreenHeight));
    ExpectNoProblemLine(log);
}

}  // namespace
