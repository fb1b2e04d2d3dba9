// The actor's bubbles: one at a time, placed at the rig's nodes every frame, gone when
// finished.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/wvh/recorders.h"
#include "tests/wvh/objects/actor/actor_fixture.h"

namespace {

using actortest::ActorTest;

// An actor whose level's side makes recording bubbles; it remembers the latest of each.
class BubbleActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    testsupport::RecordingBubble* emote = nullptr;
    testsupport::RecordingDialogBubble* dialog = nullptr;

protected:
    std::unique_ptr<wvh::WVHBubbleBase> MakeEmoteBubble() override {
        auto bubble = std::make_unique<testsupport::RecordingBubble>();
        emote = bubble.get();
        return bubble;
    }
    std::unique_ptr<wvh::WVHDialogBubble> MakeDialogBubble() override {
        auto bubble = std::make_unique<testsupport::RecordingDialogBubble>();
        dialog = bubble.get();
        return bubble;
    }
};

class ActorBubbleTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        ASSERT_TRUE(actor.SetTilePosition(2, 2));
        ASSERT_TRUE(actor.Init("Ann"));
    }
    // The actor gives its animation back to the cache, which the base tear-down empties.
    void TearDown() override {
        owned.reset();
        ActorTest::TearDown();
    }
    std::unique_ptr<BubbleActor> owned = std::make_unique<BubbleActor>(&level);
    BubbleActor& actor = *owned;
};

TEST_F(ActorBubbleTest, DialogBubblesSitAtTheNodeOfTheirPlacement) {
    struct Case {
        const char* placement;
        float x, y;
    };
    // Ann's rig defines only the left dialog node; the right one mirrors it.
    for (const Case& c : {Case{"L", -0.1f, -0.3f}, Case{"R", 0.1f, -0.3f}}) {
        SCOPED_TRACE(c.placement);
        actor.ShowDialog(u"Hello", "plain", 0.0f, false, "", c.placement);
        ASSERT_NE(actor.GetDialogBubble(), nullptr);
        actor.Tick(0.0f);
        EXPECT_NEAR(actor.dialog->position.x, actor.GetPosition().x + c.x, 1e-6f);
        EXPECT_NEAR(actor.dialog->position.y, actor.GetPosition().y + c.y, 1e-6f);
    }
    // Without a time-out the bubble stays; with one it goes when it runs out.
    actor.Tick(100.0f);
    EXPECT_NE(actor.GetDialogBubble(), nullptr);
    actor.ShowDialog(u"Bye", "plain", 1.0f, false, "", "");
    actor.Tick(0.5f);
    EXPECT_NE(actor.GetDialogBubble(), nullptr);
    actor.Tick(0.6f);
    EXPECT_EQ(actor.GetDialogBubble(), nullptr);
}

// A dialog without a time-out stays until RefreshDialog lets it close: it goes with the
// first tick after its 0.4 s closing countdown; without a dialog nothing happens.
TEST_F(ActorBubbleTest, RefreshDialogLetsAnOpenDialogClose) {
    actor.RefreshDialog();
    actor.ShowDialog(u"Hello", "plain", 0.0f, false, "", "");
    actor.Tick(10.0f);
    ASSERT_NE(actor.GetDialogBubble(), nullptr);
    actor.RefreshDialog();
    actor.Tick(0.3f);
    EXPECT_NE(actor.GetDialogBubble(), nullptr);
    actor.Tick(0.2f);
    EXPECT_EQ(actor.GetDialogBubble(), nullptr);
}

TEST_F(ActorBubbleTest, OnlyOneBubbleShowsAtATime) {
    actor.ShowDialog(u"Hello", "plain", 0.0f, false, "", "");
    actor.ShowEmote("happy");
    EXPECT_EQ(actor.GetDialogBubble(), nullptr);
    ASSERT_NE(actor.GetEmoteBubble(), nullptr);
    testsupport::RecordingBubble* first = actor.emote;
    // A second emote waits for the first bubble to go.
    actor.ShowEmote("sad");
    EXPECT_EQ(actor.GetEmoteBubble(), first);
    EXPECT_EQ(first->calls, std::vector<std::string>{"SetEmote(happy, -1, 0)"});
    actor.Tick(0.0f);
    EXPECT_NEAR(first->anchor.x, actor.GetPosition().x + 0.01f, 1e-6f);
    EXPECT_NEAR(first->anchor.y, actor.GetPosition().y - 0.2f, 1e-6f);

    actor.ShowDialog(u"Hi", "plain", 0.0f, false, "", "");
    EXPECT_EQ(actor.GetEmoteBubble(), nullptr);
    actor.SetBubble(std::make_unique<testsupport::RecordingBubble>());
    EXPECT_EQ(actor.GetDialogBubble(), nullptr);
    EXPECT_NE(actor.GetEmoteBubble(), nullptr);
}

}  // namespace

namespace {

// Clearing the actions takes the dialog bubble and an emote shown with the actions, keeps an
// emote handed over as lasting, and returns the figure to its idle animation.
TEST_F(ActorBubbleTest, ClearingTheActionsTakesTheirBubblesAndReturnsToIdle) {
    actor.ShowEmote("happy");
    ASSERT_NE(actor.GetEmoteBubble(), nullptr);
    ASSERT_TRUE(actor.PlayAnimation("rightface_wave", true, true));
    actor.ClearActions();
    EXPECT_EQ(actor.GetEmoteBubble(), nullptr);
    EXPECT_EQ(actor.GetFigure().GetAnimationName(), "girl_frontface_idle1");

    auto lasting = std::make_unique<testsupport::RecordingBubble>();
    lasting->SetEmote("heart", -1, false, false);
    actor.SetBubble(std::move(lasting));
    actor.ClearActions();
    EXPECT_NE(actor.GetEmoteBubble(), nullptr) << "handed over as lasting";

    actor.ShowDialog(u"Hello", "plain", 0.0f, false, "", "L");
    ASSERT_NE(actor.GetDialogBubble(), nullptr);
    actor.ClearActions();
    EXPECT_EQ(actor.GetDialogBubble(), nullptr);
}

}  // namespace
