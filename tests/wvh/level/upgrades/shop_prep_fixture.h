#pragma once
// What the tests of the shop's preparation share (bought upgrades replacing objects, the
// stage's actors put back, the prop-menu choices): small Props, PropStates, Decos, Actors,
// PropMenu, MapRegions, Upgrades and effect tables in a temporary working folder; a level with
// a grid, a stage record the test edits, a HUD that records the upgrade tags it is told to
// drop, and the real controller with its name maps in reach; a fresh current profile.
//
// The props: Counter and BigCounter grant tea (one replaces the other), Espresso is held
// back until an upgrade brings it in, Shelf has the "prop_pickup" state. Slot 1 holds
// TeaBar (first) and CoffeeBar (second), slot 2 TeaCup and CoffeeCup, slot 3 Juicer and
// Blender; "wvh_gift_box" marks open slots. The PropMenu entries: slot 1 at stages 2 to 4
// (AffectsProvides milk[cream], AlsoAffectsSlots 2, ExplicitAffectsOrders latte[mocha]),
// slot 2 at stages 2 to 4, slot 3 at stages 7 to 8. The effect "fx_shine" is a silent sound
// effect, so every shine counts as one active effect until the effect system's next update.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/level/control/wvh_controller.h"

namespace shopprep {

class TagHUD : public testsupport::RecordingGameUI {
public:
    void RemoveUpgradeTags(const wvh::WVHUpgradeInfo& upgrade) override;
    std::vector<std::string> removedTags;  // the upgrades' names, in call order
};

class PrepLevel : public querytest::QueryLevel {
public:
    ~PrepLevel() override { EndHUDLoan(); }
    // Not owned: the test keeps it alive while the level lives.
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
};

class PrepController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    const std::map<std::string, std::string>& ProvidedItems() const { return m_ProvidedItemMap; }
    const std::map<std::string, std::string>& PropAliases() const { return m_PropAliasMap; }
    const std::map<std::string, std::string>& PropNames() const { return m_PropNameMap; }
};

class ShopPrepTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made through the object factory ("ACTOR", "PROP", "DECO") on tile (x, y); added to the
    // scene, or held back. Fails the test (and answers none) when the factory refuses.
    wvh::WVHObj* Make(const std::string& kind, const std::string& name, int32_t x = 1, int32_t y = 1);
    wvh::WVHObj* HoldBack(const std::string& kind, const std::string& name, int32_t x = 1, int32_t y = 1);
    template <typename T>
    T* MakeAs(const std::string& kind, const std::string& name, int32_t x = 1, int32_t y = 1) {
        return dynamic_cast<T*>(Make(kind, name, x, y));
    }
    // The stage's Index, HideProps and Actors texts.
    void SetStage(int32_t index, const std::string& hideProps = "", const std::string& actors = "");
    // The data names of the scene's props (the level's list order), and of the held-back objects.
    std::vector<std::string> SceneProps();
    std::vector<std::string> HeldBack();
    // The number of "fx_shine" effects started since the last call.
    size_t TakeShines();

    testsupport::TempDir dir;
    wvh::WVHStagesInfo stage;
    TagHUD hud;
    wvh::WVHProfile* profile = nullptr;  // owned by the save data
    PrepLevel level;                     // after what it uses: it goes first
    PrepController controller{&level};

private:
    char m_previous[4096] = {};
};

}  // namespace shopprep
