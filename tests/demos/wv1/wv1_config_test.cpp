// The game's framework factory: the launcher's step installs one WV1Config for the process,
// and every framework question reaches it through the framework's accessor. A level loaded
// from the game's data is made of the game's classes where the game has one and of the
// framework's elsewhere; the game's keywords are in place before the first look-up of each
// keyword factory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "demos/wv1/actions/wv1_dialog.h"
#include "demos/wv1/actors/wv1_actor.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "demos/wv1/level/wv1_controller.h"
#include "demos/wv1/level/wv1_item_balancer.h"
#include "demos/wv1/logics/wv1_prop_logic.h"
#include "demos/wv1/ui/wv1_map.h"
#include "demos/wv1/wv1_config.h"
#include "tests/demos/wv1/shop_world_test.h"
#include "tests/support/demo/scripted_day.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/map/wvh_map.h"

namespace {

class WV1ConfigTest : public ::testing::Test {
protected:
    // Install connects the UI layer's makers too: they go with the configuration, or a later
    // suite's framework level would build the game's modes and panels.
    void TearDown() override {
        uitest::DisconnectUiMakers();
        wvh::WVHConfig::SetInstance(nullptr);
    }
};

TEST_F(WV1ConfigTest, InstallMakesTheGamesFactoryTheFrameworksInstance) {
    wvh::WVHConfig& framework = wvh::WVHConfig::Instance();
    EXPECT_EQ(dynamic_cast<wv1::WV1Config*>(&framework), nullptr);

    wv1::WV1Config::Install();
    wvh::WVHConfig& installed = wvh::WVHConfig::Instance();
    EXPECT_NE(dynamic_cast<wv1::WV1Config*>(&installed), nullptr);
    EXPECT_NE(&installed, &framework);

    // One factory for the process: installing again keeps the same object.
    wv1::WV1Config::Install();
    EXPECT_EQ(&wvh::WVHConfig::Instance(), &installed);
    EXPECT_EQ(installed.GetGameStateName(), "game");
}

TEST_F(WV1ConfigTest, TheLevelFreeKindsAreTheGamesAndANewPlayerStandsAtTheFirstStage) {
    wv1::WV1Config::Install();
    wvh::WVHConfig& config = wvh::WVHConfig::Instance();
    std::unique_ptr<wvh::WVHMap> map = config.CreateMap();
    EXPECT_NE(dynamic_cast<wv1::WV1Map*>(map.get()), nullptr);
    std::unique_ptr<wvh::WVHItemBalancer> balancer = config.CreateItemBalancer();
    EXPECT_NE(dynamic_cast<wv1::WV1ItemBalancer*>(balancer.get()), nullptr);

    std::unique_ptr<wvh::WVHProfile> profile = config.CreateProfile();
    EXPECT_EQ(profile->m_HighestStageUnlocked, 1);
    EXPECT_EQ(profile->m_LastVisitedLevel, "STAGE_1");
}

// A level the framework loads from the game's data, as the game state loads it.
class WV1ConfigLevelTest : public demotest::ShopWorldTest {};

TEST_F(WV1ConfigLevelTest, TheLoadedLevelHasTheGamesClassesWhereTheGameHasOne) {
    demorun::ScriptedDay day(1, "demo_test");
    ASSERT_TRUE(day.IsLoaded());
    wvh::WVHLevel& level = day.GetLevel();

    int actors = 0;
    for (wvh::WVHObj* object : level.GetObjects()) {
        if (!object->IsActor()) continue;
        ++actors;
        EXPECT_NE(dynamic_cast<wv1::WV1Actor*>(object), nullptr) << object->GetDataName();
    }
    EXPECT_GT(actors, 0) << "the stage's heroine is on the level";

    auto* controller = dynamic_cast<wv1::WV1Controller*>(level.GetController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetItemsDiscarded(), 0);
    EXPECT_NE(dynamic_cast<wv1::WV1ItemBalancer*>(controller->GetItemBalancer()), nullptr);

    // Kinds the game leaves alone are the framework's own classes, not subclasses of them.
    ASSERT_NE(level.GetEventManager(), nullptr);
    EXPECT_EQ(typeid(*level.GetEventManager()), typeid(wvh::WVHEventManager));
    ASSERT_NE(level.GetCutsceneManager(), nullptr);
    EXPECT_EQ(typeid(*level.GetCutsceneManager()), typeid(wvh::WVHCutsceneManager));
}

// Each keyword factory lives for the process and runs its hook once, so the first uses are
// looked at in a fresh process of their own. The answer names the first thing found wrong.
enum FirstUse { kAllGood = 0, kDialogNotTheGames, kKeywordMissing, kCatLogicMissing, kRefillLogicMissing };

int FirstUsesSeeTheGamesKeywords() {
    wv1::WV1Config::Install();
    testsupport::StandInLevel level;
    wvh::WVHActor actor(&level);
    // The very first creation of an action: the hook has added the game's nine before the
    // look-up, so "dialog" is already the game's.
    std::unique_ptr<wvh::WVHAction> dialog = wvh::WVHAction::CreateFromName("dialog", &actor, "", nullptr);
    if (!dynamic_cast<wv1::WV1Dialog*>(dialog.get())) return kDialogNotTheGames;
    for (const char* keyword : {"apply_cat_influence", "remove_cat_influence", "emote_help", "reset_cat_patience",
                                "tutorial_customer_request", "tutorial_customer_cash", "tutorial_attach_prop_sprite",
                                "bastien_next_outfit"})
        if (!wvh::WVHAction::IsRegistered(keyword)) return kKeywordMissing;

    std::unique_ptr<wvh::WVHActorLogic> cat = wvh::WVHActorLogic::CreateFromName("wv1_cat", &actor, "");
    if (!dynamic_cast<wv1::WV1CatLogic*>(cat.get())) return kCatLogicMissing;

    wvh::WVHProp shelf(&level);
    std::unique_ptr<wvh::WVHPropLogic> refill = wvh::WVHPropLogic::CreateFromName("refillable_pickup", &shelf, "");
    if (!dynamic_cast<wv1::WV1PropLogicRefillable*>(refill.get())) return kRefillLogicMissing;
    return kAllGood;
}

TEST(WV1ConfigDeathTest, TheFirstUseOfEachKeywordFactoryFindsTheGamesKeywords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstUsesSeeTheGamesKeywords()), ::testing::ExitedWithCode(kAllGood), "");
}

}  // namespace
