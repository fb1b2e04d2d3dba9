// The video scene's key-frame strip on the offscreen device: a scene loaded from a small
// file, keys sent through the scene (which hands every key to its strip first), modifiers
// held on the keyboard state, and presses and releases given to the rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/easing.h"
#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/editor/editor_main.h"
#include "engine/editor/video_timeline_panel.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse_state.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_gl_test.h"
#include "tests/support/log_capture.h"

namespace videotimelinetest {

using cutscene::TimelineObjectWidget;
using cutscene::Video;
using cutscene::VideoTimelinePanel;
using cutscene::VidKeyframe;
using cutscene::VidObjBase;

// The length of one scene frame in seconds. The scrub test expects frame 45 at half of a 3 s axis,
// which makes it 1/30 s.
constexpr float kFrameTime = cutscene::VidKeyframeSequence::kFrameTime;
// The step given to panel.Tick, half as long as a scene frame. Key positions are worked out with
// kFrameTime, never with this.
constexpr float kFrame = 1.0f / 60.0f;

// Five objects; "a" has keys on frames 0, 3 and 6.
const char* const kScene = R"(VideoSettings = { }
VideoObjects = {
  { Type = "sprite", Name = "a", Vis = "sprite", VisImage = "box.png", Timeline = { { Frame = 0, Pos = { 0, 0 } }, { Frame = 3, Pos = { 0.3, 0 } },
                                              { Frame = 6, Pos = { 0.6, 0 } } } },
  { Type = "sprite", Name = "b" }, { Type = "sprite", Name = "c" }, { Type = "sprite", Name = "d" },
  { Type = "sprite", Name = "e" } })";

// Fills the entry editor's place in AttachEditor and ignores all input, so what a test sees change
// comes from the strip or the scene. It reports no text input, so keys are not taken for typing.
class SilentEditor : public cutscene::VideoEntryEditor {
public:
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
    bool IsTextInputActive() const override { return false; }
    void OnKeyDown(uint32_t) override {}
    void OnKeyHeld(uint32_t) override {}
    void OnMouseHeld(int32_t, const math::Vec2&) override {}
    void OnMousePress(int32_t, const math::Vec2&) override {}
    void OnMouseClick(int32_t, const math::Vec2&) override {}
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
    void OnMouseWheel(int32_t, const math::Vec2&) override {}
};

// Stands in for the video editor the strip sits beside.
class RecordingHooks : public cutscene::TimelineEditorHooks {
public:
    // Counted rather than flagged, so a test can tell one save from two.
    void Autosave() override { ++autosaves; }
    bool HasBrush() const override { return brush; }
    void ClearBrush() override { brush = false; }
    void SelectObject(VidObjBase* object) override { selected.push_back(object); }
    void SetPendingKeyframeBrush(VidObjBase* object) override { pending = object; }
    bool IsPickerShown() const override { return picker; }
    bool IsHelpShown() const override { return help; }

    int autosaves = 0;
    // Set by the tests. While it is true the strip must refuse F and the Ctrl right-click that
    // marks an object.
    bool brush = false;
    std::vector<VidObjBase*> selected;
    // The object last handed over, not owned; null until the strip calls the hook.
    VidObjBase* pending = nullptr;
    // While true, a row's Render returns false and draws nothing.
    bool picker = false;
    bool help = false;
};

// Each test calls Open first, since Object and Key reach through m_video, which is null until
// then. The scene owns the strip, and the strip holds a pointer to m_hooks and a reference to the
// manager of the base fixture.
class VideoTimelinePanelTest : public editortest::EditorGlTest {
protected:
    void SetUp() override {
        EditorGlTest::SetUp();
        // The keyboard is a singleton that outlives a test. A modifier left held, for example
        // after a failed ASSERT, would change what keys mean in the next test.
        input::Keyboard::GetInstance().Reset();
    }
    void TearDown() override {
        // The scene goes before the base TearDown because the strip it owns was built with a
        // reference to the base fixture's manager.
        m_video.reset();
        input::Keyboard::GetInstance().Reset();
        EditorGlTest::TearDown();
    }

    // Writes the text to a file, loads it and attaches a strip as the game's editor would have it.
    // The returned reference belongs to m_video, so it ends with TearDown or with a second call.
    VideoTimelinePanel& Open(const std::string& text = kScene) {
        WriteFile("scene.lua", text);
        m_video = std::make_unique<Video>();
        // EXPECT and not ASSERT, because ASSERT returns void and cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_video->Load("scene.lua"));
        m_video->AttachEditor(std::make_unique<SilentEditor>(),
                              std::make_unique<VideoTimelinePanel>(*m_video, &m_hooks, *m_manager));
        // The cast is not checked at run time; it relies on the strip attached just above being a
        // VideoTimelinePanel.
        auto* panel = static_cast<VideoTimelinePanel*>(m_video->GetTimeline());
        panel->Init();
        return *panel;
    }
    VidObjBase* Object(size_t index) const { return m_video->GetObjects().At(index); }
    // The key of the object on the frame, or null.
    static VidKeyframe* KeyOn(VidObjBase* object, int32_t frame) {
        // The pointer is borrowed from the object's sequence and must not be used after that key
        // is deleted.
        for (const auto& key : object->GetKeyframes().GetKeys())
            if (key->frame == frame) return key.get();
        return nullptr;
    }
    // Frames come in stored order and are not sorted here, so comparing them also checks that the
    // sequence stays in order after a drag.
    static std::vector<int32_t> Frames(VidObjBase* object) {
        std::vector<int32_t> frames;
        for (const auto& key : object->GetKeyframes().GetKeys()) frames.push_back(key->frame);
        return frames;
    }
    // The middle of the frame's tick on the row (the axis starting at the strip's start).
    static math::Vec2 OnFrame(const VideoTimelinePanel& panel, const TimelineObjectWidget& row, float frame) {
        // The half frame aims at the middle of the tick, away from the border with its neighbours.
        // With start 0 and span 3, frame 3 gives 3.5 / 30 / 3, about 0.039 of the row's width. The
        // result is not clamped: frame 500 gives about 5.6, far right of the row, which the drag
        // test uses.
        const float u = ((frame + 0.5f) * kFrameTime - panel.GetStart()) / panel.GetSpan();
        return {row.GetPos().x + u * row.GetSize().x, row.GetPos().y + row.GetSize().y * 0.5f};
    }
    void Key(uint32_t key) { m_video->OnKeyDown(key); }
    // The modifier is put on the keyboard state and is not sent to the scene as a key of its own.
    // It is let go afterwards so that a later plain Key call is not read as a combination.
    void WithModifier(uint32_t modifier, uint32_t key) {
        input::Keyboard::GetInstance().OnKeyDown(modifier);
        Key(key);
        input::Keyboard::GetInstance().OnKeyUp(modifier);
    }

    // Declared before m_video, so it is destroyed after it; the strip keeps a raw pointer to it.
    RecordingHooks m_hooks;
    std::unique_ptr<Video> m_video;
};

TEST_F(VideoTimelinePanelTest, OAndPScrollTheAxisWithinThirtySeconds) {
    VideoTimelinePanel& panel = Open();
    EXPECT_FLOAT_EQ(panel.GetStart(), 0.0f);
    EXPECT_FLOAT_EQ(panel.GetSpan(), 3.0f);
    Key(VideoTimelinePanel::kKeyO);
    EXPECT_FLOAT_EQ(panel.GetStart(), 0.0f) << "O at the start keeps 0";
    // One press moves the axis by 1 s, so 40 presses are more than enough to reach the limit: 30 s
    // less the 3 s span is 27.
    for (int i = 0; i < 40; ++i) Key(VideoTimelinePanel::kKeyP);
    EXPECT_FLOAT_EQ(panel.GetStart(), 27.0f) << "P stops where the axis ends at 30 s";
    Key(VideoTimelinePanel::kKeyO);
    EXPECT_FLOAT_EQ(panel.GetStart(), 26.0f);
}

TEST_F(VideoTimelinePanelTest, HomeAndEndScrollTheRowsAndStayInTheList) {
    VideoTimelinePanel& panel = Open();
    EXPECT_EQ(panel.GetRow(0)->GetObject(), Object(0));
    struct Step {
        uint32_t key;
        int32_t firstRow;
    };
    // Home moves towards later objects and End back towards the first. Five objects on four rows
    // leave a single step, so the second Home must stay on 1 and the End before it on 0.
    const Step steps[] = {{VideoTimelinePanel::kKeyEnd, 0},
                          {VideoTimelinePanel::kKeyHome, 1},
                          {VideoTimelinePanel::kKeyHome, 1},
                          {VideoTimelinePanel::kKeyEnd, 0}};
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(panel.GetFirstRow(), step.firstRow);
        // Row i shows object firstRow + i. After Home, the first row holds "b" and the last holds
        // "e".
        for (int32_t i = 0; i < VideoTimelinePanel::kRowCount; ++i)
            EXPECT_EQ(panel.GetRow(i)->GetObject(), Object(static_cast<size_t>(step.firstRow + i)));
    }
}

TEST_F(VideoTimelinePanelTest, FewerObjectsThanRowsLeaveTheLastRowsEmpty) {
    VideoTimelinePanel& panel = Open(
        "VideoSettings = { }\nVideoObjects = { { Type = \"sprite\", Name = \"a\" }, { Type = \"sprite\", Name = \"b\" "
        "} }");
    // Two objects fit on the rows, so there is nothing to scroll to and the first row stays 0.
    Key(VideoTimelinePanel::kKeyHome);
    EXPECT_EQ(panel.GetFirstRow(), 0);
    EXPECT_EQ(panel.GetRow(1)->GetObject(), Object(1));
    EXPECT_EQ(panel.GetRow(2)->GetObject(), nullptr);
    EXPECT_EQ(panel.GetRow(3)->GetObject(), nullptr);
}

TEST_F(VideoTimelinePanelTest, FrameKeysMoveTheClockAndFSetsAKey) {
    Open();
    m_video->SetSelectedObject(Object(0));
    // The clock goes 0, 3, 4, 3, 2: the page keys land on the keys of "a" and the arrows step a
    // single frame. It ends on frame 2, which has no key, so the effect of F can be seen.
    Key(VideoTimelinePanel::kKeyPageDown);
    EXPECT_EQ(m_video->GetCurrentFrame(), 3);
    Key(VideoTimelinePanel::kKeyRight);
    EXPECT_EQ(m_video->GetCurrentFrame(), 4);
    Key(VideoTimelinePanel::kKeyPageUp);
    EXPECT_EQ(m_video->GetCurrentFrame(), 3);
    Key(VideoTimelinePanel::kKeyLeft);
    EXPECT_EQ(m_video->GetCurrentFrame(), 2);

    m_hooks.brush = true;
    Key(VideoTimelinePanel::kKeyF);
    EXPECT_EQ(KeyOn(Object(0), 2), nullptr) << "no key while the editor holds a brush";
    m_hooks.brush = false;
    Key(VideoTimelinePanel::kKeyF);
    EXPECT_NE(KeyOn(Object(0), 2), nullptr);
    // One save for two presses: the press refused because of the brush must not save either.
    EXPECT_EQ(m_hooks.autosaves, 1);
}

TEST_F(VideoTimelinePanelTest, EasingKeysCycleTheChannelAndChangeTheCurrentKey) {
    VideoTimelinePanel& panel = Open();
    m_video->SetSelectedObject(Object(0));
    // Frame 4 lies between two keys, so neither E nor Ctrl+E has an easing to work on.
    m_video->GotoFrame(4);
    Key(VideoTimelinePanel::kKeyE);
    WithModifier(editor::EditorMain::kKeyCtrl, VideoTimelinePanel::kKeyE);
    EXPECT_EQ(panel.GetEasingChannel(), 0) << "nothing without a key on the frame";

    m_video->GotoFrame(3);
    VidKeyframe* key = KeyOn(Object(0), 3);
    ASSERT_NE(key, nullptr);
    // The strip starts on channel 0, the position, so four presses pass 1, 2 and 3 and wrap back
    // to 0.
    const int32_t channels[] = {1, 2, 3, 0};
    for (int32_t channel : channels) {
        WithModifier(editor::EditorMain::kKeyCtrl, VideoTimelinePanel::kKeyE);
        EXPECT_EQ(panel.GetEasingChannel(), channel);
    }
    for (const auto& easing : key->easings) EXPECT_EQ(easing.code, 0) << "Ctrl+E changes no easing";

    WithModifier(editor::EditorMain::kKeyCtrl, VideoTimelinePanel::kKeyE);  // rotation
    Key(VideoTimelinePanel::kKeyE);
    // The expected codes come from the math helpers, not from literals, so the test does not
    // depend on how codes are numbered. Plain E steps the kind; Shift+E then steps the mode,
    // starting from the kind just set.
    const uint32_t kind = math::EasingNextKind(0, 1);
    EXPECT_EQ(static_cast<uint32_t>(key->easings[VidKeyframe::kRotationEasing].code), kind);
    WithModifier(editor::EditorMain::kKeyShift, VideoTimelinePanel::kKeyE);
    EXPECT_EQ(static_cast<uint32_t>(key->easings[VidKeyframe::kRotationEasing].code), math::EasingNextMode(kind));
    // E must touch the current channel alone, so position keeps its code while rotation changes
    // twice.
    EXPECT_EQ(key->easings[VidKeyframe::kPositionEasing].code, 0);
}

TEST_F(VideoTimelinePanelTest, AShiftDragMovesAKeyButNeverOntoAUsedFrame) {
    VideoTimelinePanel& panel = Open();
    TimelineObjectWidget& row = *panel.GetRow(0);
    // Shift matters at the press. It is released before the first move, and the drag must go on
    // without it.
    input::Keyboard::GetInstance().OnKeyDown(editor::EditorMain::kKeyShift);
    EXPECT_TRUE(row.OnMouseDown(OnFrame(panel, row, 3), input::kMouseLeft));
    input::Keyboard::GetInstance().OnKeyUp(editor::EditorMain::kKeyShift);
    ASSERT_NE(row.GetDraggedKey(), nullptr);
    EXPECT_TRUE(panel.IsDragging());
    EXPECT_EQ(m_video->GetSelectedObject(), Object(0));
    EXPECT_EQ(m_video->GetCurrentFrame(), 3);

    // A refused move leaves the key where it was, on frame 3, and the drag stays open for the next
    // move.
    row.MoveDraggedKey(OnFrame(panel, row, 6));
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 3, 6})) << "frame 6 is used";
    row.MoveDraggedKey(OnFrame(panel, row, 500));
    // The axis starts at 0 and spans 3 s, so at 1/30 s a frame its last frame is about 90. The key
    // passes the used frame 6 on the way, which is allowed, and the sequence must then list it
    // after 6.
    const int32_t last = static_cast<int32_t>(3.0f / kFrameTime);
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 6, last})) << "the axis end stops the drag";

    // The release moves the key one last time, to frame 10, and ends the drag, yet it returns
    // false.
    EXPECT_FALSE(row.OnMouseUp(OnFrame(panel, row, 10), input::kMouseLeft));
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 6, 10}));
    EXPECT_EQ(row.GetDraggedKey(), nullptr);
    EXPECT_FALSE(panel.IsDragging());

    // Without Shift a press selects nothing and starts no drag.
    EXPECT_TRUE(row.OnMouseDown(OnFrame(panel, row, 6), input::kMouseLeft));
    EXPECT_EQ(row.GetDraggedKey(), nullptr);
}

TEST_F(VideoTimelinePanelTest, RightClickDeletesTheKeyAndWithCtrlMarksTheObject) {
    VideoTimelinePanel& panel = Open();
    TimelineObjectWidget& row = *panel.GetRow(0);
    // The return value tells whether the click did something: false on a bare frame, true when a
    // key was deleted.
    EXPECT_FALSE(row.OnMouseUp(OnFrame(panel, row, 4), input::kMouseRight)) << "no key on frame 4";
    EXPECT_TRUE(row.OnMouseUp(OnFrame(panel, row, 3), input::kMouseRight));
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(m_hooks.autosaves, 1);

    // Selected on purpose, so that the check below can see marking the object clear the selection.
    m_video->SetSelectedObject(Object(0));
    m_hooks.brush = true;
    // Ctrl stays held over both clicks, which leaves the brush as the one difference between them.
    // Frame 20 has no key, so the click concerns the object.
    input::Keyboard::GetInstance().OnKeyDown(editor::EditorMain::kKeyCtrl);
    row.OnMouseUp(OnFrame(panel, row, 20), input::kMouseRight);
    EXPECT_FALSE(Object(0)->IsMarkedForDeletion()) << "not while the editor holds a brush";
    m_hooks.brush = false;
    EXPECT_TRUE(row.OnMouseUp(OnFrame(panel, row, 20), input::kMouseRight));
    input::Keyboard::GetInstance().OnKeyUp(editor::EditorMain::kKeyCtrl);
    // Marking is a flag: the object is still at index 0 of the scene with its keys, while the row
    // and the selection have already let go of it.
    EXPECT_TRUE(Object(0)->IsMarkedForDeletion());
    EXPECT_EQ(m_video->GetSelectedObject(), nullptr);
    EXPECT_EQ(row.GetObject(), nullptr);
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 6})) << "the keys stay with the object";
}

TEST_F(VideoTimelinePanelTest, ALeftClickSelectsTheRowAndGoesToTheKey) {
    VideoTimelinePanel& panel = Open();
    TimelineObjectWidget& row = *panel.GetRow(1);
    // "b" has no keys, so this click shows selection by itself, together with the object passed to
    // the hook for a pending key-frame brush.
    row.OnMouseUp(OnFrame(panel, row, 6), input::kMouseLeft);
    EXPECT_EQ(m_video->GetSelectedObject(), Object(1));
    EXPECT_EQ(m_hooks.pending, Object(1));

    TimelineObjectWidget& first = *panel.GetRow(0);
    first.OnMouseUp(OnFrame(panel, first, 6), input::kMouseLeft);
    EXPECT_EQ(m_video->GetSelectedObject(), Object(0));
    EXPECT_EQ(m_video->GetCurrentFrame(), 6);
    // The scrub holds a fraction of the visible axis, not seconds: frame 6 is 0.2 s, and 0.2 / 3
    // is about 0.067.
    EXPECT_FLOAT_EQ(panel.GetScrubValue(), 6.0f * kFrameTime / 3.0f);

    Object(0)->SetEnabled(false);
    // Frame 3 does carry a key, so a click that got through would delete it and show in the list.
    first.OnMouseUp(OnFrame(panel, first, 3), input::kMouseRight);
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 3, 6})) << "a disabled row takes no clicks";
}

TEST_F(VideoTimelinePanelTest, TheObjectPanelShowsTheSelectionAndItsKeyFields) {
    VideoTimelinePanel& panel = Open();
    ui::UIWidget* objectPanel = panel.GetObjectPanel();
    ASSERT_NE(objectPanel, nullptr) << "framework/editor_videobj.ui";
    // The index is cast to Field, so the enumerators have to run from 0 without gaps, in the order
    // of kFieldNames, for the message to name the right widget.
    for (int32_t i = 0; i < VideoTimelinePanel::kFieldCount; ++i)
        EXPECT_NE(panel.GetField(static_cast<VideoTimelinePanel::Field>(i)), nullptr)
            << VideoTimelinePanel::kFieldNames[i];
    panel.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(objectPanel->IsVisible()) << "hidden without a selection";

    m_video->SetSelectedObject(Object(0));
    m_video->GotoFrame(3);
    panel.Tick(kFrame);
    panel.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(objectPanel->IsVisible());
    EXPECT_EQ(panel.GetField(VideoTimelinePanel::kNameEntry)->GetText(), "a");
    // Scale is shown in percent, so a scale of 1 reads "100".
    EXPECT_EQ(panel.GetField(VideoTimelinePanel::kScaleXEntry)->GetText(), "100");
    EXPECT_EQ(panel.GetField(VideoTimelinePanel::kEasingParamEntry)->GetText(), "0.000");
    // rfind with position 0 tests for a prefix. The easing's name after it is left unchecked.
    EXPECT_EQ(panel.GetField(VideoTimelinePanel::kEasingEntry)->GetText().rfind("pos: ", 0), 0u);
    EXPECT_TRUE(panel.GetField(VideoTimelinePanel::kSFXEntry)->IsVisible());
    // No Tick or Render follows, so the key press itself has to bring the label up to date.
    WithModifier(editor::EditorMain::kKeyCtrl, VideoTimelinePanel::kKeyE);
    EXPECT_EQ(panel.GetField(VideoTimelinePanel::kEasingEntry)->GetText().rfind("rot: ", 0), 0u);

    // The sound and easing fields describe a key and hide on a frame without one; the name
    // describes the object and stays.
    Key(VideoTimelinePanel::kKeyRight);
    EXPECT_FALSE(panel.GetField(VideoTimelinePanel::kSFXEntry)->IsVisible()) << "no key on frame 4";
    EXPECT_FALSE(panel.GetField(VideoTimelinePanel::kEasingEntry)->IsVisible());
    EXPECT_TRUE(panel.GetField(VideoTimelinePanel::kNameEntry)->IsVisible());
}

TEST_F(VideoTimelinePanelTest, FieldEditsChangeTheSelectedObject) {
    VideoTimelinePanel& panel = Open();
    m_video->SetSelectedObject(Object(0));
    m_video->GotoFrame(3);
    panel.Tick(kFrame);
    // Acts like typing a value and pressing Enter. The text is set before the event so that the
    // handler finds the new value, and the tick lets the strip run between one edit and the next.
    auto enter = [&](VideoTimelinePanel::Field field, const std::string& text) {
        ui::UIWidget* widget = panel.GetField(field);
        widget->SetText(text);
        widget->FireEvent(ui::kEventTextEnter);
        panel.Tick(kFrame);
    };
    enter(VideoTimelinePanel::kNameEntry, "renamed");
    EXPECT_EQ(Object(0)->GetName(), "renamed");
    enter(VideoTimelinePanel::kRotEntry, "45");
    EXPECT_FLOAT_EQ(Object(0)->GetRotation(), 45.0f);
    // Entered in percent: 250 becomes 2.5. The "1" below would be 0.01, under the limit, so 2.5
    // must survive it.
    enter(VideoTimelinePanel::kScaleXEntry, "250");
    EXPECT_FLOAT_EQ(Object(0)->GetScreenScale().x, 2.5f);
    enter(VideoTimelinePanel::kScaleXEntry, "1");
    EXPECT_FLOAT_EQ(Object(0)->GetScreenScale().x, 2.5f) << "scales below 2 % are refused";
    enter(VideoTimelinePanel::kEventEntry, "boom");
    EXPECT_EQ(KeyOn(Object(0), 3)->triggerEvent, "boom");
    enter(VideoTimelinePanel::kEasingParamEntry, "0.5");
    // The parameter goes to the current easing channel, which is still position because no Ctrl+E
    // was sent.
    EXPECT_FLOAT_EQ(KeyOn(Object(0), 3)->easings[VidKeyframe::kPositionEasing].param1, 0.5f);

    auto* mask = dynamic_cast<ui::UICheckBox*>(panel.GetField(VideoTimelinePanel::kIsMaskEntry));
    ASSERT_NE(mask, nullptr);
    // The event is fired by hand instead of through a click, so the state it is to report is set
    // first.
    mask->SetChecked(true);
    mask->FireEvent(ui::kEventLmbRelease);
    ASSERT_NE(Object(0)->GetVisual(), nullptr);
    EXPECT_TRUE(Object(0)->GetVisual()->IsMask());

    // The field can still send its event without a selection; the edit must not reach the object
    // selected before.
    m_video->SetSelectedObject(nullptr);
    enter(VideoTimelinePanel::kNameEntry, "nobody");
    EXPECT_EQ(Object(0)->GetName(), "renamed") << "no edit without a selection";
}

TEST_F(VideoTimelinePanelTest, TheScrubSetsTheTimeAndTheArrowsScrollTheRows) {
    VideoTimelinePanel& panel = Open();
    ui::UISliderBase* scrub = panel.GetScrub();
    ASSERT_NE(scrub, nullptr) << "framework/editor_video_timeline.ui";
    const TimelineObjectWidget& row = *panel.GetRow(2);
    // Rows and scrub share their left edge and width, so a given time falls at the same x on both.
    EXPECT_FLOAT_EQ(row.GetPos().x, scrub->GetPos().x);
    EXPECT_FLOAT_EQ(row.GetSize().x, scrub->GetSize().x);
    EXPECT_NEAR(row.GetPos().y, panel.GetTimelinePanel()->GetPos().y + 0.12f, 1e-5f);

    m_video->GotoFrame(45);
    // The frame was set on the scene and not through the strip, so the strip is told to read it
    // again. Frame 45 is 1.5 s, half of the 3 s axis.
    panel.Refresh();
    EXPECT_NEAR(scrub->GetValue(true), 0.5f, 1e-3f);
    EXPECT_EQ(panel.GetTimelinePanel()->FindChild("ScrubTxt")->GetText(), "Frame: 45");
    // Setting the value and firing the change event are separate steps; the event carries it to
    // the scene, where 0.25 of 3 s is 0.75 s.
    scrub->SetValue(0.25f);
    scrub->FireEvent(ui::kEventSliderChange);
    EXPECT_NEAR(m_video->GetTime(), 0.75f, 1e-4f);

    panel.GetTimelinePanel()->FindChild("ArrowDown")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(panel.GetFirstRow(), 1);
    panel.GetTimelinePanel()->FindChild("ArrowUp")->FireEvent(ui::kEventLmbRelease);
    // One step more than was scrolled down, to check that the arrow also stops at the first row.
    panel.GetTimelinePanel()->FindChild("ArrowUp")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(panel.GetFirstRow(), 0);
}

TEST_F(VideoTimelinePanelTest, RowsDrawOnlyWithAnEditorAndNoPickerOpen) {
    VideoTimelinePanel& panel = Open();
    // An open help page, unlike an open picker, must not stop the rows from drawing.
    m_hooks.help = true;
    EXPECT_TRUE(panel.GetRow(0)->Render(false));
    EXPECT_TRUE(panel.GetRow(3)->Render(false)) << "an empty row still shows its outline";
    panel.Render({0.0f, 0.0f}, 1.0f);
    m_hooks.picker = true;
    EXPECT_FALSE(panel.GetRow(0)->Render(false));
    dd::Manager::Instance().Flush();

    // Declared before the strip that refers to it, so it is destroyed after it. The strip gets no
    // hooks and no Init call, so its rows and both panels must already exist after construction.
    Video bare;
    VideoTimelinePanel alone(bare, nullptr, *m_manager);
    EXPECT_FALSE(alone.GetRow(0)->Render(false)) << "a scene without an editor";
    alone.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(alone.GetTimelinePanel()->IsVisible());
    EXPECT_FALSE(alone.GetObjectPanel()->IsVisible());
}

TEST_F(VideoTimelinePanelTest, TheRowsTakeTheMouseThroughTheUIManager) {
    VideoTimelinePanel& panel = Open();
    const TimelineObjectWidget& row = *panel.GetRow(0);
    EXPECT_EQ(row.GetParent(), panel.GetTimelinePanel()) << "the rows are the strip panel's";
    const math::Vec2 tick = OnFrame(panel, row, 3);
    PointAt(tick);
    // Press and release fall in separate frames, so that the manager sees the button go down and
    // then up over the same row. This covers the path from mouse to row that the other tests skip
    // by calling the row directly.
    m_mouse.OnMousePress(input::kMouseRight);
    Frame();
    m_mouse.OnMouseRelease(input::kMouseRight, 0);
    Frame();
    EXPECT_EQ(Frames(Object(0)), (std::vector<int32_t>{0, 6}));

    ClickAt(OnFrame(panel, row, 6));
    EXPECT_EQ(m_video->GetSelectedObject(), Object(0));
    EXPECT_EQ(m_video->GetCurrentFrame(), 6);
}

TEST_F(VideoTimelinePanelTest, XTogglesTheRowUnderTheMouseAndDropsItFromTheSelection) {
    VideoTimelinePanel& panel = Open();
    m_video->SetSelectedObject(Object(1));
    // The key press carries no position; the strip takes the row from where the mouse points.
    PointAt(OnFrame(panel, *panel.GetRow(1), 20));
    Key('X');
    EXPECT_FALSE(Object(1)->IsEnabled());
    EXPECT_EQ(m_video->GetSelectedObject(), nullptr);
    EXPECT_TRUE(Object(0)->IsEnabled());
    // Called directly with a position this time. Toggling has to work on a disabled row, although
    // such a row refuses clicks, or it could not be switched on again.
    panel.ToggleRowUnderMouse(OnFrame(panel, *panel.GetRow(1), 20));
    EXPECT_TRUE(Object(1)->IsEnabled());
}

TEST_F(VideoTimelinePanelTest, ThePanelFilesLoadWithoutProblems) {
    for (const char* file : {"framework/editor_videobj.ui", "framework/editor_video_timeline.ui"}) {
        // Made anew for each file and before the panel loads, so its entries belong to that file
        // alone.
        testsupport::LogCapture log;
        EXPECT_NE(m_manager->AddPanel(file), nullptr) << file;
        for (const auto& entry : log.Entries()) {
            const bool problem = entry.level == util::MSG_ERROR || entry.level == util::MSG_WARNING ||
                                 entry.level == util::MSG_BADDATA || entry.level == util::MSG_FATAL;
            // Entries that mention ui_localization are let through at any level; other errors,
            // warnings, bad data and fatal messages fail the test.
            EXPECT_FALSE(problem && entry.text.find("ui_localization") == std::string::npos)
                << file << ": " << entry.text;
        }
    }
}

}  // namespace videotimelinetest
