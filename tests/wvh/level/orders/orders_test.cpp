// Drawing orders: the order size, the stage gate, the providing-item rule, the stage's
// frequency rules, the balancer's veto and the bound on the tries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/level/orders/order_fixture.h"

namespace ordertest {
namespace {

using Names = std::vector<std::string>;

// A balancer that refuses with a fixed chance and notes what it was asked; its categories
// are the item names.
class NotingBalancer : public wvh::WVHItemBalancer {
public:
    explicit NotingBalancer(int32_t chance) : m_chance(chance) {}
    names::HashedName GetItemCategory(const wvh::WVHItemInfo* item) const override { return item->name; }
    int32_t GetRejectChance(const wvh::WVHItemInfo*, const std::vector<names::HashedName>& orderSoFar,
                            int32_t difficulty) const override {
        Names names;
        for (const names::HashedName& name : orderSoFar) names.push_back(name.name);
        asked.push_back(names);
        difficulties.push_back(difficulty);
        return m_chance;
    }

    mutable std::vector<Names> asked;
    mutable std::vector<int32_t> difficulties;

private:
    int32_t m_chance;
};

// The rand calls of one order from a single candidate, worked out on the side: each try draws
// the candidate, then the frequency test when there is a threshold (rand() mod 100 <= it
// passes), then the veto when the chance is between 0 and 100 (rand() mod 100 <= it refuses).
// Notes whether the frequency test met its threshold exactly and one above it.
struct Mirror {
    int32_t threshold = -1;  // -1: no frequency rule
    int32_t chance = 0;
    bool metThreshold = false;
    bool metAbove = false;

    int32_t Order(int32_t wanted) {
        int32_t count = 0;
        for (int32_t tries = 0; count < wanted && tries < 100 * wanted; ++tries) {
            (void)(std::rand() % 1);
            if (threshold >= 0) {
                const int32_t r = std::rand() % 100;
                metThreshold = metThreshold || r == threshold;
                metAbove = metAbove || r == threshold + 1;
                if (r > threshold) continue;
            }
            if (chance >= 100) continue;
            if (chance > 0 && std::rand() % 100 <= chance) continue;
            ++count;
        }
        return count;
    }
};

TEST_F(OrderTest, GroupOfOneOrdersTwoOrThreeItemsOtherGroupsOneEach) {
    std::set<int32_t> sizes;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        const int32_t expected = 2 + std::rand() % 2;
        std::srand(seed);
        EXPECT_EQ(controller.GetOrderSize(1), expected) << seed;
        sizes.insert(expected);
        // Other counts draw nothing.
        for (int32_t members : {2, 3, 5}) {
            std::srand(seed);
            const int first = std::rand();
            std::srand(seed);
            EXPECT_EQ(controller.GetOrderSize(members), members);
            EXPECT_EQ(std::rand(), first) << members;
        }
    }
    EXPECT_EQ(sizes, (std::set<int32_t>{2, 3}));

    std::srand(5);
    std::set<size_t> drawn;
    for (int i = 0; i < 100; ++i) {
        drawn.insert(Draw("counter", 1).items.size());
        EXPECT_EQ(Draw("counter", 3).items.size(), 3u);
    }
    EXPECT_EQ(drawn, (std::set<size_t>{2, 3}));
}

TEST_F(OrderTest, ItemsWaitForTheirStageIndex) {
    struct Case {
        int32_t index;
        bool pieOrdered;
    };
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
        SetStage(c.index);
        std::srand(17);
        std::set<std::string> seen;
        for (int i = 0; i < 100; ++i)
            for (const std::string& item : Draw("counter", 3).items) seen.insert(item);
        EXPECT_EQ(seen.count("pie") == 1, c.pieOrdered) << c.index;
        EXPECT_EQ(seen.count("tea"), 1u) << c.index;
    }
}

TEST_F(OrderTest, NoCandidatesGiveAnEmptyOrderAtOnce) {
    testsupport::LogCapture log;
    // Every item of the list waits for a later stage.
    SetStage(3);
    const Order early = Draw("later", 2);
    EXPECT_TRUE(early.items.empty());
    EXPECT_TRUE(early.provided.empty());
    EXPECT_TRUE(DataErrors(log).empty()) << log.Text();
    SetStage(4);
    EXPECT_EQ(Draw("later", 2).items, (Names{"pie", "pie"}));
}

TEST_F(OrderTest, MissingServicePropAndUnknownItemsAreLogged) {
    testsupport::LogCapture log;
    EXPECT_TRUE(Draw("nowhere", 2).items.empty());
    EXPECT_EQ(DataErrors(log), (Names{"ServiceProp nowhere doesn't have a set of valid items for stage 3"}));

    log.Clear();
    std::srand(3);
    EXPECT_EQ(Draw("broken", 2).items, (Names{"tea", "tea"}));
    EXPECT_EQ(DataErrors(log), (Names{"Invalid item ghost specified for ServiceProp broken"}));
}

TEST_F(OrderTest, AnOrderHoldsAtMostOneProvidingItem) {
    std::srand(23);
    int32_t withGift = 0;
    for (int i = 0; i < 300; ++i) {
        const Order order = Draw("gifts", 3);
        ASSERT_EQ(order.items.size(), 3u);
        const auto a = std::count(order.items.begin(), order.items.end(), "gift_a");
        const auto b = std::count(order.items.begin(), order.items.end(), "gift_b");
        ASSERT_LE(a + b, 1) << i;
        // The gift comes with what it provides, and only then.
        const Names expected = a ? Names{"coupon"} : b ? Names{"voucher"} : Names{};
        EXPECT_EQ(order.provided, expected) << i;
        withGift += static_cast<int32_t>(a + b);
    }
    EXPECT_GT(withGift, 100);

    // Nothing but providing items: the order stays at one item, and the draw ends.
    for (int i = 0; i < 20; ++i) {
        const Order order = Draw("gifts_only", 3);
        EXPECT_EQ(order.items.size(), 1u);
        EXPECT_EQ(order.provided.size(), 1u);
    }
}

TEST_F(OrderTest, ProvidedItemFollowsTheLatestChoice) {
    // The slot's first side makes orders hand over the voucher where they handed the coupon;
    // the second side afterwards maps the voucher to the coupon instead.
    struct Step {
        const char* from;
        const char* to;
        const char* giftA;  // what gift_a hands over afterwards
        const char* giftB;
    };
    for (const Step& step :
         {Step{"coupon", "voucher", "voucher", "voucher"}, Step{"voucher", "coupon", "coupon", "coupon"},
          Step{"coupon", "voucher", "voucher", "voucher"}}) {
        controller.RecordProvidedItem(step.from, step.to);
        std::srand(29);
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            const Order order = Draw("gifts_only", 2);
            ASSERT_EQ(order.items.size(), 1u);
            ASSERT_EQ(order.provided.size(), 1u);
            EXPECT_EQ(order.provided[0], order.items[0] == "gift_a" ? step.giftA : step.giftB) << step.from;
            seen.insert(order.items[0]);
        }
        EXPECT_EQ(seen.size(), 2u);
    }
}

TEST_F(OrderTest, FrequencyRulePassesWhenRandMod100IsAtMostKeyTimes100) {
    struct Case {
        const char* rule;
        int32_t threshold;
    };
    // A rule is matched by the item's name hash; 0 passes one value in 100, 1 every value.
    for (const Case& c : {Case{"soup[0.25]", 25}, Case{"SOUP[0.25]", 25}, Case{"tea[0.1], soup[0.5]", 50},
                          Case{"soup[0]", 0}, Case{"soup[1]", 100}}) {
        SetStage(3, c.rule);
        Mirror mirror;
        mirror.threshold = c.threshold;
        std::srand(41);
        std::vector<int32_t> expected;
        for (int i = 0; i < 60; ++i) expected.push_back(mirror.Order(2));
        const int next = std::rand();

        std::srand(41);
        std::vector<int32_t> drawn;
        for (int i = 0; i < 60; ++i) drawn.push_back(static_cast<int32_t>(Draw("single", 2).items.size()));
        EXPECT_EQ(drawn, expected) << c.rule;
        EXPECT_EQ(std::rand(), next) << c.rule;
        if (c.threshold < 100) {
            // The sequence met both sides of the threshold, so "at most" was told from "below".
            EXPECT_TRUE(mirror.metThreshold) << c.rule;
            EXPECT_TRUE(mirror.metAbove) << c.rule;
        }
    }
}

TEST_F(OrderTest, FrameworkBalancerAcceptsEveryTryAndRemembersEachPick) {
    const Names candidates{"tea", "cake"};
    std::srand(47);
    Names expected;
    for (int i = 0; i < 3; ++i) expected.push_back(candidates[static_cast<size_t>(std::rand() % 2)]);
    const int next = std::rand();

    std::srand(47);
    EXPECT_EQ(Draw("counter", 3).items, expected);
    EXPECT_EQ(std::rand(), next);
    ASSERT_NE(controller.GetItemBalancer(), nullptr);
    EXPECT_EQ(controller.GetItemBalancer()->CountRecent(names::HashedName()), 3);
}

TEST_F(OrderTest, BalancerIsAskedWithTheOrderSoFarAndTheDifficulty) {
    NotingBalancer* balancer = controller.UseBalancer(std::make_unique<NotingBalancer>(0));
    level.difficulty = 2;
    std::srand(53);
    const Order order = Draw("counter", 3);
    ASSERT_EQ(order.items.size(), 3u);
    ASSERT_EQ(balancer->asked.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(balancer->asked[i], Names(order.items.begin(), order.items.begin() + static_cast<long>(i)));
        EXPECT_EQ(balancer->difficulties[i], 2);
    }
    const auto teas = std::count(order.items.begin(), order.items.end(), "tea");
    EXPECT_EQ(balancer->CountRecent(names::HashedName("tea")), teas);
    EXPECT_EQ(balancer->CountRecent(names::HashedName("cake")), 3 - teas);
}

TEST_F(OrderTest, BalancerVetoEndsTheTry) {
    struct Case {
        int32_t chance;
    };
    for (const Case& c : {Case{100}, Case{50}, Case{1}}) {
        NotingBalancer* balancer = controller.UseBalancer(std::make_unique<NotingBalancer>(c.chance));
        Mirror mirror;
        mirror.chance = c.chance;
        std::srand(59);
        std::vector<int32_t> expected;
        for (int i = 0; i < 30; ++i) expected.push_back(mirror.Order(3));
        const int next = std::rand();

        std::srand(59);
        std::vector<int32_t> drawn;
        for (int i = 0; i < 30; ++i) drawn.push_back(static_cast<int32_t>(Draw("single", 3).items.size()));
        EXPECT_EQ(drawn, expected) << c.chance;
        EXPECT_EQ(std::rand(), next) << c.chance;
        if (c.chance == 100) {
            // Refusing everything: empty orders after the bounded tries, nothing remembered.
            EXPECT_EQ(drawn, std::vector<int32_t>(30, 0));
            EXPECT_EQ(balancer->asked.size(), 30u * 300u);
            EXPECT_TRUE(balancer->GetRecords().empty());
        }
    }
}

// The orders of many draws from one controller, for each case in turn.
std::vector<Order> DrawMany(wvh::WVHController& controller, int32_t rounds) {
    struct Case {
        const char* serviceProp;
        int32_t members;
    };
    const Case cases[] = {{"counter", 1}, {"counter", 3}, {"gifts", 2}, {"bar", 2}};
    std::vector<Order> orders;
    for (int32_t round = 0; round < rounds; ++round) {
        for (const Case& c : cases) {
            Order order;
            std::vector<const wvh::WVHItemInfo*> provided;
            controller.GetOrder(names::HashedName("guest"), names::HashedName(c.serviceProp), c.members, order.items, provided);
            for (const wvh::WVHItemInfo* item : provided) order.provided.push_back(item ? item->name.name : "(null)");
            orders.push_back(order);
        }
    }
    return orders;
}

bool SameOrders(const std::vector<Order>& a, const std::vector<Order>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].items != b[i].items || a[i].provided != b[i].provided) return false;
    return true;
}

// A seeded source makes a controller's orders repeatable: the C library's generator neither
// steers them nor is drawn from.
TEST_F(OrderTest, ControllersSeededAlikeDrawTheSameOrders) {
    SetStage(4, "cake[0.5]");
    OrderController other{&level};
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        controller.SetRandomSource(std::make_unique<wvh::WVHSeededRandom>(seed));
        other.SetRandomSource(std::make_unique<wvh::WVHSeededRandom>(seed));
        std::srand(99);
        const int untouched = std::rand();
        std::srand(99);
        const std::vector<Order> first = DrawMany(controller, 40);
        EXPECT_EQ(std::rand(), untouched) << "the seeded controller drew from the library generator";
        std::srand(5);
        const std::vector<Order> second = DrawMany(other, 40);
        EXPECT_TRUE(SameOrders(first, second));

        other.SetRandomSource(std::make_unique<wvh::WVHSeededRandom>(seed + 8));
        EXPECT_FALSE(SameOrders(first, DrawMany(other, 40))) << "another seed, the same orders";
    }

    // Without a source of its own the controller draws from the library generator again.
    controller.SetRandomSource(nullptr);
    std::srand(5);
    const int32_t expected = 2 + std::rand() % 2;
    std::srand(5);
    EXPECT_EQ(controller.GetOrderSize(1), expected);
}

TEST_F(OrderTest, OrderedItemsAreReplacedAfterTheDraw) {
    controller.RecordGrantedItemSwap(names::HashedName("milk"), names::HashedName("cream"));
    std::srand(61);
    EXPECT_EQ(Draw("bar", 2).items, (Names{"coffee_cream", "coffee_cream"}));
}

}  // namespace
}  // namespace ordertest
