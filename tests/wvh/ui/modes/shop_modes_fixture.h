#pragma once
// What the tests of the modes before the day (upgrades, prop menu, cutscenes, the queue)
// share: the level of the mode tests with the UI layer connected, whose upgrade placement,
// tips and actor reset (the level layer's work, tested there) are recorded; small Props,
// Decos, Upgrades, UpgradeEffects, PropMenu and Stages tables; a current profile; the shop
// page's panel ("ui/upgrade_menu.ui" with its play button); and props and actors that count
// how often a cutscene stopped and resumed them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wvh/ui/modes/modes_fixture.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
class WVHProfile;
class WVHUpgradeUI;
}  // namespace wvh

namespace modestest {

class ShopLevel : public ModesLevel {
public:
    struct Tip {
        std::string name;
        wvh::WVHObj* target = nullptr;
    };

    // Records the upgrade; the held-back objects its "new" entries name come into the scene
    // and leave the held-back list, as the level's placement does.
    void ApplyUpgrade(const wvh::WVHUpgradeInfo& upgrade) override;
    void TriggerTipPopup(const std::string& tip, bool checkShown, wvh::WVHObj* target, void* userData,
                         TipCallback callback, wvh::WVHObj* context) override;
    int32_t ResetActors(bool place) override;
    // The level goes on without a cutscene manager.
    void DropCutsceneManager();
    // Makes the object a held-back one: not in the scene.
    void HoldBack(std::unique_ptr<wvh::WVHObj> object) { m_HiddenObjects.Add(std::move(object)); }
    bool InScene(const wvh::WVHObj* object) const;
    bool IsHeldBack(const wvh::WVHObj* object) const;

    std::vector<std::string> applied;
    std::vector<Tip> tips;
    std::vector<bool> resets;
};

// A prop or an actor that counts the cutscene calls it gets.
class CountingProp : public wvh::WVHProp {
public:
    using WVHProp::WVHProp;
    void OnStartCutscene() override {
        ++stops;
        WVHProp::OnStartCutscene();
    }
    void OnEndCutscene() override {
        ++resumes;
        WVHProp::OnEndCutscene();
    }
    int32_t stops = 0;
    int32_t resumes = 0;
};

class CountingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    void OnStartCutscene() override {
        ++stops;
        WVHActor::OnStartCutscene();
    }
    void OnEndCutscene() override {
        ++resumes;
        WVHActor::OnEndCutscene();
    }
    int32_t stops = 0;
    int32_t resumes = 0;
};

class ShopModesTest : public ModesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ShopLevel& Shop() { return *static_cast<ShopLevel*>(m_Level.get()); }
    // The Upgrades and UpgradeEffects tables (Lua entries).
    void LoadUpgrades(const std::string& upgrades, const std::string& effects = "");
    void LoadPropMenu(const std::string& entries);
    // Stages with these Index values, in order (s1, s2, ...).
    void LoadStages(const std::vector<int32_t>& indices);
    wvh::WVHUpgradeUI* ShopPage();
    // The shop page is open or about to open.
    bool ShopShown();
    wvh::WVHProfile& Profile();
    // An object of the tables placed on tile (x, y), held back from the scene.
    wvh::WVHProp* AddHeldBackProp(const std::string& kind, int32_t x, int32_t y);
    wvh::WVHDeco* AddDeco(const std::string& kind, int32_t x, int32_t y);
    CountingProp* AddCountingProp(const std::string& kind, int32_t x, int32_t y);
    CountingActor* AddCountingActor(const std::string& kind, int32_t x, int32_t y);
    // The draws of one overlay pass of the mode.
    std::vector<testsupport::RecordingGraphics::Draw> OverlayDraws(wvh::WVHLevelMode& mode);
    // The alpha of the single untextured draw over the whole screen (1000 x 500) that the
    // mode's overlay pass makes; -1 for anything else.
    int OverlayAlpha(wvh::WVHLevelMode& mode);
};

}  // namespace modestest
