// The actor's set-up from its records (appearance, node offsets, customer flag) and its
// animation requests: name composition, forced facing, mirroring, speed and fallbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/objects/actor/actor_fixture.h"

namespace {

using actortest::ActorTest;
using wvh::WVHActor;

// A name without a record makes Init fail, which Make turns into null.
TEST_F(ActorTest, InitReadsTheRecordsAndRefusesAnUnknownName) {
    EXPECT_EQ(Make("Nobody"), nullptr);

    auto ann = Make("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(ann->IsCustomer());
    EXPECT_FLOAT_EQ(ann->GetScale(), 0.5f);
    // The step time is one divided by the walk speed: WalkSpeed = 2 gives 0.5.
    EXPECT_FLOAT_EQ(ann->GetStepTime(), 0.5f);
    EXPECT_EQ(ann->GetBaseAnimation(), "girl");
    EXPECT_EQ(ann->GetFigure().GetAnimationName(), "girl_frontface_idle1");
    EXPECT_TRUE(ann->IsAnimationLooping());

    struct Expected {
        const char* node;
        const char* group;
        const char* post;
        int hasPost;
    };
    // The records follow the order skin, hair, top, legs, and inside a group the order of the
    // rig's list, so 'head, arm' gives two skin records. A group without a post image still gets
    // its record, with hasPost at 0.
    const std::vector<Expected> expected{{"head", "Skin", "skin_dark.png", 1},
                                         {"arm", "Skin", "skin_dark.png", 1},
                                         {"hair", "Hair", "", 0},
                                         {"body", "Top", "shirt.png", 1},
                                         {"leg", "Legs", "", 0}};
    ASSERT_EQ(ann->GetAppearance().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const WVHActor::AppearanceRecord& record = *ann->GetAppearance()[i];
        SCOPED_TRACE(expected[i].node);
        EXPECT_EQ(record.node.name, expected[i].node);
        EXPECT_EQ(record.backNode.name, std::string("back_") + expected[i].node);
        EXPECT_EQ(record.group.name, expected[i].group);
        EXPECT_EQ(record.post, expected[i].post);
        EXPECT_EQ(record.hasPost, expected[i].hasPost);
    }
    std::vector<std::string> upper;
    for (const names::HashedName& node : ann->GetUpperBodyNodes()) upper.push_back(node.name);
    // Legs are left out here; the upper-body render pass depends on that.
    EXPECT_EQ(upper, (std::vector<std::string>{"head", "arm", "hair", "body"}));

    // The figure's node and back node show the post image.
    EXPECT_EQ(ann->GetFigure().FindObject(names::HashedName("head").hash)->GetOverrideImage(), "skin_dark.png");
    EXPECT_EQ(ann->GetFigure().FindObject(names::HashedName("back_head").hash)->GetOverrideImage(), "skin_dark.png");
    // Ann has no hair post, so the hair keeps its own picture.
    EXPECT_EQ(ann->GetFigure().FindObject(names::HashedName("hair").hash)->GetOverrideImage(), "");

    auto bob = Make("Bob");
    ASSERT_NE(bob, nullptr);
    // Bob's only group is 'staff', while Ann's list contains 'customer'.
    EXPECT_FALSE(bob->IsCustomer());
}

// Unlike an unknown actor name, an unknown rig does not make Init fail; the actor just has no
// appearance records and no figure animation.
TEST_F(ActorTest, AMissingRigStillInitialisesWithoutAppearance) {
    auto lost = Make("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(lost->GetAppearance().empty());
    EXPECT_EQ(lost->GetFigure().GetAnimation(), nullptr);
    // Without a figure the idle animation is tried again at every animation end.
    lost->Tick(0.1f);
    // The current animation holds the requested name without the rig's prefix, so it is set even
    // though no figure could be loaded.
    EXPECT_EQ(lost->GetCurrentAnimation().name, "frontface_idle1");
}

TEST_F(ActorTest, NodeOffsetsComeFromTheRigAndMirrorLeftAndRight) {
    auto ann = Make("Ann");
    ASSERT_NE(ann, nullptr);
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{0.0f, 0.0f};
    ann->GetFigure().GetBounds(min, max);
    // Where no node is defined, the offset falls back to a point above the figure's top edge, so
    // the unscaled bounds have to be brought to Ann's scale of 0.5 first.
    const float top = min.y * 0.5f;  // the record's scale is below 1

    struct Case {
        int row, column;
        float x, y;
        bool defined;
    };
    // Row 0 is the floating text, row 1 the dialog and row 2 the bubble; columns 0 to 3 are left,
    // top, right and center. The fallback sits in the middle, 0.04 above the top edge for a dialog
    // and 0.1 above it for floating text.
    const std::vector<Case> cases{
        {1, 0, -0.1f, -0.3f, true},        // as defined
        {1, 2, 0.1f, -0.3f, true},         // the left node mirrored
        {1, 1, 0.0f, top - 0.04f, false},  // top[0, 0] sets nothing
        {2, 1, 0.01f, -0.2f, true},        // names ignore case
        {2, 2, 0.05f, 0.0f, true},
        {2, 0, -0.05f, 0.0f, true},       // left[0.3] has one number: the right node mirrored
        {0, 3, 0.0f, top - 0.1f, false},  // three numbers are ignored
        {0, 0, 0.0f, top - 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        // Starting from the opposite of the expected value makes the check fail if the call does
        // not write the flag.
        bool defined = !c.defined;
        const math::Vec2 offset = ann->GetNodeOffset(c.row, c.column, defined);
        EXPECT_NEAR(offset.x, c.x, 1e-6f);
        EXPECT_NEAR(offset.y, c.y, 1e-6f);
        EXPECT_EQ(defined, c.defined);
    }
}

// (state, suffix, forced facing, request) -> (figure animation, mirrored, answer).
TEST_F(ActorTest, AnimationNamesAreComposedAndLeftIsPlayedAsMirroredRight) {
    struct Case {
        const char* state;
        const char* suffix;
        const char* facing;
        const char* request;
        const char* figure;
        bool mirrored;
        bool played;
    };
    // The name is built from the rig's base, the request, the state and the suffix:
    // "rightface_wave" with "happy" and "sit" becomes "girl_rightface_wave_happy_sit". There are
    // no leftface sources at all, so a left request can only succeed through the mirrored right
    // figure.
    const std::vector<Case> cases{
        {"", "", "", "rightface_wave", "girl_rightface_wave", false, true},
        {"", "", "", "leftface_wave", "girl_rightface_wave", true, true},
        {"happy", "", "", "leftface_wave", "girl_rightface_wave_happy", true, true},
        {"happy", "sit", "", "rightface_wave", "girl_rightface_wave_happy_sit", false, true},
        {"", "", "backface", "frontface_wave", "girl_backface_wave", false, true},
        {"", "", "backface", "backface_idle1", "girl_backface_idle1", false, true},
        // The forced facing replaces the first facing word, then left becomes mirrored right.
        {"", "", "leftface", "frontface_wave", "girl_rightface_wave", true, true},
        // A missing animation falls back to the idle one (with the state and suffix).
        {"", "", "", "nowhere_dance", "girl_frontface_idle1", false, false},
        {"", "sit", "rightface", "nowhere_dance", "girl_rightface_idle1_sit", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request + std::string(" / ") + c.state + "/" + c.suffix + "/" + c.facing);
        // Each row needs a new actor, because state, suffix and forced facing stay on the actor
        // once set.
        auto actor = Make("Ann");
        ASSERT_NE(actor, nullptr);
        actor->SetState(c.state);
        actor->SetAnimationSuffix(c.suffix);
        actor->SetForcedFacing(c.facing);
        // The answer tells whether the requested animation itself was found. It is false for the
        // fallback rows although the idle animation is then playing.
        EXPECT_EQ(actor->PlayAnimation(c.request, false, true), c.played);
        EXPECT_EQ(actor->GetFigure().GetAnimationName(), c.figure);
        EXPECT_EQ(actor->GetFigure().IsXFacing(), c.mirrored);
    }
}

TEST_F(ActorTest, ForcedFacingChangesTheIdleAnimationAndFacingForProps) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetIdleAnimation(), "frontface_idle1");
    actor->SetForcedFacing("backface");
    EXPECT_EQ(actor->GetIdleAnimation(), "backface_idle1");
    // The idle figure changes as soon as the facing is forced, without a new PlayAnimation call.
    EXPECT_EQ(actor->GetFigure().GetAnimationName(), "girl_backface_idle1");

    struct Case {
        const char* facing;
        const char* word;
        bool mirrored;
    };
    // A forced facing decides the answer before any prop is needed, so null is allowed here. A
    // forced "leftface" comes back as "rightface" with the mirror flag set, matching how the
    // figures are played.
    for (const Case& c : {Case{"leftface", "rightface", true}, Case{"backface", "backface", false},
                          Case{"rightface", "rightface", false}}) {
        actor->SetForcedFacing(c.facing);
        bool mirrored = !c.mirrored;
        EXPECT_EQ(actor->GetFacingForProp(nullptr, mirrored), c.word) << c.facing;
        EXPECT_EQ(mirrored, c.mirrored) << c.facing;
    }
}

TEST_F(ActorTest, PlaybackSpeedAndRepeatedRequests) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    // This is Ann's AnimationSpeedScale on its own, before a walk factor is set.
    EXPECT_FLOAT_EQ(actor->GetFigure().GetSpeed(), 1.5f);
    actor->SetWalkSpeedFactor(2.0f);
    ASSERT_TRUE(actor->PlayAnimation("frontface_walk", true, false));
    // The walk factor multiplies the record's scale, 1.5 * 2 = 3, and divides the step time, 0.5 /
    // 2 = 0.25, so legs and movement stay in step.
    EXPECT_FLOAT_EQ(actor->GetFigure().GetSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(actor->GetStepTime(), 0.25f);

    // The same request again without force leaves the playing animation alone...
    actor->GetFigure().Update(0.05f);
    const float time = actor->GetFigure().GetTime();
    // The playing time must have moved off zero, or the checks below could not tell a restart from
    // an animation left alone.
    ASSERT_GT(time, 0.0f);
    EXPECT_TRUE(actor->PlayAnimation("frontface_walk", true, false));
    EXPECT_FLOAT_EQ(actor->GetFigure().GetTime(), time);
    // ...forced, or while the flip action's mirroring is on, it starts again.
    EXPECT_TRUE(actor->PlayAnimation("frontface_walk", true, true));
    EXPECT_FLOAT_EQ(actor->GetFigure().GetTime(), 0.0f);
    actor->GetFigure().Update(0.05f);
    // With the flag on, even an unforced request for the same animation has to restart it, since
    // the figure must now be played mirrored.
    actor->SetMirroredFlag(true);
    EXPECT_TRUE(actor->PlayAnimation("frontface_walk", true, false));
    EXPECT_FLOAT_EQ(actor->GetFigure().GetTime(), 0.0f);
    EXPECT_TRUE(actor->GetFigure().IsXFacing());
    // Another animation ends the mirroring.
    EXPECT_TRUE(actor->PlayAnimation("rightface_wave", false, false));
    EXPECT_FALSE(actor->GetFigure().IsXFacing());
}

TEST_F(ActorTest, StateChangesReplayTheCurrentAnimationAndEndsFallBackToIdle) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    actor->SetState("happy");
    // SetState replays the idle animation at once under its new composed name; no request is
    // needed.
    EXPECT_EQ(actor->GetFigure().GetAnimationName(), "girl_frontface_idle1_happy");

    // A one-shot animation is followed by the idle one; a looping one plays on.
    actor->SetState("");
    ASSERT_TRUE(actor->PlayAnimation("rightface_wave", false, true));
    // The end is reported by hand, so the test does not depend on the length of the figure. The
    // second argument of PlayAnimation, looping, decides what follows.
    actor->OnAnimationFinished();
    EXPECT_EQ(actor->GetFigure().GetAnimationName(), "girl_frontface_idle1");
    ASSERT_TRUE(actor->PlayAnimation("rightface_wave", true, true));
    actor->OnAnimationFinished();
    EXPECT_EQ(actor->GetFigure().GetAnimationName(), "girl_rightface_wave");
}

TEST_F(ActorTest, FacingTowardsAPropFollowsTheLargerDifference) {
    auto actor = Make("Ann", 1, 1);
    ASSERT_NE(actor, nullptr);
    actor->Tick(0.0f);
    struct Case {
        int dx, dy;
        const char* word;
    };
    // Offsets are prop minus actor, in tiles. For {1, 3}, 1 is not larger than 3, so the column
    // difference decides and the actor turns right; for {2, -1}, 2 is larger and the negative
    // depth difference turns it to the back. On the same tile it faces front.
    const std::vector<Case> cases{
        {1, 3, "rightface"},  // the column difference is not larger than the row difference
        {2, 1, "frontface"},  // it is larger: the depth difference decides
        {2, -1, "backface"}, {-1, 0, "leftface"}, {0, 0, "frontface"}, {-1, -1, "leftface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        wvh::WVHObj prop(&level);
        prop.SetTypeName("PROP");
        ASSERT_TRUE(prop.SetTilePosition(1 + c.dx, 1 + c.dy));
        prop.Tick(0.0f);
        // Starting at true shows that the call leaves the flag alone. Without a forced facing the
        // word "leftface" is returned as it is, not as a mirrored right.
        bool mirrored = true;
        EXPECT_EQ(actor->GetFacingForProp(&prop, mirrored), c.word);
        EXPECT_TRUE(mirrored);  // left as it was
    }
    // An object whose type is not PROP is not looked at for its position: the answer is the front,
    // and this time the flag is cleared.
    wvh::WVHObj deco(&level);
    deco.SetTypeName("DECO");
    bool mirrored = true;
    EXPECT_EQ(actor->GetFacingForProp(&deco, mirrored), "frontface");
    EXPECT_FALSE(mirrored);
}

}  // namespace
