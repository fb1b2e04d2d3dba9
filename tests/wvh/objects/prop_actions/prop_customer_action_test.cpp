// The prop actions that reach the controller: the inventory, order-item replacements and
// the customer group using the prop.

#include <gtest/gtest.h>

#include <map>

#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/prop_actions/prop_action_fixture.h"
#include "wvh/data/service_tables.h"

namespace propactiontest {
namespace {

class OrderingGroup : public testsupport::StandInCustomerGroup {
public:
    std::vector<std::string> order;
    bool HasOrderItem(const names::HashedName& item) const override {
        for (const std::string& name : order) {
            // Matching goes by hash, so tests can list the order as plain strings.
            if (names::HashedName(name).hash == item.hash) return true;
        }
        return false;
    }
    // The cast is needed because the member is const inside this const method, while the interface
    // returns a mutable pointer.
    wvh::WVHBubbleBase* GetBubble() const override { return const_cast<testsupport::RecordingBubble*>(&bubble); }
    testsupport::RecordingBubble bubble;
};

// An inventory of a few slots, a replacement map for order items, and one group using every
// prop (when set).
class ShopController : public testsupport::StandInController {
public:
    std::vector<std::string> inventory;
    size_t slots = 2;
    std::map<std::string, std::string> replacements;
    OrderingGroup* user = nullptr;

    bool AddInventoryItem(const wvh::WVHItemInfo* item, wvh::WVHProp*) override {
        // A null item or a full inventory changes nothing. Duplicates take a slot each, so with
        // two slots a third item is refused whatever it is.
        if (!item || inventory.size() >= slots) return false;
        inventory.push_back(item->NameText());
        return true;
    }
    bool RemoveInventoryItem(const names::HashedName& item, wvh::WVHProp*) override {
        for (auto it = inventory.begin(); it != inventory.end(); ++it) {
            if (names::HashedName(*it).hash != item.hash) continue;
            // Only the first match goes, and returning at once keeps the loop off the iterator
            // that erase has invalidated.
            inventory.erase(it);
            return true;
        }
        return false;
    }
    std::string GetReplacementOrderItem(const std::string& item) const override {
        const auto found = replacements.find(item);
        // An item without an entry stands for itself. The result is not looked up again, so chains
        // of replacements are not followed.
        return found == replacements.end() ? item : found->second;
    }
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp*) const override { return user; }
};

// GoogleTest builds a new fixture for each test, so the inventory, the replacements and the order
// start out empty every time.
class PropCustomerActionTest : public PropActionTest {
protected:
    void SetUp() override {
        PropActionTest::SetUp();
        level.SetController(&controller);
    }
    void TearDown() override {
        // The controller dies with this class, before the inherited level, so the level must not
        // keep its pointer.
        level.SetController(nullptr);
        PropActionTest::TearDown();
    }
    ShopController controller;
    OrderingGroup group;
};

TEST_F(PropCustomerActionTest, ItemsMoveBetweenPropAndInventory) {
    wvh::WVHProp* oven = Make("Oven");  // grants cake
    ASSERT_NE(oven, nullptr);
    // The first action names its item, the second falls back to the oven's grant item, cake.
    // Together they fill both slots.
    Run(*oven, "give_item[tea], give_item");
    EXPECT_EQ(controller.inventory, (std::vector<std::string>{"tea", "cake"}));
    // Full: the placed item stays and the set stops.
    Run(*oven, "attach_item, give_attached_item, set_flag[given]");
    EXPECT_NE(oven->GetPlacedObject(), nullptr);
    EXPECT_FALSE(level.HasFlag(names::HashedName("given")));
    // The order item's replacement is what leaves the inventory.
    controller.replacements["tea"] = "cake";
    // With tea mapped to cake, the cake goes and the tea stays. That frees the slot which the cake
    // still placed on the oven takes next.
    Run(*oven, "drop_item[tea]");
    EXPECT_EQ(controller.inventory, std::vector<std::string>{"tea"});
    Run(*oven, "give_attached_item, set_flag[given]");
    EXPECT_EQ(oven->GetPlacedObject(), nullptr);
    EXPECT_TRUE(level.HasFlag(names::HashedName("given")));
    EXPECT_EQ(controller.inventory, (std::vector<std::string>{"tea", "cake"}));
}

TEST_F(PropCustomerActionTest, CustomerNeedGuard) {
    struct Case {
        bool groupUses;
        const char* replaceTea;  // "" for none
        const char* set;
        bool wentOn;
    };
    // The group orders cake only: tea stops the set until it is replaced by cake, and without a
    // using group even cake stops it.
    const Case cases[] = {
        {true, "", "verify_cneed[cake], set_flag[on]", true},
        {true, "", "verify_cneed[tea], set_flag[on]", false},
        {true, "cake", "verify_cneed[tea], set_flag[on]", true},
        {true, "", "verify_cneed, set_flag[on]", true},  // the oven's grant item
        {false, "", "verify_cneed[cake], set_flag[on]", false},
    };
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    group.order = {"cake"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        controller.user = c.groupUses ? &group : nullptr;
        controller.replacements.clear();
        if (*c.replaceTea) controller.replacements["tea"] = c.replaceTea;
        // The cases share one level, so a flag left by the first case would make the second,
        // blocked one look as if it had gone on.
        level.SetFlag(names::HashedName("on"), false);
        Run(*oven, c.set);
        EXPECT_EQ(level.HasFlag(names::HashedName("on")), c.wentOn);
    }
    // A kind without a grant item has nothing to verify.
    wvh::WVHProp* crate = Make("Crate", 1, 1);
    ASSERT_NE(crate, nullptr);
    // The last case left no using group. Setting it again makes the missing grant item the reason
    // the set stops.
    controller.user = &group;
    level.SetFlag(names::HashedName("on"), false);
    Run(*crate, "verify_cneed, set_flag[on]");
    EXPECT_FALSE(level.HasFlag(names::HashedName("on")));
}

TEST_F(PropCustomerActionTest, HideNeedClosesTheUsingGroupsBubble) {
    wvh::WVHProp* oven = Make("Oven");
    ASSERT_NE(oven, nullptr);
    Run(*oven, "hide_cneed");  // no group: nothing to close
    controller.user = &group;
    Run(*oven, "hide_cneed");
    // Two runs but one recorded call: the first run had no group to reach.
    EXPECT_EQ(group.bubble.calls, std::vector<std::string>{"SetState(3)"});
}

}  // namespace
}  // namespace propactiontest
