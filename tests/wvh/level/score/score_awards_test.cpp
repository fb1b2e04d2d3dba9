// The awards: what a paying group earns (order score by hearts, order value and difficulty,
// the liked-item bonus), the bonuses for a whole order, deliveries in a row, quick deliveries
// and several groups paying at one cashier, with the texts they put over the actors; and the
// short description of a customer type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "tests/wvh/level/score/score_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_state.h"

namespace scoretest {
namespace {

using Strings = std::vector<std::string>;

std::string Text(const std::string& text, const char* colour, int32_t amount, bool deferred) {
    return text + "|" + std::to_string(ScoreTest::Colour(colour)) + "|" + std::to_string(amount) + "|" +
           (deferred ? "deferred" : "now");
}

// The amounts and effect names of the queued coins, "12 fx_coinspin silver".
Strings Queue(const wvh::WVHController& controller) {
    Strings queue;
    for (const wvh::WVHCoinReward& reward : controller.GetCoinRewards())
        queue.push_back(std::to_string(reward.amount) + " " + reward.effectName + (reward.silver ? " silver" : ""));
    return queue;
}

class ScoreAwardTest : public ScoreTest {
protected:
    // A paying group of one member with the hearts, order value and liked items given.
    ScoreGroup* Payer(int32_t hearts, int32_t value, int32_t liked) {
        TestActor* leader = MakeActor({0.3f, 0.6f});
        ScoreGroup* group = AddGroup({leader});
        group->SetHearts(hearts);
        group->SetOrderValue(value);
        group->SetPreferredCount(liked);
        group->SetState(wvh::customer_state::WAITING_TO_PAY());
        return group;
    }
    TestActor* LeaderOf(ScoreGroup* group) { return static_cast<TestActor*>(group->GetMembers().front().actor); }
};

// trunc(factor x trunc(hearts / 5 x value)): easy 1.5, normal 1.05, hard 0.9. The coin is
// silver (the group is paying) but pays gold, and the score waits for the coin.
TEST_F(ScoreAwardTest, OrderScoreByHeartsValueAndDifficulty) {
    const struct {
        int32_t difficulty, hearts, value, expected;
    } cases[] = {
        {0, 5, 30, 45}, {2, 5, 30, 27}, {1, 5, 30, 31}, {0, 3, 30, 27}, {1, 0, 30, 0}, {0, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " hearts " + std::to_string(c.hearts) +
                     " value " + std::to_string(c.value));
        m_Level->UseDifficulty(c.difficulty);
        ScoreGroup* group = Payer(c.hearts, c.value, 0);
        const size_t queued = Controller().GetCoinRewards().size();
        const int32_t served = Controller().GetGroupsServed();
        Controller().OnGroupPays(group);
        ASSERT_EQ(Controller().GetCoinRewards().size(), queued + 1);
        EXPECT_EQ(Queue(Controller()).back(), std::to_string(c.expected) + " fx_coinspin silver");
        EXPECT_EQ(LeaderOf(group)->Texts(),
                  Strings({Text("Order +" + std::to_string(c.expected), "TEXT_COLOR_ORDER_SCORE", c.expected, true)}));
        EXPECT_EQ(Controller().GetGroupsServed(), served + 1);
        // Told again while it pays: nothing more.
        Controller().OnGroupPays(group);
        EXPECT_EQ(Controller().GetCoinRewards().size(), queued + 1);
        EXPECT_EQ(Controller().GetGroupsServed(), served + 1);
    }
    EXPECT_EQ(Controller().GetScore(), 0);
}

// trunc(factor x n x bonus x TipScale x hearts / 5) in a silver coin, only for a group that is
// not annoyed (hearts above its low threshold of 2).
TEST_F(ScoreAwardTest, LikedItemBonusFollowsTheOrderScore) {
    const struct {
        int32_t difficulty, hearts, liked;
        float tipScale;
        Strings coins;
    } cases[] = {
        {1, 3, 2, 1.0f, {"18 fx_coinspin silver", "15 fx_silvercoinspin silver"}},
        {2, 5, 1, 2.0f, {"27 fx_coinspin silver", "30 fx_silvercoinspin silver"}},
        {1, 2, 2, 1.0f, {"12 fx_coinspin silver"}},  // annoyed: no bonus
        {1, 5, 0, 1.0f, {"31 fx_coinspin silver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hearts " + std::to_string(c.hearts) + " liked " + std::to_string(c.liked));
        m_Level->UseDifficulty(c.difficulty);
        ScoreGroup* group = Payer(c.hearts, 30, c.liked);
        group->GetInfo().tipScale = c.tipScale;
        const size_t before = Controller().GetCoinRewards().size();
        Controller().OnGroupPays(group);
        const Strings queue = Queue(Controller());
        EXPECT_EQ(Strings(queue.begin() + static_cast<std::ptrdiff_t>(before), queue.end()), c.coins);
        const Strings texts = LeaderOf(group)->Texts();
        ASSERT_EQ(texts.size(), c.coins.size());
        if (texts.size() == 2) {
            const int32_t bonus = Controller().GetCoinRewards().back().amount;
            EXPECT_EQ(texts[1],
                      Text("Liked +" + std::to_string(bonus), "COMBO_TEXT_COLOR_PREFERRED_ITEM", bonus, true));
        }
    }
}

// Each delivery without a pick-up in between adds a step of 10, up to three; any pick-up
// starts the run again.
TEST_F(ScoreAwardTest, DeliveriesInARowUntilAPickUp) {
    m_dir.Write("infos/items.lua", "Items = { { Name = 'tea' } }\n");
    wvh::WVHItemData::Instance().Load();
    TestActor* leader = MakeActor({0.3f, 0.6f});
    ScoreGroup* group = AddGroup({leader});
    std::vector<int32_t> bonuses;
    const auto deliver = [&] {
        const size_t queued = Controller().GetCoinRewards().size();
        Controller().AwardDeliveryCombo(group, 60.0f);
        bonuses.push_back(Controller().GetCoinRewards().size() > queued ? Controller().GetCoinRewards().back().amount
                                                                         : 0);
    };
    for (int i = 0; i < 5; ++i) deliver();
    EXPECT_EQ(bonuses, std::vector<int32_t>({0, 10, 20, 30, 30}));
    EXPECT_EQ(Queue(Controller()).front(), "10 fx_coinspin");
    EXPECT_EQ(leader->Texts().front(), Text("2 in a row +10", "COMBO_TEXT_COLOR_IN_A_ROW", 10, false));
    EXPECT_EQ(leader->Texts().back(), Text("5 in a row +30", "COMBO_TEXT_COLOR_IN_A_ROW", 30, false));

    ASSERT_TRUE(Controller().AddInventoryItem(wvh::WVHItemData::Instance().FindByName("tea"), nullptr));
    EXPECT_EQ(Controller().OrdersInARow(), 0);
    bonuses.clear();
    deliver();
    deliver();
    EXPECT_EQ(bonuses, std::vector<int32_t>({0, 10}));
}

// A delivery within 8 s pays 15, on hard 22 while the text still says 15.
TEST_F(ScoreAwardTest, QuickDeliveryByTimeAndDifficulty) {
    const struct {
        int32_t difficulty;
        float time;
        int32_t points;  // 0: no quick bonus
    } cases[] = {{1, 8.0f, 15}, {2, 8.0f, 22}, {0, 0.5f, 15}, {2, 8.01f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " time " + std::to_string(c.time));
        m_Level->UseDifficulty(c.difficulty);
        TestActor* leader = MakeActor({0.3f, 0.6f});
        ScoreGroup* group = AddGroup({leader});
        Controller().ResetDeliveryCombo();
        const size_t queued = Controller().GetCoinRewards().size();
        Controller().AwardDeliveryCombo(group, c.time);
        if (c.points == 0) {
            EXPECT_EQ(Controller().GetCoinRewards().size(), queued);
            EXPECT_TRUE(leader->Texts().empty());
            continue;
        }
        ASSERT_EQ(Controller().GetCoinRewards().size(), queued + 1);
        EXPECT_EQ(Controller().GetCoinRewards().back().amount, c.points);
        EXPECT_EQ(leader->Texts(), Strings({Text("Quick +15", "TEXT_COLOR_QUICK", c.points, false)}));
    }
}

// The whole order pays 5 at the player's actor, its text waits over the group's leader; with
// no player's actor there is nothing.
TEST_F(ScoreAwardTest, FullOrderBonusAtThePlayer) {
    TestActor* leader = MakeActor({0.3f, 0.6f});
    ScoreGroup* group = AddGroup({leader});
    Controller().AwardFullOrderBonus(group);
    EXPECT_TRUE(Controller().GetCoinRewards().empty());
    EXPECT_TRUE(leader->Texts().empty());

    // Without a figure an actor's bounds are the unit square; at scale 0.5 the figure is half
    // a unit tall and its middle a quarter unit above the actor's position.
    TestActor* self = MakeActor({0.5f, 0.4f});
    self->GetMutableInfo().scale = 0.5f;
    m_Level->self = self;
    m_Level->SetCamera(math::Vec2(0.1f, 0.1f), 2.0f);
    Controller().AwardFullOrderBonus(group);
    ASSERT_EQ(Controller().GetCoinRewards().size(), 1u);
    const wvh::WVHCoinReward& coin = Controller().GetCoinRewards().front();
    EXPECT_EQ(coin.amount, 5);
    EXPECT_EQ(coin.effectName, "fx_coinspin");
    EXPECT_NEAR(coin.point.x, 0.8f, 1e-5f);  // (position - (0, 0.25) - camera) x zoom
    EXPECT_NEAR(coin.point.y, 0.1f, 1e-5f);
    EXPECT_EQ(leader->Texts(), Strings({Text("Full order +5", "COMBO_TEXT_COLOR_FULL_ORDER", 5, true)}));
    EXPECT_TRUE(self->Texts().empty());
}

// (n - 1) x 10 at the cashier for n > 1 groups paying at once; the text goes over the player.
TEST_F(ScoreAwardTest, CashierComboForSeveralGroups) {
    TestActor* self = MakeActor({0.5f, 0.4f});
    TestActor* cashier = MakeActor({0.7f, 0.2f});
    for (int32_t n : {0, 1}) {
        Controller().AwardCashierCombo(n, cashier);
        EXPECT_TRUE(Controller().GetCoinRewards().empty()) << n;
    }
    Controller().AwardCashierCombo(3, cashier);
    ASSERT_EQ(Controller().GetCoinRewards().size(), 1u);
    EXPECT_EQ(Controller().GetCoinRewards().front().amount, 20);
    // The cashier's plain position, not the middle of a figure.
    EXPECT_NEAR(Controller().GetCoinRewards().front().point.x, 0.7f, 1e-5f);
    EXPECT_NEAR(Controller().GetCoinRewards().front().point.y, 0.2f, 1e-5f);
    EXPECT_TRUE(self->Texts().empty());  // not the player's actor yet: no text at all

    m_Level->self = self;
    Controller().AwardCashierCombo(2, cashier);
    EXPECT_EQ(Controller().GetCoinRewards().back().amount, 10);
    EXPECT_EQ(self->Texts(), Strings({Text("2 at once +10", "COMBO_TEXT_COLOR_MULTIPLE_PAY", 10, false)}));
    EXPECT_TRUE(cashier->Texts().empty());
}

TEST_F(ScoreAwardTest, FactorsByDifficulty) {
    const struct {
        int32_t difficulty;
        float order, liked;
    } cases[] = {{0, 1.5f, 1.1f}, {1, 1.05f, 1.1f}, {2, 0.9f, 1.25f}, {3, 1.05f, 1.1f}};
    for (const auto& c : cases) {
        m_Level->UseDifficulty(c.difficulty);
        EXPECT_EQ(Controller().GetOrderScoreFactor(), c.order) << c.difficulty;
        EXPECT_EQ(Controller().GetPreferredItemFactor(), c.liked) << c.difficulty;
    }
}

// Patience by WaitCycle, tips by TipScale (lower bounds belong to the higher band), then cats.
TEST_F(ScoreAwardTest, CustomerDescription) {
    const struct {
        float wait, tip;
        const char* likes;
        const char* dislikes;
        std::u16string expected;
    } cases[] = {
        {99.9f, 0.79f, "", "", u"P0\nT0\n"},
        {100.0f, 0.8f, "cat", "", u"P1\nT1\nLikes cats"},
        {125.0f, 1.0f, "", "cat", u"P2\nT2\nDislikes cats"},
        {150.0f, 1.2f, "cat", "cat", u"P3\nT3\nLikes cats"},
        {200.0f, 1.5f, "dog", "", u"P4\nT4\n"},
    };
    for (const auto& c : cases) {
        wvh::WVHCustomerGroupInfo info;
        info.waitCycle = c.wait;
        info.tipScale = c.tip;
        if (*c.likes) info.likes.push_back(names::HashedName(c.likes));
        if (*c.dislikes) info.dislikes.push_back(names::HashedName(c.dislikes));
        EXPECT_EQ(Controller().GetCustomerDescription(&info), c.expected) << c.wait << " " << c.tip;
    }
    EXPECT_EQ(Controller().GetCustomerDescription(nullptr), u"");
}

}  // namespace
}  // namespace scoretest
