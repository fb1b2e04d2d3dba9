// A group whose patience has run out: the customer logic's failure set goes to every member
// once, aimed at the group's table (none for a group without a reservation), and the group's
// bubble, closed while the group keeps failing every frame, closes once and goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "tests/wvh/level/customers/bubble_fixture.h"
#include "tests/wvh/level/customers/group_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace grouptest {
namespace {

namespace state = wvh::customer_state;

// The keywords of the actor's queued actions, with the prop each is aimed at and its label.
struct Queued {
    std::vector<std::string> keywords;
    std::vector<const wvh::WVHProp*> props;
    std::vector<std::string> labels;
};

Queued QueueOf(const wvh::WVHActor* actor) {
    Queued queued;
    for (const auto& action : actor->GetActionQueue()) {
        queued.keywords.push_back(action->GetKeyword().name);
        queued.props.push_back(action->GetProp());
        queued.labels.push_back(action->GetLabel() ? action->GetLabel() : "");
    }
    return queued;
}

TEST_F(GroupTest, FailureHandsEveryMemberTheFailureSetOnceAimedAtTheTable) {
    wvh::WVHCustomerLogicInfo logic;
    logic.onFailure = "wait[5], sync_group";
    group->SetLogic(&logic);
    wvh::WVHProp* tableProp = Prop("Table1", 5, 3);
    ASSERT_NE(tableProp, nullptr);
    wvh::WVHTableGroup* table = controller->RegisterTable("t1", tableProp);

    for (const bool reserved : {true, false}) {
        SCOPED_TRACE(reserved ? "with a table" : "without a table");
        group = std::make_unique<TestGroup>(level.get());
        controller->group = group.get();
        group->SetLogic(&logic);
        group->GetInfo().waitCycle = 10.0f;
        group->SetPatienceLeft(1.0f);
        if (reserved) {
            table->m_Taken = true;
            group->UseTable(table);
        }
        wvh::WVHActor* guest = nullptr;
        wvh::WVHActor* friendly = nullptr;
        ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
        // Both wait for the player, with something else queued behind.
        for (wvh::WVHActor* actor : {guest, friendly}) Start(actor, "service, glow");
        wvh::WVHAction* waiting = guest->GetCurrentAction();
        ASSERT_NE(waiting, nullptr);

        group->SetAllMembersState(state::FAILURE());
        group->Tick(0.0f);
        ASSERT_EQ(group->GetGroupState().hash, state::FAILURE().hash);
        EXPECT_TRUE(waiting->IsDone()) << "the waiting is over";
        EXPECT_FALSE(table->m_Taken);
        const wvh::WVHProp* target = reserved ? tableProp : nullptr;
        const std::string label = "wvh::WVHCustomerGroup::SetCustomerActions";
        for (const wvh::WVHActor* actor : {guest, friendly}) {
            SCOPED_TRACE(actor->GetDataName());
            const Queued queued = QueueOf(actor);
            EXPECT_EQ(queued.keywords, (std::vector<std::string>{"wait", "sync_group"}));
            EXPECT_EQ(queued.props, (std::vector<const wvh::WVHProp*>{target, target}));
            EXPECT_EQ(queued.labels, (std::vector<std::string>{label, label}));
        }

        // The members stay FAILURE every frame (the patience is gone), but the set is handed
        // out on the change only: the members keep the one they have.
        guest->Tick(0.0f);
        wvh::WVHAction* leaving = guest->GetCurrentAction();
        ASSERT_NE(leaving, nullptr);
        EXPECT_EQ(leaving->GetKeyword().name, "wait");
        group->SetPatienceLeft(0.0f);
        for (int frame = 0; frame < 3; ++frame) group->Tick(0.1f);
        EXPECT_EQ(group->GetMembers()[0].state.hash, state::FAILURE().hash);
        EXPECT_EQ(guest->GetCurrentAction(), leaving);
        EXPECT_EQ(QueueOf(guest).keywords, (std::vector<std::string>{"sync_group"}));
        EXPECT_EQ(QueueOf(friendly).keywords, (std::vector<std::string>{"wait", "sync_group"}));
    }
}

// A failed party walks out while a new one may already come for its table: the table is free
// at once, and its props answer to the failed group no longer, so that the next group's
// clicks, bubble and seated drawing are the next group's.
TEST_F(GroupTest, AFailedGroupLetsGoOfItsTableForTheNextGroup) {
    wvh::WVHCustomerLogicInfo logic;
    logic.onFailure = "wait[5], sync_group";
    group->SetLogic(&logic);
    wvh::WVHProp* tableProp = Prop("Table1", 5, 3);
    wvh::WVHProp* seat = Prop("Table1", 4, 3);
    ASSERT_NE(tableProp, nullptr);
    ASSERT_NE(seat, nullptr);
    controller->RegisterTable("t1", tableProp);
    wvh::WVHTableGroup* table = controller->RegisterSeat("t1", seat);
    const names::HashedName kind("Table1");
    ASSERT_EQ(controller->ReserveTable(1, 2, kind), table) << "a free table is found";
    table->m_Taken = true;
    group->UseTable(table);
    group->GetInfo().waitCycle = 10.0f;
    group->SetPatienceLeft(1.0f);
    wvh::WVHActor* guest = nullptr;
    wvh::WVHActor* friendly = nullptr;
    ASSERT_TRUE(AddGuestAndFriend(*group, guest, friendly));
    EXPECT_EQ(controller->ReserveTable(1, 2, kind), nullptr) << "a reserved table is nobody else's";
    EXPECT_TRUE(group->UsesProp(tableProp));

    group->SetAllMembersState(state::FAILURE());
    group->Tick(0.0f);
    ASSERT_EQ(group->GetGroupState().hash, state::FAILURE().hash);
    ASSERT_EQ(group->GetMembers().size(), 2u) << "the members are still walking out";
    EXPECT_EQ(group->GetTable(), nullptr);
    for (const wvh::WVHProp* prop : {tableProp, seat}) EXPECT_FALSE(group->UsesProp(prop));
    EXPECT_EQ(controller->ReserveTable(1, 2, kind), table) << "the next group gets the table";

    // Failing on every later frame changes none of that.
    group->SetPatienceLeft(0.0f);
    for (int frame = 0; frame < 3; ++frame) group->Tick(0.1f);
    EXPECT_FALSE(table->m_Taken);
    EXPECT_EQ(group->GetTable(), nullptr);
}

}  // namespace
}  // namespace grouptest

namespace bubbletest {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A group without patience fails every frame and closes its bubble while doing so. Closing a
// bubble that already closes would start its closing animation over each frame, and the
// bubble would never finish: it must close once and go, also when its closing had to wait for
// a heart effect (the group's falling hearts start one).
TEST_F(BubbleTest, AGroupOutOfPatienceClosesItsBubbleOnceAndLetsItGo) {
    WriteStandardBubbles();
    struct Case {
        const char* name;
        bool open;  // shown fully, hearts up, before the group fails
    };
    for (const Case& c : {Case{"opening emote", false}, Case{"open bubble with hearts", true}}) {
        SCOPED_TRACE(c.name);
        m_Bubble = std::make_unique<wvh::WVHBubble>(nullptr);
        m_Bubble->SetEmote("happy", 2, false, true);
        if (c.open) {
            ASSERT_TRUE(Open());
            m_Bubble->SetHearts(2, 5.0f);
        }
        // Constructed, a group has no patience: 0 hearts.
        wvh::WVHCustomerGroup group(nullptr);
        ASSERT_EQ(group.GetHearts(), 0);
        wvh::WVHBubble* bubble = m_Bubble.get();
        group.SetBubble(std::move(m_Bubble), false);

        vfx::VFXSystem::Instance().Update(kFrame);
        group.Tick(kFrame);
        ASSERT_EQ(group.GetBubble(), bubble);
        EXPECT_TRUE(bubble->IsClosing());
        EXPECT_EQ(c.open, bubble->IsHeartEffectRunning());

        // The heart effect lasts half a second, the closing about a tenth.
        int frames = 1;
        for (; frames < 60 && group.GetBubble(); ++frames) {
            vfx::VFXSystem::Instance().Update(kFrame);
            group.Tick(kFrame);
        }
        EXPECT_EQ(group.GetBubble(), nullptr) << "still there after " << frames << " frames";
    }
}

}  // namespace
}  // namespace bubbletest
