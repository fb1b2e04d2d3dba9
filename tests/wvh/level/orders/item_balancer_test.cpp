// The balancer's memory of recent picks: one record per pick in pick order, counted by
// category, forgotten once its 100 s have gone below zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_item_balancer.h"

namespace ordertest {
namespace {

// Categories are the items' names.
class NamedBalancer : public wvh::WVHItemBalancer {
public:
    // Overrides the framework's answer, which files every pick under the empty name; without this,
    // tea and cake could not be counted apart.
    names::HashedName GetItemCategory(const wvh::WVHItemInfo* item) const override { return item->name; }

    // Keeps the order of the records, so a test sees both which picks are left and in what order
    // they were made.
    std::vector<std::string> Categories() const {
        std::vector<std::string> names;
        for (const wvh::WVHRecentItem& record : GetRecords()) names.push_back(record.category.name);
        return names;
    }
};

wvh::WVHItemInfo Item(const std::string& name) {
    wvh::WVHItemInfo item;
    item.name = name;
    return item;
}

TEST(ItemBalancerTest, FrameworkBalancerRefusesNothingAndFilesPicksUnderTheEmptyCategory) {
    wvh::WVHItemBalancer balancer;
    const wvh::WVHItemInfo tea = Item("tea");
    // The chance is 0 even though tea is already in the list twice.
    EXPECT_EQ(balancer.GetRejectChance(&tea, {names::HashedName("tea"), names::HashedName("tea")}, 2), 0);
    balancer.RecordPick(&tea);
    balancer.RecordPick(&tea);
    EXPECT_EQ(balancer.CountRecent(names::HashedName()), 2);
    EXPECT_EQ(balancer.CountRecent(names::HashedName("tea")), 0);
}

TEST(ItemBalancerTest, PicksAreForgottenOnceTheirHundredSecondsGoBelowZero) {
    NamedBalancer balancer;
    const wvh::WVHItemInfo tea = Item("tea");
    const wvh::WVHItemInfo cake = Item("cake");
    balancer.RecordPick(&tea);
    balancer.RecordPick(&cake);
    // Tea and cake now have 40 s left; the tea picked next starts with the full 100.
    balancer.Tick(60.0f);
    balancer.RecordPick(&tea);
    EXPECT_EQ(balancer.CountRecent(names::HashedName("TEA")), 2);
    ASSERT_EQ(balancer.GetRecords().size(), 3u);
    EXPECT_FLOAT_EQ(balancer.GetRecords()[2].timer.m_duration, 100.0f);

    // Exactly used up is not gone yet.
    balancer.Tick(40.0f);
    EXPECT_EQ(balancer.Categories(), (std::vector<std::string>{"tea", "cake", "tea"}));
    // After the 40 s the first two stood at 0 and the third at 60. This small step takes the first
    // two below zero and leaves the third about 59.99, which the last 60 s use up.
    balancer.Tick(0.01f);
    EXPECT_EQ(balancer.Categories(), (std::vector<std::string>{"tea"}));
    EXPECT_EQ(balancer.CountRecent(names::HashedName("cake")), 0);
    balancer.Tick(60.0f);
    EXPECT_TRUE(balancer.GetRecords().empty());

    balancer.RecordPick(&cake);
    balancer.RecordPick(&tea);
    // Clear drops both records although neither has used any of its time.
    balancer.Clear();
    EXPECT_TRUE(balancer.GetRecords().empty());
}

}  // namespace
}  // namespace ordertest
