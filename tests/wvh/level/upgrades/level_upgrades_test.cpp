// The level's side of a bought upgrade: held-back objects brought in, prop kinds replaced in
// place, decorations swapped through the factory, the pick-up props hidden for the shop, and
// the stage's actors put back on their waypoints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/level/upgrades/shop_prep_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace shopprep {
namespace {

using Names = std::vector<std::string>;

const wvh::WVHUpgradeInfo& Upgrade(const char* name) {
    const wvh::WVHUpgradeInfo* upgrade = wvh::WVHUpgradeData::Instance().FindByName(name);
    EXPECT_NE(upgrade, nullptr) << name;
    return *upgrade;
}

std::string UpgradeKindOf(const wvh::WVHProp* prop) { return prop->GetPropInfo() ? prop->GetPropInfo()->NameText() : ""; }

using LevelUpgradeTest = ShopPrepTest;

TEST_F(LevelUpgradeTest, NewEntryBringsEveryHeldBackObjectInOnceWithAShine) {
    wvh::WVHObj* first = HoldBack("PROP", "Espresso", 2, 2);
    HoldBack("PROP", "Counter", 3, 2);
    wvh::WVHObj* second = HoldBack("PROP", "espresso", 4, 2);
    first->SetVisible(false);

    level.ApplyUpgrade(Upgrade("Brew"));
    // From the back of the held-back list.
    EXPECT_EQ(SceneProps(), (Names{"espresso", "Espresso"}));
    EXPECT_EQ(HeldBack(), (Names{"Counter"}));
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(TakeShines(), 2u);
    // Objects brought in keep their kind: no rename is recorded for "new".
    EXPECT_TRUE(controller.PropNames().empty());

    level.ApplyUpgrade(Upgrade("Brew"));
    EXPECT_EQ(SceneProps().size(), 2u);
    EXPECT_EQ(TakeShines(), 0u);
    EXPECT_EQ(hud.removedTags, (Names{"Brew", "Brew"}));
}

TEST_F(LevelUpgradeTest, ReplacedKindIsStillFoundByItsFirstKind) {
    auto* a = MakeAs<wvh::WVHProp>("PROP", "Counter", 1, 1);
    auto* b = MakeAs<wvh::WVHProp>("PROP", "Counter", 2, 1);
    auto* other = MakeAs<wvh::WVHProp>("PROP", "Shelf", 3, 1);
    auto* plant = MakeAs<wvh::WVHDeco>("DECO", "Plant", 5, 3);
    ASSERT_TRUE(a && b && other && plant);
    a->SetGlow(true, 0.0f);
    plant->SetXOffset(0.01f);
    level.SetHover(plant);

    level.ApplyUpgrade(Upgrade("Grow"));
    EXPECT_EQ(UpgradeKindOf(a), "BigCounter");
    EXPECT_EQ(UpgradeKindOf(b), "BigCounter");
    EXPECT_EQ(UpgradeKindOf(other), "Shelf");
    EXPECT_FALSE(a->IsGlowing());
    std::vector<wvh::WVHProp*> found;
    level.FindPropsByName(names::HashedName("Counter"), found, true);
    EXPECT_EQ(found, (std::vector<wvh::WVHProp*>{a, b}));
    found.clear();
    level.FindPropsByName(names::HashedName("Counter"), found, false);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(controller.ResolvePropName("counter"), "BigCounter");

    // The plant went; a palm stands in its place, and the pointer forgot the old one.
    std::vector<wvh::WVHDeco*> decos;
    level.FindDecosByName(names::HashedName("Plant"), decos);
    EXPECT_TRUE(decos.empty());
    level.FindDecosByName(names::HashedName("Palm"), decos);
    ASSERT_EQ(decos.size(), 1u);
    EXPECT_EQ(decos[0]->GetTileX(), 5);
    EXPECT_EQ(decos[0]->GetTileY(), 3);
    EXPECT_FLOAT_EQ(decos[0]->GetXOffset(), 0.01f);
    EXPECT_EQ(level.GetHover(), nullptr);
    EXPECT_EQ(TakeShines(), 3u);
    EXPECT_EQ(hud.removedTags, (Names{"Grow"}));
}

TEST_F(LevelUpgradeTest, DecorationKindTheFactoryCannotMakeStopsThatReplacement) {
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter");
    auto* plant1 = MakeAs<wvh::WVHDeco>("DECO", "Plant", 1, 2);
    auto* plant2 = MakeAs<wvh::WVHDeco>("DECO", "Plant", 2, 2);
    MakeAs<wvh::WVHDeco>("DECO", "Rug", 3, 2);
    ASSERT_TRUE(counter && plant1 && plant2);
    testsupport::LogCapture log;

    level.ApplyUpgrade(Upgrade("Broken"));
    EXPECT_EQ(log.Count("Failed to create replacement deco Fountain for old deco Plant"), 1);
    // The props of the upgrade were replaced first; both plants stay as they were.
    EXPECT_EQ(UpgradeKindOf(counter), "GoldBar");
    std::vector<wvh::WVHDeco*> decos;
    level.FindDecosByName(names::HashedName("Plant"), decos);
    EXPECT_EQ(decos, (std::vector<wvh::WVHDeco*>{plant1, plant2}));
    // The next entry of the list is a replacement of its own.
    decos.clear();
    level.FindDecosByName(names::HashedName("Palm"), decos);
    EXPECT_EQ(decos.size(), 1u);
}

TEST_F(LevelUpgradeTest, NamesThatMatchNothingChangeNothing) {
    MakeAs<wvh::WVHProp>("PROP", "Shelf");
    HoldBack("PROP", "TeaBar");
    level.ReplaceObject(names::HashedName("Missing"), names::HashedName("Counter"));
    level.ReplaceObject(names::HashedName("new"), names::HashedName("Missing"));
    level.RevealObject("Missing");
    EXPECT_EQ(SceneProps(), (Names{"Shelf"}));
    EXPECT_EQ(HeldBack(), (Names{"TeaBar"}));
    EXPECT_EQ(TakeShines(), 0u);
}

TEST_F(LevelUpgradeTest, RevealMovesTheLastHeldBackObjectOfTheName) {
    wvh::WVHObj* first = HoldBack("PROP", "TeaBar", 1, 1);
    wvh::WVHObj* last = HoldBack("PROP", "TeaBar", 2, 1);
    level.RevealObject("teabar");
    ASSERT_EQ(level.GetObjects().Count(), 1u);
    EXPECT_EQ(level.GetObjects().At(0), last);
    EXPECT_EQ(level.GetHiddenObjects().At(0), first);
}

TEST_F(LevelUpgradeTest, PickupPropsVanishAndComeBack) {
    auto* shelf = MakeAs<wvh::WVHProp>("PROP", "Shelf");
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter");
    level.SetPickupPropsVisible(false);
    EXPECT_FALSE(shelf->IsVisible());
    EXPECT_TRUE(counter->IsVisible());
    level.SetPickupPropsVisible(true);
    EXPECT_TRUE(shelf->IsVisible());
}

// The stage lists Heroine on waypoint 1, Server on waypoint 2 and Ghost on a waypoint that
// does not exist; Heroine stands elsewhere, busy, and a customer is in the shop.
class ResetActorsTest : public ShopPrepTest {
protected:
    void SetUp() override {
        ShopPrepTest::SetUp();
        SetStage(3, "", "Heroine[1], Server[2], Ghost[7]");
        level.AddWaypoint(0, 0, 5);
        level.AddWaypoint(0, 1, 0);
        level.AddWaypoint(0, 2, 0);
        heroine = MakeAs<wvh::WVHActor>("ACTOR", "Heroine", 6, 4);
        guest = MakeAs<wvh::WVHActor>("ACTOR", "Guest", 3, 3);
        ASSERT_TRUE(heroine && guest);
        heroine->SetState("busy");
        heroine->SetWalkSpeedFactor(2.5f);
        heroine->AddActions("wait[10], wait[10]", nullptr, "test");
        ASSERT_FALSE(heroine->GetActionQueue().empty() && !heroine->GetCurrentAction());
    }

    friend void ExpectReset(ResetActorsTest& test, bool place);
    wvh::WVHActor* Server() { return dynamic_cast<wvh::WVHActor*>(level.FindObjectByName("Server")); }

    wvh::WVHActor* heroine = nullptr;
    wvh::WVHActor* guest = nullptr;
};

// Heroine is reset (and with place moved to waypoint 1), Server is made on waypoint 2, the
// customer is removed and Ghost's missing waypoint is logged.
void ExpectReset(ResetActorsTest& test, bool place);

TEST_F(ResetActorsTest, InPlace) { ExpectReset(*this, false); }
TEST_F(ResetActorsTest, OnTheirWaypoints) { ExpectReset(*this, true); }

TEST_F(ResetActorsTest, ChangesWaitWhileTheCallerWalksTheList) {
    level.GetObjects().BeginWalk();
    level.ResetActors(true);
    EXPECT_NE(level.FindObjectByName("Guest"), nullptr);
    EXPECT_EQ(Server(), nullptr);
    level.GetObjects().Flush();
    EXPECT_EQ(level.FindObjectByName("Guest"), nullptr);
    EXPECT_NE(Server(), nullptr);
}

void ExpectReset(ResetActorsTest& test, bool place) {
    testsupport::LogCapture log;
    wvh::WVHActor* heroine = test.heroine;
    EXPECT_EQ(test.level.ResetActors(place), 3);

    EXPECT_EQ(test.level.FindObjectByName("Guest"), nullptr);
    EXPECT_TRUE(heroine->GetState().IsEmpty());
    EXPECT_TRUE(heroine->GetActionQueue().empty());
    EXPECT_FLOAT_EQ(heroine->GetWalkSpeedFactor(), 1.0f);
    EXPECT_EQ(heroine->GetCurrentAnimation().name, "frontface_idle1");
    EXPECT_EQ(heroine->GetTileX(), place ? 1 : 6);
    EXPECT_EQ(heroine->GetTileY(), place ? 0 : 4);
    // A missing actor is made on its waypoint whatever place says.
    wvh::WVHActor* server = test.Server();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetTileX(), 2);
    EXPECT_EQ(server->GetTileY(), 0);
    EXPECT_EQ(log.Count("Basic waypoint / actor pair is invalid because waypoint doesn't exist: Ghost[7]"), 1);
}

}  // namespace
}  // namespace shopprep

namespace shopprep {
namespace {

// A loaded stage is prepared with the profile's prop-menu choices and bought upgrades.
TEST_F(LevelUpgradeTest, PreparedStageShowsTheChoicesAndTheBoughtUpgrades) {
    dir.Write(wvh::WVHStagesData::kFileName, "Stages = { { Name = 'prep', Index = 3 } }\n");
    wvh::WVHStagesData::Instance().Load();
    level.UseStageName("prep");
    profile->AddUpgrade("Grow");
    profile->AddUpgrade("Brew");
    profile->SetMenuChoice(1, "CoffeeBar");
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter");
    MakeAs<wvh::WVHDeco>("DECO", "Plant", 3, 3);
    wvh::WVHObj* bar = HoldBack("PROP", "TeaBar", 2, 1);
    HoldBack("PROP", "Espresso", 4, 1);
    HoldBack("PROP", "Juicer", 5, 1);

    level.PrepareLevel();
    EXPECT_EQ(UpgradeKindOf(counter), "BigCounter");
    EXPECT_EQ(controller.ResolvePropName("Counter"), "BigCounter");
    EXPECT_EQ(UpgradeKindOf(dynamic_cast<wvh::WVHProp*>(bar)), "CoffeeBar");
    std::vector<wvh::WVHDeco*> palms;
    level.FindDecosByName(names::HashedName("Palm"), palms);
    EXPECT_EQ(palms.size(), 1u);
    EXPECT_EQ(SceneProps(), (Names{"BigCounter", "CoffeeBar", "Espresso"}));
    // Juicer's slot is not offered at this stage: it stays held back, without a box.
    EXPECT_EQ(HeldBack(), (Names{"Juicer"}));
    ASSERT_EQ(controller.GetPendingMenuEntries().size(), 1u);
    EXPECT_EQ(controller.GetPendingMenuEntries()[0]->NameText(), "cups");
    // Nothing bought at the preparation removes a shop tag.
    EXPECT_TRUE(hud.removedTags.empty());
}

}  // namespace
}  // namespace shopprep
