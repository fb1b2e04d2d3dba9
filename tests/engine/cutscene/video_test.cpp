// Video scenes: the settings and objects of the file (defaults, the rectangle fallback, the
// saved key order, native-size conversion), the draw order, the clock (frame count, the
// throttle, holding or looping at the end with the finished event, seeking), trigger sounds
// on the audio device, the keys without and with an editor, and the mask drawn through a
// render target on the recording renderer.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/engine/cutscene/video_test_support.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/log_capture.h"

namespace videoscenetest {

using cutscene::VidObjBase;
using cutscene::Video;

// One frame lasts a thirtieth of a second, so 0.1 s is three frames.
constexpr float kFrame = Video::kFrameTime;

// Loads scenes from text by way of a real file, so the tests cover the Lua reading as well as the
// scene itself.
class VideoTest : public videotest::VideoSpriteTest {
protected:
    // A scene loaded from the text through a file of the working folder.
    std::unique_ptr<Video> Load(const std::string& text) {
        // Each call overwrites the same file and reads it into a new scene, so nothing carries
        // over from one table case to the next.
        WriteFile("scene.lua", text);
        auto video = std::make_unique<Video>();
        // An ASSERT needs a function without a return value, so a failed load is reported here and
        // the scene is returned all the same.
        EXPECT_TRUE(video->Load("scene.lua")) << text;
        return video;
    }
    // A scene of sprite objects, one per entry of the "VideoObjects" text.
    std::unique_ptr<Video> LoadObjects(const std::string& objects, const std::string& settings = "") {
        // Both texts go inside the braces of a Lua table; empty settings give an empty table,
        // which leaves the defaults in place.
        return Load("VideoSettings = { " + settings + " }\nVideoObjects = { " + objects + " }");
    }
    // The names in the order of the scene's object list, which is the draw order once a tick has
    // sorted it.
    static std::vector<std::string> Names(const Video& video) {
        std::vector<std::string> names;
        for (const VidObjBase* object : video.GetObjects()) names.push_back(object->GetName());
        return names;
    }
};

// --- File ---

TEST_F(VideoTest, SettingsTakeTheirDefaultsAndAnInvalidRectangleFallsBackToTheScreen) {
    // A missing mask rectangle takes the total one. In the last case only y is inverted, 0.5
    // against 0.4, yet the whole total rectangle is dropped for the screen, and the mask's own
    // minimum of 0.3 goes with it.
    const struct {
        const char* label;
        const char* text;
        math::Vec2 totalMin, totalMax, maskMin, maskMax;
    } cases[] = {
        {"no settings", "VideoObjects = {}", {0, 0}, {1, 1}, {0, 0}, {1, 1}},
        {"no rectangles", "VideoSettings = { Looping = 1 }", {0, 0}, {1, 1}, {0, 0}, {1, 1}},
        {"total only", "VideoSettings = { TotalMin = { 0.1, 0.1 }, TotalMax = { 0.9, 0.9 } }", {0.1f, 0.1f},
         {0.9f, 0.9f}, {0.1f, 0.1f}, {0.9f, 0.9f}},
        {"both", "VideoSettings = { TotalMin = { 0.1, 0.2 }, TotalMax = { 0.9, 0.8 }, MaskMin = { 0.3, 0.3 }, "
                 "MaskMax = { 0.6, 0.7 } }",
         {0.1f, 0.2f}, {0.9f, 0.8f}, {0.3f, 0.3f}, {0.6f, 0.7f}},
        {"inverted total", "VideoSettings = { TotalMin = { 0.5, 0.5 }, TotalMax = { 0.9, 0.4 }, MaskMin = { 0.3, 0.3 } }",
         {0, 0}, {1, 1}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<Video> video = Load(c.text);
        EXPECT_FLOAT_EQ(video->GetTotalMin().x, c.totalMin.x);
        EXPECT_FLOAT_EQ(video->GetTotalMin().y, c.totalMin.y);
        EXPECT_FLOAT_EQ(video->GetTotalMax().x, c.totalMax.x);
        EXPECT_FLOAT_EQ(video->GetTotalMax().y, c.totalMax.y);
        EXPECT_FLOAT_EQ(video->GetMaskMin().x, c.maskMin.x);
        EXPECT_FLOAT_EQ(video->GetMaskMin().y, c.maskMin.y);
        EXPECT_FLOAT_EQ(video->GetMaskMax().x, c.maskMax.x);
        EXPECT_FLOAT_EQ(video->GetMaskMax().y, c.maskMax.y);
        // Loading places nothing; that is left to the first tick or a seek.
        EXPECT_FALSE(video->IsPositioned());
    }
    std::unique_ptr<Video> flags =
        Load("VideoSettings = { Looping = 1, CanSkip = 1, DisableMask = 1, ContainAudio = 1 }");
    EXPECT_TRUE(flags->IsLooping());
    EXPECT_TRUE(flags->CanSkip());
    EXPECT_TRUE(flags->IsMaskDisabled());
    EXPECT_TRUE(flags->ContainsAudio());
    // Until the first tick measures the keys, a scene counts as 300 frames, which is ten seconds.
    EXPECT_EQ(flags->GetFrameCount(), 300);
}

// Checks the written text for the order of its keys, then loads that text into a second scene to
// see that the values survive the round trip.
TEST_F(VideoTest, SavingWritesTheSettingsInOrderAndTheSceneLoadsBack) {
    std::unique_ptr<Video> video = LoadObjects(
        R"({ Type = "sprite", Name = "a", Vis = "sprite", Size = { 0.1, 0.1 },
             Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 4, Pos = { 0.5, 0.5 } } } },
           { Type = "sprite", Name = "b", ID = 3 })",
        "Looping = 1, NativeWidth = 1000, NativeHeight = 500, ConvertTopLeft = 1");
    const std::string text = videotest::WrittenText(nullptr, [&video](script::WriteLua& writer) {
        EXPECT_TRUE(video->SaveState(writer));
    });
    const char* order[] = {"VideoSettings", "Looping = 1", "CanSkip = 0",   "DisableMask", "ContainAudio",
                           "NativeWidth = 1000",  "NativeHeight = 500", "TotalMin",     "TotalMax",    "MaskMin",
                           "MaskMax",        "AbsoluteRes = 0",   "ConvertTopLeft = 1", "VideoObjects", "\"a\"",
                           "\"b\""};
    // Each search starts where the previous key was found, so a key that is present but too early
    // in the text fails as well.
    size_t at = 0;
    for (const char* key : order) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order in\n" << text;
        at = found;
    }
    // The scene's rectangle is measured: the object at (0.5, 0.5), 0.1 wide, not yet drawn,
    // counts from half its size before to one and a half after; no mask: the whole screen.
    WriteFile("saved.lua", text);
    Video again;
    ASSERT_TRUE(again.Load("saved.lua"));
    // The object is 0.1 in size, so the rectangle runs from 0.5 - 0.05 = 0.45 to 0.5 + 0.15 =
    // 0.65.
    EXPECT_NEAR(again.GetTotalMin().x, 0.45f, 1e-5f);
    EXPECT_NEAR(again.GetTotalMax().y, 0.65f, 1e-5f);
    EXPECT_FLOAT_EQ(again.GetMaskMin().x, 0.0f);
    EXPECT_FLOAT_EQ(again.GetMaskMax().x, 1.0f);
    EXPECT_TRUE(again.IsLooping());
    EXPECT_TRUE(again.IsConvertTopLeft());
    EXPECT_EQ(Names(again), (std::vector<std::string>{"a", "b"}));
    // The file's ID is the object's draw order, and it is saved and read back as 3 although b
    // stands second in the list.
    EXPECT_EQ(again.GetObjects().At(1)->GetDrawOrder(), 3);
}

TEST_F(VideoTest, PositionsAndSizesMadeForAnotherScreenAreConverted) {
    // The screen is wider than the 1024 x 768 the scenes are made for, but just as high, so only x
    // values change.
    math::SetScreenSize(1366.0f, 768.0f);
    // About 0.75. About the centre, x becomes x * ratio + (1 - ratio) / 2: 0 goes to about 0.125,
    // 0.5 stays and the key's 0.25 goes to about 0.313. From the top left the shift is left out,
    // so 0.5 goes to about 0.375. Sizes are only scaled, 0.2 to about 0.15, and absolute scenes
    // keep their numbers.
    const float ratio = 1024.0f / 1366.0f;
    const struct {
        const char* label;
        const char* settings;
        float zeroX, halfX, sizeX, keyX;
    } cases[] = {
        {"about the centre", "", (1.0f - ratio) * 0.5f, 0.5f, 0.2f * ratio, 0.25f * ratio + (1.0f - ratio) * 0.5f},
        {"from the top left", "ConvertTopLeft = 1,", 0.0f, 0.5f * ratio, 0.2f * ratio, 0.25f * ratio},
        {"absolute", "AbsoluteRes = 1,", 0.0f, 0.5f, 0.2f, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<Video> video = LoadObjects(
            R"({ Type = "sprite", Name = "zero", Pos = { 0, 0.5 }, Size = { 0.2, 0.1 }, Timeline = { { Frame = 0, Pos = { 0.25, 0.5 } } } },
               { Type = "sprite", Name = "half", Pos = { 0.5, 0.5 } })",
            std::string(c.settings) + " NativeWidth = 1024, NativeHeight = 768");
        const VidObjBase* zero = video->GetObjects().At(0);
        const VidObjBase* half = video->GetObjects().At(1);
        EXPECT_NEAR(zero->GetPosition().x, c.zeroX, 1e-6f);
        EXPECT_NEAR(zero->GetPosition().y, 0.5f, 1e-6f);  // the heights agree
        EXPECT_NEAR(half->GetPosition().x, c.halfX, 1e-6f);
        EXPECT_NEAR(zero->GetSize().x, c.sizeX, 1e-6f);
        // The positions in the keys are converted along with the object's own; otherwise the
        // object would jump to an unconverted place once its timeline takes over.
        EXPECT_NEAR(zero->GetKeyframes().GetKeys()[0]->position.x, c.keyX, 1e-6f);
    }
}

TEST_F(VideoTest, UnknownObjectTypesAreSkipped) {
    testsupport::LogCapture log;
    // The list holds two entries that make no object: a type that is not known and a plain number.
    std::unique_ptr<Video> video =
        LoadObjects(R"({ Type = "sprite", Name = "a" }, { Type = "zeppelin", Name = "z" }, 7, { Type = "sprite", Name = "b" })");
    EXPECT_EQ(Names(*video), (std::vector<std::string>{"a", "b"}));
    // Order indexes count the objects that were made, so b gets 1 although it is the fourth entry.
    EXPECT_EQ(video->GetObjects().At(1)->GetOrderIndex(), 1);
    EXPECT_TRUE(log.Contains("unable to create physics object zeppelin")) << log.Text();
}

// --- Draw order ---

TEST_F(VideoTest, ObjectsDrawInStableDrawOrderAndSwapWithTheirNeighbours) {
    std::unique_ptr<Video> video = LoadObjects(R"({ Type = "sprite", Name = "first" }, { Type = "sprite", Name = "second" },
        { Type = "sprite", Name = "third", ID = 0 }, { Type = "sprite", Name = "top", ID = 9 })");
    // An object without an ID takes its place in the file as its draw order: first is 0 and second
    // is 1.
    EXPECT_EQ(video->GetObjects().At(0)->GetDrawOrder(), 0);
    EXPECT_EQ(video->GetObjects().At(1)->GetDrawOrder(), 1);
    video->Tick(0.0f, false);
    // The tick sorts by draw order. First and third both have 0 and keep their file order, so
    // third comes before second with its 1.
    EXPECT_EQ(Names(*video), (std::vector<std::string>{"first", "third", "second", "top"}));
    // The indexes are numbered anew after sorting and match the list positions.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(video->GetObjects().At(static_cast<size_t>(i))->GetOrderIndex(), i);

    // Taken after the sort, when second stands at index 2. The pointer stays good while the list
    // is reordered, so the swaps below can go on using it.
    VidObjBase* second = video->GetObjects().At(2);
    video->SwapWithNext(second);
    EXPECT_EQ(Names(*video), (std::vector<std::string>{"first", "third", "top", "second"}));
    // A swap past either end of the list changes nothing.
    video->SwapWithNext(second);  // already last
    video->SwapWithPrevious(video->GetObjects().At(0));  // already first
    EXPECT_EQ(Names(*video), (std::vector<std::string>{"first", "third", "top", "second"}));
    video->SwapWithPrevious(second);
    EXPECT_EQ(Names(*video), (std::vector<std::string>{"first", "third", "second", "top"}));
}

TEST_F(VideoTest, HitsFindTheTopmostObjectFirstAndClicksOnlyClickableOnes) {
    std::unique_ptr<Video> video = LoadObjects(R"(
        { Type = "sprite", Name = "under", Pos = { 0.5, 0.5 }, Size = { 0.4, 0.4 }, CanClick = 1 },
        { Type = "sprite", Name = "over", Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 } })");
    std::vector<VidObjBase*> hits;
    // Hits are listed from the top down, the reverse of the draw order, so over comes before
    // under.
    video->GetObjectsAt(math::Vec2(0.5f, 0.5f), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->GetName(), "over");
    // At x = 0.35 the point lies in under, which spans 0.3 to 0.7, but outside over, which spans
    // 0.4 to 0.6. The flag false counts clickable objects only, and under is one.
    EXPECT_TRUE(video->HitTest(math::Vec2(0.35f, 0.5f), false));
    EXPECT_FALSE(video->HitTest(math::Vec2(0.8f, 0.5f), true));
    video->GetObjects().At(0)->SetCanClick(false);
    // With under no longer clickable, both objects are still hit at the centre, but only the flag
    // true lets them count.
    EXPECT_FALSE(video->HitTest(math::Vec2(0.5f, 0.5f), false));
    EXPECT_TRUE(video->HitTest(math::Vec2(0.5f, 0.5f), true));
}

// --- Clock ---

// Ten frames: one object with keys at frames 0 and 9, the second key raising "end".
const char* const kTenFrames = R"({ Type = "sprite", Name = "mover", Timeline = {
    { Frame = 0, Pos = { 0, 0 }, TriggerEvent = "start" }, { Frame = 9, Pos = { 0.9, 0 }, TriggerEvent = "end" } } })";

// The subscriber pointer given to Subscribe comes back as the second argument; here it is the
// address of the test's counter.
void CountFinished(Video*, void* subscriber, uint32_t) { ++*static_cast<int*>(subscriber); }

// The user value is the address of the test's list of strings, so that list has to outlive the
// callback's use.
void RecordEvent(VidObjBase*, cutscene::VidKeyframe* key, uintptr_t user) {
    reinterpret_cast<std::vector<std::string>*>(user)->push_back(key->triggerEvent);
}

TEST_F(VideoTest, TheFirstTickPlacesTheObjectsAndFixesTheFrameCount) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    // Still the count a scene has before its keys are measured.
    EXPECT_EQ(video->GetFrameCount(), 300);
    video->Tick(0.0f, false);
    EXPECT_TRUE(video->IsPositioned());
    // The last key is at frame 9 and frames count from 0, which makes ten.
    EXPECT_EQ(video->GetFrameCount(), 10);
    EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);

    // An object without a timeline adds no frames, so the count falls from 300 to 0 and the clock
    // stays put even when the tick brings time.
    std::unique_ptr<Video> empty = LoadObjects(R"({ Type = "sprite" })");
    empty->Tick(0.1f, false);
    EXPECT_EQ(empty->GetFrameCount(), 0);
    EXPECT_FLOAT_EQ(empty->GetTime(), 0.0f) << "a scene without keys has nothing to play";
}

TEST_F(VideoTest, SmallStepsGatherUntilTheyReachAHundredTwentiethOfASecond) {
    // The limit of about 0.0083 s applies to the time before speed is applied. At speed 2, one
    // step of 0.005 would already pass it if it were scaled first, yet the clock waits for the
    // second step; then the gathered 0.01 moves it by 0.02.
    for (const float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        std::unique_ptr<Video> video = LoadObjects(kTenFrames);
        video->SetSpeed(speed);
        video->Tick(0.0f, false);
        ASSERT_TRUE(video->IsPositioned());
        // Below the limit: the time is kept for the next tick and the clock does not move.
        video->Tick(0.005f, false);
        EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);
        video->Tick(0.005f, false);
        EXPECT_NEAR(video->GetTime(), 0.01f * speed, 1e-6f);
        // A tick without time does not move the clock, forced or not.
        video->Tick(0.0f, true);
        // Forcing a tick lifts the throttle but adds no time of its own.
        EXPECT_NEAR(video->GetTime(), 0.01f * speed, 1e-6f);
        // Paused: nothing moves.
        video->SetPaused(true);
        video->Tick(0.1f, false);
        EXPECT_NEAR(video->GetTime(), 0.01f * speed, 1e-6f);
    }
}

// Separates reaching the end from passing it, then ticks on past the end to see what repeats and
// what does not.
TEST_F(VideoTest, AHeldSceneStopsAtItsEndAndFiresTheFinishedEventOnEveryAdvancingTick) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    int finished = 0;
    video->finishedEvent.Subscribe(&finished, &CountFinished);
    std::vector<std::string> events;
    video->SetTriggerCallback(&RecordEvent, reinterpret_cast<uintptr_t>(&events));
    video->Tick(0.0f, false);
    // Ten frames bring the clock to the end at 10 * kFrame, but the event waits until the clock
    // would go beyond it.
    for (int i = 0; i < 10; ++i) video->Tick(kFrame, false);
    EXPECT_EQ(finished, 0);
    video->Tick(0.05f, false);  // passes the end
    EXPECT_EQ(finished, 1);
    // The tick would have led 1.5 frames past the end; the clock is held at the end instead.
    EXPECT_FLOAT_EQ(video->GetTime(), 10.0f * kFrame);
    // The held scene reports frame 10, one more than the index of its last key, while the object
    // stays where that key put it.
    EXPECT_EQ(video->GetCurrentFrame(), video->GetFrameCount());
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.9f);
    // The throttle also holds at the end: this step is below the limit and fires nothing. The next
    // one makes it 0.01 s and fires, and so does the 0.02 s after it, which gives three.
    video->Tick(0.005f, false);  // gathered, not advanced
    EXPECT_EQ(finished, 1);
    video->Tick(0.005f, false);
    video->Tick(0.02f, false);
    EXPECT_EQ(finished, 3);
    EXPECT_FLOAT_EQ(video->GetTime(), 10.0f * kFrame);
    // The keys are raised once each, however often the finished event repeats.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

// Takes the clock past the end once and checks that it starts again from zero, with the objects
// and the keys going back along with it.
TEST_F(VideoTest, ALoopingSceneStartsOverFromZeroAndReplaysItsKeys) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames, "Looping = 1");
    int finished = 0;
    video->finishedEvent.Subscribe(&finished, &CountFinished);
    std::vector<std::string> events;
    video->SetTriggerCallback(&RecordEvent, reinterpret_cast<uintptr_t>(&events));
    video->Tick(0.0f, false);
    for (int i = 0; i < 9; ++i) video->Tick(kFrame, false);
    video->Tick(0.1f, false);  // 9 frames + 0.1 s: past the end by 2 frames
    EXPECT_EQ(finished, 1);
    // The clock would have reached frame 12 of ten. It goes to zero, not to frame 2.
    EXPECT_FLOAT_EQ(video->GetTime(), 0.0f) << "the overshoot is dropped";
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.0f);
    // Moving on from zero passes the key at frame 0 again, so start is raised a second time.
    video->Tick(2.0f * kFrame, false);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start"}));
}

TEST_F(VideoTest, SeekingIsClampedToThirtySecondsAndPlacesTheObjects) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    // The limit is a fixed thirty seconds, not the scene's length: a scene of ten frames accepts
    // 30 s, far beyond its last key. Negative times become zero.
    const struct {
        float seek, time;
    } cases[] = {{45.0f, 30.0f}, {-2.0f, 0.0f}, {9.0f * kFrame, 9.0f * kFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seek);
        video->SetTime(c.seek);
        EXPECT_FLOAT_EQ(video->GetTime(), c.time);
    }
    // The last case left the clock at frame 9. No tick has run, so the seek itself put the object
    // at that key's 0.9.
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.9f);
    video->GotoFrame(0);
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.0f);
}

TEST_F(VideoTest, TheColourReachesTheObjectsAtOnceAndRestartGoesBackToTheStart) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    std::vector<std::string> events;
    video->SetTriggerCallback(&RecordEvent, reinterpret_cast<uintptr_t>(&events));
    video->Tick(0.0f, false);
    video->SetColor(math::Vec4(1.0f, 0.0f, 0.0f, 0.5f));
    // Half alpha is 127.5 of 255, so the top byte may round either way.
    EXPECT_NEAR(static_cast<int>(video->GetObjects().At(0)->GetColor() >> 24), 127, 1);
    // The low 16 bits hold green and blue, both zero for pure red.
    EXPECT_EQ(video->GetObjects().At(0)->GetColor() & 0xFFFFu, 0u);
    // The first tick places the objects without raising the key at frame 0; the clock has to move
    // first.
    EXPECT_TRUE(events.empty());

    // Moves the clock, the speed and looping away from their starting values, so that the checks
    // below can tell that each was put back.
    video->SetTime(5.0f * kFrame);
    video->SetSpeed(3.0f);
    video->SetLooping(true);
    // Restart puts the clock at zero and the objects back at their first key at once, without a
    // tick.
    video->Restart();
    EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.0f);
    // Goes further: speed returns to 1, looping to the file's value, and the scene counts as not
    // positioned, so the next tick places the objects again.
    video->ResetState();
    EXPECT_FLOAT_EQ(video->GetSpeed(), 1.0f);
    EXPECT_FALSE(video->IsLooping());
    EXPECT_FALSE(video->IsPositioned());
}

TEST_F(VideoTest, ReleasingDropsTheCallbackAndTheSubscribers) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    int finished = 0;
    video->finishedEvent.Subscribe(&finished, &CountFinished);
    std::vector<std::string> events;
    video->SetTriggerCallback(&RecordEvent, reinterpret_cast<uintptr_t>(&events));
    // After this the scene can still be ticked, but it holds no pointer to the counter or the
    // list, so their owner may go away.
    video->OnRelease();
    video->Tick(0.0f, false);
    // Twelve frames run past the end at ten, enough for both keys and the finished event if anyone
    // were still listening.
    for (int i = 0; i < 12; ++i) video->Tick(kFrame, false);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(events.empty());
}

// Changes the original before cloning to show which values the clone takes from the file and which
// objects it owns.
TEST_F(VideoTest, ACloneHasTheSettingsAndCopiesOfTheObjects) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames, "Looping = 1, ContainAudio = 1, TotalMin = { 0.2, 0.2 }, "
                                                           "TotalMax = { 0.8, 0.8 }, AbsoluteRes = 1");
    video->SetLooping(false);  // the clone takes the file's value
    std::unique_ptr<cutscene::VFXEntry> entry = video->Clone();
    auto* clone = dynamic_cast<Video*>(entry.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetFileName(), video->GetFileName());
    EXPECT_TRUE(clone->IsLooping());
    EXPECT_TRUE(clone->ContainsAudio());
    EXPECT_TRUE(clone->IsAbsoluteResolution());
    EXPECT_FLOAT_EQ(clone->GetTotalMin().x, 0.2f);
    // The file gives no mask rectangle, so the mask follows the total one in the clone too.
    EXPECT_FLOAT_EQ(clone->GetMaskMax().y, 0.8f);
    ASSERT_EQ(clone->GetObjects().Count(), 1u);
    // The clone gets its own objects, and each has to point back at the clone; an object still
    // tied to the original would work on the wrong scene.
    EXPECT_NE(clone->GetObjects().At(0), video->GetObjects().At(0));
    EXPECT_EQ(clone->GetObjects().At(0)->GetVideo(), clone);
    // The clone has to place its objects on its own first tick.
    EXPECT_FALSE(clone->IsPositioned());
}

// --- Trigger sounds on the audio device ---

class VideoSoundTest : public VideoTest {
protected:
    // Puts one long and one short sound in the working folder and opens the audio device for the
    // test. Of the two, a scene that contains audio tracks the four-second one and not the
    // one-second one.
    void SetUp() override {
        VideoTest::SetUp();
        WriteFile("sounds/long.wav", testsupport::QuietWav(4.0f));
        WriteFile("sounds/short.wav", testsupport::QuietWav(1.0f));
        audio::Audio::Instance().Init("", false);
    }
    void TearDown() override {
        // The device is freed before the base class cleans up.
        audio::Audio::Instance().Free();
        VideoTest::TearDown();
    }
};

TEST_F(VideoSoundTest, LongTriggerSoundsAreTrackedAndStoppedWithTheScene) {
    ASSERT_TRUE(audio::Audio::Instance().IsInitialised());
    // The empty key at frame 4 makes the scene five frames long, so the ticks below stay inside it
    // and do not reach the end.
    const std::string objects = R"({ Type = "sprite", Timeline = {
        { Frame = 0, TriggerSound = "sounds/long.wav" }, { Frame = 2, TriggerSound = "sounds/short.wav" },
        { Frame = 4 } } })";
    // The same keys in both rounds; only a scene marked as containing audio keeps track of the
    // channels it starts.
    for (const bool containsAudio : {true, false}) {
        SCOPED_TRACE(containsAudio);
        std::unique_ptr<Video> video = LoadObjects(objects, containsAudio ? "ContainAudio = 1" : "");
        video->Tick(0.0f, false);
        EXPECT_TRUE(video->GetTrackedSounds().empty()) << "the first key sounds once the clock moves past it";
        // Leaves frame 0 behind, which starts the long sound. The next tick goes from frame 1 to
        // frame 3 and passes the key at frame 2.
        video->Tick(kFrame, false);
        video->Tick(2.0f * kFrame, false);  // the short sound too
        ASSERT_EQ(video->GetTrackedSounds().size(), containsAudio ? 1u : 0u);
        // The rest needs a tracked channel, and without the setting there is none.
        if (!containsAudio) continue;
        const uint32_t channel = video->GetTrackedSounds()[0];
        EXPECT_TRUE(audio::Audio::Instance().IsChannelActive(channel));
        // Longer than three seconds, so the tracked channel is the four-second sound and not the
        // short one.
        EXPECT_GT(audio::Audio::Instance().GetChannelLength(channel), 3.0f);
        // Restarting both stops the channel and forgets it, so the replayed key does not sound on
        // top of the old one.
        video->Restart();
        EXPECT_TRUE(video->GetTrackedSounds().empty());
        EXPECT_FALSE(audio::Audio::Instance().IsChannelActive(channel));
    }
}

// A sound can end before the scene does; the scene notices on a later tick.
TEST_F(VideoSoundTest, ATrackedSoundThatEndsIsForgotten) {
    std::unique_ptr<Video> video =
        LoadObjects(R"({ Type = "sprite", Timeline = { { Frame = 0, TriggerSound = "sounds/long.wav" }, { Frame = 4 } } })",
                    "ContainAudio = 1");
    video->Tick(0.0f, false);
    video->Tick(kFrame, false);
    ASSERT_EQ(video->GetTrackedSounds().size(), 1u);
    // Stopping the channel from outside has the effect of a sound that has run out, without
    // waiting four seconds.
    audio::Audio::Instance().StopChannel(video->GetTrackedSounds()[0]);
    // The list is cleaned while ticking, not at the moment the channel stops.
    video->Tick(kFrame, false);
    EXPECT_TRUE(video->GetTrackedSounds().empty());
}

// --- Keys and the editor ---

struct EditorLog {
    // What the two logging classes below have been asked to do. Both write into one log, which has
    // to outlive them.
    std::vector<uint32_t> keys;
    int ticks = 0;
    int renders = 0;
    int inits = 0;
    int refreshes = 0;
};

// An editor that does nothing but note its calls, so a test can see what the scene passes on to
// it. It reports no text input.
class LoggingEditor : public cutscene::VideoEntryEditor {
public:
    explicit LoggingEditor(EditorLog& log) : m_log(log) {}
    void Tick(float) override { ++m_log.ticks; }
    void Render(const math::Vec2&, float) override { ++m_log.renders; }
    bool IsTextInputActive() const override { return false; }
    void OnKeyDown(uint32_t key) override { m_log.keys.push_back(key); }
    void OnKeyHeld(uint32_t) override {}
    void OnMouseHeld(int32_t, const math::Vec2&) override {}
    void OnMousePress(int32_t, const math::Vec2&) override {}
    void OnMouseClick(int32_t, const math::Vec2&) override {}
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
    void OnMouseWheel(int32_t, const math::Vec2&) override {}

private:
    EditorLog& m_log;
};

// A timeline that notes its calls and answers with one fixed object as the one under the mouse, so
// no mouse has to be simulated.
class LoggingTimeline : public cutscene::VideoTimeline {
public:
    // The object belongs to the scene; the timeline only points at it.
    LoggingTimeline(EditorLog& log, VidObjBase* underMouse) : m_log(log), m_underMouse(underMouse) {}
    void Init() override { ++m_log.inits; }
    void RefreshRows() override { ++m_log.refreshes; }
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
    void OnKeyDown(uint32_t) override {}
    VidObjBase* GetObjectUnderMouse() const override { return m_underMouse; }

private:
    EditorLog& m_log;
    VidObjBase* m_underMouse;
};

// Global because the creator registered with Video is a plain function and has nowhere to carry a
// log. A test that uses it assigns a new log first.
EditorLog g_editorLog;

// Fits the signature of the registered creator and is also called directly. The scene takes over
// both parts, and it must have at least one object for the timeline to point at.
void AttachLoggingEditor(Video& video) {
    video.AttachEditor(std::make_unique<LoggingEditor>(g_editorLog),
                       std::make_unique<LoggingTimeline>(g_editorLog, video.GetObjects().At(0)));
}

TEST_F(VideoTest, PRAndZActOnlyWithoutAnEditor) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    video->Tick(0.0f, false);
    // Away from the start, so that R has something to reset.
    video->SetTime(5.0f * kFrame);
    video->OnKeyDown('P');
    EXPECT_TRUE(video->IsPaused());
    video->OnKeyDown('P');
    EXPECT_FALSE(video->IsPaused());
    video->OnKeyDown('R');
    EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(video->GetObjects().At(0)->GetPosition().x, 0.0f);
    // The flag switches without an editor too, but the next Render still uses the position it is
    // given.
    video->OnKeyDown('Z');
    EXPECT_TRUE(video->IsDebugView());
    video->Render(math::Vec2(0.1f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(video->GetRenderPosition().x, 0.1f) << "the debug view needs an editor";

    g_editorLog = EditorLog();
    // Attaching calls the timeline's Init once.
    AttachLoggingEditor(*video);
    EXPECT_TRUE(video->HasEditor());
    EXPECT_EQ(g_editorLog.inits, 1);
    video->SetTime(5.0f * kFrame);
    // All three keys reach the editor and the scene leaves them alone: it is not paused, its clock
    // stays at frame 5, and the debug view stays on because Z no longer switches it.
    for (const uint32_t key : {'P', 'R', 'Z'}) video->OnKeyDown(key);
    EXPECT_FALSE(video->IsPaused());
    EXPECT_FLOAT_EQ(video->GetTime(), 5.0f * kFrame);
    EXPECT_TRUE(video->IsDebugView());
    EXPECT_EQ(g_editorLog.keys, (std::vector<uint32_t>{'P', 'R', 'Z'}));
    // X toggles the object of the timeline row under the mouse instead.
    video->SetSelectedObject(video->GetObjects().At(0));
    // The timeline names object 0, so that object is disabled. It was also the selected one, and
    // the selection is dropped.
    video->OnKeyDown('X');
    EXPECT_FALSE(video->GetObjects().At(0)->IsEnabled());
    EXPECT_EQ(video->GetSelectedObject(), nullptr);
    // With an editor the debug view shows the scene at half size in the middle.
    video->Render(math::Vec2(0.1f, 0.1f), 1.0f);
    // The position 0.1 and scale 1 passed to Render are replaced by the debug view's own.
    EXPECT_FLOAT_EQ(video->GetRenderPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(video->GetRenderScale(), 0.5f);
    EXPECT_EQ(g_editorLog.renders, 1);
    // An attached editor holds the clock.
    video->Tick(0.1f, false);
    // The tick goes to the editor instead of the clock, which stays at frame 5.
    EXPECT_FLOAT_EQ(video->GetTime(), 5.0f * kFrame);
    EXPECT_EQ(g_editorLog.ticks, 1);
}

// CreateEditor works as a switch: the first call attaches an editor through the registered
// creator, the next one removes it.
TEST_F(VideoTest, TheEditorComesFromTheRegisteredCreatorAndGoesOnTheSecondCall) {
    std::unique_ptr<Video> video = LoadObjects(kTenFrames);
    // Without a creator the call does nothing.
    video->CreateEditor();
    EXPECT_FALSE(video->HasEditor()) << "no editor layer registered";

    g_editorLog = EditorLog();
    Video::SetEditorCreator(&AttachLoggingEditor);
    video->CreateEditor();
    EXPECT_TRUE(video->HasEditor());
    video->SetTime(4.0f * kFrame);
    video->CreateEditor();
    EXPECT_FALSE(video->HasEditor());
    // Removing the editor also takes the clock back to zero from the frame 4 it was moved to.
    EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);
    // The creator is shared by all scenes, so it is cleared again; otherwise a later test would
    // start with one registered.
    Video::SetEditorCreator(nullptr);
}

// --- Masks on the recording renderer ---

// A target that remembers where in the renderer's calls it was drawn into.
class MarkingTarget : public graphics::ImageCache {
public:
    // Keeps a reference to the recording renderer, whose list of calls supplies the positions
    // noted below.
    explicit MarkingTarget(const testsupport::RecordingGraphics& gfx) : m_gfx(gfx) {}
    // Only notes the size and reports success; no surface is made.
    bool Create(uint32_t width, uint32_t height, uint32_t bits) override {
        m_width = width;
        m_height = height;
        m_bitsPerPixel = bits;
        return true;
    }
    void Clear(uint32_t colour) override { clears.push_back(colour); }
    bool BeginRender() override {
        // The number of calls recorded so far is the index of the next one, so the calls from
        // begin to end are those made while the target was drawn into. Clearing the renderer's
        // record makes earlier indexes meaningless.
        begins.push_back(m_gfx.Calls().size());
        return true;
    }
    void EndRender() override {
        ends.push_back(m_gfx.Calls().size());
        // This override replaces the base class's own ending, so it has to mark the contents as
        // valid itself.
        SetContentsValid(true);
    }
    void ReleaseSurface() override {}
    bool Recreate() override { return true; }
    void Bind(uint32_t) override { binds.push_back(m_gfx.Calls().size()); }

    std::vector<uint32_t> clears;
    std::vector<size_t> begins, ends, binds;

private:
    const testsupport::RecordingGraphics& m_gfx;
};

// Hands out marking targets and notes the size of each request, so a test can tell a new target
// from a kept one.
class MarkingPool : public graphics::ImageCachePool {
public:
    explicit MarkingPool(const testsupport::RecordingGraphics& gfx) : m_gfx(gfx) {}
    std::unique_ptr<graphics::ImageCache> NewCache(uint32_t width, uint32_t height, uint32_t, const std::string&,
                                                   const std::string&, int32_t) override {
        requests.emplace_back(width, height);
        auto target = std::make_unique<MarkingTarget>(m_gfx);
        // Taken before ownership passes to the caller. The pointer is for looking only and is good
        // as long as the target lives.
        last = target.get();
        return target;
    }
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    MarkingTarget* last = nullptr;

private:
    const testsupport::RecordingGraphics& m_gfx;
};

class VideoMaskTest : public VideoTest {
protected:
    // Puts the marking pool into the renderer. The pointer is taken before the move, because
    // afterwards the renderer owns the pool.
    void SetUp() override {
        VideoTest::SetUp();
        auto pool = std::make_unique<MarkingPool>(Gfx());
        m_pool = pool.get();
        Gfx().SetRenderCachePool(std::move(pool));
    }
    // A mask, a masked picture and one that is never masked, all visible.
    std::unique_ptr<Video> MaskedScene(const std::string& settings = "MaskMin = { 0.1, 0.2 }, MaskMax = { 0.6, 0.7 }") {
        // The settings replace the default mask rectangle, so passing only DisableMask leaves the
        // mask to follow the total rectangle. The two keys of hole make the scene six frames long,
        // which leaves room to step to a new frame.
        return LoadObjects(R"(
            { Type = "sprite", Name = "hole", Vis = "sprite", VisImage = "box.png", Mask = 1, Timeline = { { Frame = 0 }, { Frame = 5 } } },
            { Type = "sprite", Name = "inside", Vis = "sprite", VisImage = "wide.png", Timeline = { { Frame = 0 } } },
            { Type = "sprite", Name = "outside", Vis = "sprite", VisImage = "wide.png", CanMask = 0, Timeline = { { Frame = 0 } } })",
                           "TotalMin = { 0, 0 }, TotalMax = { 1, 1 }, " + settings);
    }
    // The recorded calls from one index to another.
    std::vector<std::string> CallsBetween(size_t from, size_t to) {
        // The call at the first index is included and the one at the last is not, matching how the
        // target notes its begin and end.
        return std::vector<std::string>(Gfx().Calls().begin() + static_cast<std::ptrdiff_t>(from),
                                        Gfx().Calls().begin() + static_cast<std::ptrdiff_t>(to));
    }
    // Counts the calls whose text begins with DrawVertex2D; a search limited to position 0 is a
    // test for the prefix.
    static size_t CountDraws(const std::vector<std::string>& calls) {
        size_t draws = 0;
        for (const std::string& call : calls) draws += call.rfind("DrawVertex2D", 0) == 0 ? 1 : 0;
        return draws;
    }

    MarkingPool* m_pool = nullptr;
};

TEST_F(VideoMaskTest, TheMaskIsDrawnAsAlphaAndTheMaskedObjectsAsColourIntoAPowerOfTwoTarget) {
    std::unique_ptr<Video> video = MaskedScene();
    // Cleared before the tick, so the positions noted by the target count from the start of this
    // record, and not cleared again while they are used.
    Gfx().ClearRecord();
    video->Tick(0.0f, false);
    ASSERT_TRUE(video->NeedsMask());
    ASSERT_NE(m_pool->last, nullptr);
    // 0.5 x 1000 by 0.5 x 500 pixels: 512 x 256, of which 500 x 250 are used.
    EXPECT_EQ(m_pool->requests, (std::vector<std::pair<uint32_t, uint32_t>>{{512, 256}}));
    // The part of the texture that is used: 500 of 512 and 250 of 256 both come to about 0.977.
    EXPECT_NEAR(video->GetMaskTextureExtent().x, 500.0f / 512.0f, 1e-3f);
    EXPECT_NEAR(video->GetMaskTextureExtent().y, 250.0f / 256.0f, 1e-3f);

    MarkingTarget& target = *m_pool->last;
    ASSERT_EQ(target.begins.size(), 1u);
    ASSERT_EQ(target.ends.size(), 1u);
    // One clear, to zero, before the two drawing passes.
    EXPECT_EQ(target.clears, std::vector<uint32_t>{0u});
    const std::vector<std::string> inside = CallsBetween(target.begins[0], target.ends[0]);
    std::vector<std::string> states;
    for (const std::string& call : inside)
        if (call.rfind("SetRenderState(10,", 0) == 0) states.push_back(call);
    // Two passes in a fixed order: first the mask, writing alpha, then the masked picture, writing
    // colour.
    EXPECT_EQ(states, (std::vector<std::string>{"SetRenderState(10, 8)", "SetRenderState(10, 7)"}));
    // The two draws are hole and inside.
    EXPECT_EQ(CountDraws(inside), 2u) << "the object that cannot be masked stays out";
    const std::vector<std::string> after = CallsBetween(target.ends[0], Gfx().Calls().size());
    ASSERT_FALSE(after.empty());
    // The first call after the target is finished puts the write state back; without it,
    // everything drawn later would still be limited to colour.
    EXPECT_EQ(after[0], "SetRenderState(10, 255)");

    // The same frame again: the target keeps its content.
    video->Tick(0.0f, false);
    // No time has passed, so the frame is the same and the target is not drawn into again.
    EXPECT_EQ(target.begins.size(), 1u);
    // A new frame, or a forced tick, redraws it; the target itself stays.
    video->Tick(kFrame, false);
    EXPECT_EQ(target.begins.size(), 2u);
    video->Tick(0.0f, true);
    EXPECT_EQ(target.begins.size(), 3u);
    // Three drawings, one request: the target is kept from frame to frame.
    EXPECT_EQ(m_pool->requests.size(), 1u);
}

TEST_F(VideoMaskTest, TheFirstMaskDrawsTheTargetAndTheMaskedObjectsAreNotDrawnAgain) {
    std::unique_ptr<Video> video = MaskedScene();
    // The target is filled during the tick, not in Render. Clearing the record afterwards leaves
    // only the calls that Render makes.
    video->Tick(0.0f, false);
    MarkingTarget& target = *m_pool->last;
    Gfx().ClearRecord();
    video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_EQ(target.binds.size(), 1u);
    ASSERT_EQ(Gfx().Draws().size(), 2u) << "the target's quad and the object outside";
    // The target's quad covers the mask rectangle, its texture the used part of the target.
    const auto box = Gfx().Draws()[0].Bounds();
    // The mask rectangle in pixels: 0.1 to 0.6 of 1000 across and 0.2 to 0.7 of 500 down.
    EXPECT_NEAR(box.left, 100.0f, 0.6f);
    EXPECT_NEAR(box.top, 100.0f, 0.6f);
    EXPECT_NEAR(box.right, 600.0f, 0.6f);
    EXPECT_NEAR(box.bottom, 350.0f, 0.6f);
    float maxU = 0.0f;
    for (const auto& v : Gfx().Draws()[0].vertices) maxU = std::max(maxU, v.u);
    // The texture stops at the used part, so the 12 spare columns of the 512 do not show.
    EXPECT_NEAR(maxU, 500.0f / 512.0f, 1e-3f);
    // Ends with the stencil switched off, so it cannot affect whatever is drawn next.
    EXPECT_EQ(Gfx().Calls().back(), "DisableStencil()");
}

// Three ways to end up without a mask. Switched off by the scene, the mask turns into an ordinary
// picture, three draws in all; when no target can be had, the mask itself is left out and the
// other two pictures are drawn whole.
TEST_F(VideoMaskTest, WithMaskingOffOrWithoutTargetsNothingIsMasked) {
    {
        SCOPED_TRACE("disabled");
        std::unique_ptr<Video> video = MaskedScene("DisableMask = 1");
        video->Tick(0.0f, false);
        EXPECT_FALSE(video->NeedsMask());
        // A scene with masking off does not even ask the pool for a target.
        EXPECT_TRUE(m_pool->requests.empty());
        Gfx().ClearRecord();
        video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(Gfx().Draws().size(), 3u) << "the mask draws as a plain picture";
    }
    {
        SCOPED_TRACE("no targets");
        // Set before the scene is made and taken back at the end of the block, so the next case
        // fails for its own reason.
        Gfx().SetRenderTargetsDisabled(true);
        std::unique_ptr<Video> video = MaskedScene();
        video->Tick(0.0f, false);
        EXPECT_FALSE(video->NeedsMask());
        Gfx().ClearRecord();
        video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(Gfx().Draws().size(), 2u) << "the mask is left out";
        Gfx().SetRenderTargetsDisabled(false);
    }
    {
        SCOPED_TRACE("the pool has none");
        // The renderer owned the pool, so m_pool must not be used from here on; that is why this
        // case comes last.
        Gfx().SetRenderCachePool(nullptr);
        std::unique_ptr<Video> video = MaskedScene();
        video->Tick(0.0f, false);
        EXPECT_FALSE(video->NeedsMask());
        Gfx().ClearRecord();
        video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(Gfx().Draws().size(), 2u) << "the masked object draws normally, the mask draws nothing";
    }
}

TEST_F(VideoMaskTest, ReleasingGivesTheTargetBack) {
    std::unique_ptr<Video> video = MaskedScene();
    video->Tick(0.0f, false);
    ASSERT_NE(video->GetMaskTarget(), nullptr);
    // The target counts as used for as long as the scene holds it.
    EXPECT_EQ(Gfx().GetRenderCachePool()->GetUsed().size(), 1u);
    // A released scene waits in the cache and may not be drawn for a long time, so it gives the
    // target back to the pool instead of holding it while idle.
    video->OnRelease();
    EXPECT_EQ(video->GetMaskTarget(), nullptr);
    EXPECT_TRUE(Gfx().GetRenderCachePool()->GetUsed().empty());
}

}  // namespace videoscenetest
