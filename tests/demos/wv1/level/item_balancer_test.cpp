// The game's item balancer on a real Items table read from a fixture file: the family of each
// item (the slow and refill lists, combinations found through their components), the limits
// of recent picks per difficulty, and the 25-per-look-alike rule of an order being composed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/wv1/level/wv1_item_balancer.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/service_tables.h"

namespace {

using wv1::WV1ItemBalancer;

class WV1ItemBalancerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        m_dir.Write("infos/items.lua",
                    "Items = {\n"
                    "  { Name = 'Tea' }, { Name = 'Scone' }, { Name = 'Ribbon' }, { Name = 'Wax' },\n"
                    "  { Name = 'rose' }, { Name = 'daisy' }, { Name = 'SunFlower' },\n"
                    "  { Name = 'Mold1_Red' }, { Name = 'DevelopedPicture' },\n"
                    // A combination with a refill component is refill-like.
                    "  { Name = 'RoseBouquet', AutoForm = 'Ribbon, rose' },\n"
                    // Components the table does not hold are skipped, not the end of the search.
                    "  { Name = 'DaisyChain', AutoForm = 'Phantom, daisy' },\n"
                    "  { Name = 'GhostBox', AutoForm = 'Phantom, Ribbon' },\n"
                    // Refill-like through a component that is itself a combination.
                    "  { Name = 'GiftBasket', AutoForm = 'Tea, RoseBouquet' },\n"
                    "  { Name = 'TeaSet', AutoForm = 'Tea, Scone' },\n"
                    // On the refill list, but a combination counts by its components only.
                    "  { Name = 'quilt1', AutoForm = 'Tea, Ribbon' },\n"
                    // On the slow list: slow before refill-like.
                    "  { Name = 'candlesquare', AutoForm = 'Wax, rose' },\n"
                    // Components naming each other.
                    "  { Name = 'LoopA', AutoForm = 'LoopB' }, { Name = 'LoopB', AutoForm = 'LoopA' },\n"
                    "}\n");
        wvh::WVHItemData::Instance().Load();
    }

    static const wvh::WVHItemInfo* Item(const std::string& name) {
        const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByName(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    static std::vector<names::HashedName> Order(const std::vector<std::string>& names) {
        return std::vector<names::HashedName>(names.begin(), names.end());
    }

    // Records the item's family as picked count times.
    void Pick(const std::string& name, int32_t count) {
        for (int32_t i = 0; i < count; ++i) m_balancer.RecordPick(Item(name));
    }

    testsupport::TempDir m_dir;
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    WV1ItemBalancer m_balancer;
};

TEST_F(WV1ItemBalancerTest, ItemsFallIntoTheirFamiliesInTheOrderOfTheTests) {
    const struct {
        const char* item;
        const char* family;
    } cases[] = {
        {"Tea", "NORML"},          {"rose", "REFIL"},
        {"SunFlower", "REFIL"},  // the lists ignore case
        {"Mold1_Red", "DELAY"},    {"DevelopedPicture", "DELAY"},
        {"RoseBouquet", "REFIL"},  {"DaisyChain", "REFIL"},
        {"GhostBox", "COMBI"},     {"GiftBasket", "REFIL"},
        {"TeaSet", "COMBI"},       {"quilt1", "COMBI"},
        {"candlesquare", "DELAY"}, {"LoopA", "COMBI"},
    };
    for (const auto& c : cases) {
        const wvh::WVHItemInfo* item = Item(c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(m_balancer.GetItemCategory(item).name, c.family) << c.item;
    }
    // A record the table does not hold is sorted by its own name and components.
    wvh::WVHItemInfo loose;
    loose.name = names::HashedName("callalily");
    EXPECT_EQ(m_balancer.GetItemCategory(&loose).name, "REFIL");
    loose.autoForm.Parse("Nothing, Nowhere");
    EXPECT_EQ(m_balancer.GetItemCategory(&loose).name, "COMBI");
}

// At the limit of recent picks of its family a candidate is always refused; one pick fewer
// leaves it to the order rule. Families without a limit are never refused for being frequent,
// and picks older than 100 s no longer count.
TEST_F(WV1ItemBalancerTest, RecentPicksOfSlowAndRefillFamiliesRefuseAtTheDifficultysLimit) {
    const struct {
        const char* picked;
        const char* candidate;
        int32_t difficulty;
        int32_t limit;
    } cases[] = {
        {"rose", "daisy", 0, 3},
        {"RoseBouquet", "rose", 1, 4},
        {"daisy", "GiftBasket", 2, 4},
        {"Mold1_Red", "DevelopedPicture", 0, 2},
        {"candlesquare", "Mold1_Red", 1, 2},
        {"Mold1_Red", "candlesquare", 2, 3},
        // Difficulties from outside the three count as the nearest one.
        {"rose", "rose", -1, 3},
        {"Mold1_Red", "Mold1_Red", 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " at difficulty " + std::to_string(c.difficulty));
        m_balancer.Clear();
        Pick(c.picked, c.limit - 1);
        EXPECT_EQ(m_balancer.GetRejectChance(Item(c.candidate), {}, c.difficulty), 0);
        Pick(c.picked, 1);
        EXPECT_EQ(m_balancer.GetRejectChance(Item(c.candidate), {}, c.difficulty), 100);
        m_balancer.Tick(100.5f);
        EXPECT_EQ(m_balancer.GetRejectChance(Item(c.candidate), {}, c.difficulty), 0);
    }

    // Three refill picks on easy refuse a fourth; on normal and hard one more is possible.
    m_balancer.Clear();
    Pick("rose", 3);
    EXPECT_EQ(m_balancer.GetRejectChance(Item("daisy"), {}, 0), 100);
    EXPECT_EQ(m_balancer.GetRejectChance(Item("daisy"), {}, 1), 0);
    EXPECT_EQ(m_balancer.GetRejectChance(Item("daisy"), {}, 2), 0);
    // Other families have no limit.
    Pick("Tea", 10);
    Pick("TeaSet", 10);
    EXPECT_EQ(m_balancer.GetRejectChance(Item("Tea"), {}, 0), 0);
    EXPECT_EQ(m_balancer.GetRejectChance(Item("TeaSet"), {}, 0), 0);
    EXPECT_EQ(WV1ItemBalancer::GetRecentLimit(names::HashedName("COMBI"), 1), 0);
}

// 25 per copy of the candidate's exact name, plus 50 per combination or 100 per slow or refill
// item of the candidate's family in the order.
TEST_F(WV1ItemBalancerTest, TheChanceIsTwentyFiveForEveryLookAlikeInTheOrder) {
    const struct {
        const char* candidate;
        std::vector<std::string> order;
        int32_t chance;
    } cases[] = {
        {"Tea", {}, 0},
        {"Tea", {"Tea"}, 25},
        {"Tea", {"Tea", "Scone", "Tea"}, 50},
        {"Tea", {"tea", "TEA"}, 0},  // copies are counted by exact name
        {"Tea", {"Scone", "TeaSet", "rose"}, 0},
        {"TeaSet", {"Tea"}, 0},
        {"TeaSet", {"GhostBox"}, 50},
        {"TeaSet", {"TeaSet"}, 75},  // a copy counts as a copy and as a combination
        {"TeaSet", {"RoseBouquet", "candlesquare"}, 0},
        {"rose", {"daisy"}, 100},
        {"rose", {"rose"}, 125},
        {"rose", {"ROSE"}, 100},                  // the table finds it whatever the case; no exact copy
        {"rose", {"daisy", "RoseBouquet"}, 200},  // above 100
        {"RoseBouquet", {"GiftBasket", "TeaSet"}, 100},
        {"Mold1_Red", {"candlesquare", "rose"}, 100},
        {"Mold1_Red", {"Mold1_Red", "DevelopedPicture"}, 225},
        // Names the table does not hold count only as exact copies.
        {"Tea", {"Biscuit", "Biscuit"}, 0},
        {"rose", {"Phantom", "callalily"}, 0},
    };
    for (const auto& c : cases) {
        std::string order;
        for (const std::string& name : c.order) order += name + " ";
        EXPECT_EQ(m_balancer.GetRejectChance(Item(c.candidate), Order(c.order), 1), c.chance)
            << c.candidate << " with " << order;
    }

    // A candidate the table does not hold: its copies count, never as family members.
    wvh::WVHItemInfo loose;
    loose.name = names::HashedName("callalily");
    EXPECT_EQ(m_balancer.GetRejectChance(&loose, Order({"callalily", "callalily"}), 1), 50);
    EXPECT_EQ(m_balancer.GetRejectChance(&loose, Order({"callalily", "daisy"}), 1), 125);
}

}  // namespace
