// Key tracks: the key editing rules (listing, moving, shifting, removing), evaluation
// through the baked curves and the stepping of strings, and the track table read and
// written through real Lua, with the scaling of Vec2 values by the file's native size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/files/memory_file.h"
#include "engine/core/math/easing.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/timeline/timeline_key_tracks.h"
#include "tests/support/gl/screen_state_guard.h"

namespace timeline_track_test {

using cutscene::TimelineFloatKey;
using cutscene::TimelineNativeSize;
using cutscene::TimelineStringKey;
using cutscene::TimelineVec2Key;
using cutscene::TimelineVec4Key;
using Frames = std::vector<int32_t>;

// Builds float, vector and string key tracks in code or from Lua text, works on them, and compares
// the keys, values or saved text that come out. Keys go in through the setters or a Lua table
// named Track and come back through the frame listing, evaluation or saving. An edit marks a track
// dirty, and listing or evaluating rebuilds it and clears the mark, so a test that cares about the
// flag reads it before it lists. Until the keys are sorted, the array keeps the order of
// insertion, and several expectations about indexes rest on that.
Frames AllFrames(cutscene::TimelineAbstractBase& track) {
    Frames frames;
    track.GetKeyFrames(-1, -1, frames);
    return frames;
}

// A float track with keys on the frames, in that order, valued by their frame.
std::unique_ptr<TimelineFloatKey> TrackWith(const Frames& frames) {
    // The keys are appended in the order given and are not sorted here, so a test can choose which
    // key sits at which index.
    auto track = std::make_unique<TimelineFloatKey>();
    for (int32_t frame : frames) track->SetKey(frame, static_cast<float>(frame));
    return track;
}

// The code is a curve combined by bitwise or with a direction, such as kEaseQuad | kEaseOut. The
// constants are unsigned while the shape holds a signed number, hence the cast. Code 0 is the
// plain linear shape.
math::CurveShape Easing(uint32_t code, float p1 = 0.0f, float p2 = 0.0f) {
    math::CurveShape shape;
    shape.easing = static_cast<int32_t>(code);
    shape.p1 = p1;
    shape.p2 = p2;
    return shape;
}

// Runs the Lua text in a state of its own and hands its global "Track" to load.
void LoadFromLua(cutscene::TimelineAbstractBase& track, const std::string& text,
                 const TimelineNativeSize& native = TimelineNativeSize()) {
    // The state lives until this function returns, while the tests read the track afterwards. A
    // track must therefore take over names and values during Load and hold on to nothing in Lua.
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    // A fatal assertion needs a void function and leaves just this helper: after a script error
    // the calling test goes on with a track that was not loaded.
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), text)) << text;
    track.Load(script::ScriptHelper::GetGlobalTable(state.get(), "Track"), native);
}

std::string SaveToText(const cutscene::TimelineAbstractBase& track) {
    script::WriteLua writer;
    // The helper returns a string, so a fatal assertion would not compile here; the check is a
    // non-fatal one.
    EXPECT_TRUE(writer.OpenMemory());
    // A track writes itself as a nameless table, which is no valid Lua statement by itself. The
    // named table around it makes the text runnable, with the track at Tracks[1].
    writer.BeginTable("Tracks");
    track.Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    // The length is passed explicitly, so the text does not depend on a terminating zero, and the
    // bytes are copied before the writer that holds the file goes.
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// ---- key editing ------------------------------------------------------------------------

TEST(TimelineTrackTest, KeyFramesComeLatestFirstWithinTheRange) {
    // Both bounds are inclusive and -1 leaves its end open: 10 to 20 yields 20 and 10, while -1 to
    // 15 yields 10 and 0. The keys are inserted out of order, so the descending result cannot come
    // from the insertion order.
    const struct {
        int32_t from, to;
        Frames expected;
    } cases[] = {
        {-1, -1, {30, 20, 10, 0}}, {10, 20, {20, 10}}, {-1, 15, {10, 0}},
        {15, -1, {30, 20}},        {31, 40, {}},       {20, 20, {20}},
    };
    for (const auto& c : cases) {
        auto track = TrackWith({20, 0, 30, 10});
        Frames frames{99};  // listing appends
        track->GetKeyFrames(c.from, c.to, frames);
        // The 99 put in beforehand has to stay in front; a listing that cleared the vector first
        // would fail here.
        Frames expected{99};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(frames, expected) << c.from << " to " << c.to;
    }
}

// The answer says whether the move was allowed, not whether a key went anywhere: with a single key
// on 9, moving 5 to 7 answers true and marks the track although frame 5 is empty. Neither an
// occupied target nor the key's own frame is accepted, so two keys cannot end up on one frame.
TEST(TimelineTrackTest, MoveKeyRefusesTheSameOrAnOccupiedFrame) {
    const struct {
        const char* what;
        Frames keys;
        int32_t from, to;
        bool moved;
        Frames after;
    } cases[] = {
        {"onto itself", {5}, 5, 5, false, {5}},
        {"onto a key", {5, 9}, 5, 9, false, {9, 5}},
        {"a free frame", {5, 9}, 5, 12, true, {12, 9}},
        {"backwards past another key", {5, 9}, 9, 2, true, {5, 2}},
        {"nothing on the source", {9}, 5, 7, true, {9}},
    };
    for (const auto& c : cases) {
        auto track = TrackWith(c.keys);
        AllFrames(*track);  // rebuilt: clean
        ASSERT_FALSE(track->IsDirty());
        EXPECT_EQ(track->MoveKey(c.from, c.to), c.moved) << c.what;
        // A refused move changes nothing, not even the dirty flag.
        EXPECT_EQ(track->IsDirty(), c.moved) << c.what;
        // This comes after the check of the flag, because the listing rebuilds the track and would
        // clear it.
        EXPECT_EQ(AllFrames(*track), c.after) << c.what;
    }
}

// Going from the latest key down lets a shift to the right work on evenly spaced keys: with +10,
// 20 moves to 30 first and so frees frame 20 for the key on 10. A shift to the left can meet a
// neighbour that has not moved yet, and then the key stays where it is. Targets below zero are
// held at 0, so 4 shifted by -100 lands on 0.
TEST(TimelineTrackTest, ShiftKeysMovesLatestFirstAndStopsAtFrameZero) {
    const struct {
        Frames keys;
        int32_t delta;
        Frames after;
    } cases[] = {
        // 20 would land on 10, which has not moved yet: 20 stays.
        {{10, 20}, -10, {20, 0}},
        {{10, 20}, 10, {30, 20}},
        {{10, 20}, 5, {25, 15}},
        // 8 would land on 3; 3 is held at 0.
        {{3, 8}, -5, {8, 0}},
        {{4}, -100, {0}},
        {{}, 10, {}},
    };
    for (const auto& c : cases) {
        auto track = TrackWith(c.keys);
        track->ShiftKeys(c.delta);
        // The mark is set whatever the outcome, even for the row without keys.
        EXPECT_TRUE(track->IsDirty());
        EXPECT_EQ(AllFrames(*track), c.after) << c.delta;
    }
}

// Index 0 does not remove the first key. With 0, 10, 20 it removes 20, just as 3 and -1 do, while
// index 1 removes 10 as expected. A caller that wants the first key gone has to go by its frame
// instead.
TEST(TimelineTrackTest, RemoveKeyAtTakesTheLastKeyForIndexZeroAndOutOfRange) {
    const struct {
        Frames keys;  // in insertion order
        int32_t index;
        Frames after;
    } cases[] = {
        {{0, 10, 20}, 0, {10, 0}},
        {{0, 10, 20}, 1, {20, 0}},
        {{0, 10, 20}, 2, {10, 0}},
        {{0, 10, 20}, 3, {10, 0}},
        {{0, 10, 20}, -1, {10, 0}},
        // "Last" is the last of the array, not the latest frame, until the keys are sorted.
        {{20, 0, 10}, 0, {20, 0}},
        {{20, 0, 10}, 1, {20, 10}},
        {{}, 0, {}},
    };
    for (const auto& c : cases) {
        // The removal works on the keys as they were inserted, with no listing or sort before it.
        // That is why index 1 of 20, 0, 10 takes the key on frame 0 and leaves 20 and 10.
        auto track = TrackWith(c.keys);
        track->RemoveKeyAt(c.index);
        EXPECT_TRUE(track->IsDirty());
        EXPECT_EQ(AllFrames(*track), c.after) << "index " << c.index;
    }
}

TEST(TimelineTrackTest, RemoveKeyAnswersMinusOneOnlyWhenNothingSatOnTheFrame) {
    auto track = TrackWith({0, 10, 20});
    // Listing clears the mark left by the inserts, so the mark checked below can come from
    // RemoveKey alone.
    AllFrames(*track);
    EXPECT_EQ(track->RemoveKey(15), -1);
    EXPECT_TRUE(track->IsDirty());  // marked even when nothing went
    // A removal answers with a number of zero or more; the test fixes just the sign, so callers
    // should compare with -1 and not rely on the number.
    EXPECT_GE(track->RemoveKey(10), 0);
    EXPECT_EQ(AllFrames(*track), (Frames{20, 0}));
    EXPECT_EQ(track->RemoveKey(10), -1);
}

// The first and last frames are stored values that SortKeys brings up to date, not a search at the
// time of the call. Without keys the first lies above the last, 100000 over 0 when constructed and
// 10000 over 0 after a sort, so code that loops over the range must cope with an inverted one.
TEST(TimelineTrackTest, KeysReplaceOnTheirFrameAndKeepTheirEasing) {
    TimelineVec4Key track;
    EXPECT_EQ(track.GetFirstKeyFrame(), 100000);
    EXPECT_EQ(track.GetLastKeyFrame(), 0);
    track.SortKeys();
    EXPECT_EQ(track.GetFirstKeyFrame(), 10000);  // not the value of construction
    EXPECT_EQ(track.GetLastKeyFrame(), 0);

    EXPECT_TRUE(track.SetKeyWithEasing(40, math::Vec4(1, 1, 1, 1), Easing(math::kEaseQuad | math::kEaseOut, 2.0f)));
    EXPECT_TRUE(track.SetKey(5, math::Vec4(0, 0, 0, 0)));
    EXPECT_TRUE(track.SetKey(40, math::Vec4(2, 2, 2, 2)));  // replaces the value only
    EXPECT_EQ(track.GetKeyCount(), 2);
    // Frame 40 was set first and nothing has sorted the keys since, so it has index 0 although
    // frame 5 is earlier. The read of GetKeys()[0] below relies on the same order.
    EXPECT_EQ(track.FindKeyIndex(40), 0);
    EXPECT_EQ(track.FindKeyIndex(6), -1);
    EXPECT_TRUE(track.HasKey(5));

    math::CurveShape easing;
    ASSERT_TRUE(track.GetKeyEasing(40, easing));
    EXPECT_EQ(easing.easing, static_cast<int32_t>(math::kEaseQuad | math::kEaseOut));
    EXPECT_EQ(easing.p1, 2.0f);
    EXPECT_EQ(track.GetKeys()[0].value.x, 2.0f);
    // Reading or changing the easing of a frame without a key answers false and creates no key.
    EXPECT_FALSE(track.GetKeyEasing(41, easing));
    EXPECT_FALSE(track.SetKeyEasing(41, Easing(math::kEaseSine)));
    ASSERT_TRUE(track.GetKeyEasing(5, easing));
    EXPECT_EQ(easing.easing, 0);

    track.SortKeys();
    EXPECT_EQ(track.GetFirstKeyFrame(), 5);
    EXPECT_EQ(track.GetLastKeyFrame(), 40);
    EXPECT_TRUE(track.IsDirty());  // sorting alone does not rebuild
    // The track is still dirty here, so this evaluation bakes the curve. It also gives the check
    // after ClearKeys an old curve that could wrongly be read.
    EXPECT_EQ(track.Evaluate(40).x, 2.0f);
    track.ClearKeys();
    EXPECT_TRUE(track.IsEmpty());
    EXPECT_EQ(track.Evaluate(40).x, 0.0f);  // not the curve baked before
}

// ---- evaluation -------------------------------------------------------------------------

TEST(TimelineTrackTest, FloatsReadTheBakedCurveAtFrameOverTheLastKeyFrame) {
    // The baked curve is read in steps of 1/255, so the expected values are not the exact
    // fractions: half of 255 is 127.5 and reads as 128, a quarter is 63.75 and reads as 64, three
    // quarters are 191.25 and read as 192. Frames outside the keys hold the value at the nearer
    // end.
    struct Key {
        int32_t frame;
        float value;
    };
    const struct {
        const char* what;
        std::vector<Key> keys;
        int32_t frame;
        float expected;
    } cases[] = {
        {"half way", {{0, 0.0f}, {100, 1.0f}}, 50, 128.0f / 255.0f},
        {"a quarter", {{0, 0.0f}, {100, 1.0f}}, 25, 64.0f / 255.0f},
        {"on the last key", {{0, 0.0f}, {100, 1.0f}}, 100, 1.0f},
        {"past the last key", {{0, 0.0f}, {100, 1.0f}}, 500, 1.0f},
        {"before frame 0", {{0, 0.0f}, {100, 1.0f}}, -5, 0.0f},
        {"one key", {{40, 7.0f}}, 0, 7.0f},
        {"one key, later", {{40, 7.0f}}, 1000, 7.0f},
        {"one key on frame 0", {{0, 3.0f}}, 12, 3.0f},
        {"no keys", {}, 10, 0.0f},
        // The curve spans 50..100 but is read at frame / 100: frame 75 reads three quarters
        // of the span, frame 0 the first key.
        {"first key later, frame 0", {{50, 0.0f}, {100, 1.0f}}, 0, 0.0f},
        {"first key later, frame 75", {{50, 0.0f}, {100, 1.0f}}, 75, 192.0f / 255.0f},
        {"first key later, frame 100", {{50, 0.0f}, {100, 1.0f}}, 100, 1.0f},
        {"keys set out of order", {{100, 1.0f}, {0, 0.0f}}, 50, 128.0f / 255.0f},
    };
    for (const auto& c : cases) {
        TimelineFloatKey track;
        // Setting a key does not bake anything; the first Evaluate below does it once for the
        // whole set of keys.
        for (const Key& key : c.keys) track.SetKey(key.frame, key.value);
        // The tolerance is far smaller than one step of about 0.0039, so reading a neighbouring
        // step would fail.
        EXPECT_NEAR(track.Evaluate(c.frame), c.expected, 1e-6f) << c.what;
        EXPECT_FALSE(track.IsDirty()) << c.what;
    }
}

// Two keys make one segment, shaped by the easing of the key on frame 0. An easing on the final
// key has no segment to act on, so the second row stays linear.
TEST(TimelineTrackTest, ASegmentTakesItsShapeFromTheKeyThatStartsIt) {
    const uint32_t quadIn = math::kEaseQuad | math::kEaseIn;
    // The easing is applied to the stepped position, so the expected value starts from 128/255 and
    // not from 0.5. Quad in then gives about 0.502 squared, or 0.252.
    const float linear = 128.0f / 255.0f;
    const struct {
        const char* what;
        uint32_t firstEasing, lastEasing;
        float expected;
    } cases[] = {
        {"eased start", quadIn, 0, math::Ease(quadIn, linear, 0.0f, 0.0f)},
        {"eased end key only", 0, quadIn, linear},
    };
    for (const auto& c : cases) {
        TimelineFloatKey track;
        track.SetKey(0, 0.0f);
        track.SetKey(100, 1.0f);
        track.SetKeyEasing(0, Easing(c.firstEasing));
        track.SetKeyEasing(100, Easing(c.lastEasing));
        EXPECT_NEAR(track.Evaluate(50), c.expected, 1e-6f) << c.what;
    }
    // A changed easing marks the track and shows at the next evaluation.
    TimelineFloatKey track;
    track.SetKey(0, 0.0f);
    track.SetKey(100, 1.0f);
    // This first evaluation bakes the linear curve and clears the mark; without it, the check of
    // the flag below would prove nothing about SetKeyEasing.
    EXPECT_NEAR(track.Evaluate(50), linear, 1e-6f);
    track.SetKeyEasing(0, Easing(quadIn));
    EXPECT_TRUE(track.IsDirty());
    EXPECT_NEAR(track.Evaluate(50), linear * linear, 1e-6f);
}

TEST(TimelineTrackTest, VectorsBlendComponentByComponent) {
    TimelineVec4Key colour;
    colour.SetKey(0, math::Vec4(0.0f, 1.0f, 2.0f, 3.0f));
    colour.SetKey(100, math::Vec4(1.0f, 0.0f, 4.0f, 3.0f));
    // One position serves the four components: y falls from 1 to 1 - s, z runs from 2 to 4 as 2 +
    // 2s, and w stays at 3 because both keys hold it.
    const float s = 128.0f / 255.0f;
    const math::Vec4 mid = colour.Evaluate(50);
    EXPECT_NEAR(mid.x, s, 1e-6f);
    EXPECT_NEAR(mid.y, 1.0f - s, 1e-6f);
    EXPECT_NEAR(mid.z, 2.0f + 2.0f * s, 1e-5f);
    EXPECT_NEAR(mid.w, 3.0f, 1e-6f);

    TimelineVec2Key position;
    EXPECT_EQ(position.Evaluate(3).x, 0.0f);
    position.SetKey(10, math::Vec2(0.5f, -2.0f));
    // Frame 3 lies before the single key on 10, and the track still gives that key's value. The
    // default counts only while there are no keys.
    const math::Vec2 held = position.Evaluate(3);
    EXPECT_EQ(held.x, 0.5f);
    EXPECT_EQ(held.y, -2.0f);
}

// Past the first key, a frame takes the value of the next key at or after it, so 11 already gives
// B from frame 20. Before the first key the default holds, and after the last one its value stays.
// The keys are set in reverse, so the lookup also depends on sorting.
TEST(TimelineTrackTest, StringsStepToTheNextKey) {
    TimelineStringKey track("D");
    EXPECT_EQ(track.Evaluate(10), "D");
    track.SetKey(20, "B");
    track.SetKey(10, "A");
    const struct {
        int32_t frame;
        const char* expected;
    } cases[] = {{5, "D"}, {10, "A"}, {11, "B"}, {15, "B"}, {20, "B"}, {25, "B"}, {-1, "D"}};
    for (const auto& c : cases) EXPECT_EQ(track.Evaluate(c.frame), c.expected) << c.frame;
}

// ---- the track table ----------------------------------------------------------------------

TEST(TimelineTrackTest, SaveWritesEasingKeysOnlyForEasedKeys) {
    // The key on 10 is set before the one on 0 and is also written first: saving keeps the order
    // of the array and does not sort.
    TimelineFloatKey track;
    track.SetName("Alpha");
    track.SetKey(10, 1.0f);
    track.SetKey(0, 0.5f);
    track.SetKeyEasing(10, Easing(math::kEaseQuad | math::kEaseInOut, 1.5f, 0.25f));
    const std::string expected =
        "Tracks =\n"
        "{\n"
        "\t{\n"
        "\t\tName = \"Alpha\",\n"
        "\t\tType = 0,\n"
        "\t\tDefault = 0.000000,\n"
        "\t\tValues =\n"
        "\t\t{\n"
        "\t\t\t{\n"
        "\t\t\t\tFrame = 10,\n"
        "\t\t\t\tValue = 1.000000,\n"
        "\t\t\t\tEasing = \"quad[inout]\",\n"
        "\t\t\t\tEasingParam1 = 1.500000,\n"
        "\t\t\t\tEasingParam2 = 0.250000,\n"
        "\t\t\t},\n"
        "\t\t\t{\n"
        "\t\t\t\tFrame = 0,\n"
        "\t\t\t\tValue = 0.500000,\n"
        "\t\t\t},\n"
        "\t\t},\n"
        "\t},\n"
        "}\n";
    EXPECT_EQ(SaveToText(track), expected);
}

TEST(TimelineTrackTest, TracksReadBackWhatTheyWrote) {
    TimelineVec4Key colour;
    colour.SetName("Color");
    colour.SetKeyWithEasing(0, math::Vec4(1.0f, 0.5f, 0.25f, 1.0f), Easing(math::kEaseBack | math::kEaseOut, 1.7f));
    colour.SetKey(30, math::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    TimelineStringKey sound("");
    sound.SetName("Sound");
    // The quotes inside the value have to be escaped when written, or the saved text would not run
    // as Lua.
    sound.SetKey(12, "pop \"loud\"");

    // The casts give both pointers the same type, which the braced list needs for its element type
    // to be deduced.
    for (cutscene::TimelineAbstractBase* written : {static_cast<cutscene::TimelineAbstractBase*>(&colour),
                                                     static_cast<cutscene::TimelineAbstractBase*>(&sound)}) {
        // The first text is both the input for the second track and the yardstick: saving that
        // track has to give the same text, which covers frames, values, easings and key order in
        // one comparison.
        const std::string text = SaveToText(*written);
        std::unique_ptr<cutscene::TimelineAbstractBase> read;
        if (written->GetTypeCode() == cutscene::kTimelineVec4)
            read = std::make_unique<TimelineVec4Key>();
        else
            read = std::make_unique<TimelineStringKey>("");
        LoadFromLua(*read, text + "Track = Tracks[1]\n");
        EXPECT_EQ(read->GetName(), written->GetName());
        EXPECT_EQ(read->GetNameHash(), names::HashedNameKey(written->GetName()));
        EXPECT_EQ(SaveToText(*read), text);
    }
}

TEST(TimelineTrackTest, LoadAddsToTheKeysHeldAndFillsGapsWithTheDefault) {
    TimelineFloatKey track;
    // Frame 5 also occurs in the file, so its value 9 is replaced by 1. Frame 50 does not, and its
    // key survives the load.
    track.SetKey(5, 9.0f);
    track.SetKey(50, 4.0f);
    const std::string file =
        "Track = { Name = 'Alpha', Type = 3, Default = 8, Values = {"
        "  { Frame = 5, Value = 1, Easing = 'sine[out]', EasingParam1 = 2 },"
        "  'not a key',"
        "  { Frame = 10 },"
        "  { Value = 6 } } }";
    LoadFromLua(track, file);
    // The type and the default of the file are not read.
    EXPECT_EQ(track.GetTypeCode(), cutscene::kTimelineFloat);
    EXPECT_EQ(track.GetDefault(), 0.0f);
    EXPECT_EQ(track.GetName(), "Alpha");
    // Loading leaves the keys unsorted, while the expected rows are in frame order and are
    // compared index by index.
    track.SortKeys();
    const auto& keys = track.GetKeys();
    // Two held keys and three from the file share frame 5, which makes four. The string among the
    // values is skipped and does not stop the entries after it.
    ASSERT_EQ(keys.size(), 4u);
    const struct {
        int32_t frame;
        float value;
        uint32_t easing;
        float p1;
    } expected[] = {
        {0, 6.0f, 0, 0.0f},  // a key without a frame sits on 0
        {5, 1.0f, math::kEaseSine | math::kEaseOut, 2.0f},
        {10, 0.0f, 0, 0.0f},  // without a value: the default
        {50, 4.0f, 0, 0.0f},
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].frame, expected[i].frame) << i;
        EXPECT_EQ(keys[i].value, expected[i].value) << i;
        EXPECT_EQ(keys[i].easing.easing, static_cast<int32_t>(expected[i].easing)) << i;
        EXPECT_EQ(keys[i].easing.p1, expected[i].p1) << i;
    }

    // Loading the same table again changes nothing.
    LoadFromLua(track, file);
    // The keys of the file land on frames that are now taken and replace what is there, so the
    // count stays at 4.
    track.SortKeys();
    EXPECT_EQ(track.GetKeyCount(), 4);

    // A table without a name leaves the track unnamed.
    LoadFromLua(track, "Track = { Values = {} }");
    EXPECT_EQ(track.GetName(), "");
    // The hash goes back to -1 together with the name, so a lookup by hash cannot find the track
    // under its former name.
    EXPECT_EQ(track.GetNameHash(), -1);
}

// The default is stored in the key that lacks a value. Frame 7 gives "none" because a key sits
// there; without that key, the last value "hi" would hold.
TEST(TimelineTrackTest, StringKeysIgnoreEasingAndTakeTheDefaultForAMissingValue) {
    TimelineStringKey track("none");
    LoadFromLua(track, "Track = { Values = { { Frame = 3, Value = 'hi', Easing = 'quad[in]' }, { Frame = 7 } } }");
    math::CurveShape easing;
    ASSERT_TRUE(track.GetKeyEasing(3, easing));
    EXPECT_EQ(easing.easing, 0);
    EXPECT_EQ(track.Evaluate(3), "hi");
    EXPECT_EQ(track.Evaluate(7), "none");
}

TEST(TimelineTrackTest, Vec2ValuesScaleByTheNativeSizeOfTheirFileOrByOneWhileItIsUnset) {
    // Sets the logical size that the factors are taken against. Each axis is scaled by itself as
    // native size over logical size: 2000 over 1000 doubles x from 0.5 to 1.0, and 500 over 1000
    // halves it to 0.25. An axis whose native size is 0 keeps its value.
    testsupport::ScreenStateGuard screen(1000.0f, 500.0f);
    const struct {
        const char* what;
        TimelineNativeSize native;
        math::Vec2 expected;
    } cases[] = {
        {"unset", {0, 0}, {0.5f, 0.25f}},
        {"the logical size", {1000, 500}, {0.5f, 0.25f}},
        {"twice as large", {2000, 1000}, {1.0f, 0.5f}},
        {"narrower only", {500, 500}, {0.25f, 0.25f}},
        {"only the width set", {2000, 0}, {1.0f, 0.25f}},
    };
    for (const auto& c : cases) {
        TimelineVec2Key track;
        LoadFromLua(track, "Track = { Values = { { Frame = 0, Value = { 0.5, 0.25 } } } }", c.native);
        // This has to be fatal, because the lines below index the first key.
        ASSERT_EQ(track.GetKeyCount(), 1) << c.what;
        EXPECT_FLOAT_EQ(track.GetKeys()[0].value.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(track.GetKeys()[0].value.y, c.expected.y) << c.what;
    }
    // The other kinds never scale.
    TimelineVec4Key colour;
    // The native size is twice the logical one, so a factor applied by mistake would show up as
    // 1.0.
    LoadFromLua(colour, "Track = { Values = { { Value = { 0.5, 0.5, 0.5, 0.5 } } } }", {2000, 1000});
    EXPECT_EQ(colour.GetKeys()[0].value.x, 0.5f);
}

}  // namespace timeline_track_test
