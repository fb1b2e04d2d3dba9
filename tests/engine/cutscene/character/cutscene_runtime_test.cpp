// The character cutscene runtime on the recording renderer (800 x 600 logical screen):
// loading and its failures, frames that wait for a time, an event or an animation, moves by
// speed and by duration from pixel positions, sorting, custom actions, removal, the
// finished byte and a frame's sound reaching the real audio device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/device/bass_audio.h"
#include "engine/cutscene/character/cutscene.h"
#include "engine/cutscene/character/cutscene_character.h"
#include "tests/engine/cutscene/character/char_test_support.h"
#include "tests/support/audio/audio_test_support.h"
#include "tests/support/log_capture.h"

namespace cutscene_runtime_test {

using cutscene::Cutscene;
using cutscene::CutsceneTrack;

class CutsceneRuntimeTest : public chartest::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        Gfx().AddPicture("sign.png", 80, 40);
        Gfx().AddPicture("lamp.png", 20, 40);
    }
    // Writes cutscenes/<name>.lua and loads it.
    bool LoadScene(const std::string& lua) {
        WriteFile("cutscenes/scene.lua", lua);
        return scene.Load("cutscenes/scene.lua");
    }
    CutsceneTrack& Track(const std::string& name) {
        CutsceneTrack* track = scene.FindTrack(name);
        EXPECT_NE(track, nullptr) << name;
        return *track;
    }
    math::Vec2 PosOf(const std::string& name) { return Track(name).GetElement()->GetPos(); }
    std::vector<std::string> DrawnPictures() {
        Gfx().ClearRecord();
        scene.Render({0.0f, 0.0f}, 1.0f);
        std::vector<std::string> names;
        for (const auto& draw : Gfx().Draws()) names.push_back(draw.texture0 ? draw.texture0->GetName() : "");
        return names;
    }

    Cutscene scene;
};

TEST_F(CutsceneRuntimeTest, BrokenFilesAndActorsAreLoggedAndTheRestLoads) {
    struct Case {
        const char* lua;
        bool loads;
        const char* message;
    };
    const Case cases[] = {
        {"Cutscene = {", false, "Unable to load cutscene data cutscenes/broken.lua!"},
        {"Other = {}", false, "Unable to parse cutscene data cutscenes/broken.lua!"},
        {"Cutscene = { Music = \"tune\" }", false, "Unable to parse actor data cutscenes/broken.lua!"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        Cutscene broken;
        WriteFile("cutscenes/broken.lua", c.lua);
        EXPECT_EQ(broken.Load("cutscenes/broken.lua"), c.loads) << c.lua;
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }

    testsupport::LogCapture log;
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Music = "tune", Waypoints = "path", NextCutscene = "after",
             Actors = {"ghost", "ufo", "sign", "absent"} }
ghost = { Type = "decal" }
ufo = { Type = "spaceship", Frames = { {} } }
sign = { Type = "Decal", FromData = "x", Frames = { { SetAnimation = "sign.png" } } }
)"));
    EXPECT_EQ(scene.GetMusic(), "tune");
    EXPECT_EQ(scene.GetWaypoints(), "path");
    EXPECT_EQ(scene.GetNextCutscene(), "after");
    ASSERT_EQ(scene.GetTrackCount(), 1u);
    EXPECT_EQ(scene.GetTrack(0)->GetName(), "sign");
    EXPECT_EQ(scene.GetTrack(0)->GetElement()->GetKind(), cutscene::CutsceneElement::kDecal);
    EXPECT_EQ(log.Count("Actor contains no frames! Unable to load ghost"), 1);
    EXPECT_EQ(log.Count("Invalid Type/FromData: Unable to load actor ufo"), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find("Unable to load") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_BADDATA) << entry.text;
        }
    }
}

// From {400, 300} is the screen's centre; to {560, 300} is 0.2 screen widths away, 0.2 s at
// the default speed of one screen unit per second.
TEST_F(CutsceneRuntimeTest, MovesRunFromPixelPositionsBySpeedOrByDuration) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign"} }
sign = { Type = "decal", Frames = {
    { SetAnimation = "sign.png", From = {400, 300}, To = {560, 300}, TriggerEvent = "arrived" },
    { To = {560, 450}, Duration = 1.0 },
} }
)"));
    CutsceneTrack& sign = Track("sign");
    EXPECT_FALSE(sign.IsActive());
    scene.Tick(0.1f);
    EXPECT_TRUE(sign.IsActive());
    EXPECT_NEAR(sign.GetMoveTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(PosOf("sign").x, 0.6f, 1e-5f);
    EXPECT_NEAR(PosOf("sign").y, 0.5f, 1e-5f);
    scene.Tick(0.05f);
    EXPECT_NEAR(PosOf("sign").x, 0.65f, 1e-5f);
    EXPECT_FALSE(scene.HasEvent("arrived"));
    scene.Tick(0.06f);
    EXPECT_TRUE(scene.HasEvent("arrived"));
    EXPECT_EQ(sign.GetCurrentFrameIndex(), 1u);

    scene.Tick(0.5f);  // the second frame starts where the first left the element
    EXPECT_NEAR(sign.GetMoveTime(), 1.0f, 1e-6f);
    const math::Vec2 half = PosOf("sign");
    EXPECT_NEAR(half.y, 0.5f + 0.25f * 0.5f, 0.02f);
    EXPECT_FALSE(scene.IsFinished());
    scene.Tick(0.6f);
    EXPECT_TRUE(scene.IsFinished());
}

// "Flip" mirrors the element from its frame's start; the next frame without it turns it back.
TEST_F(CutsceneRuntimeTest, AFramesFlipHoldsWhileItRuns) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign"} }
sign = { Type = "decal", Frames = { { SetAnimation = "sign.png", From = {400, 300}, To = {480, 300}, Flip = true },
                                    { DelayTime = 0.5 } } }
)"));
    scene.Tick(0.05f);
    EXPECT_TRUE(Track("sign").GetElement()->IsFlipped());
    scene.Tick(0.1f);
    EXPECT_EQ(Track("sign").GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(Track("sign").GetElement()->IsFlipped());
    scene.Tick(0.5f);
    EXPECT_FALSE(Track("sign").GetElement()->IsFlipped());
}

TEST_F(CutsceneRuntimeTest, AFrameThatNeitherWaitsNorMovesEndsInTheTickItStarts) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"lamp"} }
lamp = { Type = "decal",
         Frames = { { SetAnimation = "lamp.png", TriggerEvent = "first" }, { TriggerEvent = "second" } } }
)"));
    scene.Tick(0.01f);
    EXPECT_TRUE(scene.HasEvent("first"));
    EXPECT_FALSE(scene.HasEvent("second"));
    EXPECT_FALSE(scene.IsFinished());
    scene.Tick(0.01f);
    EXPECT_TRUE(scene.HasEvent("second"));
    EXPECT_TRUE(scene.IsFinished());  // at the end of that tick
}

// The lamp waits for "lit", which the sign fires after half a second; the clock fires "lit"
// again later, and the event keeps the sign as its track.
TEST_F(CutsceneRuntimeTest, DelayedFramesWaitForTheirTimeAndEvents) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign", "lamp", "clock"} }
sign = { Type = "decal", Frames = { { SetAnimation = "sign.png", DelayTime = 0.5, TriggerEvent = "lit" } } }
lamp = { Type = "decal", Frames = { { SetAnimation = "lamp.png", DelayEvent = "lit", TriggerEvent = "shining" } } }
clock = { Type = "decal", Frames = { { DelayTime = 1.0, TriggerEvent = "lit" } } }
)"));
    for (int i = 0; i < 3; ++i) scene.Tick(0.125f);
    EXPECT_FALSE(scene.HasEvent("lit"));
    EXPECT_FALSE(Track("lamp").IsActive());
    scene.Tick(0.125f);  // half a second
    EXPECT_EQ(scene.GetEventTrack("lit"), &Track("sign"));
    EXPECT_FALSE(Track("lamp").IsActive());  // ticked before the sign in this tick
    scene.Tick(0.125f);
    EXPECT_TRUE(Track("lamp").IsActive());
    EXPECT_TRUE(scene.HasEvent("shining"));
    for (int i = 0; i < 4; ++i) scene.Tick(0.125f);
    EXPECT_TRUE(Track("clock").IsDone());
    EXPECT_EQ(scene.GetEventTrack("lit"), &Track("sign"));
    EXPECT_TRUE(scene.IsFinished());
}

// Later elements draw in front; a moving frame's "SetSort" brings the sign forward; inactive
// and removed tracks are not drawn.
TEST_F(CutsceneRuntimeTest, ElementsDrawByDepthAndRemovedOnesVanish) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign", "lamp", "late"} }
sign = { Type = "decal", Frames = { { SetAnimation = "sign.png" },
                                    { DelayTime = 0.2, To = {100, 100}, Duration = 1.0, SetSort = 100000 } } }
lamp = { Type = "decal", Frames = { { SetAnimation = "lamp.png" }, { DelayTime = 0.5, ToDelete = true } } }
late = { Type = "decal", Frames = { { SetAnimation = "lamp.png", DelayTime = 5.0 } } }
)"));
    scene.Tick(0.1f);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"sign.png", "lamp.png"}));
    scene.Tick(0.15f);
    scene.Tick(0.1f);
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"lamp.png", "sign.png"}));
    scene.Tick(0.3f);
    EXPECT_TRUE(Track("lamp").IsRemoved());
    EXPECT_EQ(DrawnPictures(), (std::vector<std::string>{"sign.png"}));
}

struct CutsceneActionLog {
    std::vector<std::string> calls;
};

void RecordCutsceneAction(const std::string& action, const std::string& target, CutsceneTrack& track, void* user) {
    static_cast<CutsceneActionLog*>(user)->calls.push_back(action + ":" + target + ":" + track.GetName());
}

TEST_F(CutsceneRuntimeTest, CustomActionsReachTheCallbackWhenTheirFrameEnds) {
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign"} }
sign = { Type = "decal", Frames = { { CustomAction = "OpenDoor", CustomTarget = "front" },
                                    { CustomAction = "", CustomTarget = "ignored" },
                                    { DelayTime = 0.15, CustomAction = "Bell" } } }
)"));
    CutsceneActionLog log;
    scene.SetCustomAction(&RecordCutsceneAction, &log);
    for (int i = 0; i < 3; ++i) scene.Tick(0.1f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OpenDoor:front:sign"}));
    scene.Tick(0.1f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OpenDoor:front:sign", "Bell::sign"}));
}

// A character's animation ends when its longest layer's half second is over: the frame that
// waits for it starts in that tick. A still decal counts as ended at once.
TEST_F(CutsceneRuntimeTest, DelayAnimationWaitsForTheElementsAnimationToEnd) {
    Gfx().AddPicture("arm.png", 20, 20);
    WriteCharacter("cara", R"(
Character = { Animations = {"wave"} }
wave = { Layers = { { Frames = { { Anim = "arm.png", Duration = 0.5 } } } } }
)");
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"cara", "sign"} }
cara = { Type = "character", FromData = "cara", Frames = { { SetAnimation = "wave" },
                                                           { DelayAnimation = true, TriggerEvent = "waved" } } }
sign = { Type = "decal", Frames = { { SetAnimation = "sign.png" }, { DelayAnimation = true, TriggerEvent = "shown" } } }
)"));
    Track("cara").GetElement()->SetCharacter("cara");
    scene.Tick(0.0625f);
    EXPECT_FALSE(scene.HasEvent("shown"));
    scene.Tick(0.0625f);
    EXPECT_TRUE(scene.HasEvent("shown"));
    int waved = -1;
    for (int tick = 2; tick < 20 && waved < 0; ++tick) {
        scene.Tick(0.0625f);
        if (scene.HasEvent("waved")) waved = tick;
    }
    EXPECT_EQ(waved, 8);  // started in tick 0, 8 ticks of 1/16 s later
}

// The sound of "TriggerAudio" is played on the process's audio device when its frame starts,
// not before: the sample's mixer channel shows it.
TEST_F(CutsceneRuntimeTest, AFramesSoundPlaysOnTheAudioDeviceWhenTheFrameStarts) {
    constexpr uint32_t kRate = 22050;
    // Ten seconds: the sound still plays when the test looks.
    WriteFile("sounds/chime.wav", audiotest::Encode(audiotest::FileKind::Wav16, kRate, 1,
                                                      audiotest::Constant(0.5f, 10 * kRate)));
    ASSERT_TRUE(LoadScene(R"(
Cutscene = { Actors = {"sign"} }
sign = { Type = "decal", Frames = { { SetAnimation = "sign.png", DelayTime = 0.2, TriggerAudio = "sounds/chime.wav" } } }
)"));
    auto* device = dynamic_cast<audio::BassAudio*>(&StartAudio());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->IsInitialised());
    const audio::Sample* sample = device->FindSample(device->GetSample("sounds/chime.wav", false));
    ASSERT_NE(sample, nullptr);
    const auto playing = [&] {
        int count = 0;
        for (const mixer::Handle channel : device->GetMixer().SampleGetChannels(sample->handle)) {
            if (device->GetMixer().ChannelIsActive(channel) != mixer::Activity::Stopped) ++count;
        }
        return count;
    };

    scene.Tick(0.1f);
    EXPECT_EQ(playing(), 0);
    scene.Tick(0.15f);
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_EQ(playing(), 1);
}

}  // namespace cutscene_runtime_test
