// The coin queue on the controller's frame step, with the clock following the test: coins
// start one after another at least a quarter of a second of clock time apart, their sounds
// climb with the run and stop climbing at the ninth, a run ends after two quiet seconds, a
// paying group reaches PAID with its silver coins, a coin still spinning flies to the HUD's
// score point, and neither a deleted group nor an effect system cleared under the coins is
// touched afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "tests/wvh/level/score/score_fixture.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/objects/wvh_util.h"

namespace scoretest {
namespace {

using Strings = std::vector<std::string>;

class CoinQueueTest : public ScoreTest {
protected:
    void Queue(int32_t amount, const char* effect = "fx_coinspin") {
        Controller().QueueCoinReward(effect, {0.2f, 0.6f}, amount, false);
    }
    // A started coin's sound, read while it heads the queue.
    int32_t HeadSound() {
        const std::vector<wvh::WVHCoinReward>& coins = Controller().GetCoinRewards();
        return coins.empty() || !coins.front().started ? 0 : CoinSoundOf(coins.front().soundChannel);
    }
    // Frames of dt until the queue is empty; the clock time of each rise of the score and the
    // sound each coin played.
    void RunRecording(float dt, std::vector<double>& rises, std::vector<int32_t>& sounds) {
        int32_t score = Controller().GetScore();
        for (int32_t i = 0; i < 1000 && !Controller().GetCoinRewards().empty(); ++i) {
            Frame(dt);
            if (Controller().GetScore() == score) continue;
            score = Controller().GetScore();
            rises.push_back(m_now);
            sounds.push_back(HeadSound());
        }
    }
    ScoreGroup* Payer(int32_t liked) {
        ScoreGroup* group = AddGroup({MakeActor({0.3f, 0.6f})});
        group->SetOrderValue(30);
        group->SetPreferredCount(liked);
        group->SetState(wvh::customer_state::WAITING_TO_PAY());
        return group;
    }
};

// Three awards of one frame raise the score in three steps a quarter second apart (longer
// frames make the steps longer), with the sounds 1, 2 and 3.
TEST_F(CoinQueueTest, CoinsOfOneFrameComeAQuarterSecondApart) {
    for (float dt : {0.05f, 0.1f, 0.3f}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        m_now += 5.0;  // a new run
        const int32_t start = Controller().GetScore();
        Queue(1);
        Queue(2);
        Queue(4);
        EXPECT_EQ(Controller().GetScore(), start);
        std::vector<double> rises;
        std::vector<int32_t> sounds;
        RunRecording(dt, rises, sounds);
        EXPECT_EQ(Controller().GetScore(), start + 7);
        EXPECT_EQ(sounds, std::vector<int32_t>({1, 2, 3}));
        ASSERT_EQ(rises.size(), 3u);
        for (size_t i = 1; i < rises.size(); ++i) {
            EXPECT_GE(rises[i] - rises[i - 1], 0.25 - 1e-4);
            EXPECT_LE(rises[i] - rises[i - 1], 0.25 + 2.0 * dt + 1e-4);
        }
    }
}

TEST_F(CoinQueueTest, TheNinthAndLaterCoinsPlayTheNinthSound) {
    for (int i = 0; i < 11; ++i) Queue(1);
    std::vector<double> rises;
    std::vector<int32_t> sounds;
    RunRecording(0.05f, rises, sounds);
    EXPECT_EQ(sounds, std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}));
}

// A run goes on while coins wait or the last one started at most 2 s ago; after that, with
// the queue empty, the next coin begins a new run.
TEST_F(CoinQueueTest, ARunEndsAfterTwoQuietSeconds) {
    const struct {
        double pause;
        int32_t sound;
    } cases[] = {{1.0, 3}, {1.5, 4}, {2.5, 1}, {0.5, 2}};
    Queue(1);
    Queue(1);
    RunCoins();
    for (const auto& c : cases) {
        m_now += c.pause;
        Queue(1);
        Frame(0.01f);
        EXPECT_EQ(HeadSound(), c.sound) << c.pause;
        RunCoins();
    }
    // Coins that wait keep the run going however long ago the last started.
    m_now += 10.0;
    Queue(1);
    Queue(1);
    m_now += 10.0;
    Queue(1);
    EXPECT_EQ(Controller().GetCoinRewards().back().coinNumber, 3);
}

// Only the silver coin effect counts towards the silver score.
TEST_F(CoinQueueTest, SilverScoreCountsSilverCoinEffects) {
    Controller().QueueCoinReward("fx_coinspin", {}, 5, true);
    Controller().QueueCoinReward("fx_silvercoinspin", {}, 7, false);
    Controller().QueueCoinReward("fx_other", {}, 11, false);
    RunCoins();
    EXPECT_EQ(Controller().GetScore(), 23);
    EXPECT_EQ(Controller().GetSilverScore(), 7);
}

// "PAID" told to the groups starts the payment of those waiting to pay: a paying group is
// PAID with its first silver coin, or with its second when a liked-item bonus follows; each
// coin shows the leader's next waiting text. A group in another state pays nothing.
TEST_F(CoinQueueTest, PayingGroupsReachPaidWithTheirCoins) {
    ScoreGroup* waiting = AddGroup({MakeActor({0.1f, 0.1f})});
    waiting->SetOrderValue(30);
    waiting->SetState(wvh::customer_state::WAITING());
    for (int32_t liked : {0, 2}) {
        SCOPED_TRACE("liked " + std::to_string(liked));
        m_journal.clear();
        ScoreGroup* group = Payer(liked);
        auto* leader = static_cast<TestActor*>(group->GetMembers().front().actor);
        const int32_t served = Controller().GetGroupsServed();
        Controller().NotifyGroups(wvh::customer_state::PAID());
        ASSERT_EQ(Controller().GetPayingGroups().size(), 1u);
        EXPECT_EQ(Controller().GetPayingGroups().front(), group);
        EXPECT_EQ(Controller().GetGroupsServed(), served + 1);
        Frame(0.01f);  // the first coin starts
        EXPECT_EQ(m_journal, liked ? Strings() : Strings({"g" + std::to_string(m_groupsMade) + " PAID"}));
        EXPECT_EQ(group->GetOrderValue(), 0);
        RunCoins();
        EXPECT_EQ(m_journal, Strings({"g" + std::to_string(m_groupsMade) + " PAID"}));
        EXPECT_TRUE(Controller().GetPayingGroups().empty());
        EXPECT_EQ(group->GetPreferredCount(), 0);
        const Strings texts = leader->Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "next"), liked ? 2 : 1);
        group->SetState(wvh::customer_state::PAID());  // what the group's own frame step would follow
    }
    EXPECT_EQ(waiting->GetOrderValue(), 30);
    EXPECT_TRUE(static_cast<TestActor*>(waiting->GetMembers().front().actor)->Texts().empty());
}

// A group that goes (fails, leaves) while its coins wait is forgotten as a payer: its coins
// still pay, nothing reaches the deleted group, and the next payer is served in its turn.
TEST_F(CoinQueueTest, ADeletedPayerIsForgotten) {
    ScoreGroup* gone = Payer(0);
    Controller().OnGroupPays(gone);
    gone->emptyOnTick = true;
    Frame(0.01f);
    EXPECT_EQ(m_journal, Strings({"g1 deleted"}));
    EXPECT_TRUE(Controller().GetPayingGroups().empty());
    RunCoins();
    EXPECT_EQ(Controller().GetScore(), 45);
    EXPECT_EQ(m_journal, Strings({"g1 deleted"}));

    ScoreGroup* next = Payer(0);
    Controller().OnGroupPays(next);
    RunCoins();
    EXPECT_EQ(m_journal, Strings({"g1 deleted", "g2 PAID"}));
}

// A coin still spinning after its quarter second flies along the curve to the HUD's score
// point in 0.8 s at the UI scale; a finished coin does not fly, and a flight ends with its
// effect.
TEST_F(CoinQueueTest, ASpinningCoinFliesToTheScore) {
    m_hud.scorePoint = {0.9f, 0.05f};
    Queue(3);
    Frame(0.01f);
    ASSERT_EQ(Controller().GetCoinRewards().size(), 1u);
    vfx::SFXType* effect = Controller().GetCoinRewards().front().effect;
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->GetPosition().x, 0.2f, 1e-6f);
    Frame(0.26f);  // leaves the queue and flies the rest of the frame
    EXPECT_TRUE(Controller().GetCoinRewards().empty());
    ASSERT_EQ(Controller().GetCoinFlights().size(), 1u);
    EXPECT_EQ(effect->GetScale(), wvh::WVHUtil::GetUIScaleStep());
    EXPECT_NE(effect->GetScale(), 1.0f);

    Frame(0.14f);  // half way
    const math::Vec2 middle = effect->GetPosition();
    EXPECT_GT(middle.x, 0.3f);
    EXPECT_LT(middle.x, 0.8f);
    // The curve passes through (0.55, 0.4), off the straight way's middle (0.55, 0.325).
    EXPECT_NEAR(middle.y, 0.4f, 0.06f);
    Frame(0.5f);
    EXPECT_NEAR(effect->GetPosition().x, 0.9f, 1e-4f);
    EXPECT_NEAR(effect->GetPosition().y, 0.05f, 1e-4f);
    Frame(0.1f);  // held at the score point while it still plays
    EXPECT_EQ(Controller().GetCoinFlights().size(), 1u);
    vfx::VFXSystem::Instance().Stop(effect);
    Frame(0.01f);
    EXPECT_TRUE(Controller().GetCoinFlights().empty());

    // A coin whose effect finished before its turn ended stays where it is.
    Queue(3);
    Frame(0.01f);
    vfx::VFXSystem::Instance().Stop(Controller().GetCoinRewards().front().effect);
    Frame(0.3f);
    EXPECT_TRUE(Controller().GetCoinRewards().empty());
    EXPECT_TRUE(Controller().GetCoinFlights().empty());
}

// Clearing the effect system (a cutscene, the way to the map) drops the coins' effects: the
// coins still pay and leave, and effects played afterwards, wherever they sit in memory, are
// never moved by the old coins.
TEST_F(CoinQueueTest, CoinsSurviveAnEffectSystemReset) {
    vfx::VFXSystem& effects = vfx::VFXSystem::Instance();
    Queue(1);
    Queue(2);
    Frame(0.01f);
    Frame(0.3f);  // the first flies
    Frame(0.01f);  // the second spins
    ASSERT_EQ(Controller().GetCoinFlights().size(), 1u);
    effects.Reset();
    std::vector<vfx::SFXType*> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(effects.Play("fx_coinspin", {0.5f, 0.5f}, -1.0f, false));
    RunCoins();
    for (int i = 0; i < 30; ++i) Frame(0.05f);
    EXPECT_EQ(Controller().GetScore(), 3);
    EXPECT_TRUE(Controller().GetCoinFlights().empty());
    for (vfx::SFXType* effect : fresh) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effects.IsDone(effect));
        EXPECT_NEAR(effect->GetPosition().x, 0.5f, 1e-6f);
        EXPECT_NEAR(effect->GetPosition().y, 0.5f, 1e-6f);
        EXPECT_EQ(effect->GetScale(), 1.0f);
    }
}

// While a cutscene plays the controller's frame stops: queued coins wait.
TEST_F(CoinQueueTest, CoinsWaitDuringACutscene) {
    Queue(4);
    m_Level->cutscene = true;
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_EQ(Controller().GetScore(), 0);
    m_Level->cutscene = false;
    RunCoins();
    EXPECT_EQ(Controller().GetScore(), 4);
}

}  // namespace
}  // namespace scoretest
