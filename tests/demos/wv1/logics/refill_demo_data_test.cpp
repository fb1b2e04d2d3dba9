// The demo's data for the refill shelves: the two tips of the pickup set with their texts in
// both languages, and (on the offscreen device) the ten stock pictures as sprites the loading
// screen loads, which give the demo's tea shelf its pictures at the level's zoom.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/logics/wv1_prop_logic.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_sprite_sets.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/demos/wv1/demo_tips.h"
#include "tests/demos/wv1/logics/framework_refill_logics.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace {

using demotest::ExpectNoProblemLine;

class RefillDemoData : public demotest::DemoDataFolderTest {};

TEST_F(RefillDemoData, ThePickupTipsAreInBothLanguages) {
    testsupport::LogCapture log;
    wvh::ReloadFrameworkTables();
    ExpectNoProblemLine(log);
    for (const char* name : {"tip_refill", "tip_inventory_full"}) demotest::ExpectTipTextsInBothLanguages(name);
    // The empty shelf's tip points at the shelf's refill prop.
    EXPECT_EQ(wvh::WVHTutorialPopupData::Instance().FindByName("tip_refill")->attentionObj.name, "refiller");
}

class RefillDemoGl : public demotest::DemoShopGl {
protected:
    RefillDemoGl() : demotest::DemoShopGl({"infos", "ui_img", "vanim", "effects"}, {}) {}
    void TearDown() override {
        refilltest::RestoreFrameworkRefillLogics();
        wvh::WVHConfig::SetInstance(nullptr);
        demotest::DemoShopGl::TearDown();
    }
};

// The loading screen's asset list names the refill set; read as it reads it, it gives the ten
// pictures, and the demo's tea shelf (made by the game's logic) sizes each at the level's zoom.
TEST_F(RefillDemoGl, TheStockPicturesAreSpritesTheLoadingScreenLoads) {
    testsupport::LogCapture log;
    ASSERT_TRUE(demotest::AddListedSpriteSet("ui_img/refill/sprites.lua"));
    for (int n = 0; n < wv1::WV1PropLogicRefillable::kPictureCount; ++n) {
        demotest::ExpectSpriteLoads("ui_refill_" + std::to_string(n));
    }

    wvh::WVHConfig config;
    wvh::WVHConfig::SetInstance(&config);
    wv1::RegisterRefillLogics();
    {
        wvh::WVHLevel level;
        auto ownedShelf = std::make_unique<wvh::WVHProp>(&level);
        auto* shelf = ownedShelf.get();
        shelf->SetTypeName("PROP");
        ASSERT_TRUE(shelf->Init("TeaShelf"));
        level.AddObject(std::move(ownedShelf));
        auto* logic = dynamic_cast<wv1::WV1PropLogicRefillable*>(shelf->GetLogic());
        ASSERT_NE(logic, nullptr);
        const ui::UISprite& picture = logic->GetStockPicture();
        EXPECT_EQ(picture.GetName(), "ui_refill_" + std::to_string(logic->GetStock()));
        math::Vec2 natural(0.0f, 0.0f);
        picture.GetSize(natural, level.GetZoom());
        EXPECT_GT(natural.x, 0.0f);
        EXPECT_FLOAT_EQ(picture.GetDrawSize().x, natural.x);
        EXPECT_FLOAT_EQ(picture.GetDrawSize().y, natural.y);
        // Drawn just past the bottom-right corner of what the shelf drew, by half its size per
        // UI scale step.
        logic->RenderAfter(math::Vec2(0.0f, 0.0f), 1.0f);
        math::Vec2 min(0.0f, 0.0f);
        math::Vec2 max(0.0f, 0.0f);
        shelf->GetRenderBounds(min, max);
        const math::Vec2 expected = max + picture.GetDrawSize() * (wvh::WVHUtil::GetUIScaleStep() * 0.5f);
        EXPECT_FLOAT_EQ(picture.GetPosition().x, expected.x);
        EXPECT_FLOAT_EQ(picture.GetPosition().y, expected.y);
    }
    ExpectNoProblemLine(log);
}

}  // namespace
