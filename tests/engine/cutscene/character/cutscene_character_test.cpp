// The character element on the recording renderer (800 x 600 logical screen): layered
// animations stepping, wrapping and stopping, the end of an animation giving way to "NextAnim",
// a "Talk" or an "Idle" member, talking and lip sync on the real voice level, layer values,
// hit tests, drawing and flipping, and what "DelayAnimation" reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/character/char_data.h"
#include "engine/cutscene/character/cutscene_character.h"
#include "tests/engine/cutscene/character/char_test_support.h"

namespace cutscene_character_test {

using cutscene::CutsceneCharacter;
using testsupport::RecordingGraphics;

// "stand" is the only "Idle" member; "wave" has an arm that stops on its last picture and a
// body that lasts 0.5 s; "bow" hands over to "stand" by "NextAnim"; "chat" lip-syncs.
constexpr const char* kCara = R"(
Character = {
    AnimSets = {"Idle"}, Idle = {"stand"},
    Animations = {"stand", "wave", "bow", "chat"},
}
stand = { Layers = { { ElementID = "body", Frames = { { Anim = "body.png", Duration = 2.0 } } },
                     { ElementID = "Hat", Offset = {10, 10}, Frames = { { Anim = "hat.png", Duration = 2.0 } } } } }
wave = { OnClickAnim = "bow",
         Layers = { { WrapAnim = false,
                      Frames = { { Anim = "arm1.png", Duration = 0.1 }, { Anim = "arm2.png", Duration = 0.1 } } },
                    { Frames = { { Anim = "body.png", Duration = 0.5 } } } } }
bow = { NextAnim = "stand", Layers = { { Frames = { { Anim = "arm1.png", Duration = 0.1 } } } } }
chat = { Layers = { { LipSync = true, Frames = {"mouth1.png", "mouth2.png", "mouth3.png", "mouth4.png"} },
                    { Frames = { { Anim = "body.png", Duration = 5.0 } } } } }
)";

class CutsceneCharacterTest : public chartest::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        Gfx().AddPicture("body.png", 80, 60);
        Gfx().AddPicture("hat.png", 40, 20);
        for (const char* name : {"arm1.png", "arm2.png", "mouth1.png", "mouth2.png", "mouth3.png", "mouth4.png"}) {
            Gfx().AddPicture(name, 20, 20);
        }
        WriteCharacter("cara", kCara);
    }

    std::string Current() const {
        return element.GetCurrentAnim() ? element.GetCurrentAnim()->name : std::string("(none)");
    }
    std::string LayerPicture(size_t layer) const {
        return element.GetCurrentAnim()->layers[layer]->sprite.GetImageName();
    }
    const std::vector<RecordingGraphics::Draw>& Draw(const math::Vec2& origin = {0.0f, 0.0f}, float zoom = 1.0f) {
        Gfx().ClearRecord();
        element.Render(origin, zoom);
        return Gfx().Draws();
    }

    CutsceneCharacter element{nullptr};
};

TEST_F(CutsceneCharacterTest, AnUnknownCharacterOrAnimationChangesNothing) {
    element.SetCharacter("nobody");
    element.SetAnimation("wave");
    element.Tick(0.1f);
    EXPECT_EQ(element.GetCharacter(), nullptr);
    EXPECT_TRUE(Draw().empty());

    element.SetCharacter("cara");
    element.SetAnimation("wave");
    element.SetAnimation("nonsense");
    EXPECT_EQ(Current(), "wave");
}

// The arm stops on its last picture at 0.2 s while the body runs on; at 0.5 s every layer has
// finished, the listeners hear of it once and, with no "NextAnim", "stand" plays in that tick.
TEST_F(CutsceneCharacterTest, ALayerThatDoesNotWrapStopsAndTheEndGivesWayToIdle) {
    element.SetCharacter("cara");
    element.SetAnimation("wave");
    std::vector<std::string> finished;
    element.AddFinishedListener([&finished](const cutscene::CharAnim& anim) { finished.push_back(anim.name); });

    struct Step {
        float dt;
        const char* anim;
        const char* armPicture;  // layer 0 of "wave"
        bool armFinished;
    };
    const Step steps[] = {
        {0.05f, "wave", "arm1.png", false},
        {0.1f, "wave", "arm2.png", false},
        {0.1f, "wave", "arm2.png", true},
        {0.2f, "wave", "arm2.png", true},
    };
    for (const Step& step : steps) {
        element.Tick(step.dt);
        EXPECT_EQ(Current(), step.anim);
        EXPECT_EQ(LayerPicture(0), step.armPicture);
        EXPECT_EQ(element.GetCurrentAnim()->layers[0]->finished, step.armFinished);
        EXPECT_TRUE(element.IsPlaying());
    }
    EXPECT_TRUE(finished.empty());
    element.Tick(0.1f);  // 0.55 s: the body's half second is over
    EXPECT_EQ(finished, (std::vector<std::string>{"wave"}));
    EXPECT_EQ(Current(), "stand");
    EXPECT_FALSE(element.IsPlaying());
}

TEST_F(CutsceneCharacterTest, NextAnimLoopingAndClicksChooseWhatPlaysNext) {
    element.SetCharacter("cara");
    element.SetAnimation("bow");
    element.Tick(0.15f);
    EXPECT_EQ(Current(), "stand");  // by "NextAnim"

    element.SetLooping(true);
    element.SetAnimation("wave");
    for (int i = 0; i < 4; ++i) element.Tick(0.125f);  // the body's half second
    EXPECT_EQ(Current(), "wave");  // looped: back on its first frames
    EXPECT_EQ(LayerPicture(0), "arm1.png");
    element.SetAnimation("bow");
    element.Tick(0.15f);
    EXPECT_EQ(Current(), "bow");  // looping wins over "NextAnim"
    element.SetAnimation("wave");

    std::vector<std::string> clicked;
    element.AddClickedListener([&clicked](const cutscene::CharAnim& anim) { clicked.push_back(anim.name); });
    element.OnClick();
    EXPECT_EQ(clicked, (std::vector<std::string>{"wave"}));
    EXPECT_EQ(Current(), "bow");
}

// Without a "Talk" set and without lip sync, talking means looping.
TEST_F(CutsceneCharacterTest, TalkingFollowsTheTalkSetTheLipSyncOrElseLoops) {
    WriteCharacter("dave", R"(
Character = { AnimSets = {"Idle", "Talk"}, Idle = {"quiet"}, Talk = {"speak"}, Animations = {"quiet", "speak"} }
quiet = { Layers = { { Frames = "body.png" } } }
speak = { Layers = { { Frames = "hat.png" } } }
)");
    element.SetCharacter("cara");
    element.SetAnimation("wave");
    EXPECT_FALSE(element.HasTalk());
    element.SetTalking(true);
    EXPECT_FALSE(element.IsTalking());
    EXPECT_TRUE(element.IsLooping());
    for (int i = 0; i < 4; ++i) element.Tick(0.125f);
    EXPECT_EQ(Current(), "wave");
    EXPECT_EQ(LayerPicture(0), "arm1.png");

    element.SetLooping(false);
    element.SetAnimation("chat");
    EXPECT_TRUE(element.HasLipSync());
    element.SetTalking(true);
    EXPECT_TRUE(element.IsTalking());
    EXPECT_FALSE(element.IsLooping());

    CutsceneCharacter dave(nullptr);
    dave.SetCharacter("dave");
    EXPECT_TRUE(dave.HasTalk());
    dave.Tick(0.0f);
    EXPECT_EQ(dave.GetCurrentAnim()->name, "quiet");
    dave.SetTalking(true);
    EXPECT_EQ(dave.GetCurrentAnim()->name, "speak");
    dave.Tick(1.5f);  // ended while talking: another "Talk" member
    EXPECT_EQ(dave.GetCurrentAnim()->name, "speak");
    dave.SetTalking(false);
    EXPECT_EQ(dave.GetCurrentAnim()->name, "quiet");
}

// A steady voice at 0.5 smooths to 0.25, between the second and third of four thresholds:
// the mouth shows its second picture while talking and its first while not.
TEST_F(CutsceneCharacterTest, ALipSyncedLayerShowsTheMouthTheVoiceLevelPicks) {
    element.SetCharacter("cara");
    element.SetAnimation("chat");
    element.SetTalking(true);
    for (int i = 0; i < 30; ++i) element.Tick(1.0f / 60.0f);
    EXPECT_EQ(LayerPicture(0), "mouth1.png");  // no voice

    ASSERT_TRUE(StartVoice(0.5f));
    for (int i = 0; i < 90; ++i) element.Tick(1.0f / 60.0f);
    EXPECT_EQ(LayerPicture(0), "mouth2.png");
    EXPECT_EQ(Current(), "chat");

    element.SetTalking(false);
    element.Tick(1.0f / 60.0f);
    EXPECT_EQ(LayerPicture(0), "mouth1.png");
}

// Quads are drawn half a pixel up and left of the pixel grid, the renderer's convention.
constexpr float kHalfPixel = 0.5f;

// body 80 x 60 at the element's position, the hat 40 x 20 at offset (10, 10) pixels.
TEST_F(CutsceneCharacterTest, LayersDrawAtTheirOffsetsAndMirrorWhenFlipped) {
    element.SetCharacter("cara");
    element.SetAnimation("stand");
    element.SetPos({0.5f, 0.5f});

    const auto& draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    const RecordingGraphics::Box body = draws[0].Bounds();
    EXPECT_NEAR(body.left, 400.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(body.top, 300.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(body.right, 480.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(body.bottom, 360.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(draws[1].Bounds().left, 410.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(draws[1].Bounds().top, 310.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(element.GetSize().x, 0.1f, 1e-6f);
    EXPECT_NEAR(element.GetSize().y, 0.1f, 1e-6f);

    // Zoomed about an origin.
    const auto& zoomed = Draw({0.25f, 0.25f}, 2.0f);
    ASSERT_EQ(zoomed.size(), 2u);
    EXPECT_NEAR(zoomed[0].Bounds().left, 400.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(zoomed[0].Bounds().right, 560.0f - kHalfPixel, 0.01f);

    // Flipped: the hat mirrors within the body's 80 pixels, its picture turned left to right.
    element.SetFlip(true);
    const auto& flipped = Draw();
    ASSERT_EQ(flipped.size(), 2u);
    EXPECT_NEAR(flipped[0].Bounds().left, 400.0f - kHalfPixel, 0.01f);
    EXPECT_NEAR(flipped[1].Bounds().left, 430.0f - kHalfPixel, 0.01f);
    const auto& vertices = flipped[1].vertices;
    ASSERT_FALSE(vertices.empty());
    for (const auto& vertex : vertices) {
        const bool leftEdge = vertex.x < 440.0f;
        EXPECT_FLOAT_EQ(vertex.u, leftEdge ? 1.0f : 0.0f) << vertex.x;
    }
}

TEST_F(CutsceneCharacterTest, LayerValuesShowAndHideNamedLayers) {
    element.SetCharacter("cara");
    EXPECT_EQ(element.GetLayerValue("hat"), 0);  // no animation yet
    element.SetAnimation("stand");
    EXPECT_EQ(element.GetLayerValue("hat"), 1);  // never set
    EXPECT_EQ(element.GetLayerValue(""), 0);
    EXPECT_EQ(element.GetLayerValue("cape"), 0);
    element.SetLayerValue("HAT", 0);
    EXPECT_EQ(element.GetLayerValue("hat"), 0);
    EXPECT_EQ(Draw().size(), 1u);
    element.SetLayerValue("hat", 0x101);  // the low byte
    EXPECT_EQ(element.GetLayerValue("Hat"), 1);
    EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(CutsceneCharacterTest, HitTestNamesTheFirstNamedLayerUnderThePoint) {
    element.SetCharacter("cara");
    element.SetAnimation("stand");
    element.SetPos({0.5f, 0.5f});
    Draw();
    struct Case {
        math::Vec2 point;  // pixels
        const char* wanted;
        bool hit;
        const char* named;
    };
    const Case cases[] = {
        {{405, 305}, "", true, "body"},
        {{420, 315}, "", true, "body"},  // the body comes first
        {{420, 315}, "hat", true, "Hat"},
        {{405, 305}, "hat", false, ""},
        {{300, 200}, "", false, ""},
    };
    for (const Case& c : cases) {
        std::string wanted = c.wanted;
        std::string named;
        const bool hit = element.HitTest({c.point.x / 800.0f, c.point.y / 600.0f}, &wanted, &named);
        EXPECT_EQ(hit, c.hit) << c.point.x << "," << c.point.y << " " << c.wanted;
        EXPECT_EQ(named, c.named) << c.point.x << "," << c.point.y << " " << c.wanted;
    }
}

// A track's "DelayAnimation" waits for frame + 1 == frame count: that holds on the tick the
// animation ends and not before.
TEST_F(CutsceneCharacterTest, TheAnimationsLastFrameIsReportedOnTheTickItEnds) {
    element.SetCharacter("cara");
    element.SetAnimation("wave");
    EXPECT_EQ(element.GetAnimFrameCount(), 2);
    int endedAt = -1;
    for (int tick = 0; tick < 20 && endedAt < 0; ++tick) {
        element.Tick(0.0625f);
        if (element.GetAnimFrame() + 1 == element.GetAnimFrameCount()) endedAt = tick;
    }
    EXPECT_EQ(endedAt, 7);  // the body's 0.5 s
    element.Tick(0.0625f);
    EXPECT_NE(element.GetAnimFrame() + 1, element.GetAnimFrameCount());
}

// A biped character plays one of the animation's biped names, placed at the element's
// position plus "BasePos"; the wrap of the biped's frames ends the animation.
TEST_F(CutsceneCharacterTest, ABipedCharacterPlaysItsAnimationsBipedAndEndsWhenItWraps) {
    AddBiped("stride", {{"body", "body.png", 10}});
    WriteCharacter("bob", R"(
Character = { IsBiped = true, Animations = {"walk"} }
walk = { BasePos = {80, 60}, BipedAnim = {"stride"} }
)");
    element.SetCharacter("bob");
    ASSERT_NE(element.GetBipedInstance(), nullptr);
    element.SetAnimation("walk");
    EXPECT_EQ(element.GetBipedInstance()->GetAnimationName(), "stride");
    EXPECT_EQ(element.GetAnimFrameCount(), 10);
    std::vector<std::string> finished;
    element.AddFinishedListener([&finished](const cutscene::CharAnim& anim) { finished.push_back(anim.name); });

    element.SetPos({0.25f, 0.25f});
    Draw({0.0f, 0.0f}, 2.0f);
    EXPECT_NEAR(element.GetBipedInstance()->GetPosition().x, 0.7f, 1e-6f);  // (0.25 + 0.1) x 2
    EXPECT_NEAR(element.GetBipedInstance()->GetPosition().y, 0.7f, 1e-6f);

    for (int i = 0; i < 3; ++i) element.Tick(0.1f);
    EXPECT_TRUE(element.IsPlaying());
    const float time = element.GetBipedInstance()->GetTime();
    element.SetAnimation("walk");  // the same biped goes on
    EXPECT_FLOAT_EQ(element.GetBipedInstance()->GetTime(), time);
    EXPECT_TRUE(finished.empty());
    element.Tick(0.1f);  // past ten frames at 30 a second
    EXPECT_EQ(finished, (std::vector<std::string>{"walk"}));
    EXPECT_EQ(element.GetCurrentAnim(), nullptr);
}

}  // namespace cutscene_character_test
