// Cutscene timelines: adding and finding tracks, the typed getters and setters, easing by
// type, the "Timeline" array read and written through real Lua, cloning between timelines
// and the search for the nearest key.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/files/memory_file.h"
#include "engine/core/math/easing.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "tests/support/log_capture.h"

namespace cutscene_timeline_test {

using cutscene::CutsceneTimeline;
using cutscene::TimelineFloatKey;
using cutscene::TimelineStringKey;
using cutscene::TimelineVec2Key;
using cutscene::TimelineVec4Key;
using Frames = std::vector<int32_t>;

// Counts its destruction, so a test sees a refused track deleted.
class CountedTrack : public cutscene::TimelineCurveKey<float> {
public:
    // It is built as a real float track, so AddTimeline can turn it away only for its name, not
    // for an unusual type.
    CountedTrack() : TimelineCurveKey(cutscene::kTimelineFloat, 0.0f) {}
    ~CountedTrack() override { ++destroyed; }
    // Shared by all instances and never reset by the class, so a test sets it to zero before each
    // track it hands over.
    static int destroyed;
};
int CountedTrack::destroyed = 0;

// The tracks an element of a UI cutscene has, in its order.
void AddElementTracks(CutsceneTimeline& timeline) {
    // The loading test relies on exactly these four tracks, and the saving test on "Pos" staying
    // without keys. A track added here changes what those tests count.
    timeline.AddTimeline("Pos", std::make_unique<TimelineVec2Key>(), 0xFF00FF00u);
    timeline.AddTimeline("Alpha", std::make_unique<TimelineFloatKey>(), 0xFFFF0000u);
    timeline.AddTimeline("Color", std::make_unique<TimelineVec4Key>(), 0xFF0000FFu);
    timeline.AddTimeline("Sound", std::make_unique<TimelineStringKey>(""), 0xFFFFFF00u);
}

// Passing -1 for both bounds asks for the frames of all keys. The track is dereferenced unchecked,
// so a caller passes the result of FindTrack only for a name it has added.
Frames AllFrames(cutscene::TimelineAbstractBase* track) {
    Frames frames;
    track->GetKeyFrames(-1, -1, frames);
    return frames;
}

std::string SaveToText(const CutsceneTimeline& timeline) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    // Save writes only the track entries. The enclosing table has to be opened and closed here,
    // under the same global name that LoadFromLua reads back.
    writer.BeginTable("Timeline");
    timeline.Save(writer);
    writer.EndTable(false);
    util::MemoryFile* file = writer.GetMemoryFile();
    // The text is copied out by its size while the writer still exists, since the writer goes away
    // with this function.
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// Runs the text and loads the timeline from its global "Timeline".
void LoadFromLua(CutsceneTimeline& timeline, const std::string& text) {
    // The Lua state lasts only for this call, so whatever a test reads from the timeline
    // afterwards must be held by the timeline itself.
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on
    // with the timeline not loaded.
    ASSERT_TRUE(script::ScriptHelper::DoString(state.get(), text)) << text;
    timeline.Load(script::ScriptHelper::GetGlobalTable(state.get(), "Timeline"), cutscene::TimelineNativeSize());
}

// Fields other than the easing code and p1 keep the defaults of CurveShape. The cast is there
// because the codes are combined as unsigned flags while the shape stores a signed number.
math::CurveShape Easing(uint32_t code, float p1 = 0.0f) {
    math::CurveShape shape;
    shape.easing = static_cast<int32_t>(code);
    shape.p1 = p1;
    return shape;
}

// ---- tracks ---------------------------------------------------------------------------------

TEST(CutsceneTimelineTest, AddTimelineNamesTheTrackAndRefusesATakenNameWhateverItsCase) {
    CutsceneTimeline timeline;
    cutscene::TimelineAbstractBase* size = timeline.AddTimeline("Size", std::make_unique<TimelineVec2Key>(), 0xFF123456u);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetName(), "Size");
    // The name keeps its spelling, but its hash equals that of "SIZE". This is why lookups and the
    // check for a taken name ignore case.
    EXPECT_EQ(size->GetNameHash(), names::HashedNameKey("SIZE"));
    EXPECT_EQ(size->GetColour(), 0xFF123456u);

    for (const char* name : {"Size", "sIZE"}) {
        testsupport::LogCapture log;
        CountedTrack::destroyed = 0;
        // The track is handed over with its ownership even when it is refused, so the caller has
        // nothing left to delete and gets only the null result.
        EXPECT_EQ(timeline.AddTimeline(name, std::make_unique<CountedTrack>(), 0u), nullptr) << name;
        EXPECT_TRUE(log.Contains(std::string("Timeline ") + name + " already exists!")) << log.Text();
        // Exactly one destruction: zero would mean the refused track leaked or was kept.
        EXPECT_EQ(CountedTrack::destroyed, 1) << name;
    }
    // The refusals leave the first track in place, and the pointer returned for it still holds.
    EXPECT_EQ(timeline.GetTrackCount(), 1u);
    EXPECT_EQ(timeline.FindTrack("size"), size);
}

TEST(CutsceneTimelineTest, FindersAnswerOnlyForTheirType) {
    CutsceneTimeline timeline;
    AddElementTracks(timeline);
    EXPECT_NE(timeline.FindVec2Track("pos"), nullptr);
    EXPECT_EQ(timeline.FindVec2Track("Alpha"), nullptr);
    EXPECT_EQ(timeline.FindVec2Track("Nothing"), nullptr);
    EXPECT_NE(timeline.FindVec4Track("Color"), nullptr);
    EXPECT_EQ(timeline.FindVec4Track("Pos"), nullptr);
    // "Color" is a four-component track, yet this finder answers null for it: the two kinds are
    // told apart by type.
    EXPECT_EQ(timeline.FindType4Track("Color"), nullptr);
    // FindTrack looks at the name alone, so a caller that needs a certain type has to check the
    // type code.
    EXPECT_EQ(timeline.FindTrack("Sound")->GetTypeCode(), cutscene::kTimelineString);
}

// The return value and the write are separate answers. False can come with a written value, as at
// frame 15, or with an untouched one, as for "Pos", so a caller cannot use the result to tell
// whether its variable was filled.
TEST(CutsceneTimelineTest, GettersWriteOnlyForAFilledTrackOfTheirTypeAndAnswerWhetherAKeySitsThere) {
    CutsceneTimeline timeline;
    AddElementTracks(timeline);
    timeline.AddTimeline("Empty", std::make_unique<TimelineFloatKey>(), 0u);
    ASSERT_TRUE(timeline.SetFloatKey("Alpha", 0, 0.0f));
    ASSERT_TRUE(timeline.SetFloatKey("Alpha", 30, 1.0f));
    ASSERT_TRUE(timeline.SetStringKey("Sound", 10, "pop"));

    // Lies outside the 0 to 1 range of the keys, so a variable that was left alone cannot be
    // confused with one that was written.
    const float unset = -7.0f;
    const struct {
        const char* name;
        int32_t frame;
        bool onKey;
        float written;
    } cases[] = {
        {"Alpha", 15, false, 128.0f / 255.0f},  // blended between the keys
        {"Alpha", 30, true, 1.0f},
        {"alpha", 0, true, 0.0f},
        {"Alpha", 45, false, 1.0f},
        {"Empty", 0, false, unset},  // no keys: nothing written
        {"Pos", 0, false, unset},    // another type
        {"Missing", 0, false, unset},
    };
    for (const auto& c : cases) {
        float value = unset;
        EXPECT_EQ(timeline.GetFloat(c.name, c.frame, value), c.onKey) << c.name << " at " << c.frame;
        // Halfway between 0 and 1 a plain blend would give 0.5, or 127.5 / 255. The expected value
        // is 128 / 255, about 0.50196, and the tolerance of 1e-6 is tight enough to tell the two
        // apart.
        EXPECT_NEAR(value, c.written, 1e-6f) << c.name << " at " << c.frame;
    }

    std::string sound = "unset";
    EXPECT_FALSE(timeline.GetString("Sound", 5, sound));
    EXPECT_EQ(sound, "");  // the default before the first key
    EXPECT_TRUE(timeline.GetString("Sound", 10, sound));
    EXPECT_EQ(sound, "pop");
    // "Pos" has the right type here but no keys, so the 9.0 must survive.
    math::Vec2 position(9.0f, 9.0f);
    EXPECT_FALSE(timeline.GetVec2("Pos", 0, position));
    EXPECT_EQ(position.x, 9.0f);
}

TEST(CutsceneTimelineTest, SettersAndEasingGoOnlyToTracksOfTheRightType) {
    CutsceneTimeline timeline;
    AddElementTracks(timeline);
    EXPECT_FALSE(timeline.SetFloatKey("Pos", 0, 1.0f));
    EXPECT_FALSE(timeline.SetVec2Key("Alpha", 0, math::Vec2(1.0f, 1.0f)));
    EXPECT_FALSE(timeline.SetStringKey("Color", 0, "x"));
    EXPECT_FALSE(timeline.SetVec4Key("Missing", 0, math::Vec4()));
    // A refused setter must also leave no key behind on the track it was aimed at.
    EXPECT_TRUE(timeline.FindTrack("Pos")->IsEmpty());
    EXPECT_TRUE(timeline.FindTrack("Alpha")->IsEmpty());

    // Each track gets a key at frame 4, so "Sound" refuses easing below because of its type and
    // not because a key is missing.
    ASSERT_TRUE(timeline.SetVec2Key("Pos", 4, math::Vec2(0.5f, 0.5f)));
    ASSERT_TRUE(timeline.SetFloatKey("Alpha", 4, 1.0f));
    ASSERT_TRUE(timeline.SetVec4Key("Color", 4, math::Vec4(1.0f, 1.0f, 1.0f, 1.0f)));
    ASSERT_TRUE(timeline.SetStringKey("Sound", 4, "pop"));

    const math::CurveShape eased = Easing(math::kEaseBack | math::kEaseOut, 1.5f);
    const struct {
        const char* name;
        bool eases;
    } cases[] = {{"Pos", true}, {"Alpha", true}, {"Color", true}, {"Sound", false}, {"Missing", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeline.SetKeyEasing(c.name, 4, eased), c.eases) << c.name;
        // A fresh shape for each case, so values read from the previous track cannot make this one
        // pass.
        math::CurveShape read;
        EXPECT_EQ(timeline.GetKeyEasing(c.name, 4, read), c.eases) << c.name;
        if (c.eases) {
            EXPECT_EQ(read.easing, eased.easing) << c.name;
            EXPECT_EQ(read.p1, 1.5f) << c.name;
        }
        // Easing belongs to a key and is not looked up between keys: frame 5 has none, although
        // frame 4 beside it does.
        EXPECT_FALSE(timeline.GetKeyEasing(c.name, 5, read)) << c.name << ": no key there";
    }
    // A new value keeps the key's easing.
    ASSERT_TRUE(timeline.SetVec4Key("Color", 4, math::Vec4(0.0f, 0.0f, 0.0f, 0.0f)));
    math::CurveShape kept;
    ASSERT_TRUE(timeline.GetKeyEasing("Color", 4, kept));
    EXPECT_EQ(kept.easing, eased.easing);
}

// ---- saving and loading -------------------------------------------------------------------

TEST(CutsceneTimelineTest, SaveWritesNothingForEmptyTracks) {
    CutsceneTimeline timeline;
    AddElementTracks(timeline);
    // The braces come from SaveToText; the four empty tracks add nothing between them.
    EXPECT_EQ(SaveToText(timeline), "Timeline =\n{\n}\n");

    timeline.SetFloatKey("Alpha", 3, 0.5f);
    const std::string text = SaveToText(timeline);
    EXPECT_NE(text.find("Name = \"Alpha\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Pos"), std::string::npos) << text;
}

TEST(CutsceneTimelineTest, LoadFillsKnownTracksSkipsUnknownNamesAndKeepsKeysOnASecondLoad) {
    // The entries cover a name in another case, a name the timeline lacks, an element that is no
    // table, and a good track after these, which shows that the bad entries do not stop the load.
    const std::string file =
        "Timeline = {"
        "  { Name = 'alpha', Type = 0, Values = { { Frame = 30, Value = 1 }, { Frame = 5, Value = 0 } } },"
        "  { Name = 'Wobble', Type = 0, Values = { { Frame = 90, Value = 1 } } },"
        "  'not a track',"
        "  { Name = 'Sound', Type = 6, Values = { { Frame = 12, Value = 'pop' } } } }";
    CutsceneTimeline timeline;
    AddElementTracks(timeline);
    LoadFromLua(timeline, file);
    EXPECT_EQ(timeline.GetTrackCount(), 4u);  // loading never adds a track
    EXPECT_EQ(timeline.FindTrack("Wobble"), nullptr);
    EXPECT_EQ(AllFrames(timeline.FindTrack("Alpha")), (Frames{30, 5}));
    EXPECT_EQ(AllFrames(timeline.FindTrack("Sound")), (Frames{12}));
    // The range covers the loaded keys (the empty tracks give 10000 and 0).
    EXPECT_EQ(timeline.GetFirstFrame(), 5);
    // Nobody calls UpdateRange here, so Load refreshes the range. The last frame is the largest of
    // 30 and 12 from the loaded tracks and 0 from the empty ones; frame 90 of the skipped "Wobble"
    // does not count.
    EXPECT_EQ(timeline.GetLastFrame(), 30);

    // The saved text serves as a snapshot of all tracks. Loading the same file again must meet its
    // own keys at frames 30, 5 and 12 without doubling them.
    const std::string saved = SaveToText(timeline);
    LoadFromLua(timeline, file);
    EXPECT_EQ(AllFrames(timeline.FindTrack("Alpha")), (Frames{30, 5}));
    EXPECT_EQ(SaveToText(timeline), saved);

    // A value that is not a table changes nothing.
    LoadFromLua(timeline, "Timeline = 4");
    EXPECT_EQ(SaveToText(timeline), saved);
}

TEST(CutsceneTimelineTest, TheRangeOfATimelineWithoutKeysIsTenThousandToZero) {
    CutsceneTimeline timeline;
    EXPECT_EQ(timeline.GetFirstFrame(), 0);
    timeline.UpdateRange();
    // The range starts as 0 and turns upside down once it is computed without keys, so code using
    // it cannot count on the first frame being at or before the last.
    EXPECT_EQ(timeline.GetFirstFrame(), 10000);
    EXPECT_EQ(timeline.GetLastFrame(), 0);
}

// ---- cloning --------------------------------------------------------------------------------

TEST(CutsceneTimelineTest, CloneCopiesTheSourceCurveAtItsKeysAsLinearKeys) {
    CutsceneTimeline source;
    AddElementTracks(source);
    source.SetFloatKey("Alpha", 0, 0.0f);
    source.SetFloatKey("Alpha", 100, 1.0f);
    // Set last although it lies in the middle, so the order of the copied keys below cannot come
    // from the order of these calls.
    source.SetFloatKey("Alpha", 50, 0.25f);
    source.SetKeyEasing("Alpha", 0, Easing(math::kEaseQuad));
    source.SetStringKey("Sound", 20, "pop");

    CutsceneTimeline copy;
    AddElementTracks(copy);
    copy.SetFloatKey("Alpha", 70, 3.0f);  // replaced
    copy.SetVec2Key("Pos", 10, math::Vec2(1.0f, 1.0f));  // emptied: the source has no keys
    copy.CloneAll(source);

    // Frames are listed from the highest down. The copy's own key at 70 is gone, so cloning
    // replaces the keys and does not merge them.
    EXPECT_EQ(AllFrames(copy.FindTrack("Alpha")), (Frames{100, 50, 0}));
    EXPECT_TRUE(copy.FindTrack("Pos")->IsEmpty());
    EXPECT_EQ(AllFrames(copy.FindTrack("Sound")), (Frames{20}));
    float value = 0.0f;
    EXPECT_TRUE(copy.GetFloat("Alpha", 50, value));
    EXPECT_FLOAT_EQ(value, 0.25f);
    math::CurveShape easing;
    ASSERT_TRUE(copy.GetKeyEasing("Alpha", 0, easing));
    // Only the values at the keys carry over. Between frames 0 and 50 the copy runs straight where
    // the source was eased, so the two curves can differ there.
    EXPECT_EQ(easing.easing, 0);  // copies are linear
    EXPECT_EQ(copy.GetFirstFrame(), 0);
    // CloneAll refreshes the range itself: 0 and 100 come from "Alpha", with the sound's 20 in
    // between.
    EXPECT_EQ(copy.GetLastFrame(), 100);
}

TEST(CutsceneTimelineTest, CloneRefusesATrackOfAnotherTypeOrName) {
    CutsceneTimeline timeline;
    timeline.AddTimeline("Size", std::make_unique<TimelineFloatKey>(), 0u);
    timeline.SetFloatKey("Size", 5, 2.0f);

    CutsceneTimeline other;
    other.AddTimeline("Size", std::make_unique<TimelineVec2Key>(), 0u);
    other.AddTimeline("Scale", std::make_unique<TimelineFloatKey>(), 0u);
    other.SetVec2Key("Size", 1, math::Vec2(1.0f, 1.0f));
    other.SetFloatKey("Scale", 1, 1.0f);

    // The first source shares the name but not the type, the second the type but not the name.
    // Both have to match.
    const struct {
        const char* sourceName;
    } cases[] = {{"Size"}, {"Scale"}};
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        timeline.CloneTimeline("Size", other.FindTrack(c.sourceName));
        EXPECT_EQ(log.Count("Can only clone timelines that are identical"), 1) << c.sourceName;
        // The key at 5 survives, so a refusal must come before the target's keys are cleared.
        EXPECT_EQ(AllFrames(timeline.FindTrack("Size")), (Frames{5})) << c.sourceName;
    }

    // A null source or an unknown target name is ignored without a message, unlike a mismatch
    // between two existing tracks.
    testsupport::LogCapture quiet;
    timeline.CloneTimeline("Size", nullptr);
    timeline.CloneTimeline("Missing", other.FindTrack("Scale"));
    EXPECT_TRUE(quiet.Entries().empty()) << quiet.Text();
}

// ---- the nearest key ------------------------------------------------------------------------

TEST(CutsceneTimelineTest, FindNearestKeySearchesEveryTrackInTheFilterOnOneSideOfTheFrame) {
    CutsceneTimeline timeline;
    timeline.SetHideEmptyTracks(false);  // does not matter to the search
    timeline.AddTimeline("A", std::make_unique<TimelineFloatKey>(), 0u);
    timeline.AddTimeline("B", std::make_unique<TimelineFloatKey>(), 0u);
    timeline.AddTimeline("Empty", std::make_unique<TimelineFloatKey>(), 0u);
    timeline.SetFloatKey("A", 40, 0.0f);
    timeline.SetFloatKey("A", 55, 0.0f);
    timeline.SetFloatKey("B", 60, 0.0f);

    // A list that has parsed nothing lets every track through; it does not shut them all out.
    names::HashedNameList all;
    names::HashedNameList onlyB;
    onlyB.Parse("b");
    names::HashedNameList onlyEmpty;
    onlyEmpty.Parse("Empty");
    // Direction 1 looks after the frame, -1 before it, and 0 gives the same side as -1. A key on
    // the frame itself does not count: from 55, where "A" has a key, forward gives 60 from "B" and
    // 0 gives 40. The result is -1 when that side holds no key, as from 60 forward. The start may
    // lie before frame 0: from -20 forward gives 40.
    const struct {
        int32_t frame, direction;
        const names::HashedNameList* filter;
        int32_t expected;
    } cases[] = {
        {50, 1, &all, 55},    {50, -1, &all, 40},     {55, 1, &all, 60},      {55, 0, &all, 40},
        {60, 1, &all, -1},    {50, 1, &onlyB, 60},    {50, -1, &onlyB, -1},   {50, 1, &onlyEmpty, -1},
        {0, -1, &all, -1},    {-20, 1, &all, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeline.FindNearestKey(c.frame, c.direction, *c.filter), c.expected)
            << c.frame << " direction " << c.direction;
    }

    CutsceneTimeline empty;
    empty.AddTimeline("A", std::make_unique<TimelineFloatKey>(), 0u);
    // A track that passes the filter but has no keys offers no candidate, so the answer is the
    // same -1.
    EXPECT_EQ(empty.FindNearestKey(50, 1, all), -1);
}

}  // namespace cutscene_timeline_test
