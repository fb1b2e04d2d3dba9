// The video widget in a real UI manager: the scene of each mouse state under the real mouse
// state, a scene file that fails and is not asked for again, an AnimSet played in random order
// with its delay, the keys it writes and what a clone keeps; on the offscreen device, where
// each placement rule puts the scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/widgets/ui_video_widget.h"
#include "tests/support/ui/mouse_driven_test.h"
#include "tests/support/ui/panel_gl_test.h"

namespace videowidgettest {
namespace {

using cutscene::VFXEntryCache;
using ui::UIVideoWidget;

// Ten frames (a third of a second) of one picture moving right from the screen's centre.
std::string MovingScene(const char* picture) {
    // The picture's name is pasted between single quotes, so it must not contain one. The keys at
    // frames 0 and 9 fix the scene's length, on which the timing checks of the AnimSet test
    // depend.
    return std::string("VideoObjects = { { Type = 'sprite', Vis = 'sprite', VisImage = '") + picture +
           "', Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 9, Pos = { 0.6, 0.5 } } } } }";
}

// The text SaveCustom writes.
std::string SavedKeys(UIVideoWidget& widget) {
    // The memory file belongs to the writer, so its bytes are copied into a string before the
    // writer goes out of scope. The length is passed along rather than relying on a terminating
    // zero.
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    widget.SaveCustom(writer);
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// A widget without a scene gives "none", so a failed comparison prints a name instead of following
// a null pointer.
std::string SceneName(const UIVideoWidget& widget) {
    return widget.GetEntry() ? widget.GetEntry()->GetFileName() : std::string("none");
}

// The clip events of a widget with the frame each came in and the scene shown then.
struct ClipLog {
    struct Event {
        int32_t id;
        int32_t frame;
        std::string scene;
    };
    std::vector<Event> events;
    // Advanced by the test, not by the log; a test that leaves it alone gets 0 in each event.
    int32_t frame = 0;
    // The handlers keep a raw pointer to this log, so it must stay alive and in place for as long
    // as the widget can raise clip events.
    void Attach(ui::UIWidget& widget) {
        widget.SetEventHandler(ui::kEventClipStarted, {&Record, this});
        widget.SetEventHandler(ui::kEventClipEnded, {&Record, this});
    }
    // Static because a handler is a plain function with a context pointer, here the log. The cast
    // to a video widget is unchecked, so attach the log to nothing else. The scene's name is taken
    // during the event, as the widget may show another one later.
    static bool Record(void* self, int32_t id, ui::UIWidget* widget) {
        auto* log = static_cast<ClipLog*>(self);
        log->events.push_back({id, log->frame, SceneName(*static_cast<UIVideoWidget*>(widget))});
        return true;
    }
};

class VideoWidgetTest : public managertest::MouseDrivenTest {
protected:
    // The entry cache is static and would carry entries over from an earlier test, while the tests
    // compare exact numbers from Counts. The scenes "late" and "missing" are not written here: the
    // tests of failed states need them absent.
    void SetUp() override {
        MouseDrivenTest::SetUp();
        VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
        Gfx().AddPicture("box.png", 100, 50);
        for (const char* scene : {"calm", "busy", "pressed", "a", "b"})
            WriteFile(std::string("cutscenes/") + scene + ".lua", MovingScene("box.png"));
    }
    void TearDown() override {
        // The base goes first, while the video source and the cache are still in place, so a
        // widget that gives its scene back during that step still finds them.
        MouseDrivenTest::TearDown();
        vfx::SetVideoSource(nullptr);
        VFXEntryCache::ClearAll();
    }
    // A panel holding one video widget "V" of the keys (a table body) over its left half.
    UIVideoWidget* LoadVideoPanel(const std::string& file, const std::string& keys) {
        // The keys are pasted in as the last entries of the child's table. The widget covers x
        // from 0 to 0.5, so the tests point at 0.25 to be over it and at 0.75 to be off it. The
        // result is null when the panel does not load or "V" is not a video widget, so callers
        // assert on it first.
        ui::UIWidget* panel =
            LoadPanel("ui/" + file + ".ui", "{ Name = '" + file + "', Pos = { 0, 0 }, Size = { 1, 1 }, Children = { { Type = 'video', "
                                     "Name = 'V', Pos = { 0, 0 }, Size = { 0.5, 1 }, " +
                                         keys + " } } }");
        return panel ? dynamic_cast<UIVideoWidget*>(panel->FindChild("V")) : nullptr;
    }
    // The pair is (given back, in use). An entry that was given back stays in the cache and can be
    // taken again, which moves it from the first number to the second.
    static std::pair<int32_t, int32_t> Counts() {
        int32_t released = 0, inUse = 0;
        VFXEntryCache::GetCounts(released, inUse);
        return {released, inUse};
    }
};

TEST_F(VideoWidgetTest, EachMouseStateShowsItsSceneAndGivesThePreviousBack) {
    UIVideoWidget* video =
        LoadVideoPanel("states", "Video = 'calm', VideoMouseOver = 'busy', VideoMouseClick = 'cutscenes/pressed.lua'");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetKind(), ui::kKindVideo);
    EXPECT_EQ(SceneName(*video), "cutscenes/calm.lua");
    ClipLog log;
    log.Attach(*video);

    PointAt({0.25f, 0.5f});
    Frame();
    EXPECT_EQ(SceneName(*video), "cutscenes/busy.lua") << "the pointer over it";
    EXPECT_EQ(Counts(), std::make_pair(1, 1)) << "the off scene given back";
    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    Frame();
    EXPECT_EQ(SceneName(*video), "cutscenes/pressed.lua") << "pressed";
    EXPECT_EQ(Counts(), std::make_pair(2, 1));
    m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    PointAt({0.75f, 0.5f});
    Frame();
    EXPECT_EQ(SceneName(*video), "cutscenes/calm.lua") << "the pointer gone";
    // Still (2, 1): "pressed" was given back, but "calm" was taken out of the given-back entries
    // again instead of being loaded anew. Those left there are "busy" and "pressed".
    EXPECT_EQ(Counts(), std::make_pair(2, 1));
    // The log was attached after "calm" had loaded and also records clip_ended, so the three
    // changes to busy, pressed and calm must account for every event.
    EXPECT_EQ(log.events.size(), 3u) << "clip_started once per change";
    Manager().RemovePanel(video->GetRoot(), true);
    EXPECT_EQ(Counts(), std::make_pair(3, 0)) << "the widget gives its scene back when it goes";

    // Without scenes of their own, over and pressed show the off scene: nothing changes.
    UIVideoWidget* plain = LoadVideoPanel("plain", "Video = 'calm'");
    ASSERT_NE(plain, nullptr);
    // State 0 is off, 1 is the pointer over the widget and 2 is pressed. A state without a file of
    // its own answers with that of state 0.
    EXPECT_EQ(plain->GetVideoFile(1), "calm");
    EXPECT_EQ(plain->GetVideoFile(2), "calm");
    cutscene::VFXEntry* entry = plain->GetEntry();
    ASSERT_NE(entry, nullptr);
    PointAt({0.25f, 0.5f});
    m_mouse.OnMousePress(input::kMouseLeft);
    Frame();
    Frame();
    EXPECT_EQ(plain->GetMouseState(), 2);
    EXPECT_EQ(plain->GetEntry(), entry);
    EXPECT_TRUE(plain->HasStateImage(2));
    m_mouse.OnMouseRelease(input::kMouseLeft, 0);
    Frame();
}

TEST_F(VideoWidgetTest, AStateWhoseSceneFailedIsNotAskedForAgainUntilItsFileChanges) {
    UIVideoWidget* video = LoadVideoPanel("late", "Video = 'late'");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetEntry(), nullptr);
    EXPECT_TRUE(video->IsStateFailed(0));

    // The file appears, but the state is not asked for again, nor by the same name (the
    // pointer stays off the widget: each state fails on its own).
    PointAt({0.75f, 0.5f});
    WriteFile("cutscenes/late.lua", MovingScene("box.png"));
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(video->GetEntry(), nullptr);
    // Names are compared without regard to case, so "LATE" counts as the file already set and the
    // failure mark stays.
    video->SetVideo("LATE", 0);
    Frame();
    EXPECT_EQ(video->GetEntry(), nullptr);
    EXPECT_TRUE(video->IsStateFailed(0));

    // Another file, then the first again: asked for afresh.
    video->SetVideo("calm", 0);
    // No Frame runs between setting and checking: the scene has to be there as soon as SetVideo
    // returns.
    EXPECT_EQ(SceneName(*video), "cutscenes/calm.lua");
    video->SetVideo("late", 0);
    EXPECT_FALSE(video->IsStateFailed(0));
    EXPECT_EQ(SceneName(*video), "cutscenes/late.lua");
    // "calm" is given back and "late" is in use; the failed attempt added nothing to either
    // number.
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
    // An empty file clears the state and gives the scene back.
    video->SetVideo("", 0);
    Frame();
    EXPECT_EQ(video->GetEntry(), nullptr);
    EXPECT_EQ(Counts(), std::make_pair(2, 0));
}

TEST_F(VideoWidgetTest, AnAnimSetPlaysItsScenesOnceEachInRandomOrderWithTheDelayBetween) {
    constexpr float kDelay = 0.5f;
    UIVideoWidget* video = LoadVideoPanel("set", "Looping = true, SetDelay = 0.5, AnimSet = { 'a', 'b' }");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->IsLooping()) << "an AnimSet never loops";
    // The set begins with its delay, so there is no scene right after loading.
    EXPECT_EQ(video->GetEntry(), nullptr);
    ClipLog log;
    log.Attach(*video);
    // Must agree with the SetDelay in the keys above. At 60 frames a second, half a second is
    // about 30 frames.
    const int32_t delayFrames = static_cast<int32_t>(kDelay / kFrame);
    // The log's own counter drives the loop, so each event carries the frame that raised it. Eight
    // delays are about 240 frames. One round takes at least 20 frames of playing and 30 of
    // waiting, so scenes can start near frames 30, 80, 130, 180 and 230; a repeated pick costs
    // another 30. That leaves room for the three starts and two ends required below.
    for (log.frame = 1; log.frame <= 8 * delayFrames; ++log.frame) {
        Frame();
        if (video->GetEntry()) {
            EXPECT_FALSE(video->GetEntry()->IsLooping());
        }
    }
    std::vector<ClipLog::Event> starts, ends;
    for (const ClipLog::Event& event : log.events)
        (event.id == ui::kEventClipStarted ? starts : ends).push_back(event);
    ASSERT_GE(starts.size(), 3u);
    ASSERT_GE(ends.size(), 2u);
    // The first scene after the delay; each later one a whole number of delays after the
    // previous scene ended (the same scene picked again starts nothing: the wait begins anew).
    EXPECT_NEAR(starts[0].frame, delayFrames, 1);
    for (const ClipLog::Event& start : starts) {
        EXPECT_TRUE(start.scene == "cutscenes/a.lua" || start.scene == "cutscenes/b.lua") << start.scene;
        // Searching from the back finds the latest end before this start. The first scene has none
        // and is skipped, as its delay was checked above.
        const auto before = std::find_if(ends.rbegin(), ends.rend(),
                                         [&](const ClipLog::Event& end) { return end.frame < start.frame; });
        if (before == ends.rend()) continue;
        const int32_t gap = start.frame - before->frame;
        // Adding half a delay rounds to the nearest whole number of delays. With 30 frames a
        // delay, a gap of 61 gives (61 + 15) / 30 = 2, and 61 is within 2 of 60. A gap of 14 gives
        // 0 and fails the check for at least one.
        const int32_t delays = (gap + delayFrames / 2) / delayFrames;
        EXPECT_GE(delays, 1) << "frame " << start.frame;
        EXPECT_NEAR(gap, delays * delayFrames, 2) << "frame " << start.frame;
    }
    for (const ClipLog::Event& end : ends) {
        // The latest start at or before this end is the one it belongs to, since scenes of a set
        // do not overlap.
        const auto start = std::find_if(starts.rbegin(), starts.rend(),
                                        [&](const ClipLog::Event& s) { return s.frame <= end.frame; });
        ASSERT_NE(start, starts.rend());
        // Ten frames at 30 a second, played at 60.
        EXPECT_NEAR(end.frame - start->frame, 20, 2) << "a scene plays once to its end";
    }
}

TEST_F(VideoWidgetTest, SavesItsKeysInOrderAndOnlyWhatDiffersFromTheDefaults) {
    // The keys are given in exactly the reverse of the order expected in the saved text, so the
    // test passes only if the writer follows an order of its own.
    UIVideoWidget* video = LoadVideoPanel(
        "full", "RefPos = { 0.25, 0.75 }, RenderAtRefPos = true, RenderUsingCenter = 1, RenderAtCenterPos = true, "
        "RenderAtPos = true, AnimSet = { 'a', 'b' }, VideoScale = 2, SetDelay = 1.5, Looping = false, "
        "VideoMouseClick = 'pressed', VideoMouseOver = 'busy', Video = 'calm'");
    ASSERT_NE(video, nullptr);
    const std::string saved = SavedKeys(*video);
    // Flags are saved as 0 or 1 even when they were given as true or false. RefPos is matched only
    // up to its first number.
    const char* const order[] = {"Video = \"calm\"", "VideoMouseOver = \"busy\"", "VideoMouseClick = \"pressed\"",
                                 "Looping = 0", "SetDelay = 1.5", "VideoScale = 2", "AnimSet", "\"a\",", "\"b\",",
                                 "RenderAtPos = 1", "RenderAtCenterPos = 1", "RenderUsingCenter = 1",
                                 "RenderAtRefPos = 1", "RefPos = { 0.25"};
    size_t at = 0;
    for (const char* key : order) {
        // Each search starts where the previous key was found, so a key that is present but too
        // early counts as missing.
        const size_t found = saved.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << saved;
        at = found;
    }

    // Defaults are left out; RefPos is neither read nor written without RenderAtRefPos.
    UIVideoWidget* plain = LoadVideoPanel("lean", "Video = 'calm', RefPos = { 0.25, 0.75 }, SetDelay = 0.000001");
    ASSERT_NE(plain, nullptr);
    const std::string lean = SavedKeys(*plain);
    EXPECT_NE(lean.find("VideoMouseOver = \"calm\""), std::string::npos) << "a file is written when it is set";
    // "RenderAt" is a prefix that covers RenderAtPos, RenderAtCenterPos and RenderAtRefPos in one
    // search.
    for (const char* key : {"Looping", "SetDelay", "VideoScale", "AnimSet", "RenderAt", "RefPos"})
        EXPECT_EQ(lean.find(key), std::string::npos) << key << " in\n" << lean;
    EXPECT_EQ(plain->GetVideoFile(1), "calm") << "read as the off file, though not written";
}

TEST_F(VideoWidgetTest, AClonePlaysTheSameScenesWithoutSharingOne) {
    UIVideoWidget* video = LoadVideoPanel(
        "clone", "Video = 'calm', VideoMouseOver = 'missing', RenderAtCenterPos = 1, VideoScale = 0.5, SetDelay = 2, "
        "AnimSet = { 'a' }");
    ASSERT_NE(video, nullptr);
    video->SetMouseState(1);
    // A tick of no length is enough to make the widget ask for the new state's scene, so the
    // failure is recorded without using up any of the delay checked below.
    video->Tick(0.0f);
    ASSERT_TRUE(video->IsStateFailed(1));
    video->SetMouseState(0);
    video->Tick(0.0f);
    ASSERT_NE(video->GetEntry(), nullptr);
    // The caller owns what Clone returns. The copy is in no panel, so nothing ticks it but this
    // test.
    std::unique_ptr<ui::UIWidget> copy(video->Clone());
    auto* clone = dynamic_cast<UIVideoWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetName(), "V");
    EXPECT_EQ(clone->GetEntry(), nullptr) << "no scene until it ticks";
    EXPECT_EQ(clone->GetVideoFile(0), "calm");
    // The failure mark is copied too, so the clone does not ask for the missing scene either.
    EXPECT_TRUE(clone->IsStateFailed(1));
    EXPECT_EQ(clone->GetAnimSet(), std::vector<std::string>{"a"});
    EXPECT_FLOAT_EQ(clone->GetDelay().m_duration, 2.0f);
    EXPECT_FLOAT_EQ(clone->GetDelay().m_remaining, 2.0f);
    // Comparing the saved text covers the written keys at once, including the placement rule and
    // the scale.
    EXPECT_EQ(SavedKeys(*clone), SavedKeys(*video));
    clone->Tick(0.0f);
    ASSERT_NE(clone->GetEntry(), nullptr);
    // Both play the same file but hold separate entries, so neither can move or end the other's
    // scene.
    EXPECT_NE(clone->GetEntry(), video->GetEntry());
    EXPECT_EQ(clone->GetEntry()->GetFileName(), "cutscenes/calm.lua");
}

// Where the placement rules put the scene, on the 64 x 64 offscreen screen: a 16 x 16 red
// square authored at the screen's centre.
class VideoWidgetGlTest : public uitest::PanelGlTest {
protected:
    // The scene's native size equals the 64 x 64 screen, so the picture is drawn pixel for pixel:
    // centred on 32, it covers 24 to 40 both ways. Its two keys share one position, so ticking
    // does not move it.
    void SetUp() override {
        PanelGlTest::SetUp();
        VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
        WritePicture("pics/red.png", imagestest::Solid(16, 16, dx9test::kRed));
        WriteFile("cutscenes/square.lua",
                  "VideoSettings = { NativeWidth = 64, NativeHeight = 64 }\n"
                  "VideoObjects = { { Type = 'sprite', Vis = 'sprite', VisImage = 'pics/red.png', "
                  "Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 30, Pos = { 0.5, 0.5 } } } } }");
    }
    void TearDown() override {
        PanelGlTest::TearDown();
        vfx::SetVideoSource(nullptr);
        VFXEntryCache::ClearAll();
    }
};

TEST_F(VideoWidgetGlTest, ThePlacementRulesPutTheSceneWhereTheyName) {
    struct Case {
        const char* name;
        const char* keys;
        uint32_t left, top, size;  // the red square in pixels
    };
    // As authored, the square's corner is at 24, 24. RenderAtPos adds the widget's corner (16, 8),
    // giving 40, 32. RenderAtCenterPos moves the centre from 32 to 16, so the corner is 16 - 8 =
    // 8. RenderAtRefPos moves the reference point (32, 32) to the widget's corner (48, 40), a
    // shift of (16, 8). RenderUsingCenter puts a square of 8 about the widget's centre (48, 16),
    // giving 44, 12. Scaling alone halves the distance to the screen's corner: the centre lands on
    // 16, and 16 - 4 = 12.
    const Case cases[] = {
        {"as authored", "Pos = { 0, 0 }, Size = { 0.25, 0.25 }", 24, 24, 16},
        {"RenderAtPos: the scene's origin on the widget",
         "Pos = { 0.25, 0.125 }, Size = { 0.25, 0.25 }, RenderAtPos = 1", 40, 32, 16},
        {"RenderAtCenterPos: the scene's centre on the widget's",
         "Pos = { 0, 0 }, Size = { 0.5, 0.5 }, RenderAtCenterPos = 1", 8, 8, 16},
        {"RenderAtRefPos: the scene's RefPos on the widget",
         "Pos = { 0.75, 0.625 }, Size = { 0.25, 0.25 }, RenderAtRefPos = 1, RefPos = { 0.5, 0.5 }", 40, 32, 16},
        {"RenderUsingCenter: scaled about the widget's centre",
         "Pos = { 0.5, 0 }, Size = { 0.5, 0.5 }, RenderUsingCenter = 1, VideoScale = 0.5", 44, 12, 8},
        {"VideoScale alone scales the screen about its corner",
         "Pos = { 0, 0 }, Size = { 0.25, 0.25 }, VideoScale = 0.5", 12, 12, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the array makes the file and panel names unique.
        ui::UIWidget* panel = AddPanelText(
            "video" + std::to_string(&c - cases), std::string("Panel = { Name = 'P" + std::to_string(&c - cases) + "', Pos = { 0, 0 }, Size = { 1, 1 }, Children = { "
                                 "{ Type = 'video', Name = 'V', Video = 'square', ") +
                         c.keys + " } } }");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(dynamic_cast<UIVideoWidget*>(panel->FindChild("V")), nullptr);
        m_manager->Tick(1.0f / 60.0f);
        const std::vector<uint32_t> pixels = Draw();
        const auto red = [&](uint32_t x, uint32_t y) {
            // Points past the right or bottom edge count as not red, so nothing outside the
            // picture is read.
            return x < 64 && y < 64 && dx9test::ColourNear(PixelAt(pixels, x, y), dx9test::kRed, 8);
        };
        // The samples lie one pixel inside two opposite corners, which leaves the outermost row
        // and column free to blend at the edge. For the square at 44, 12 of size 8 they are (45,
        // 13) and (50, 18).
        EXPECT_TRUE(red(c.left + 1, c.top + 1)) << std::hex << PixelAt(pixels, c.left + 1, c.top + 1);
        EXPECT_TRUE(red(c.left + c.size - 2, c.top + c.size - 2));
        // The coordinates are unsigned, so subtracting 2 from a smaller value would wrap round to
        // a huge one.
        if (c.left >= 2) {
            EXPECT_FALSE(red(c.left - 2, c.top + c.size / 2)) << "left of the square";
        }
        if (c.top >= 2) {
            EXPECT_FALSE(red(c.left + c.size / 2, c.top - 2)) << "above the square";
        }
        EXPECT_FALSE(red(c.left + c.size + 1, c.top + c.size / 2)) << "right of the square";
        // Without this the square of one case would still be on the screen when the next is drawn.
        m_manager->RemovePanel(panel, true);
        m_manager->ForgetInvalidPanels();
    }
}

}  // namespace
}  // namespace videowidgettest
