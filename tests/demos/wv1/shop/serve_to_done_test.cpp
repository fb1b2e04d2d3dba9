// One customer party of the demo shop served from start to finish, headless: stage "demo_01"
// from a copy of the game's data folder with the framework's controller, customer groups and
// HUD, stepped at 30 frames a second on a clock that follows the simulated time, without the
// shop's opening cutscene. The player only clicks, as on screen: the props that make what the
// party ordered, the party's table, and the payment desk. The chef (the actor group "self")
// does the rest: fetches, delivers, collects. The party eats, pays, leaves, and is gone.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/ui_makers.h"
#include "tests/demos/wv1/shop/demo_run_fixture.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace serve_to_done_test {

namespace state = wvh::customer_state;

constexpr float kFrame = 1.0f / 30.0f;

class ServeToDone : public wvhtest::DemoRunFixture {
protected:
    // The HUD of the UI layer in the framework's factory, taken off again for the suites that
    // follow in this process.
    void InstallExtras() override { wvh::ConnectUiLayer(); }
    // The level's pages and popups go with it.
    void TearDown() override {
        DemoRunFixture::TearDown();
        uitest::DisconnectUiMakers();
        gameflow::UIPopupManager::Instance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
    }

    void Step() {
        m_seconds += kFrame;
        m_Level->Tick(kFrame);
        m_Controller->Tick(kFrame);
    }

    // Steps until the condition holds, for at most that many simulated seconds.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    wvh::WVHProp* FindProp(const std::string& name) {
        for (wvh::WVHObj* object : m_Level->GetObjects()) {
            auto* prop = dynamic_cast<wvh::WVHProp*>(object);
            if (prop && prop->GetDataName() == name) return prop;
        }
        return nullptr;
    }

    // The player's clicks come first: a click breaks off whatever the chef was doing.
    void Click(wvh::WVHProp* prop) {
        if (wvh::WVHActor* chef = m_Level->FindActorInGroup(names::HashedName("self"))) chef->ClearActions();
        prop->OnClick(prop->GetPosition());
    }

    // The party while the controller still has it; null once it is gone.
    wvh::WVHCustomerGroup* Party() const {
        for (wvh::WVHCustomerGroup* group : m_Controller->GetGroups())
            if (group == m_party && !group->GetMembers().empty() && group->GetMembers().front().actor == m_leader)
                return group;
        return nullptr;
    }

    bool PartyIn(const names::HashedName& wanted) const {
        wvh::WVHCustomerGroup* party = Party();
        return party && party->GetGroupState().hash == wanted.hash;
    }

    int32_t InventoryCount(const std::string& item) const {
        int32_t count = 0;
        for (int32_t slot = 0; slot < wvh::WVHControllerBase::kInventorySlots; ++slot) {
            const wvh::WVHItemInfo* info = m_Controller->GetInventoryItemInfo(slot);
            if (info && info->NameText() == item) ++count;
        }
        return count;
    }

    // The chef brews tea at the counter; a second click takes the cup.
    bool FetchTea() {
        wvh::WVHProp* counter = FindProp("Counter");
        if (!counter) return false;
        const int32_t before = InventoryCount("Tea");
        Click(counter);
        if (!RunUntil([&] { return counter->GetStateName().name == "CounterReady"; }, 40.0f)) return false;
        // The cup is put on the counter a few frames after the state is entered.
        RunUntil([] { return false; }, 0.5f);
        Click(counter);
        return RunUntil([&] { return InventoryCount("Tea") > before; }, 5.0f);
    }

    // The chef opens the till once, which stocks the shelf; then fetches the cake from it.
    bool FetchCake() {
        wvh::WVHProp* cashier = FindProp("Cashier");
        wvh::WVHProp* shelf = FindProp("Shelf");
        if (!cashier || !shelf) return false;
        const int32_t before = InventoryCount("Cake");
        if (!m_Level->HasFlag(names::HashedName("till_open"))) {
            Click(cashier);
            if (!RunUntil([&] { return m_Level->HasFlag(names::HashedName("till_open")); }, 40.0f)) return false;
        }
        Click(shelf);
        if (!RunUntil([&] { return shelf->GetStateName().name == "ShelfStocked"; }, 5.0f)) return false;
        Click(shelf);
        return RunUntil([&] { return InventoryCount("Cake") > before; }, 40.0f);
    }

    wvh::WVHController* m_Controller = nullptr;
    const wvh::WVHCustomerGroup* m_party = nullptr;
    const wvh::WVHActor* m_leader = nullptr;
};

TEST_F(ServeToDone, APartyIsServedPaysAndLeaves) {
    testsupport::LogCapture log;
    // The day without the shop's opening cutscene (where the level has a cutscene manager):
    // its mode passes without effect.
    std::ofstream("infos/cutscene_triggers.lua") << "CutsceneTriggers = {}\n";
    ASSERT_TRUE(m_Level->SetStage("demo_01"));
    m_Controller = dynamic_cast<wvh::WVHController*>(m_Level->GetController());
    ASSERT_NE(m_Controller, nullptr);
    ASSERT_NE(m_Level->GetHUD(), nullptr) << "the level runs with the UI layer's HUD";
    ASSERT_NE(m_Level->FindActorInGroup(names::HashedName("self")), nullptr) << "the chef serves";

    // The first party comes; no other follows.
    ASSERT_TRUE(RunUntil([&] { return !m_Controller->GetGroups().empty(); }, 15.0f));
    m_Controller->StopSpawning();
    wvh::WVHCustomerGroup* party = m_Controller->GetGroups().front();
    m_party = party;
    m_leader = party->GetMembers().front().actor;
    wvh::WVHTableGroup* table = party->GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->m_Table, nullptr);
    const std::vector<std::string> order = party->GetOrder();
    ASSERT_FALSE(order.empty());

    // The order is known as the party walks in: the chef fetches it meanwhile.
    for (const std::string& item : order) {
        SCOPED_TRACE("fetching " + item);
        if (item == "Tea") {
            ASSERT_TRUE(FetchTea());
        } else if (item == "Cake") {
            ASSERT_TRUE(FetchCake());
        } else {
            FAIL() << "the demo orders only tea and cake";
        }
    }
    ASSERT_TRUE(RunUntil([&] { return PartyIn(state::WAITING()); }, 40.0f));

    // A click on the table sends the chef to deliver; the party eats.
    Click(table->m_Table);
    ASSERT_TRUE(RunUntil([&] { return PartyIn(state::WORKING()); }, 30.0f));
    EXPECT_TRUE(party->GetOrder().empty());
    EXPECT_EQ(m_Controller->CountInventoryItems(), 0);
    EXPECT_GT(party->GetOrderValue(), 0);
    ASSERT_TRUE(RunUntil([&] { return PartyIn(state::WAITING_TO_PAY()); }, 30.0f));
    EXPECT_TRUE(party->IsWorkDone());

    // The chef collects at the payment desk: the desk tells the party "PAID" and the
    // controller's payment (OnGroupPays and its coin queue) pays the coins out, counts the
    // party as served and, once the coins are done, moves it to PAID. This step rests on that
    // payment: without it the party stays WAITING_TO_PAY here.
    wvh::WVHProp* desk = FindProp("PaymentDesk");
    ASSERT_NE(desk, nullptr);
    const int32_t scoreBefore = m_Controller->GetScore();
    Click(desk);
    ASSERT_TRUE(RunUntil([&] { return PartyIn(state::PAID()); }, 40.0f));
    EXPECT_EQ(m_Controller->GetGroupsServed(), 1);
    EXPECT_GT(m_Controller->GetScore(), scoreBefore);

    // Paid: the table comes free, the party walks out and is dissolved.
    ASSERT_TRUE(RunUntil([&] { return !table->m_Taken; }, 10.0f));
    EXPECT_EQ(party->GetTable(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Party() == nullptr; }, 60.0f));
    EXPECT_EQ(m_Controller->GetLostGroupCount(), 0);
    EXPECT_TRUE(m_Controller->GetGroups().empty());

    // Nothing on the way was missing or refused. The complaints expected come from this
    // headless run: it loads no fonts, so the prop logics that draw numbers cannot start.
    const std::vector<std::string> known = {"unable to initialize object refillable_pickup",
                                            "unable to initialize object refiller",
                                            "unable to initialize object progressive_state_changer",
                                            "Zero sum set of refillable items specified for refiller"};
    ExpectOnlyKnownProblems(log, known);
}

}  // namespace serve_to_done_test
