// The biped player on the recording renderer (1000 x 500 logical screen): binding, time,
// poses, drawing, flipping, bounds and picking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/biped_instance.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/engine/anim/bones/biped_test_support.h"

namespace biped_instance_test {

using bipedtest::Bone;
using bipedtest::Frame;
using bipedtest::Still;
using bones::BipedInstance;
using testsupport::RecordingGraphics;

constexpr float kSlack = 0.1f;  // pixels: float rounding and the truncated degree factor

// Tests share one figure. Add writes a source file and registers it in the process-wide animation
// set, Start then puts the figure on it by name, and Draw renders it into the recorder whose quads
// the expectations read.
class BipedInstanceTest : public bipedtest::BipedTest {
protected:
    void SetUp() override {
        // The base goes first, because the pictures are registered on the graphics recorder that
        // its Gfx() hands out.
        BipedTest::SetUp();
        // 16 x 32 pixels: a bone is drawn 32 pixels long from its base, 16 across.
        for (const char* name : {"arm.png", "head.png", "leg.png", "body.png"}) Gfx().AddPicture(name, 16, 32);
    }

    // Adds an animation to the process's set and starts the figure on it at the screen's
    // centre.
    void Start(const std::string& name, const std::vector<Bone>& bones) {
        // The animation has to be in the set before SetAnimation can find it by name. A failed
        // ASSERT in this helper or in Add only leaves that helper, so the calling test still runs
        // on.
        Add(name, bones);
        figure.SetPosition({0.5f, 0.5f});
        ASSERT_TRUE(figure.SetAnimation(name, false));
        // The answer is ignored on purpose: some tests start with image names that have no picture
        // and load again after changing the names.
        figure.LoadSprites();
    }
    void Add(const std::string& name, const std::vector<Bone>& bones) {
        WriteSbp("anim", name, bones);
        // The file goes in by its path but is later found by its bare name, so "anim/slide.sbp" is
        // chosen as "slide".
        ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua("anim/" + name + ".sbp"));
    }
    // Clearing the record first makes the result hold this render alone. A caller that compares
    // two renders has to copy the first one, since the next call clears the record again.
    const std::vector<RecordingGraphics::Draw>& Draw() {
        Gfx().ClearRecord();
        figure.Render({0.0f, 0.0f});
        return Gfx().Draws();
    }
    // The pixel box of the only draw.
    RecordingGraphics::Box OnlyBox() {
        const auto& draws = Draw();
        EXPECT_EQ(draws.size(), 1u);
        // EXPECT_EQ does not stop the helper, so an empty record needs its own answer; a zero box
        // then fails the caller's comparison instead of indexing an empty vector.
        return draws.empty() ? RecordingGraphics::Box{0, 0, 0, 0} : draws[0].Bounds();
    }
    std::vector<std::string> DrawnTextures() {
        std::vector<std::string> names;
        // A quad drawn without a texture is listed as an empty name, so it still counts in the
        // order comparisons.
        for (const auto& draw : Draw()) names.push_back(draw.texture0 ? draw.texture0->GetName() : "");
        return names;
    }

    BipedInstance figure;
};

void ExpectBox(const RecordingGraphics::Box& box, float left, float top, float right, float bottom) {
    EXPECT_NEAR(box.left, left, kSlack);
    EXPECT_NEAR(box.top, top, kSlack);
    EXPECT_NEAR(box.right, right, kSlack);
    EXPECT_NEAR(box.bottom, bottom, kSlack);
}

// A bone moving one pixel right per frame for ten frames.
Bone Slider() {
    // Each frame's x equals its index, so the drawn position tells the time: with the figure at
    // pixel 500, a base at 505 means frame 5.
    Bone bone{"arm", "arm.png", 0, 0, {}};
    for (int i = 0; i < 10; ++i) bone.frames.push_back({static_cast<float>(i), 0, 0});
    return bone;
}

TEST_F(BipedInstanceTest, BoneIsDrawnFromItsBaseAlongItsDirection) {
    struct Case {
        float rotation;
        RecordingGraphics::Box box;  // pixels, base at (600, 250)
    };
    // The figure stands at pixel (500, 250) and the frame adds 100 to x, giving the base (600,
    // 250). Upright, the quad spans 600 - 8 to 600 + 8 across and 250 - 32 to 250 along; the other
    // rows turn that quad about the same base.
    const Case cases[] = {
        {0, {592, 218, 608, 250}},    // up
        {90, {568, 242, 600, 258}},   // left
        {180, {592, 250, 608, 282}},  // down
        {-90, {600, 242, 632, 258}},  // right (stored as 270)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // Both must be emptied because every case reuses the name "pose": the figure would refuse
        // a name it is already playing, and the set would still hold the previous rotation.
        bones::BipedAnimationSet::Instance().Clear();
        figure.Clear();
        Start("pose", {Still("arm", "arm.png", 0, 0, {100, 0, c.rotation}, 1)});
        ExpectBox(OnlyBox(), c.box.left, c.box.top, c.box.right, c.box.bottom);
    }
}

TEST_F(BipedInstanceTest, PosesAreInterpolatedBetweenFrames) {
    Start("blend", {Bone{"arm", "arm.png", 0, 0, {{0, 0, 0}, {20, 10, 90}}}});
    // At rate 1 one unit of Update is one frame, so 0.5 lands midway between the two frames.
    figure.SetRate(1.0f);
    figure.Update(0.5f);
    // Half way: base at (10, 5) pixels, direction half way between up and left (45 degrees).
    const auto box = OnlyBox();
    // At 45 degrees the 32 pixel length reaches 22.63 pixels along each axis and the 16 pixel
    // width spans 11.31. From the base (510, 255) the left edge is 510 - 22.63 - 5.66 = 481.71,
    // and the right edge, half the width past the base, is 515.66.
    const float reach = 32.0f * 0.70710678f;
    const float across = 16.0f * 0.70710678f;
    EXPECT_NEAR(box.left, 510.0f - reach - across / 2, 0.1f);
    EXPECT_NEAR(box.right, 510.0f + across / 2, 0.1f);
    EXPECT_NEAR(box.bottom, 255.0f + across / 2, 0.1f);
    EXPECT_NEAR(box.top, 255.0f - reach - across / 2, 0.1f);
}

TEST_F(BipedInstanceTest, LoopingWrapsAndAHeldAnimationKeepsItsLastPose) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "held");
        bones::BipedAnimationSet::Instance().Clear();
        figure.Clear();
        Start("slide", {Slider()});
        figure.SetLooping(loop);
        figure.SetRate(1.0f);
        // Collects the steps at which Update answers false, which is how it reports that the end
        // of the animation was reached.
        std::vector<int> falseAt;
        for (int step = 1; step <= 25; ++step) {
            if (!figure.Update(1.0f)) falseAt.push_back(step);
        }
        // The end is reported on every pass through the ten frames, even for a held animation,
        // which has nothing further to show after the first.
        EXPECT_EQ(falseAt, (std::vector<int>{10, 20}));
        // The frame number wraps in both modes, 25 - 20 = 5, while the time below keeps counting.
        // Only the drawn pose differs, so neither value tells whether a held animation has stopped
        // moving.
        EXPECT_EQ(figure.GetFrame(), 5);
        EXPECT_FLOAT_EQ(figure.GetTime(), 25.0f);
        // Frame 5 when looping; the last frame (x = 9) when held.
        const float x = loop ? 505.0f : 509.0f;
        ExpectBox(OnlyBox(), x - 8, 218, x + 8, 250);
    }
}

TEST_F(BipedInstanceTest, SetTimeJumpsToTheFrameOfAnOwnersClock) {
    Start("slide", {Slider()});
    figure.SetRate(1.0f);
    // Frames past the end wrap like Update's; the pose follows the time set.
    const struct {
        float frames;
        int frame;
        float x;  // base pixel of the drawn bone
    } cases[] = {{3.0f, 3, 503.0f}, {12.5f, 2, 502.5f}, {0.0f, 0, 500.0f}};
    // For 12.5 the ten frames are taken off once, leaving 2.5: the frame is 2, the pose lies
    // midway between x = 2 and x = 3, and GetTime still answers 12.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        figure.SetTime(c.frames);
        EXPECT_EQ(figure.GetFrame(), c.frame);
        EXPECT_FLOAT_EQ(figure.GetTime(), c.frames);
        ExpectBox(OnlyBox(), c.x - 8, 218, c.x + 8, 250);
    }
    // Without an animation the frame stays 0.
    figure.Clear();
    figure.SetTime(4.0f);
    EXPECT_EQ(figure.GetFrame(), 0);
}

TEST_F(BipedInstanceTest, SameNameIsNotChosenAgainUnlessForced) {
    Start("slide", {Slider()});
    figure.SetRate(1.0f);
    figure.Update(3.0f);
    // Names are compared without regard to case, so "SLIDE" is the animation already playing: the
    // call answers false and leaves the time at 3.
    EXPECT_FALSE(figure.SetAnimation("SLIDE", false));
    EXPECT_FLOAT_EQ(figure.GetTime(), 3.0f);
    // Forcing restarts even the current animation from time 0. A path with folder and extension
    // finds the same entry, and the figure then reports the name exactly as it was passed in.
    EXPECT_TRUE(figure.SetAnimation("anim/Slide.sbp", true));
    EXPECT_FLOAT_EQ(figure.GetTime(), 0.0f);
    EXPECT_EQ(figure.GetAnimationName(), "anim/Slide.sbp");
    EXPECT_EQ(figure.GetFrameCount(), 10);
}

TEST_F(BipedInstanceTest, FlippingMirrorsSwapsUAndSortsByTheOtherFacing) {
    // The two sort values are for the unflipped and the flipped facing. The arm has 1 and 2, the
    // head 2 and 1, so turning the figure round must reverse the drawing order.
    Start("pair", {Still("arm", "arm.png", 1, 2, {100, 0, 0}, 1), Still("head", "head.png", 2, 1, {-50, 0, 0}, 1)});
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"arm.png", "head.png"}));
    // Taken by value, because the renders further down clear the recorder.
    auto draws = Draw();
    ExpectBox(draws[0].Bounds(), 592, 218, 608, 250);
    const float u0 = draws[0].vertices[0].u;  // top-left corner
    const float u1 = draws[0].vertices[1].u;  // top-right corner
    EXPECT_LT(u0, u1);

    // From here the head is drawn first, so the arm that was draws[0] is draws[1] below. Its base
    // moves from 500 + 100 to 500 - 100, and its left corner now carries the u value of the right
    // one.
    figure.SetFlipped(true);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"head.png", "arm.png"}));
    draws = Draw();
    ExpectBox(draws[1].Bounds(), 392, 218, 408, 250);  // mirrored about x = 500
    ExpectBox(draws[0].Bounds(), 542, 218, 558, 250);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].u, u1);
    EXPECT_FLOAT_EQ(draws[1].vertices[1].u, u0);
}

TEST_F(BipedInstanceTest, SortValuesLessThanOneApartCompareEqual) {
    Start("pair", {Still("arm", "arm.png", 0, 0, {}, 1), Still("head", "head.png", 0, 0, {}, 1)});
    struct Case {
        float first, second;
        std::vector<std::string> order;  // after a re-sort
    };
    // In the first row 1.7 and 1.2 tie, so the arm stays first although its value is larger. In
    // the second, 2.5 and 1.2 are more than one apart and the head goes first.
    const Case cases[] = {
        {1.7f, 1.2f, {"arm.png", "head.png"}},  // equal: as they were
        {2.5f, 1.2f, {"head.png", "arm.png"}},
        {1.2f, 1.7f, {"arm.png", "head.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Turning back first makes the later SetFlipped(true) a real change of facing.
        figure.SetFlipped(false);
        BipedInstance::BoneData* arm = figure.FindBone("ARM");
        BipedInstance::BoneData* head = figure.FindBone("head");
        ASSERT_TRUE(arm && head);
        // Put the arm first again, then sort by the flipped values.
        if (figure.GetSlot(0) != arm) {
            // The values -1 and 1 are two apart, enough not to tie. Going to the flipped facing
            // and back sorts the figure by them and brings the arm to the front.
            arm->sortL = -1;
            head->sortL = 1;
            figure.SetFlipped(true);
            figure.SetFlipped(false);
        }
        ASSERT_EQ(figure.GetSlot(0), arm);
        arm->sortR = c.first;
        head->sortR = c.second;
        figure.SetFlipped(true);
        EXPECT_EQ(DrawnTextures(), c.order);
    }
}

TEST_F(BipedInstanceTest, UvInsetGrowsAsTheFigureShrinks) {
    Start("one", {Still("arm", "arm.png", 0, 0, {}, 1)});
    // The inset is counted in texels, so dividing by the 16 pixel picture width gives it in u.
    const float inset = ui::SpriteSet::kTexelInset / 16.0f;
    const struct {
        float scale;
        float factor;
    } cases[] = {{1.0f, 1.0f}, {0.75f, 1.0f}, {0.5f, 2.0f}, {0.25f, 4.0f}};
    // The factor is not simply one over the scale: 0.75 still uses the plain inset, while 0.5
    // doubles it and 0.25 makes it four times as large. Both edges move inwards by the same
    // amount.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        figure.SetScale(c.scale);
        const auto& draws = Draw();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(draws[0].vertices[0].u, inset * c.factor);
        EXPECT_FLOAT_EQ(draws[0].vertices[1].u, 1.0f - inset * c.factor);
    }
}

TEST_F(BipedInstanceTest, HiddenFramesAndHiddenBonesAreNotDrawn) {
    Start("blink",
          {Bone{"arm", "arm.png", 0, 0, {{0, 0, 0, true}, {0, 0, 0, false}}}, Still("head", "head.png", 1, 1, {}, 2)});
    figure.SetRate(1.0f);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"arm.png", "head.png"}));
    figure.Update(1.0f);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"head.png"}));
    // The second step wraps the two-frame animation to its first frame, where the arm is visible
    // again. The head's frames are visible throughout, so only the flag set by hand on its slot
    // hides it.
    figure.Update(1.0f);
    figure.FindBone("head")->visible = false;
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"arm.png"}));
}

TEST_F(BipedInstanceTest, LoadSpritesAnswersByHowManyBonesGotPictures) {
    struct Case {
        const char* what;
        std::vector<const char*> images;
        bool loaded;
    };
    // The rows bracket the share of pictures needed: two of three is too few and three of four is
    // enough.
    const Case cases[] = {
        {"all of two", {"arm.png", "head.png"}, true},
        {"three of four", {"arm.png", "head.png", "leg.png", "missing.png"}, true},
        {"two of three", {"arm.png", "head.png", "missing.png"}, false},
        {"none of one", {"missing.png"}, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bone> bones;
        for (const char* image : c.images) bones.push_back(Still(std::string("b") + image, image, 0, 0, {}, 1));
        const std::string name = "count" + std::to_string(run++);
        Add(name, bones);
        // Slots outlive a change of animation, so without this the bones of earlier cases would
        // stay in the figure.
        figure.Clear();
        ASSERT_TRUE(figure.SetAnimation(name, false));
        EXPECT_EQ(figure.LoadSprites(), c.loaded);
    }
    ui::UISprite::s_DeferImageLoad = true;
    EXPECT_FALSE(figure.LoadSprites());
    // The flag is static and would reach every later test. The check before it is an EXPECT, so
    // this line runs even when that check fails.
    ui::UISprite::s_DeferImageLoad = false;
}

TEST_F(BipedInstanceTest, ImageNamesTakePrefixAndSuffix) {
    Gfx().AddPicture("red_arm_x.png", 16, 32);
    Gfx().AddPicture("red_head_y.png", 16, 32);
    Start("suffix", {Still("arm", "arm", 0, 0, {}, 1), Still("head", "head", 1, 1, {}, 1)});
    figure.SetImagePrefix("red_");
    figure.SetImageSuffix("_x.png");
    // A suffix on the bone replaces the figure's own instead of adding to it: the head becomes
    // "red_" + "head" + "_y.png", while the arm takes "_x.png".
    figure.FindBone("head")->imageSuffix = "_y.png";
    // The names are put together when the sprites are loaded, so they have to be loaded again
    // after the prefix and suffixes change.
    EXPECT_TRUE(figure.LoadSprites());
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"red_arm_x.png", "red_head_y.png"}));
}

// A slot keeps its sprite for a bone of the same name in the next animation; a bone the next
// animation lacks is not drawn.
TEST_F(BipedInstanceTest, SlotsAreReboundByBoneName) {
    Add("first", {Still("arm", "arm.png", 0, 0, {}, 1), Still("head", "head.png", 1, 1, {}, 1)});
    Add("second", {Still("leg", "leg.png", 0, 0, {}, 1), Still("HEAD", "head.png", 1, 1, {}, 1)});
    ASSERT_TRUE(figure.SetAnimation("first", false));
    figure.LoadSprites();
    BipedInstance::BoneData* head = figure.FindBone("head");
    ASSERT_TRUE(figure.SetAnimation("second", false));
    figure.LoadSprites();
    // The slot is the very same object, matched although the second animation spells the bone
    // "HEAD". Pointers to it therefore survive this change of animation.
    EXPECT_EQ(figure.FindBone("head"), head);
    // The arm's slot is kept beside those of the leg and the head, but with a null bone, so code
    // walking the slots must check for that.
    EXPECT_EQ(figure.GetSlotCount(), 3);
    EXPECT_EQ(figure.FindBone("arm")->bone, nullptr);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"leg.png", "head.png"}));

    // Choosing an unknown name drops the current animation as well: nothing is drawn afterwards,
    // and Update answers true because no end can be reached.
    EXPECT_FALSE(figure.SetAnimation("nothing", false));
    EXPECT_TRUE(figure.Update(1.0f));
    EXPECT_TRUE(Draw().empty());
}

// Frame arithmetic needs frames: an animation without any is not found, and a bone without
// any is left unbound while the others play.
TEST_F(BipedInstanceTest, AnimationsAndBonesWithoutFramesAreSafe) {
    Add("empty", {Bone{"arm", "arm.png", 0, 0, {}}});
    EXPECT_FALSE(figure.SetAnimation("empty", false));
    EXPECT_EQ(figure.GetFrameCount(), 0);
    EXPECT_TRUE(figure.Update(1.0f));
    EXPECT_TRUE(Draw().empty());

    Start("partial", {Bone{"arm", "arm.png", 0, 0, {}}, Still("head", "head.png", 0, 0, {}, 3)});
    // A bone without frames gets no slot at all here, unlike a bone that had a slot from an
    // earlier animation and keeps it unbound.
    EXPECT_EQ(figure.FindBone("arm"), nullptr);
    for (int i = 0; i < 5; ++i) figure.Update(0.1f);
    EXPECT_EQ(DrawnTextures(), (std::vector<std::string>{"head.png"}));
}

TEST_F(BipedInstanceTest, BoundsOfTheAnimationAndOfThePose) {
    Start("reach", {Bone{"arm", "arm.png", 0, 0, {{100, 0, 0}, {-200, 50, 0}}}});
    math::Vec2 min, max;
    // These bounds cover only the bases over all frames, relative to the figure and in screen
    // fractions: x runs from -200 / 1000 to 100 / 1000, y from 0 to 50 / 500.
    figure.GetAnimationBounds(min, max);
    EXPECT_FLOAT_EQ(min.x, -0.2f);
    EXPECT_FLOAT_EQ(min.y, 0.0f);
    EXPECT_FLOAT_EQ(max.x, 0.1f);
    EXPECT_FLOAT_EQ(max.y, 0.1f);

    // After a draw: base (100, 0) px, tip 32 px up, radius (16/1000 + 32/500) / 4.
    Draw();
    ASSERT_TRUE(figure.CalcBounds(min, max));
    // The radius is 0.08 / 4 = 0.02, so x runs from 0.08 to 0.12 and the top lies at -0.064 - 0.02
    // = -0.084.
    const float r = (0.016f + 0.064f) * 0.25f;
    EXPECT_NEAR(min.x, 0.1f - r, 1e-5f);
    EXPECT_NEAR(max.x, 0.1f + r, 1e-5f);
    EXPECT_NEAR(min.y, -0.064f - r, 1e-5f);
    EXPECT_NEAR(max.y, 0.0f, 1e-5f);

    // Tracked bounds are in screen coordinates and include the figure's position: the left edge is
    // pixel 592 of 1000 and the bottom is the base at 250 of 500.
    figure.SetTrackingBounds(true);
    Draw();
    EXPECT_NEAR(figure.GetRenderMin().x, 0.592f, 2e-3f);
    EXPECT_NEAR(figure.GetRenderMax().y, 0.5f, 3e-3f);

    figure.UnloadSprites();
    figure.Clear();
    ASSERT_TRUE(figure.SetAnimation("reach", true));
    // The answer false does not mean the outputs are untouched; they are filled from the animation
    // instead.
    EXPECT_FALSE(figure.CalcBounds(min, max));  // no pictures: the animation's bounds
    EXPECT_FLOAT_EQ(min.x, -0.2f);
}

// The pick area is the drawn quad in pixels, for bones in any direction.
TEST_F(BipedInstanceTest, PickBoneFindsTheBoneUnderThePoint) {
    Start("pick", {Still("arm", "arm.png", 0, 0, {0, 0, 270}, 1), Still("head", "head.png", 1, 1, {0, -100, 0}, 1)});
    Draw();  // measures the sprite sizes
    struct Case {
        float x, y;  // pixels
        const char* bone;
    };
    // The arm runs right from (500, 250) to (532, 250), 16 pixels across; the head up from
    // (500, 150).
    const Case cases[] = {
        {520, 255, "arm"},   {501, 243, "arm"},  {531, 257, "arm"},   {520, 262, nullptr}, {536, 250, nullptr},
        {495, 250, nullptr}, {505, 130, "head"}, {509, 130, nullptr}, {500, 115, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The two axes have different divisors, as points are fractions of a 1000 x 500 screen.
        BipedInstance::BoneData* found = figure.PickBone({c.x / 1000.0f, c.y / 500.0f}, 0.0f);
        if (c.bone) {
            EXPECT_EQ(found, figure.FindBone(c.bone));
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    figure.SetFlipped(true);
    // Mirrored, the arm runs left from 500 to 468, so pixel 480 hits it. The flip takes effect on
    // picking without another draw, since the sizes were measured before.
    EXPECT_EQ(figure.PickBone({480 / 1000.0f, 250 / 500.0f}, 0.0f), figure.FindBone("arm"));
}

}  // namespace biped_instance_test
