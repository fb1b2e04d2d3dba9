// Keyframe sequences of video objects: interpolation in curve and spline mode, the scene's
// mirroring, colour and position conversion, which key becomes current as the clock moves,
// and the "Timeline" table read and written through real Lua.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/files/memory_file.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/easing.h"
#include "engine/core/math/spline_2d.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/video/vid_keyframe_sequence.h"

namespace {

using cutscene::KeyframePose;
using cutscene::VidKeyframe;
using cutscene::VidKeyframeSequence;

// Tolerance for values that pass through an easing curve. The tests multiply it by the span of the
// value: scale y runs from 1 to 5, so it is allowed four cells, and rotation runs from 0 to 2, so
// it is allowed two.
constexpr float kCell = 1.0f / 256.0f;

// A scene whose mirroring and tint are plain public fields, so a test can change them between two
// reads of the same sequence. The defaults leave poses alone: not mirrored, and white, which
// multiplies colours by one. Only ConvertPos alters its input from the start.
class TestScene : public cutscene::KeyframeScene {
public:
    bool IsSceneMirrored() const override { return m_mirrored; }
    math::Vec4 GetSceneColor() const override { return m_color; }
    // Doubles x, so a test sees that the file's positions went through the scene.
    math::Vec2 ConvertPos(const math::Vec2& p) const override { return math::Vec2(p.x * 2.0f, p.y); }

    bool m_mirrored = false;
    math::Vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Builds a key with just a frame and a position; all other fields keep the VidKeyframe defaults,
// which the tests rely on for scale, colour and easing. The caller owns the result until it is
// moved into AddKey.
std::unique_ptr<VidKeyframe> Key(int32_t frame, float x, float y) {
    auto key = std::make_unique<VidKeyframe>();
    key->frame = frame;
    key->position = math::Vec2(x, y);
    return key;
}

// Runs the Lua text and loads the sequence from its global table "Obj".
void LoadFromLua(VidKeyframeSequence& sequence, const std::string& text) {
    // The state closes when this helper returns, so the sequence must hold its own data by then. A
    // failed ASSERT leaves only this helper, and the calling test goes on with an unloaded
    // sequence.
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), text)) << text;
    sequence.Load(script::ScriptHelper::GetGlobalTable(state.get(), "Obj"));
}

// Wraps the saved keys in a table named "Obj", so the text can go straight back into LoadFromLua.
// The bytes are copied into the returned string with their explicit size while the writer that
// holds the memory file is still alive. The open is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::string SaveToText(const VidKeyframeSequence& sequence) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    writer.BeginTable("Obj");
    sequence.Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

TEST(VidKeyframeSequenceTest, CurvesInterpolateBetweenKeysAndHoldAtBothEnds) {
    VidKeyframeSequence sequence;
    sequence.AddKey(Key(0, 0.0f, 0.0f));
    auto last = Key(30, 1.0f, 0.0f);
    last->scale = math::Vec2(3.0f, 5.0f);
    last->color = math::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    last->rotation = 2.0f;
    sequence.AddKey(std::move(last));

    const struct {
        float time;
        float x;
        float scaleY;
        float rotation;
    } cases[] = {
        {-1.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {0.5f, 0.5f, 3.0f, 1.0f},
        {2.0f, 1.0f, 5.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const math::Vec2 position = sequence.GetPosition(c.time);
        EXPECT_NEAR(position.x, c.x, kCell);
        EXPECT_NEAR(position.y, 0.0f, kCell);
        EXPECT_NEAR(sequence.GetScale(c.time).y, c.scaleY, 4.0f * kCell);
        EXPECT_NEAR(sequence.GetRotation(c.time), c.rotation, 2.0f * kCell);
    }
    // The colour comes back packed into bytes, so alpha can only be exact to steps of 1/255; two
    // steps are allowed.
    EXPECT_NEAR(ColorAlphaF(sequence.GetColor(0.5f)), 0.5f, 2.0f / 255.0f);
    EXPECT_FLOAT_EQ(sequence.GetDuration(), 30.0f * VidKeyframeSequence::kFrameTime);
}

TEST(VidKeyframeSequenceTest, AKeyEasingShapesTheSegmentItStarts) {
    VidKeyframeSequence sequence;
    auto first = Key(0, 0.0f, 0.0f);
    // A code combines the curve's shape and its direction by OR. The easing sits on the key where
    // the segment starts; the second key keeps none. Quadratic ease-in squares the fraction, so
    // halfway in time gives 0.5 * 0.5 = 0.25 of the way.
    first->easings[VidKeyframe::kPositionEasing].code = static_cast<int32_t>(math::kEaseQuad | math::kEaseIn);
    sequence.AddKey(std::move(first));
    sequence.AddKey(Key(30, 1.0f, 0.0f));
    EXPECT_NEAR(sequence.GetPosition(0.5f).x, 0.25f, 2.0f * kCell);
}

TEST(VidKeyframeSequenceTest, ASingleKeyOrKeysSharingAFrameGiveFiniteSteadyValues) {
    VidKeyframeSequence single;
    auto key = Key(12, 0.3f, 0.7f);
    key->scale = math::Vec2(2.0f, 2.0f);
    single.AddKey(std::move(key));
    // The key's frame 12 is 0.4 s, so the three times lie before it, on it and after it.
    for (float time : {0.0f, 0.4f, 10.0f}) {
        EXPECT_NEAR(single.GetPosition(time).x, 0.3f, 1e-6f);
        EXPECT_NEAR(single.GetPosition(time).y, 0.7f, 1e-6f);
        EXPECT_NEAR(single.GetScale(time).x, 2.0f, 1e-6f);
    }

    for (int32_t mode : {VidKeyframeSequence::kCurves, VidKeyframeSequence::kClosedSpline}) {
        VidKeyframeSequence shared;
        shared.SetSplineMode(mode);
        // With all keys on frame 10 the span between first and last is zero, and dividing the time
        // by it would give infinities or NaN. The duration is therefore reported as 1 rather than
        // 0. The times below include 1/3 s, which is frame 10 itself.
        for (float x : {0.1f, 0.5f, 0.9f}) shared.AddKey(Key(10, x, 0.0f));
        EXPECT_FLOAT_EQ(shared.GetDuration(), 1.0f);
        for (float time : {0.0f, 1.0f / 3.0f, 0.5f, 2.0f}) {
            const math::Vec2 position = shared.GetPosition(time);
            EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << mode << " " << time;
        }
    }
}

TEST(VidKeyframeSequenceTest, SplinesWrapRoundAClosedPathAndStopAtTheEndOfAnOpenOne) {
    const math::Vec2 points[] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
    const float duration = 30.0f * VidKeyframeSequence::kFrameTime;
    // Four keys give four segments, so 0.9 * 4 = 3.6 is segment 3 with fraction 0.6.
    // InterpolateSegment gets the point before the segment, its two ends, and the point after. On
    // the closed path segment 3 runs from points[3] back to points[0]; on the open path the
    // indices past the end stay at points[3], so both ends of the segment are that point.
    const float time = 0.9f * duration;  // u = 0.9: segment 3, f = 0.6
    const struct {
        int32_t mode;
        math::Vec2 expected;
    } cases[] = {
        {VidKeyframeSequence::kClosedSpline, math::InterpolateSegment(points[2], points[3], points[0], points[1], 0.6f)},
        {VidKeyframeSequence::kOpenSpline, math::InterpolateSegment(points[2], points[3], points[3], points[3], 0.6f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        VidKeyframeSequence sequence;
        sequence.SetSplineMode(c.mode);
        // Uneven frames: only the first and last matter, the keys are spread evenly.
        const int32_t frames[] = {0, 2, 3, 30};
        // Were the uneven frames used as key times, 0.9 of the duration would be frame 27, inside
        // the long stretch between frames 3 and 30, and the expected fraction 0.6 would not come
        // out.
        for (int i = 0; i < 4; ++i) sequence.AddKey(Key(frames[i], points[i].x, points[i].y));
        const math::Vec2 position = sequence.GetPosition(time);
        EXPECT_NEAR(position.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(position.y, c.expected.y, 1e-4f);
    }
}

TEST(VidKeyframeSequenceTest, TheSceneMirrorsTintsAndConvertsPositions) {
    TestScene scene;
    VidKeyframeSequence sequence(&scene);
    LoadFromLua(sequence, "Obj = { Timeline = { { Frame = 0, Pos = { 0.1, 0.2 }, Color = { 1, 0.5, 1, 1 } } } }");
    EXPECT_NEAR(sequence.GetPosition(0.0f).x, 0.2f, 1e-6f);  // converted on load

    // Mirroring and tint are applied when a pose is read, so they affect keys that are already
    // loaded. Mirrored x is 1 - 0.2 = 0.8. The colour is multiplied channel by channel: (1, 0.5,
    // 1, 1) by (1, 1, 0, 0.5) gives (1, 0.5, 0, 0.5).
    scene.m_mirrored = true;
    scene.m_color = math::Vec4(1.0f, 1.0f, 0.0f, 0.5f);
    EXPECT_NEAR(sequence.GetPosition(0.0f).x, 0.8f, 1e-6f);
    EXPECT_EQ(sequence.GetColor(0.0f), ColorFromFloats(1.0f, 0.5f, 0.0f, 0.5f));

    sequence.SetSplineMode(VidKeyframeSequence::kOpenSpline);
    // AddKey stores positions as they are, without ConvertPos, so 0.2 matches the converted
    // position of the loaded key. With all three keys on one point the spline stays there, and a
    // second mirroring would show as 0.2 instead of 0.8.
    for (int frame : {10, 20}) sequence.AddKey(Key(frame, 0.2f, 0.2f));
    EXPECT_NEAR(sequence.GetPosition(0.0f).x, 0.8f, 1e-5f);  // mirrored once on the spline too
}

// Keys at frames 0, 10 and 20; times are given in frames.
TEST(VidKeyframeSequenceTest, AKeyBecomesCurrentOnceAsTheClockEntersIt) {
    // The returned key and the crossed flag are separate answers. A key is returned only on the
    // step that enters its range, or when the clock jumps back into it. The flag is false in the
    // two cases that end on frame 0 and true in the others, even where no key is returned.
    const struct {
        const char* label;
        int previous;
        int now;
        int key;  // -1: none
        bool crossed;
    } cases[] = {
        {"standing on the first key", 0, 0, -1, false},
        {"leaving the first key's frame", 0, 1, 0, true},
        {"inside the first key's range", 3, 5, -1, true},
        {"into the second key", 9, 10, 1, true},
        {"inside the second key", 10, 12, -1, true},
        {"onto the last key", 19, 20, 2, true},
        {"past the last key", 20, 40, -1, true},
        {"seeking back", 25, 5, 0, true},
        {"seeking back onto the first frame", 25, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh sequence for each case keeps earlier steps out of the result. Adding keys by
        // hand, unlike Load, does not ask for the current key to be reported at once, so the first
        // case can expect none.
        VidKeyframeSequence sequence;
        for (int frame : {0, 10, 20}) sequence.AddKey(Key(frame, 0.0f, 0.0f));
        const auto& keys = sequence.GetKeys();
        // Half a frame is added so that the time lies in the middle of the frame. On the exact
        // border, float rounding could put it one frame too early.
        const float p = (static_cast<float>(c.previous) + 0.5f) * VidKeyframeSequence::kFrameTime;
        const float s = (static_cast<float>(c.now) + 0.5f) * VidKeyframeSequence::kFrameTime;
        // Starts as the opposite of the expected value, so an Evaluate that never writes the flag
        // fails the case.
        bool crossed = !c.crossed;
        const VidKeyframe* current = sequence.Evaluate(p, s, nullptr, &crossed);
        EXPECT_EQ(current, c.key < 0 ? nullptr : keys[static_cast<size_t>(c.key)].get());
        EXPECT_EQ(crossed, c.crossed);
    }
}

TEST(VidKeyframeSequenceTest, ReportCurrentReturnsTheKeyAtOnceThenOnlyChanges) {
    VidKeyframeSequence sequence;
    LoadFromLua(sequence, "Obj = { Timeline = { { Frame = 0, Pos = { 0, 0 } }, { Frame = 30, Pos = { 1, 0 } } } }");
    const VidKeyframe* first = sequence.GetKeys()[0].get();
    KeyframePose pose;
    bool crossed = true;
    // Load leaves a one-time request to report the current key, so it is returned although the
    // clock stands still. The first call uses the request up, and the same call again returns
    // null.
    EXPECT_EQ(sequence.Evaluate(0.0f, 0.0f, &pose, &crossed), first);  // set by Load
    EXPECT_FALSE(crossed);
    EXPECT_EQ(sequence.Evaluate(0.0f, 0.0f, &pose, &crossed), nullptr);

    sequence.Evaluate(0.0f, 0.5f, &pose, &crossed);
    EXPECT_NEAR(pose.position.x, 0.5f, kCell);
    EXPECT_EQ(pose.color, 0xFFFFFFFFu);

    VidKeyframeSequence empty;
    // Even with the request set there is no key to return. The pose must then stay unwritten,
    // which the rotation of 9 shows.
    empty.SetReportCurrent();
    KeyframePose untouched;
    untouched.rotation = 9.0f;
    EXPECT_EQ(empty.Evaluate(0.0f, 1.0f, &untouched, &crossed), nullptr);
    EXPECT_FLOAT_EQ(untouched.rotation, 9.0f);
}

TEST(VidKeyframeSequenceTest, FileKeysTakeDefaultsAndScaleAsOneNumber) {
    VidKeyframeSequence sequence;
    LoadFromLua(sequence,
                "Obj = { Timeline = {"
                " { Frame = 5, Scale = 2, Easing1 = 'quad[inout]', Easing1_Param1 = 0.5 },"
                " { Frame = 1, Scale = { 3, 4 }, IsVisible = 0, IsFlipped = 1, Image = 'a.png',"
                "   TriggerEvent = 'go', TriggerSound = 'ding', Sort = 7, Rotation = 1.5 } } }");
    const auto& keys = sequence.GetKeys();
    // ASSERT, because the references below index the list and must not be formed when a key is
    // missing. The file gives frame 5 before frame 1, so the order also shows that Load sorts.
    ASSERT_EQ(keys.size(), 2u);
    const VidKeyframe& early = *keys[0];  // sorted by frame
    const VidKeyframe& late = *keys[1];
    EXPECT_EQ(early.frame, 1);
    EXPECT_FLOAT_EQ(early.scale.x, 3.0f);
    EXPECT_FLOAT_EQ(early.scale.y, 4.0f);
    EXPECT_FALSE(early.isVisible);
    EXPECT_TRUE(early.isFlipped);
    EXPECT_EQ(early.image, "a.png");
    EXPECT_EQ(early.triggerEvent, "go");
    EXPECT_EQ(early.triggerSound, "ding");
    EXPECT_EQ(early.sort, 7);

    // A single number for Scale fills both axes, while the other key's table sets them separately.
    EXPECT_FLOAT_EQ(late.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(late.scale.y, 2.0f);
    // This key does not name the following fields, so they show the load defaults: visible, not
    // additive, opaque and sort 0.
    EXPECT_TRUE(late.isVisible);
    EXPECT_FALSE(late.isAdditive);
    EXPECT_FLOAT_EQ(late.color.w, 1.0f);
    EXPECT_EQ(late.sort, 0);
    // The file counts easings from 1 and the array from 0, so Easing1 is easings[0] and the absent
    // Easing4 is easings[3], with code 0.
    EXPECT_EQ(late.easings[0].code, static_cast<int32_t>(math::kEaseQuad | math::kEaseInOut));
    EXPECT_FLOAT_EQ(late.easings[0].param1, 0.5f);
    EXPECT_EQ(late.easings[3].code, 0);

    VidKeyframeSequence none;
    // A table without "Timeline" is valid input and gives an empty list.
    LoadFromLua(none, "Obj = {}");
    EXPECT_TRUE(none.GetKeys().empty());
}

TEST(VidKeyframeSequenceTest, SavedTimelineLoadsBackAndWritesOnlyEasingsInUse) {
    VidKeyframeSequence saved;
    // Nearly every field gets a value away from its default, so a field that Save leaves out would
    // come back different after loading.
    auto key = Key(15, 0.25f, 0.75f);
    key->scale = math::Vec2(2.0f, 2.0f);
    key->rotation = 0.5f;
    key->color = math::Vec4(0.5f, 0.25f, 1.0f, 0.75f);
    key->isAdditive = true;
    key->isVisible = false;
    key->triggerEvent = "open";
    key->triggerSound = "door";
    key->image = "pics/door.png";
    key->sort = 3;
    // The scale easing is index 2 and is therefore written as Easing3. It is the only one set on
    // either key, so the text must not contain Easing1 or Easing4 at all.
    key->easings[VidKeyframe::kScaleEasing] = {static_cast<int32_t>(math::kEaseBack | math::kEaseOut), 1.5f, 0.0f};
    saved.AddKey(std::move(key));
    saved.AddKey(Key(40, 0.5f, 0.5f));

    const std::string text = SaveToText(saved);
    EXPECT_EQ(text.find("Easing1"), std::string::npos) << text;
    EXPECT_NE(text.find("Easing3 = \"back[out]\""), std::string::npos) << text;
    EXPECT_NE(text.find("Easing3_Param1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Easing4"), std::string::npos) << text;

    VidKeyframeSequence loaded;
    LoadFromLua(loaded, text);
    ASSERT_EQ(loaded.GetKeys().size(), 2u);
    const VidKeyframe& a = *saved.GetKeys()[0];
    const VidKeyframe& b = *loaded.GetKeys()[0];
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_FLOAT_EQ(b.position.x, a.position.x);
    EXPECT_FLOAT_EQ(b.position.y, a.position.y);
    EXPECT_FLOAT_EQ(b.scale.y, a.scale.y);
    EXPECT_FLOAT_EQ(b.rotation, a.rotation);
    EXPECT_FLOAT_EQ(b.color.y, a.color.y);
    EXPECT_EQ(b.isAdditive, a.isAdditive);
    EXPECT_EQ(b.isVisible, a.isVisible);
    EXPECT_EQ(b.isFlipped, a.isFlipped);
    EXPECT_EQ(b.triggerEvent, a.triggerEvent);
    EXPECT_EQ(b.triggerSound, a.triggerSound);
    EXPECT_EQ(b.image, a.image);
    EXPECT_EQ(b.sort, a.sort);
    EXPECT_EQ(b.easings[2].code, a.easings[2].code);
    EXPECT_FLOAT_EQ(b.easings[2].param1, 1.5f);
    EXPECT_EQ(b.easings[0].code, 0);
}

TEST(VidKeyframeSequenceTest, FindRemoveAndCopyKeepTheListSorted) {
    VidKeyframeSequence sequence;
    // The keys go in out of order and AddKey has to sort them.
    for (int frame : {20, 0, 10}) sequence.AddKey(Key(frame, static_cast<float>(frame) / 20.0f, 0.0f));
    // This is a reference to the sequence's own list, not a snapshot, so its contents move when a
    // key is removed below.
    const auto& keys = sequence.GetKeys();
    ASSERT_EQ(keys[1]->frame, 10);

    const struct {
        int frame;
        int atOrBefore;  // frame of the key, -1 for none
        int after;
    } cases[] = {{-1, -1, 0}, {0, 0, 10}, {15, 10, 20}, {20, 20, -1}, {99, 20, -1}};
    const auto frameOf = [](const VidKeyframe* key) { return key ? key->frame : -1; };
    for (const auto& c : cases) {
        EXPECT_EQ(frameOf(sequence.FindKeyAtOrBefore(c.frame)), c.atOrBefore) << c.frame;
        EXPECT_EQ(frameOf(sequence.FindKeyAfter(c.frame)), c.after) << c.frame;
    }

    sequence.SetSplineMode(VidKeyframeSequence::kClosedSpline);
    VidKeyframeSequence copy;
    copy.CopyFrom(sequence);
    EXPECT_EQ(copy.GetSplineMode(), VidKeyframeSequence::kClosedSpline);
    ASSERT_EQ(copy.GetKeys().size(), 3u);
    // The keys themselves are duplicated, so changing or removing one in the source cannot reach
    // the copy.
    EXPECT_NE(copy.GetKeys()[0].get(), keys[0].get());
    // A copy asks for its current key to be reported, as a load does. Evaluate also accepts null
    // for both the pose and the flag.
    EXPECT_EQ(copy.Evaluate(0.0f, 0.0f, nullptr, nullptr), copy.GetKeys()[0].get());  // reports at once

    VidKeyframe outsider;
    // A key that is not in the list is refused and nothing is removed; the size of 2 after the
    // next removal confirms it.
    EXPECT_FALSE(sequence.RemoveKey(&outsider));
    EXPECT_TRUE(sequence.RemoveKey(keys[0].get()));
    EXPECT_EQ(sequence.GetKeys().size(), 2u);
    // The start follows the new first key, which is now frame 10.
    EXPECT_FLOAT_EQ(sequence.GetStart(), 10.0f * VidKeyframeSequence::kFrameTime);
    EXPECT_EQ(copy.GetKeys().size(), 3u);
}

}  // namespace
