// The upgrade mode over a running level with the UI layer's HUD and shop page: the objects
// the offered upgrades change glow (held-back objects shown for the mode only), a click opens
// the buy-item popup, a purchase pays once and is saved at once, and on the way out the glow
// goes and the effects of the bought upgrades (not of those a bought one replaces) are
// switched on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/bank/audio_set.h"
#include "engine/core/save/game_rms.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/anns_store.h"
#include "tests/wvh/ui/modes/shop_modes_fixture.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace upgrade_mode_test {

using Objects = std::vector<wvh::WVHObj*>;
using Names = std::vector<std::string>;

constexpr float kFrame = 0.05f;

// A bigger counter for the old one, a bar the level file held back and a palm for the plant;
// the espresso machine is offered from stage 2 on.
constexpr const char* kUpgrades =
    "  { Name = 'big_counter', ReplaceProp = 'Counter[BigCounter]', Cost = 150, LocalEffect = 'calm',"
    "    GlobalEffect = 'quick' },\n"
    "  { Name = 'bar', ReplaceProp = 'new[Bar]', ReplaceDeco = 'Plant[Palm]' },\n"
    "  { Name = 'espresso', ReplaceProp = 'Stove[Espresso]', AvailableFromIndex = 2, AvailableUntilIndex = 3 },\n";

constexpr const char* kEffects =
    "  { Name = 'quick1', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 1' },\n"
    "  { Name = 'quicker1', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 2' },\n"
    "  { Name = 'quicker2', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 3' },\n"
    "  { Name = 'calm1', AffectsWhere = 'customers', AffectsWhat = 'Patience', AffectsHow = 'add 1' },\n";

class UpgradeModeTest : public modestest::ShopModesTest {
protected:
    void SetUp() override {
        ShopModesTest::SetUp();
        LoadUpgrades(kUpgrades, kEffects);
        StartLevel();
        m_Mode = std::make_unique<wvh::WVHUpgradeMode>(m_Level.get());
    }
    void TearDown() override {
        m_Mode.reset();
        ShopModesTest::TearDown();
    }
    static Objects Filtered(wvh::WVHLevelMode& mode, const Objects& objects) {
        Objects kept = objects;
        mode.FilterClickable(kept);
        return kept;
    }
    static Names ActiveEffects() {
        Names names;
        for (const wvh::WVHUpgradeEffectInfo* effect : wvh::WVHUpgradeSystem::Instance().GetActiveEffects())
            names.push_back(effect->name.name);
        return names;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            float step = kFrame;
            m_Mode->Tick(step);
            Frame();
        }
    }

    std::unique_ptr<wvh::WVHUpgradeMode> m_Mode;
};

// The held-back bar is in the scene and glows while the mode lasts, and is out of it again
// afterwards, still held back; the counter and the plant the offered upgrades replace glow
// too, the other objects do not and cannot be clicked.
TEST_F(UpgradeModeTest, HeldBackObjectsComeInForTheModeAndGlowWithTheOtherCandidates) {
    wvh::WVHProp* counter = AddProp("Counter", 2, 2);
    wvh::WVHProp* stove = AddProp("Stove", 3, 2);
    wvh::WVHProp* held = AddHeldBackProp("Bar", 4, 2);
    wvh::WVHDeco* plant = AddDeco("Plant", 5, 2);
    m_Mode->OnEnter();
    EXPECT_FALSE(m_Mode->IsFinished());
    EXPECT_TRUE(Shop().InScene(held));
    EXPECT_TRUE(Shop().IsHeldBack(held));
    EXPECT_TRUE(counter->IsGlowing());
    EXPECT_TRUE(held->IsGlowing());
    EXPECT_TRUE(plant->IsGlowing());
    EXPECT_FALSE(stove->IsGlowing()) << "the espresso machine is not offered at stage 1";
    EXPECT_EQ(Filtered(*m_Mode, {counter, stove, held, plant}), (Objects{counter, held, plant}));
    EXPECT_TRUE(m_Mode->ForcesHints());
    EXPECT_FALSE(m_Mode->AllowsPause());
    // Entering again does not put the bar in twice.
    m_Mode->OnEnter();
    size_t inScene = 0;
    for (wvh::WVHObj* object : m_Level->GetObjects()) inScene += object == held ? 1u : 0u;
    EXPECT_EQ(inScene, 1u);

    m_Mode->OnDone();
    EXPECT_TRUE(m_Mode->IsFinished());
    m_Mode->OnExit();
    EXPECT_FALSE(Shop().InScene(held));
    EXPECT_TRUE(Shop().IsHeldBack(held));
    EXPECT_FALSE(counter->IsGlowing());
    EXPECT_FALSE(held->IsGlowing());
    EXPECT_FALSE(plant->IsGlowing());
    EXPECT_TRUE(ActiveEffects().empty()) << "nothing bought";
}

TEST_F(UpgradeModeTest, AHeldBackObjectThatAPurchaseBroughtInStays) {
    wvh::WVHProp* held = AddHeldBackProp("Bar", 4, 2);
    m_Mode->OnEnter();
    ASSERT_TRUE(m_Mode->OnClickObject(held, held->GetPosition()));
    ASSERT_NE(m_Mode->GetSelectedUpgrade(), nullptr);
    EXPECT_EQ(m_Mode->GetSelectedUpgrade()->name.name, "bar");
    m_Mode->OnAction();
    m_Mode->OnDone();
    m_Mode->OnExit();
    EXPECT_TRUE(Shop().InScene(held));
    EXPECT_FALSE(Shop().IsHeldBack(held));
}

// The sound bank plays its variants in turn: the last variant played counts the plays.
TEST_F(UpgradeModeTest, APurchasePaysItsCostOnceAndPlaysTheUpgradeSound) {
    WriteFile("sounds/soundbank.lua",
              "SoundBank = {\n"
              "  { Name = 'product_upgrade', Filename = 'sounds/a.wav', Cyclic = 1 },\n"
              "  { Name = 'product_upgrade', Filename = 'sounds/b.wav' },\n"
              "  { Name = 'product_upgrade', Filename = 'sounds/c.wav' },\n"
              "}\n");
    audio::Audio& device = audio::Audio::Instance();
    device.Init("sounds/soundbank.lua", false);
    ASSERT_NE(device.GetSoundBanks(), nullptr);
    const audio::AudioSubset* sound = device.GetSoundBanks()->Find(wvh::WVHUpgradeMode::kBuySound);
    ASSERT_NE(sound, nullptr);
    Profile().m_Money = 500;
    wvh::WVHProp* counter = AddProp("Counter", 2, 2);
    wvh::WVHProp* crate = AddProp("Crate", 3, 2);
    m_Mode->OnEnter();

    // A click on something no upgrade changes is taken and selects nothing.
    EXPECT_TRUE(m_Mode->OnClickObject(crate, crate->GetPosition()));
    EXPECT_EQ(m_Mode->GetSelectedUpgrade(), nullptr);
    m_Mode->OnAction();
    EXPECT_EQ(Profile().m_Money, 500);
    EXPECT_TRUE(Shop().applied.empty());

    EXPECT_TRUE(m_Mode->OnClickObject(counter, counter->GetPosition()));
    ASSERT_NE(m_Mode->GetSelectedUpgrade(), nullptr);
    EXPECT_EQ(m_Mode->GetSelectedUpgrade()->name.name, "big_counter");
    m_Mode->OnAction();
    EXPECT_EQ(Profile().m_Money, 350);
    EXPECT_TRUE(Profile().HasUpgrade("big_counter"));
    EXPECT_EQ(Shop().applied, (Names{"big_counter"}));
    EXPECT_EQ(sound->lastIndex, 0) << "played once";

    // The buy button pressed again, or the same upgrade selected again, buys nothing more.
    m_Mode->OnAction();
    EXPECT_TRUE(m_Mode->OnClickObject(counter, counter->GetPosition()));
    m_Mode->OnAction();
    EXPECT_EQ(Profile().m_Money, 350);
    EXPECT_EQ(Shop().applied.size(), 1u);
    EXPECT_EQ(sound->lastIndex, 0);
    device.Free();
}

// A purchase reaches the save file at once: the money paid and the upgrade owned. A press
// that buys nothing writes nothing.
TEST_F(UpgradeModeTest, APurchaseIsSavedAtOnce) {
    WriteFile("save/keep", "");
    wvhtest::AnnsStore store;
    ASSERT_TRUE(store.Open("save"));
    Profile().m_Money = 500;
    wvh::WVHProp* counter = AddProp("Counter", 2, 2);
    m_Mode->OnEnter();
    EXPECT_TRUE(m_Mode->OnClickObject(counter, counter->GetPosition()));
    testsupport::LogCapture log;
    m_Mode->OnAction();
    m_Mode->OnAction();
    EXPECT_EQ(log.Count("Progress saved (purchase)"), 1) << log.Text();

    // What the next start reads from the folder.
    store.Close();
    savetest::TestHost host("save");
    wvh::WVHGameRMS saved(host);
    save::GameRMS::SetInstance(&saved);
    saved.Load();
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetProfile(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_Money, 350);
    EXPECT_TRUE(profile->HasUpgrade("big_counter"));
    save::GameRMS::SetInstance(nullptr);
}

// On the way out the bought upgrades give their local effect to the props they changed and
// switch on their global effects; an upgrade that a bought one replaces gives none. What was
// active before the mode is dropped on entry.
TEST_F(UpgradeModeTest, OnExitTheBoughtUpgradesSwitchOnTheirEffectsUnlessReplaced) {
    LoadUpgrades(std::string(kUpgrades) +
                     "  { Name = 'bigger_counter', ReplaceProp = 'Counter[BigCounter]', ReplaceUpgrade = 'big_counter',"
                     "    GlobalEffect = 'quicker' },\n",
                 kEffects);
    wvh::WVHUpgradeSystem::Instance().SetEffectGroup("calm", true);
    wvh::WVHProp* counter = AddProp("Counter", 2, 2);
    wvh::WVHProp* stove = AddProp("Stove", 3, 2);
    Profile().AddUpgrade("big_counter");
    Profile().AddUpgrade("bigger_counter");
    m_Mode->OnEnter();
    EXPECT_TRUE(ActiveEffects().empty());
    m_Mode->OnDone();
    m_Mode->OnExit();
    EXPECT_EQ(ActiveEffects(), (Names{"quicker1", "quicker2"}));
    EXPECT_EQ(counter->GetLocalEffect(), "calm");
    EXPECT_EQ(stove->GetLocalEffect(), "");

    // Without the replacing upgrade the older one's effect comes on.
    Profile().m_Upgrades = {"big_counter"};
    m_Mode->OnEnter();
    m_Mode->OnExit();
    EXPECT_EQ(ActiveEffects(), (Names{"quick1"}));
}

// The shop page is shown whatever happens; a stage without an upgrade to buy (all bought, or
// none offered) ends the mode at once, but the page stays for the prop menu.
TEST_F(UpgradeModeTest, AStageWithoutUpgradesToBuyEndsTheModeAtOnce) {
    struct Case {
        int32_t stage;
        std::vector<std::string> bought;
        bool finished;
    };
    const Case cases[] = {
        {1, {}, false},
        {1, {"big_counter", "bar"}, true},
        {2, {"big_counter", "bar"}, false},
        {4, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        m_Stage.index = c.stage;
        Profile().m_Upgrades = c.bought;
        wvh::WVHUpgradeMode mode(m_Level.get());
        mode.OnEnter();
        EXPECT_EQ(mode.IsFinished(), c.finished);
        Frame();
        EXPECT_TRUE(ShopShown());
        ShopPage()->Hide();
        Frame();
    }
}

// The popup manager refuses popups while the game changes state, as it does while the level
// is entered during the fade: the mode asks for its page again until it opens, and no more
// once the play button ended it.
TEST_F(UpgradeModeTest, AShopPageRefusedDuringTheFadeIsAskedForAgainUntilItOpens) {
    AddProp("Counter", 2, 2);
    bool changing = true;
    Popups().SetStateChangeQuery([&changing] { return changing; });
    m_Mode->OnEnter();
    Run(5);
    EXPECT_FALSE(ShopShown());
    EXPECT_TRUE(m_Mode->IsWaitingForShop());
    changing = false;
    Run(1);
    EXPECT_TRUE(ShopShown());
    ASSERT_TRUE(ShopPage()->IsOpen());

    ShopPage()->OnPlayClicked(0, nullptr);
    EXPECT_TRUE(m_Mode->IsFinished());
    EXPECT_FALSE(m_Mode->IsWaitingForShop());
    ShopPage()->Hide();
    Run(3);
    EXPECT_FALSE(ShopShown());
}

}  // namespace upgrade_mode_test
