// The bubble's modes and states: animation names by mode and suffix, the opening -> active
// -> closing -> done road, a missing animation, what each mode shows, the hidden list, the
// emote's timeout, a state asked for while a heart effect plays, and the level's factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/customers/bubble_fixture.h"
#include "tests/wvh/level/level/level_fixture.h"

namespace bubbletest {
namespace {

using wvh::WVHBubble;

const std::vector<std::string> kStateTwoItems = {"tea.png", "cake.png"};

TEST_F(BubbleTest, EachModeNamesItsAnimationsBySuffix) {
    WriteStandardBubbles();
    struct Case {
        const char* what;
        void (*mode)(WVHBubble&);
        const char* suffix;
    };
    const Case cases[] = {
        {"an order of two", [](WVHBubble& b) { b.SetItems(kStateTwoItems, true, ""); }, "x2"},
        {"an order of one", [](WVHBubble& b) { b.SetItems({"tea.png"}, true, ""); }, "x1"},
        {"an order with a custom suffix", [](WVHBubble& b) { b.SetItems(kStateTwoItems, true, "big"); }, "big"},
        {"a payment", [](WVHBubble& b) { b.SetPayment(true, true); }, "reward"},
        {"an emote: one item", [](WVHBubble& b) { b.SetEmote("happy.png", -1, false, true); }, "x1"},
        // A custom suffix set for an order goes with the next mode.
        {"a payment after a custom order",
         [](WVHBubble& b) {
             b.SetItems(kStateTwoItems, true, "big");
             b.SetPayment(false, true);
         },
         "reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.mode(*m_Bubble);
        EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kOpening);
        EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), std::string("bubble_opening_") + c.suffix);
        m_Bubble->SetState(WVHBubble::kActive);
        EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), std::string("bubble_active_") + c.suffix);
        m_Bubble->SetState(WVHBubble::kClosing);
        EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), std::string("bubble_closing_") + c.suffix);
        EXPECT_FALSE(m_Bubble->IsFinished());
    }
}

TEST_F(BubbleTest, OpeningGivesWayToActiveAtItsEndAndClosingEndsTheBubble) {
    WriteStandardBubbles();
    m_Bubble->SetItems(kStateTwoItems, true, "");
    const float opening = m_Bubble->GetAnimation()->GetDuration();
    ASSERT_GT(opening, 0.15f);

    Step(opening - 0.05f);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kOpening);
    Step(0.1f);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kActive);
    EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), "bubble_active_x2");

    // The active animation runs round until the owner closes the bubble.
    for (int frame = 0; frame < 100; ++frame) Step(0.05f);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kActive);
    EXPECT_FALSE(m_Bubble->IsFinished());

    m_Bubble->SetState(WVHBubble::kClosing);
    Step(0.05f);
    EXPECT_FALSE(m_Bubble->IsFinished());
    Step(0.1f);
    EXPECT_TRUE(m_Bubble->IsFinished());

    // A new mode starts over at opening.
    m_Bubble->SetPayment(false, true);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kOpening);
    EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), "bubble_opening_reward");
}

TEST_F(BubbleTest, AMissingAnimationIsReportedOnceAndEndsTheBubble) {
    WriteStandardBubbles();
    testsupport::LogCapture log;
    m_Bubble->SetItems({"tea.png", "cake.png", "tea.png"}, true, "");
    EXPECT_TRUE(m_Bubble->IsFinished());
    EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimation(), nullptr);
    ASSERT_EQ(log.Count("Can't set bubble animation bubble_opening_x3"), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Can't set bubble animation") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA);
        }
    }
    // Ticking, hearts, drawing and hit tests carry on quietly without an animation.
    for (int frame = 0; frame < 10; ++frame) Step(0.1f);
    m_Bubble->SetHearts(3, 10.0f);
    Draw();
    EXPECT_FALSE(m_Bubble->HitTest({0.5f, 0.5f}));
    EXPECT_EQ(log.Count("Can't set bubble animation"), 1);

    // A state without an animation of its own asks for an empty name.
    auto other = std::make_unique<WVHBubble>(nullptr);
    other->SetItems(kStateTwoItems, true, "");
    ASSERT_FALSE(other->IsFinished());
    log.Clear();
    other->SetState(4);
    EXPECT_TRUE(other->IsFinished());
    EXPECT_EQ(log.Count("Can't set bubble animation"), 1);
}

TEST_F(BubbleTest, EachModeShowsItsSpritesOnItsObjects) {
    WriteStandardBubbles();
    // An order: the items on ITEM1, ITEM2.
    m_Bubble->SetItems(kStateTwoItems, true, "");
    EXPECT_EQ(Object("ITEM1")->GetOverrideImage(), "tea.png");
    EXPECT_EQ(Object("ITEM2")->GetOverrideImage(), "cake.png");
    EXPECT_TRUE(Object("bubble")->IsVisible());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Object("ITEM2")->GetOverrideImage(), "cake.png");

    // An emote: the frame and the order's parts hidden, the sprite only while active.
    m_Bubble->SetEmote("happy.png", -1, false, true);
    EXPECT_EQ(m_Bubble->GetItems(), std::vector<std::string>{"happy.png"});
    EXPECT_TRUE(Object("bubble_emote")->GetOverrideImage().empty());
    for (const char* hidden : {"bubble", "coin1", "coin2", "item1", "item2"}) {
        EXPECT_FALSE(Object(hidden)->IsVisible()) << hidden;
    }
    EXPECT_TRUE(Object("heart1")->IsVisible());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Object("bubble_emote")->GetOverrideImage(), "happy.png");
    m_Bubble->SetState(WVHBubble::kClosing);
    EXPECT_TRUE(Object("bubble_emote")->GetOverrideImage().empty());
    EXPECT_FALSE(Object("bubble")->IsVisible());

    // An emote without hearts hides them too.
    m_Bubble->SetEmote("happy.png", -1, true, true);
    EXPECT_TRUE(m_Bubble->AreHeartsHidden());
    for (int i = 1; i <= WVHBubble::kHeartCount; ++i) {
        EXPECT_FALSE(Object("heart" + std::to_string(i))->IsVisible()) << i;
    }

    // A payment: "payment4" until the hearts say otherwise; the tip coin when liked. The
    // emote's hidden list is gone.
    for (bool liked : {true, false}) {
        m_Bubble->SetPayment(liked, true);
        EXPECT_EQ(m_Bubble->GetItems(), std::vector<std::string>{"payment4"});
        EXPECT_EQ(Object("item1")->GetOverrideImage(), "payment4");
        EXPECT_EQ(Object("coin1")->IsVisible(), liked);
        EXPECT_TRUE(Object("bubble")->IsVisible());
        EXPECT_TRUE(m_Bubble->GetHiddenObjects().empty());
    }
}

TEST_F(BubbleTest, HiddenObjectsTakeEffectAtTheNextStateChange) {
    WriteStandardBubbles();
    m_Bubble->SetItems(kStateTwoItems, true, "");
    ASSERT_TRUE(Open());
    m_Bubble->SetNodeVisible("coin2", false);
    EXPECT_TRUE(Object("coin2")->IsVisible());
    m_Bubble->SetState(WVHBubble::kClosing);
    EXPECT_FALSE(Object("coin2")->IsVisible());

    // A name may be listed more than once; showing it removes every entry, by the exact name.
    m_Bubble->SetNodeVisible("coin2", false);
    m_Bubble->SetNodeVisible("coin1", false);
    m_Bubble->SetNodeVisible("COIN1", true);
    EXPECT_EQ(m_Bubble->GetHiddenObjects(), (std::vector<std::string>{"coin2", "coin2", "coin1"}));
    m_Bubble->SetNodeVisible("coin2", true);
    EXPECT_EQ(m_Bubble->GetHiddenObjects(), std::vector<std::string>{"coin1"});
    EXPECT_FALSE(Object("coin2")->IsVisible());  // unchanged until the next animation
    m_Bubble->SetState(WVHBubble::kActive);
    EXPECT_TRUE(Object("coin2")->IsVisible());
    EXPECT_FALSE(Object("coin1")->IsVisible());

    // A new order starts with an empty list.
    m_Bubble->SetItems(kStateTwoItems, true, "");
    EXPECT_TRUE(m_Bubble->GetHiddenObjects().empty());
    EXPECT_TRUE(Object("coin1")->IsVisible());
}

TEST_F(BubbleTest, AnEmoteWithATimeoutClosesThatLongAfterItBecameActive) {
    WriteStandardBubbles();
    struct Case {
        int timeout;
        bool closes;
    };
    const Case cases[] = {{3, true}, {1, true}, {0, false}, {-1, false}};
    constexpr float kStep = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        m_Bubble->SetEmote("happy.png", c.timeout, false, true);
        // The timer runs from the step in which the bubble became active.
        float active = 0.0f;
        for (int frame = 0; frame < 400 && m_Bubble->GetState() != WVHBubble::kClosing; ++frame) {
            Step(kStep);
            if (m_Bubble->GetState() != WVHBubble::kOpening) active += kStep;
        }
        if (c.closes) {
            // Exactly the timeout left is not yet below zero: one more step closes it.
            EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kClosing);
            EXPECT_FLOAT_EQ(active, static_cast<float>(c.timeout) + kStep);
        } else {
            EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kActive);
        }
    }
}

TEST_F(BubbleTest, AStateAskedForWhileAHeartEffectPlaysWaitsForTheEffect) {
    WriteStandardBubbles();
    m_Bubble->SetItems(kStateTwoItems, true, "");
    ASSERT_TRUE(Open());
    Draw();
    m_Bubble->SetHearts(4, 10.0f);
    m_Bubble->SetHearts(3, 10.0f);
    const vfx::SFXType* effect = m_Bubble->GetHeartEffect();
    ASSERT_NE(effect, nullptr);

    m_Bubble->SetState(WVHBubble::kActive);
    m_Bubble->SetState(WVHBubble::kClosing);  // the later request replaces the earlier
    EXPECT_EQ(m_Bubble->GetPendingState(), WVHBubble::kClosing);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kActive);
    EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), "bubble_active_x2");

    int frames = 0;
    while (!vfx::VFXSystem::Instance().IsDone(effect) && frames < 100) {
        EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kActive) << frames;
        Step(0.05f);
        ++frames;
    }
    // The clip runs its frames (0.5 s) before it is done.
    EXPECT_GE(frames, 9);
    EXPECT_LT(frames, 100);
    // The step that saw the effect end applied the pending state.
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kClosing);
    EXPECT_EQ(m_Bubble->GetAnimation()->GetAnimationName(), "bubble_closing_x2");
    EXPECT_EQ(m_Bubble->GetPendingState(), 0);
    EXPECT_FALSE(m_Bubble->IsHeartEffectRunning());
}

TEST_F(BubbleTest, ANewModeForgetsTheHeartEffectAndThePendingState) {
    WriteStandardBubbles();
    m_Bubble->SetPayment(true, true);
    ASSERT_TRUE(Open());
    m_Bubble->SetHearts(5, 10.0f);
    m_Bubble->SetHearts(4, 10.0f);
    ASSERT_TRUE(m_Bubble->IsHeartEffectRunning());
    m_Bubble->SetState(WVHBubble::kClosing);
    ASSERT_EQ(m_Bubble->GetPendingState(), WVHBubble::kClosing);

    m_Bubble->SetItems(kStateTwoItems, false, "");
    EXPECT_FALSE(m_Bubble->IsHeartEffectRunning());
    EXPECT_EQ(m_Bubble->GetPendingState(), 0);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kOpening);
    EXPECT_FALSE(m_Bubble->IsTransient());
    // The effect itself plays on in the effect system, but no longer holds the bubble back.
    ASSERT_TRUE(Open());
    m_Bubble->SetState(WVHBubble::kClosing);
    EXPECT_EQ(m_Bubble->GetState(), WVHBubble::kClosing);
}

TEST_F(BubbleTest, HitsCountOnDrawnObjectsOnly) {
    WriteStandardBubbles();
    EXPECT_FALSE(m_Bubble->HitTest(HeartMiddle(0)));  // no mode yet, no animation
    m_Bubble->SetItems(kStateTwoItems, true, "");
    EXPECT_FALSE(m_Bubble->HitTest(HeartMiddle(0)));  // not drawn yet
    Draw();
    EXPECT_TRUE(m_Bubble->HitTest(HeartMiddle(0)));
    EXPECT_TRUE(m_Bubble->HitTest({0.5f, 0.5f - 0.81f * 60.0f / spritetest::kScreenHeight}));  // the frame
    EXPECT_FALSE(m_Bubble->HitTest({0.9f, 0.9f}));
}

// The level makes the bubbles its actors ask for.
class BubbleFactoryTest : public leveltest::LevelTest {};

TEST_F(BubbleFactoryTest, TheLevelMakesItsOwnBubbles) {
    leveltest::TestLevel& level = MakeLevel();
    std::unique_ptr<wvh::WVHBubbleBase> made = level.CreateBubble();
    auto* bubble = dynamic_cast<WVHBubble*>(made.get());
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsTransient());
    EXPECT_FALSE(bubble->IsFinished());
    EXPECT_EQ(bubble->GetState(), 0);
    EXPECT_EQ(bubble->GetAnimation()->GetAnimation(), nullptr);
}

}  // namespace
}  // namespace bubbletest
