// The order the group shows: the bubble's sprites from the Items table, a coin beside each
// liked item, the level's sequence hints, and the exact order look-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/wvh/recorders.h"
#include "tests/wvh/level/customers/group_fixture.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace grouptest {
namespace {

TEST_F(GroupTest, ShowOrderFillsTheBubbleMarksTheLikedItemsAndAsksForHints) {
    wvh::WVHProp* tableProp = Prop("Table1", 3, 3);
    ASSERT_NE(tableProp, nullptr);
    wvh::WVHTableGroup reservation;
    reservation.m_Table = tableProp;
    group->UseTable(&reservation);
    group->recordBubbles = true;
    group->GetInfo().likes.push_back(names::HashedName("cake"));
    group->GetInfo().likes.push_back(names::HashedName("Pudding"));
    // Ghost is no Items entry: no sprite, no hint, but it keeps its coin number.
    group->SetOrder({"Tea", "Cake", "Ghost", "Pudding", "Pie"});

    group->ShowOrder();
    ASSERT_NE(group->lastOrderBubble, nullptr);
    EXPECT_EQ(group->GetBubble(), group->lastOrderBubble);
    EXPECT_EQ(group->lastOrderBubble->calls,
              (std::vector<std::string>{"SetItems(tea_cup, cake_slice, pudding, pie_dish)", "SetNodeVisible(coin1, 0)",
                                        "SetNodeVisible(coin2, 1)", "SetNodeVisible(coin3, 0)",
                                        "SetNodeVisible(coin4, 1)", "SetNodeVisible(coin5, 0)"}));
    // Pudding is auto-formed and has helpers: asked twice.
    EXPECT_EQ(level->hints,
              (std::vector<std::string>{"Cake@Table1", "Pudding@Table1", "Pudding@Table1", "Pie@Table1"}));

    // A take-out group asks with no table.
    level->hints.clear();
    group->UseTable(nullptr);
    group->SetOrder({"Pie"});
    group->ShowOrder();
    EXPECT_EQ(level->hints, (std::vector<std::string>{"Pie@none"}));
}

TEST_F(GroupTest, ShowOrderMakesAnOrderBubbleInPlaceOfTheCurrentOne) {
    auto owned = std::make_unique<testsupport::RecordingBubble>();
    testsupport::RecordingBubble* previous = owned.get();
    group->SetBubble(std::move(owned), false);

    group->SetOrder({});
    group->ShowOrder();  // nothing to show: the bubble stays
    EXPECT_EQ(group->GetBubble(), previous);
    EXPECT_TRUE(group->orderBubbles.empty());
    EXPECT_TRUE(level->hints.empty());

    group->SetOrder({"Tea"});
    group->ShowOrder();
    EXPECT_NE(dynamic_cast<wvh::WVHBubble*>(group->GetBubble()), nullptr);
    EXPECT_EQ(group->orderBubbles, (std::vector<std::vector<std::string>>{{"tea_cup"}}));
}

TEST_F(GroupTest, HasOrderItemComparesNamesExactly) {
    group->SetOrder({"Tea", "cake", "Iced Tea"});
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"Tea", true},   {"cake", true}, {"Iced Tea", true}, {"tea", false}, {"TEA", false},
        {"Cake", false}, {"Te", false},  {"Tea ", false},    {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(group->HasOrderItem(names::HashedName(c.name)), c.found) << "'" << c.name << "'";
    group->SetOrder({});
    EXPECT_FALSE(group->HasOrderItem(names::HashedName("Tea")));
}

}  // namespace
}  // namespace grouptest
