// Seats, tables and the cashier: registration with the controller, an arriving customer's
// facing and posture, the table hidden while somebody sits at it, usability, clicks and
// activations through the customer group, the payment of every waiting group and its combo;
// and the keyword registry holding the ten kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/wvh/objects/prop_logics/prop_logic_fixture.h"
#include "wvh/objects/prop/logics/wvh_progressive_state_changer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_defer.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_items.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_refill.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_tables.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace proplogictest {
namespace {

using Names = std::vector<std::string>;

class TableLogicTest : public PropLogicTest {
protected:
    // Table, seat (leftface, sit), bench (rightface, no posture) of group "g1".
    void MakeTableGroup() {
        table = Prop("Table", 1, 1, "g1");
        seat = Prop("Seat", 2, 1, "g1");
        bench = Prop("Bench", 3, 1, "g1");
        ASSERT_NE(table, nullptr);
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(bench, nullptr);
        // The table's logic is made before the seats', so it is the group's table when they
        // arrive.
        ASSERT_NE(LogicOf<wvh::WVHPropLogicTableGroup>(table), nullptr);
        ASSERT_NE(LogicOf<wvh::WVHPropLogicTableGroup>(seat), nullptr);
        ASSERT_NE(LogicOf<wvh::WVHPropLogicTableGroup>(bench), nullptr);
    }
    // The actor stands on the prop's tile and has arrived there.
    static void Arrive(wvh::WVHActor& actor, wvh::WVHProp& prop) {
        actor.SetTilePosition(prop.GetTileX(), prop.GetTileY());
        actor.NotifyArrival();
    }

    wvh::WVHProp* table = nullptr;
    wvh::WVHProp* seat = nullptr;
    wvh::WVHProp* bench = nullptr;
};

TEST_F(TableLogicTest, TheRegistryHoldsTheTenKindsWithTheirClasses) {
    struct Case {
        const char* keyword;
        const char* kind;  // a Props entry using the keyword
        const std::type_info& type;
    };
    const Case cases[] = {
        {"seat", "Seat", typeid(wvh::WVHPropLogicTableGroup)},
        {"table", "Table", typeid(wvh::WVHPropLogicTableGroup)},
        {"cashier", "Till", typeid(wvh::WVHPropLogicCashier)},
        {"table_takeout", "Takeout", typeid(wvh::WVHPropLogicTableTakeout)},
        {"refillable_pickup", "TeaShelf", typeid(wvh::WVHPropLogicRefillable)},
        {"refiller", "Crate", typeid(wvh::WVHPropLogicRefiller)},
        {"autoform_combo_completor", "Mixer", typeid(wvh::WVHPropLogicAutoformCompletor)},
        {"prop_item_provider", "TapA", typeid(wvh::WVHPropLogicPropItemProvider)},
        {"progressive_state_changer", "Kiln", typeid(wvh::WVHProgressiveStateChanger)},
        {"defer", "Proxy", typeid(wvh::WVHPropLogicDefer)},
    };
    // The refiller and the providers need their targets in the level first.
    Prop("TeaShelf", 0, 0);
    Prop("Mixer", 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_TRUE(wvh::WVHPropLogicFactory::Instance().IsRegistered(c.keyword));
        wvh::WVHProp* prop = Prop(c.kind, 4, 4);
        ASSERT_NE(prop, nullptr);
        wvh::WVHPropLogic* logic = prop->GetLogic();
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(typeid(*logic), c.type);
        EXPECT_EQ(logic->GetKeyword(), names::HashedName(c.keyword));
    }
    // Keywords ignore case.
    EXPECT_TRUE(wvh::WVHPropLogicFactory::Instance().IsRegistered("Refillable_Pickup"));
}

TEST_F(TableLogicTest, TablesAndSeatsRegisterWithTheirGroupAndSeatsKeepFacingAndPosture) {
    MakeTableGroup();
    EXPECT_EQ(controller.calls, (Names{"RegisterTable(g1)", "RegisterSeat(g1)", "RegisterSeat(g1)"}));
    wvh::WVHTableGroup* group = controller.Table("g1");
    EXPECT_EQ(group->m_Table, table);
    EXPECT_EQ(group->m_Seats, (std::vector<wvh::WVHProp*>{seat, bench}));

    struct Case {
        wvh::WVHProp* prop;
        const char* facing;
        const char* posture;
        bool isTable;
    };
    for (const Case& c : {Case{seat, "leftface", "sit", false}, Case{bench, "rightface", "", false},
                          Case{table, "", "", true}}) {
        SCOPED_TRACE(c.prop->GetDataName());
        auto* logic = LogicOf<wvh::WVHPropLogicTableGroup>(c.prop);
        EXPECT_EQ(logic->GetFacing(), c.facing);
        EXPECT_EQ(logic->GetPosture(), c.posture);
        EXPECT_EQ(logic->IsTable(), c.isTable);
        EXPECT_EQ(logic->GetTableGroup(), group);
        EXPECT_FALSE(logic->IsTakeout());
    }
    wvh::WVHProp* takeout = Prop("Takeout", 4, 4, "g2");
    EXPECT_TRUE(takeout->GetLogic()->IsTakeout());
    EXPECT_EQ(controller.Table("g2")->m_Table, takeout);
}

TEST_F(TableLogicTest, TheTableHidesWhileSomebodySitsWithAPostureAndShowsWhenTheLastLeaves) {
    MakeTableGroup();
    std::unique_ptr<wvh::WVHActor> bob = Make("Bob");
    std::unique_ptr<wvh::WVHActor> ann = Make("Ann");
    ASSERT_TRUE(bob && ann);

    // A seat without a posture turns the customer but leaves the table alone.
    Arrive(*ann, *bench);
    EXPECT_EQ(ann->GetForcedFacing(), "rightface");
    EXPECT_EQ(LogicOf<wvh::WVHPropLogicTableGroup>(table)->GetSeatedCount(), 1);
    EXPECT_FALSE(table->IsHidden());
    EXPECT_TRUE(bench->GetLogic()->OnActorLeave(ann.get()));
    EXPECT_EQ(LogicOf<wvh::WVHPropLogicTableGroup>(table)->GetSeatedCount(), 0);

    Arrive(*bob, *seat);
    EXPECT_EQ(bob->GetForcedFacing(), "leftface");
    // The seated idle figure, drawn mirrored for the left.
    EXPECT_EQ(bob->GetFigure().GetAnimationName(), "girl_rightface_idle1_sit");
    EXPECT_TRUE(table->IsHidden());
    Arrive(*ann, *seat);
    EXPECT_EQ(LogicOf<wvh::WVHPropLogicTableGroup>(table)->GetSeatedCount(), 2);
    EXPECT_TRUE(seat->GetLogic()->OnActorLeave(bob.get()));
    EXPECT_TRUE(table->IsHidden()) << "one customer still sits there";
    EXPECT_TRUE(seat->GetLogic()->OnActorLeave(ann.get()));
    EXPECT_FALSE(table->IsHidden());
}

TEST_F(TableLogicTest, ArrivalsAtATableOrASeatWithoutAGroupAreNotTaken) {
    std::unique_ptr<wvh::WVHActor> bob = Make("Bob");
    ASSERT_NE(bob, nullptr);
    wvh::WVHProp* loneSeat = Prop("Seat", 1, 1, "g9");  // no table registered for g9
    EXPECT_FALSE(loneSeat->GetLogic()->OnActorArrive(bob.get()));
    EXPECT_FALSE(loneSeat->GetLogic()->OnActorLeave(bob.get()));
    EXPECT_EQ(bob->GetForcedFacing(), "leftface") << "the seat still turns the customer";

    level.SetController(nullptr);
    wvh::WVHProp* unregistered = Prop("Seat", 2, 2, "g1");
    wvh::WVHProp* tableAlone = Prop("Table", 3, 3, "g1");
    EXPECT_FALSE(unregistered->GetLogic()->OnActorArrive(bob.get()));
    EXPECT_FALSE(tableAlone->GetLogic()->OnActorArrive(bob.get()));
    EXPECT_FALSE(tableAlone->IsHidden());
}

TEST_F(TableLogicTest, UseClicksAndActivationsGoThroughTheGroupUsingTheProp) {
    MakeTableGroup();
    wvh::WVHProp* bare = Prop("BareTable", 4, 4, "g2");
    std::unique_ptr<wvh::WVHActor> ann = Make("Ann");
    // Without a group: usable when the state has an OnUse set; clicks and activations are
    // not taken.
    EXPECT_TRUE(table->GetLogic()->IsUsable());
    EXPECT_FALSE(bare->GetLogic()->IsUsable());
    EXPECT_FALSE(table->GetLogic()->OnClick());
    EXPECT_FALSE(table->GetLogic()->OnActivationStart(ann.get()));

    LogicGroup group;
    group.AddMember(ann.get());
    group.UseTable(controller.Table("g1"));
    controller.logicGroups.push_back(&group);
    for (bool serviceable : {true, false}) {
        group.serviceable = serviceable;
        EXPECT_EQ(seat->GetLogic()->IsUsable(), serviceable);
    }
    group.takesClick = false;
    EXPECT_FALSE(seat->GetLogic()->OnClick());
    EXPECT_EQ(ann->GetGlowMode(), 1) << "the members glow at a click";
    group.takesClick = true;
    EXPECT_TRUE(table->GetLogic()->OnClick());
    EXPECT_TRUE(table->GetLogic()->OnActivationStart(ann.get()));
    EXPECT_EQ(group.calls, (Names{"OnClick", "OnClick", "OnTableUsed"}));
    controller.logicGroups.clear();
}

TEST_F(TableLogicTest, TheCashierIsUsableAndTakesEveryWaitingPaymentWhileGroupsWaitToPay) {
    wvh::WVHProp* till = Prop("Till");
    std::unique_ptr<wvh::WVHActor> bob = Make("Bob");
    struct Case {
        int waiting;
        bool refused;
        Names calls;
    };
    const Case cases[] = {
        {0, true, {}},
        {1, false, {"NotifyGroups(PAID)"}},
        {3, false, {"NotifyGroups(PAID)", "AwardCashierCombo(3, Till)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        std::vector<std::unique_ptr<LogicGroup>> groups;
        controller.logicGroups.clear();
        controller.calls.clear();
        for (int i = 0; i < c.waiting + 1; ++i) {
            groups.push_back(std::make_unique<LogicGroup>());
            // One group more than waits is still eating.
            groups.back()->SetAllMembersState(names::HashedName(i < c.waiting ? "WAITING_TO_PAY" : "WORKING"));
            controller.logicGroups.push_back(groups.back().get());
        }
        // Clickable in play only while somebody waits to pay.
        EXPECT_EQ(till->GetLogic()->IsUsable(), !c.refused);
        EXPECT_EQ(till->GetLogic()->OnActivationStart(bob.get()), c.refused);
        EXPECT_EQ(controller.calls, c.calls);
        EXPECT_EQ(groups.back()->UpdateGroupState().name, "WORKING");
    }
    controller.logicGroups.clear();
}

}  // namespace
}  // namespace proplogictest
