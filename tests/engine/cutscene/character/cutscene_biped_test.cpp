// The biped element (800 x 600 logical screen): the choice between a plain, an "_idle" and a
// "_talk" animation, the mouth bone's pictures chosen by the real voice level, named bones as
// layers, and talking without variants as looping.
#include <gtest/gtest.h>

#include <string>

#include "engine/cutscene/character/cutscene_biped.h"
#include "tests/engine/cutscene/character/char_test_support.h"

namespace cutscene_biped_test {

using chartest::CharTestBone;
using cutscene::CutsceneBiped;

class CutsceneBipedTest : public chartest::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        for (const char* name : {"body.png", "arm.png", "mouth1.png", "mouth2.png", "mouth3.png", "mouth4.png"}) {
            Gfx().AddPicture(name, 16, 32);
        }
    }
    std::string Playing() { return element.GetInstance().GetAnimationName(); }

    CutsceneBiped element{nullptr};
};

TEST_F(CutsceneBipedTest, TheVariantFollowsTheStartAndTheTalking) {
    const std::vector<CharTestBone> figure = {{"body", "body.png"}, {"arm", "arm.png"}};
    for (const char* name : {"walk", "walk_idle", "walk_talk"}) AddBiped(name, figure);

    element.SetCharacter("walk");
    EXPECT_EQ(Playing(), "walk");
    EXPECT_EQ(element.GetFrameCount(), 10);
    EXPECT_TRUE(element.HasTalk());
    element.SetAnimation("walk");
    EXPECT_EQ(Playing(), "walk_idle");
    element.SetTalking(true);
    EXPECT_EQ(Playing(), "walk_talk");
    element.SetAnimation("walk");
    EXPECT_EQ(Playing(), "walk_talk");
    element.SetTalking(false);  // keeps playing until the next animation is set
    EXPECT_EQ(Playing(), "walk_talk");
    element.SetAnimation("walk");
    EXPECT_EQ(Playing(), "walk_idle");
}

TEST_F(CutsceneBipedTest, WithoutVariantsOrAMouthTalkingMeansLooping) {
    AddBiped("jump", {{"body", "body.png"}});
    element.SetCharacter("jump");
    element.Tick(0.1f);
    const float time = element.GetInstance().GetTime();
    EXPECT_GT(time, 0.0f);
    element.SetAnimation("jump");  // already playing: it goes on
    EXPECT_EQ(Playing(), "jump");
    EXPECT_FLOAT_EQ(element.GetInstance().GetTime(), time);
    EXPECT_FALSE(element.HasTalk());
    element.SetTalking(true);
    EXPECT_FALSE(element.IsTalking());
    EXPECT_TRUE(element.IsLooping());
}

// The mouth bone's picture "mouth4.png" makes four mouth pictures; a voice at 0.5 smooths to
// 0.25 and picks the second, silence the first.
TEST_F(CutsceneBipedTest, TheMouthBoneShowsTheMouthPictureTheVoicePicks) {
    AddBiped("talk", {{"body", "body.png"}, {"talk_lipsync", "mouth4.png"}});
    element.SetCharacter("talk");
    ASSERT_TRUE(element.HasLipNode());
    EXPECT_EQ(element.GetLipFrameCount(), 4);
    EXPECT_EQ(element.GetLipBase(), "mouth");
    EXPECT_TRUE(element.HasTalk());
    element.SetTalking(true);
    auto* mouth = element.GetInstance().FindBone("talk_lipsync");
    ASSERT_NE(mouth, nullptr);

    element.Tick(1.0f / 60.0f);
    EXPECT_EQ(mouth->sprite.GetImageName(), "mouth1.png");
    ASSERT_TRUE(StartVoice(0.5f));
    for (int i = 0; i < 90; ++i) element.Tick(1.0f / 60.0f);
    EXPECT_EQ(element.GetLipFrame(), 1);
    EXPECT_EQ(mouth->sprite.GetImageName(), "mouth2.png");
}

TEST_F(CutsceneBipedTest, NamedBonesActAsLayers) {
    AddBiped("wave", {{"body", "body.png"}, {"arm", "arm.png"}});
    element.SetCharacter("wave");
    EXPECT_EQ(element.GetLayerValue("ARM"), 1);
    EXPECT_EQ(element.GetLayerValue("tail"), 0);
    element.SetLayerValue("arm", 0);
    EXPECT_EQ(element.GetLayerValue("arm"), 0);
    element.SetLayerValue("arm", 1);
    EXPECT_EQ(element.GetLayerValue("arm"), 1);
}

// The instance's frame is the element's: "DelayAnimation" sees the last frame of ten.
TEST_F(CutsceneBipedTest, TheElementReportsTheInstancesFrames) {
    AddBiped("wave", {{"body", "body.png"}});
    element.SetCharacter("wave");
    int lastFrameSeen = -1;
    for (int i = 0; i < 9; ++i) {
        element.Tick(1.0f / 30.0f + 0.001f);
        lastFrameSeen = element.GetAnimFrame();
    }
    EXPECT_EQ(lastFrameSeen, 9);
    EXPECT_EQ(element.GetAnimFrameCount(), lastFrameSeen + 1);
}

}  // namespace cutscene_biped_test
