// The bubble's hearts: which are shown, the effect of a lost or gained heart and where it
// plays, the blinking top heart, the payment sprite that follows them, and the heart
// positions taken from the drawn hearts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/core/math/colour.h"
#include "tests/wvh/level/customers/bubble_fixture.h"

namespace bubbletest {
namespace {

using wvh::WVHBubble;

// Vertex positions come back from the pack to a tenth of a pixel.
constexpr float kSlack = 1e-4f;

const std::vector<std::string> kTwoItems = {"tea.png", "cake.png"};

class BubbleHeartsTest : public BubbleTest {
protected:
    void SetUp() override {
        BubbleTest::SetUp();
        WriteStandardBubbles();
    }
    bool Visible(int heart) { return Object("heart" + std::to_string(heart))->IsVisible(); }
    uint32_t Colour(int heart) { return Object("heart" + std::to_string(heart))->GetColor(); }
    std::string EffectName() {
        const vfx::SFXType* effect = m_Bubble->GetHeartEffect();
        return effect && effect->GetInfo() ? effect->GetInfo()->name.name : "";
    }
    void ExpectNear(const math::Vec2& a, const math::Vec2& b) {
        EXPECT_NEAR(a.x, b.x, kSlack);
        EXPECT_NEAR(a.y, b.y, kSlack);
    }
};

TEST_F(BubbleHeartsTest, TheFirstCountHearts) {
    m_Bubble->SetItems(kTwoItems, true, "");
    for (int count = 0; count <= WVHBubble::kHeartCount; ++count) {
        m_Bubble->SetHearts(count, 10.0f);
        for (int heart = 1; heart <= WVHBubble::kHeartCount; ++heart) {
            EXPECT_EQ(Visible(heart), heart <= count) << count << " hearts, heart " << heart;
        }
    }
}

TEST_F(BubbleHeartsTest, ALostHeartBreaksWhereItStood) {
    m_Bubble->SetItems(kTwoItems, true, "");
    ASSERT_TRUE(Open());
    m_Bubble->SetHearts(4, 10.0f);
    EXPECT_FALSE(m_Bubble->IsHeartEffectRunning());  // the first count shown plays nothing
    Draw();
    m_Bubble->SetHearts(3, 10.0f);

    EXPECT_EQ(EffectName(), "heartbreak");
    ExpectNear(m_Bubble->GetHeartEffect()->GetPosition(), HeartMiddle(3));
    EXPECT_EQ(m_clips.requested, std::vector<std::string>{"heartbreak.clip"});
    for (int heart = 1; heart <= WVHBubble::kHeartCount; ++heart) EXPECT_EQ(Visible(heart), heart <= 3) << heart;
}

TEST_F(BubbleHeartsTest, AGainedHeartShowsAtTheNewTopHeartDrawnAfresh) {
    m_Bubble->SetItems(kTwoItems, true, "");
    ASSERT_TRUE(Open());
    m_Bubble->SetHearts(4, 4.1f);  // the fourth heart blinks
    m_Bubble->SetHearts(3, 10.0f);
    ASSERT_EQ(EffectName(), "heartbreak");
    ASSERT_LT(Colour(4) >> 24, 255u);
    // Drawn with three hearts, the fifth heart's position only continues the row.
    Draw();
    const math::Vec2 row = m_Bubble->GetHeartPosition(0) + (m_Bubble->GetHeartPosition(1) - m_Bubble->GetHeartPosition(0)) * 4.0f;
    ExpectNear(m_Bubble->GetHeartPosition(4), row);

    m_Bubble->SetHearts(5, 10.0f);
    // The bubble is drawn again first, so the effect plays where the fifth heart really is.
    EXPECT_EQ(EffectName(), "addheart");
    ExpectNear(m_Bubble->GetHeartEffect()->GetPosition(), HeartMiddle(4));
    EXPECT_GT(row.y - m_Bubble->GetHeartEffect()->GetPosition().y, 0.005f);
    EXPECT_EQ(Colour(4), 0xFFFFFFFFu);
    EXPECT_EQ(Colour(5), 0xFFFFFFFFu);
    for (int heart = 1; heart <= WVHBubble::kHeartCount; ++heart) EXPECT_TRUE(Visible(heart)) << heart;
}

TEST_F(BubbleHeartsTest, HeartsChangeWithoutEffectsWhileOpeningOrHidden) {
    m_Bubble->SetItems(kTwoItems, true, "");
    for (int count : {4, 3, 5}) {
        m_Bubble->SetHearts(count, 10.0f);
        EXPECT_FALSE(m_Bubble->IsHeartEffectRunning()) << count;
        EXPECT_EQ(Visible(count), true);
    }
    EXPECT_TRUE(Visible(5));
    EXPECT_TRUE(m_clips.requested.empty());

    // An emote without hearts ignores them altogether.
    m_Bubble->SetEmote("happy.png", -1, true, true);
    ASSERT_TRUE(Open());
    for (int count : {3, 2, 4}) {
        m_Bubble->SetHearts(count, 1.0f);
        EXPECT_FALSE(m_Bubble->IsHeartEffectRunning());
        EXPECT_FALSE(Visible(1));
        EXPECT_EQ(Colour(count), 0xFFFFFFFFu);
    }
    EXPECT_TRUE(m_clips.requested.empty());
}

TEST_F(BubbleHeartsTest, CountsBeyondTheFiveHeartsPlayNoEffect) {
    m_Bubble->SetItems(kTwoItems, true, "");
    ASSERT_TRUE(Open());
    Draw();
    for (int count : {6, 5, 6, 7}) {
        m_Bubble->SetHearts(count, 10.0f);
        EXPECT_FALSE(m_Bubble->IsHeartEffectRunning()) << count;
    }
    for (int heart = 1; heart <= WVHBubble::kHeartCount; ++heart) EXPECT_TRUE(Visible(heart)) << heart;
}

TEST_F(BubbleHeartsTest, TheTopHeartBlinksWhenTheNextLossIsNear) {
    m_Bubble->SetItems(kTwoItems, true, "");
    ASSERT_TRUE(Open());
    struct Case {
        float seconds;
        float alpha;
    };
    const Case cases[] = {
        {4.1f, 2.0f / 3.0f}, {4.95f, 0.5f}, {0.0f, 0.0f}, {0.29f, 0.29f / 0.3f},
        {5.0f, 1.0f},        {30.0f, 1.0f},
        {-0.1f, 0.0f},  // overdue: faded out, not a wrapped colour
    };
    for (const Case& c : cases) {
        m_Bubble->SetHearts(4, c.seconds);
        const uint32_t colour = Colour(4);
        EXPECT_EQ(colour & 0x00FFFFFFu, 0x00FFFFFFu) << c.seconds;
        EXPECT_NEAR(ColorAlphaF(colour), c.alpha, 1.5f / 255.0f) << c.seconds;
    }
    // Only the top heart blinks.
    EXPECT_EQ(Colour(3), 0xFFFFFFFFu);
    m_Bubble->SetHearts(0, 1.0f);  // no top heart: nothing to blink
    for (int heart = 1; heart <= WVHBubble::kHeartCount; ++heart) EXPECT_FALSE(Visible(heart));
}

TEST_F(BubbleHeartsTest, ThePaymentSpriteAndTipCoinFollowTheHearts) {
    struct Case {
        int hearts;
        bool liked;
        const char* sprite;
        bool coin;
    };
    const Case cases[] = {
        {5, true, "payment4", true},   {4, true, "payment3", true},   {3, true, "payment2", true},
        {2, true, "payment1", false},  {1, true, "payment1", false},  {0, true, "payment1", false},
        {3, false, "payment2", false}, {5, false, "payment4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + (c.liked ? " liked" : " not liked"));
        m_Bubble->SetPayment(c.liked, true);
        m_Bubble->SetHearts(c.hearts, 10.0f);
        EXPECT_EQ(Object("item1")->GetOverrideImage(), c.sprite);
        EXPECT_EQ(Object("coin1")->IsVisible(), c.coin);
    }

    // Each new animation shows the first item again, and the next hearts put the patience's
    // sprite back, without an effect.
    m_Bubble->SetPayment(true, true);
    m_Bubble->SetHearts(3, 10.0f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Object("item1")->GetOverrideImage(), "payment4");
    EXPECT_TRUE(Object("coin1")->IsVisible());
    m_Bubble->SetHearts(2, 10.0f);
    EXPECT_EQ(Object("item1")->GetOverrideImage(), "payment1");
    EXPECT_FALSE(Object("coin1")->IsVisible());
    EXPECT_FALSE(m_Bubble->IsHeartEffectRunning());
}

TEST_F(BubbleHeartsTest, HeartPositionsComeFromTheDrawnHeartsAndContinueTheRow) {
    m_Bubble->SetItems(kTwoItems, true, "");
    ASSERT_TRUE(Open());
    m_Bubble->SetHearts(5, 10.0f);
    Draw();
    for (int i = 0; i < WVHBubble::kHeartCount; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(m_Bubble->GetHeartPosition(i), HeartMiddle(i));
    }

    // With two hearts shown the others continue the row of the first two: the raised fifth
    // heart's position drops back into line.
    m_Bubble->SetHearts(2, 10.0f);
    Draw();
    const math::Vec2 first = HeartMiddle(0);
    const math::Vec2 step = HeartMiddle(1) - HeartMiddle(0);
    for (int i = 0; i < WVHBubble::kHeartCount; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(m_Bubble->GetHeartPosition(i), first + step * static_cast<float>(i));
    }

    // The drawing scale moves the hearts with the bubble; the positions are level points,
    // whatever the camera and zoom of the view, and so are the points hit.
    m_Bubble->SetHearts(5, 10.0f);
    m_Bubble->SetScale(0.45f);
    m_Bubble->Render({0.1f, 0.05f}, 2.0f);
    const math::Vec2 expected = {0.5f - 0.45f * 0.9f * kHeartX / spritetest::kScreenWidth,
                                 0.5f + 0.45f * 0.9f * kHeartY / spritetest::kScreenHeight};
    ExpectNear(m_Bubble->GetHeartPosition(0), expected);
    EXPECT_TRUE(m_Bubble->HitTest(expected));
    EXPECT_FALSE(m_Bubble->HitTest((expected - math::Vec2{0.1f, 0.05f}) * 2.0f));  // the view point

    // A bubble whose hearts are hidden keeps the positions it had.
    m_Bubble->SetScale(WVHBubble::kDefaultScale);
    Draw();
    m_Bubble->SetEmote("happy.png", -1, true, true);
    Draw();
    ExpectNear(m_Bubble->GetHeartPosition(4), HeartMiddle(4));
}

}  // namespace
}  // namespace bubbletest
