// The prop actions about items: the HUD's pickup queue as clicks and sets drive it.

#include <gtest/gtest.h>

#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/prop_actions/prop_action_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace propactiontest {
namespace {

std::vector<std::string> PickupNames(const testsupport::RecordingGameUI& hud) {
    std::vector<std::string> names;
    for (const wvh::WVHItemInfo* item : hud.pickups) names.push_back(item ? item->NameText() : "null");
    return names;
}

TEST_F(PropActionTest, PickupOnceQueuesOnlyAtTheFirstOfThreeClicks) {
    wvh::WVHProp* till = Make("Till");
    ASSERT_NE(till, nullptr);
    for (int click = 0; click < 3; ++click) till->OnClick(math::Vec2{0.0f, 0.0f});
    ASSERT_EQ(till->GetUseCount(), 3);
    Run(*till, "");
    EXPECT_EQ(PickupNames(hud), std::vector<std::string>{"tea"});
    // Once the three uses are over, the next click is a first use again.
    for (int use = 0; use < 3; ++use) till->OnUseCompleted();
    till->OnClick(math::Vec2{0.0f, 0.0f});
    Run(*till, "");
    EXPECT_EQ(PickupNames(hud), (std::vector<std::string>{"tea", "tea"}));
}

TEST_F(PropActionTest, PickupQueueAndDequeue) {
    wvh::WVHProp* till = Make("Till");  // grants tea; one pending use after the click
    wvh::WVHProp* crate = Make("Crate", 1, 1);
    ASSERT_NE(till, nullptr);
    ASSERT_NE(crate, nullptr);
    till->SetIsQueuedForUse(true);
    struct Case {
        const char* set;
        bool issuedByTill;
        std::vector<std::string> queue;
    };
    const Case cases[] = {
        {"queue_item_pickup[cake]", false, {"cake"}},
        {"queue_item_pickup", true, {"cake", "tea"}},
        {"queue_item_pickup[nothing]", true, {"cake", "tea", "tea"}},
        // Forced and once-only pickups need the issuing prop's use count: none, no pickup.
        {"queue_item_pickup[cake, 1]", false, {"cake", "tea", "tea"}},
        {"queue_item_pickup_once[cake]", false, {"cake", "tea", "tea"}},
        {"queue_item_pickup[cake, 1]", true, {"cake", "tea", "tea", "cake"}},
        {"queue_item_pickup", false, {"cake", "tea", "tea", "cake"}},
        {"dequeue_item_pickup[tea]", false, {"tea", "tea", "cake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Run(*crate, c.set, c.issuedByTill ? till : nullptr);
        EXPECT_EQ(PickupNames(hud), c.queue);
    }
}

TEST_F(PropActionTest, PickupOnceWithAPendingSecondUseQueuesNothing) {
    wvh::WVHProp* till = Make("Till");
    wvh::WVHProp* crate = Make("Crate", 1, 1);
    ASSERT_NE(till, nullptr);
    ASSERT_NE(crate, nullptr);
    till->SetIsQueuedForUse(true);
    till->SetIsQueuedForUse(true);
    Run(*crate, "queue_item_pickup_once", till);
    EXPECT_TRUE(hud.pickups.empty());
}

TEST_F(PropActionTest, AttachAndGiveAttachedItem) {
    testsupport::StandInController controller;
    level.SetController(&controller);
    wvh::WVHProp* oven = Make("Oven");  // grants cake
    ASSERT_NE(oven, nullptr);
    Run(*oven, "attach_item[tea]");
    ASSERT_NE(oven->GetPlacedObject(), nullptr);
    EXPECT_EQ(oven->GetPlacedObject()->NameText(), "tea");
    Run(*oven, "attach_item[nothing]");
    ASSERT_NE(oven->GetPlacedObject(), nullptr);
    EXPECT_EQ(oven->GetPlacedObject()->NameText(), "cake");
    // The stand-in inventory takes nothing: the item stays and the rest of the set is dropped.
    Run(*oven, "give_attached_item, set_flag[given]");
    EXPECT_NE(oven->GetPlacedObject(), nullptr);
    EXPECT_FALSE(level.HasFlag(names::HashedName("given")));
    wvh::WVHProp* crate = Make("Crate", 1, 1);
    ASSERT_NE(crate, nullptr);
    Run(*crate, "attach_item");
    EXPECT_EQ(crate->GetPlacedObject(), nullptr);
    level.SetController(nullptr);
}

}  // namespace
}  // namespace propactiontest
