// The game's refill shelves on a running framework level with its real controller, real props
// and a real actor: the shelf's use set, its stock by difficulty, a pickup that empties it and
// points the player at the refill prop, the pickups tried on an empty shelf, the refill prop's
// list (and the error when it lists nothing), a refill with and without a flying item, and the
// stock picture, kept to its ten pictures whatever the capacity.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/logics/wv1_prop_logic.h"
#include "tests/demos/wv1/logics/framework_refill_logics.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/placed_prop.h"
#include "tests/support/wvh/recorders.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace refill_logics_test {

using Names = std::vector<std::string>;

// Writes the item flights down: "<from> -> <to>: <item>".
class FlightHUD : public testsupport::RecordingGameUI {
public:
    void FlyItemBetween(wvh::WVHObj* from, wvh::WVHObj* to, const wvh::WVHItemInfo* item) override {
        flights.push_back(from->GetDataName() + " -> " + to->GetDataName() + ": " + item->name.name);
    }
    Names flights;
};

// The level with a difficulty the test sets and the test's HUD; the tips and the sequence hints
// it is asked for are written down instead of shown.
class RefillLevel : public wvh::WVHLevel {
public:
    ~RefillLevel() override { EndHUDLoan(); }
    void UseDifficulty(int32_t difficulty) { m_StageDifficulty = difficulty; }
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
    void TriggerTipPopup(const std::string& tip, bool, wvh::WVHObj*, void*, TipCallback, wvh::WVHObj*) override {
        tips.push_back(tip);
    }
    void ShowObjectHint(wvh::WVHObj* object) override { hints.push_back(object); }

    Names tips;
    std::vector<wvh::WVHObj*> hints;
};

class RefillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        // Two shelves: tea (granting an item of the Items table) and jam (granting nothing);
        // the crate fills both, the broken crate names only props without a shelf logic.
        m_dir.Write(wvh::WVHPropStateData::kFileName,
                    "PropStates = { { Name = 'prop_pickup', ActivationTime = 0.5 },\n"
                    "  { Name = 'crate', ActivationTime = 0.5 }, { Name = 'idle' } }\n");
        m_dir.Write(wvh::WVHPropData::kFileName,
                    "Props = { { Name = 'TeaShelf', States = 'prop_pickup', GrantItem = 'Tea',\n"
                    "    ActiveLogic = 'refillable_pickup' },\n"
                    "  { Name = 'JamShelf', States = 'prop_pickup', ActiveLogic = 'refillable_pickup' },\n"
                    "  { Name = 'Crate', States = 'crate', ActiveLogic = 'refiller[TeaShelf, JamShelf]' },\n"
                    "  { Name = 'BrokenCrate', States = 'crate', ActiveLogic = 'refiller[Nothing, Stool]' },\n"
                    "  { Name = 'Stool', States = 'idle' } }\n");
        m_dir.Write(wvh::WVHItemData::kFileName, "Items = { { Name = 'Tea' }, { Name = 'Jam' } }\n");
        m_dir.Write(wvh::WVHActorData::kFileName, "Actors = { { Name = 'Chef' } }\n");
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHPropData::Instance().Load();
        wvh::WVHItemData::Instance().Load();
        wvh::WVHActorData::Instance().Load();
        wvh::WVHConfig::SetInstance(&m_config);
        wv1::RegisterRefillLogics();
        MakeLevel(0);
    }
    void TearDown() override {
        m_Level.reset();
        refilltest::RestoreFrameworkRefillLogics();
        wvh::WVHConfig::SetInstance(nullptr);
    }

    // A new level of that difficulty with the chef at tile (1, 1).
    void MakeLevel(int32_t difficulty) {
        m_Level.reset();
        m_Level = std::make_unique<RefillLevel>();
        m_Level->UseDifficulty(difficulty);
        m_Level->UseHUD(&m_hud);
        auto ownedChef = std::make_unique<wvh::WVHActor>(m_Level.get());
        m_chef = ownedChef.get();
        m_chef->SetTypeName("ACTOR");
        m_chef->SetTilePosition(1, 1);
        ASSERT_TRUE(m_chef->Init("Chef"));
        m_Level->AddObject(std::move(ownedChef));
    }

    // A prop of that kind with its logic made, as a loaded level makes them (in placing order).
    wvh::WVHProp* Place(const std::string& kind, int32_t x, int32_t y) {
        wvh::WVHProp* prop = testsupport::PlaceProp(*m_Level, kind, x, y);
        EXPECT_NE(prop, nullptr) << kind;
        if (prop) prop->GetLogic();
        return prop;
    }

    static wv1::WV1PropLogicRefillable* Shelf(wvh::WVHProp* prop) {
        return prop ? dynamic_cast<wv1::WV1PropLogicRefillable*>(prop->GetLogic()) : nullptr;
    }

    // The chef runs the action set issued by the prop until his queue is empty.
    void Run(const std::string& actions, wvh::WVHProp* prop) {
        m_chef->AddActions(actions, prop, "test");
        for (int frame = 0; frame < 200 && (m_chef->GetCurrentAction() || !m_chef->GetActionQueue().empty()); ++frame)
            m_chef->Tick(0.05f);
        EXPECT_EQ(m_chef->GetCurrentAction(), nullptr);
    }
    // The shelf's own use set, as a click would send the chef, from where the walk ends: the
    // level has no path graph, and the chef's walk would wait for one forever.
    void Pickup(wvh::WVHProp* shelf) {
        const std::string walk = "go_here, ";
        const std::string set = shelf->GetStateActionSet(wvh::WVHProp::kOnUse);
        ASSERT_EQ(set.compare(0, walk.size(), walk), 0) << set;
        Run(set.substr(walk.size()), shelf);
    }

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    wvh::WVHConfig m_config;
    FlightHUD m_hud;
    std::unique_ptr<RefillLevel> m_Level;
    wvh::WVHActor* m_chef = nullptr;
};

// The shelf is the game's logic and replaces the kind's use set with the pickup set exactly.
TEST_F(RefillTest, TheShelfInstallsThePickupSet) {
    wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
    ASSERT_NE(Shelf(tea), nullptr);
    EXPECT_EQ(tea->GetStateActionSet(wvh::WVHProp::kOnUse),
              "go_here, if_then_else[refill_hasitems, if_then_else[!inventory_full, activate_obj,"
              "[dequeue_item_pickup, play_anim[frontface_shrug], trigger_tip[tip_inventory_full]]],"
              "[dequeue_item_pickup, play_anim[frontface_shrug], trigger_tip[tip_refill]]]");
}

// Capacity and stock are 6 minus the difficulty: 6, 5 and 4; the condition reads the stock.
TEST_F(RefillTest, TheStockFollowsTheDifficulty) {
    for (const int32_t difficulty : {0, 1, 2}) {
        MakeLevel(difficulty);
        wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
        wv1::WV1PropLogicRefillable* shelf = Shelf(tea);
        ASSERT_NE(shelf, nullptr);
        EXPECT_EQ(shelf->GetCapacity(), 6 - difficulty) << difficulty;
        EXPECT_EQ(shelf->GetStock(), 6 - difficulty) << difficulty;
        EXPECT_TRUE(tea->EvaluateCondition("refill_hasitems")) << difficulty;
        EXPECT_FALSE(tea->EvaluateCondition("!refill_hasitems")) << difficulty;
    }
}

// The chef takes the last item: the shelf is empty and the hint points at the crate at once.
// Tried again, the pickup set shrugs and shows "tip_refill" before any activation; an
// activation asked for directly is skipped and points at the crate again.
TEST_F(RefillTest, TheLastItemEmptiesTheShelfAndTheNextPickupIsRefused) {
    wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
    wvh::WVHProp* jam = Place("JamShelf", 4, 2);
    wvh::WVHProp* crate = Place("Crate", 1, 3);
    wv1::WV1PropLogicRefillable* shelf = Shelf(tea);
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(Shelf(jam), nullptr);
    EXPECT_EQ(shelf->GetRefiller(), crate);
    for (int32_t taken = 0; taken < 5; ++taken) shelf->OnActivationStart(m_chef);
    ASSERT_EQ(shelf->GetStock(), 1);
    EXPECT_TRUE(m_Level->hints.empty());

    Pickup(tea);
    EXPECT_EQ(shelf->GetStock(), 0);
    EXPECT_EQ(m_Level->hints, (std::vector<wvh::WVHObj*>{crate}));
    EXPECT_TRUE(m_Level->tips.empty());
    EXPECT_FALSE(tea->EvaluateCondition("refill_hasitems"));

    Pickup(tea);
    EXPECT_EQ(shelf->GetStock(), 0);
    EXPECT_EQ(m_Level->tips, (Names{"tip_refill"}));
    EXPECT_EQ(m_Level->hints.size(), 1u);

    Run("activate_obj", tea);
    EXPECT_EQ(shelf->GetStock(), 0);
    EXPECT_EQ(m_Level->hints, (std::vector<wvh::WVHObj*>{crate, crate}));
}

// With items left but a full inventory the chef shrugs and sees "tip_inventory_full"; the
// stock stays.
TEST_F(RefillTest, AFullInventoryLeavesTheStock) {
    wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
    auto* controller = dynamic_cast<wvh::WVHController*>(m_Level->GetController());
    ASSERT_NE(controller, nullptr);
    const wvh::WVHItemInfo* jam = wvh::WVHItemData::Instance().FindByName("Jam");
    while (!controller->IsInventoryFull()) ASSERT_TRUE(controller->AddInventoryItem(jam, nullptr));
    Pickup(tea);
    EXPECT_EQ(Shelf(tea)->GetStock(), 6);
    EXPECT_EQ(m_Level->tips, (Names{"tip_inventory_full"}));
}

// A shelf no crate lists has no refill prop: emptying it hints at nothing.
TEST_F(RefillTest, AShelfWithoutARefillPropHintsAtNothing) {
    wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
    wv1::WV1PropLogicRefillable* shelf = Shelf(tea);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetRefiller(), nullptr);
    for (int32_t taken = 0; taken < 6; ++taken) EXPECT_FALSE(shelf->OnActivationStart(m_chef));
    EXPECT_TRUE(shelf->OnActivationStart(m_chef));
    EXPECT_TRUE(m_Level->hints.empty());
}

// The crate's activation fills both shelves; the tea flies from the crate to its shelf, the
// jam shelf (no GrantItem) gets no flight; both bounce; the crate's own completion set runs.
TEST_F(RefillTest, TheCrateRefillsEveryShelfAndFliesTheGrantedItem) {
    wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
    wvh::WVHProp* jam = Place("JamShelf", 4, 2);
    wvh::WVHProp* crate = Place("Crate", 1, 3);
    auto* refiller = dynamic_cast<wv1::WV1PropLogicRefiller*>(crate->GetLogic());
    ASSERT_NE(refiller, nullptr);
    EXPECT_EQ(refiller->GetRefillables(), (std::vector<wvh::WVHProp*>{tea, jam}));
    EXPECT_EQ(Shelf(jam)->GetRefiller(), crate);
    for (wvh::WVHProp* prop : {tea, jam})
        while (Shelf(prop)->GetStock() > 0) Shelf(prop)->OnActivationStart(m_chef);
    EXPECT_FALSE(tea->IsBouncing());

    Run("activate_obj", crate);
    EXPECT_EQ(Shelf(tea)->GetStock(), 6);
    EXPECT_EQ(Shelf(jam)->GetStock(), 6);
    EXPECT_EQ(m_hud.flights, (Names{"Crate -> TeaShelf: Tea"}));
    EXPECT_TRUE(tea->IsBouncing());
    EXPECT_TRUE(jam->IsBouncing());
    EXPECT_FALSE(refiller->OnActivationDone()) << "the state's completion set still runs";
}

// A crate whose parameters name no shelf logs the error with its parameter text and is refused.
TEST_F(RefillTest, ACrateNamingNoShelfFailsWithTheError) {
    Place("Stool", 2, 2);
    testsupport::LogCapture log;
    wvh::WVHProp* crate = Place("BrokenCrate", 1, 3);
    EXPECT_EQ(crate->GetLogic(), nullptr);
    EXPECT_TRUE(
        log.Contains("Zero sum set of refillable items specified for refiller prop logic? Params: [Nothing, Stool]"));
}

// Picture n shows a stock of n; a capacity outside the ten pictures (a difficulty outside 0..2
// from a save) shows the nearest picture instead of reading past them.
TEST_F(RefillTest, TheStockPictureStaysWithinTheTenPictures) {
    struct Case {
        int32_t difficulty;
        int32_t capacity;
        int32_t picture;
    };
    for (const Case& c : {Case{0, 6, 6}, Case{2, 4, 4}, Case{-5, 11, 9}, Case{7, -1, 0}}) {
        SCOPED_TRACE(c.difficulty);
        MakeLevel(c.difficulty);
        wvh::WVHProp* tea = Place("TeaShelf", 3, 2);
        wv1::WV1PropLogicRefillable* shelf = Shelf(tea);
        ASSERT_NE(shelf, nullptr);
        EXPECT_EQ(shelf->GetCapacity(), c.capacity);
        EXPECT_EQ(shelf->GetStockPictureIndex(), c.picture);
        // Drawn without reading past the pictures (there is no device here: nothing shows).
        shelf->RenderAfter(math::Vec2(0.0f, 0.0f), 1.0f);
    }
}

}  // namespace refill_logics_test
