// The stream widget on real clips: the list played in order, at random without repeats, a
// single clip looping, clips that fail dropped, the clip closed while hidden, the fit of the
// picture, the keys it reads and writes, and the picture it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/script/write_lua.h"
#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/video/ui_stream_widget.h"
#include "engine/ui/video/video_kinds.h"
#include "tests/engine/ui/video/video_widget_test_support.h"

namespace videowidgettest {
namespace {

using ui::UIStreamWidget;

// Plays stream widgets on clips written to disk and judges them by the events they raise, their
// current index and the clip they hold open. Most tests write the clips, build the widget from a
// Lua table and step it, each step moving the clips' clock on before the widget ticks. The
// recorder calls the function below at each start or end event, so a recorded list of starts is a
// list of entry indices. Its cast is unchecked, so it may be attached to stream widgets only. A
// widget reports to the fixture's recorder by address, and the recorder must therefore outlive it.
int32_t CurrentIndex(ui::UIWidget& widget) { return static_cast<UIStreamWidget&>(widget).GetCurrentIndex(); }

class StreamWidgetTest : public VideoWidgetTest {
protected:
    // Clips of 0.3 s each.
    void MakeShortClips(const std::vector<std::string>& names) {
        // At steps of 0.05 s such a clip lasts about six steps, so tests that wait for several
        // clips in a row stay well inside PlayUntil's limit of 30 seconds.
        for (const std::string& name : names) MakeClip(name, SmallClip(0.3));
    }
    // The streams text is pasted into the Lua table as it stands, so callers pass quoted names
    // with commas between them; an empty text gives an empty list.
    std::unique_ptr<UIStreamWidget> Stream(const std::string& streams, bool random = false) {
        auto widget = Load<UIStreamWidget>("{ Name = 'W', Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, Streams = { " +
                                           streams + " }, RandomStream = " + (random ? "1" : "0") + " }");
        // Attached once the load is done, so the record holds only what is raised from here on.
        // This call also sets the probe, which a freshly assigned recorder lacks.
        m_events.Attach(*widget, &CurrentIndex);
        return widget;
    }
    // Tear-down calls this before it closes the Lua state and clears the current host, so the
    // widget is destroyed while both still exist. A widget held anywhere else has to be freed by
    // its own test.
    void DropWidgets() override { m_stream.reset(); }

    // Declared before the widget because members are destroyed in reverse order, and the widget's
    // handlers keep a pointer to this recorder.
    ClipEvents m_events;
    std::unique_ptr<UIStreamWidget> m_stream;
};

TEST_F(StreamWidgetTest, ASingleClipLoopsAndStartsOnce) {
    MakeShortClips({"a"});
    m_stream = Stream("'a'");
    Step(*m_stream);
    ASSERT_NE(m_stream->GetClip(), nullptr);
    EXPECT_TRUE(m_stream->GetClip()->IsLooping());

    // Play until the clip's time has gone round at least twice.
    graphics::TheoraStream* clip = m_stream->GetClip();
    float last = clip->GetLastTime();
    int32_t wraps = 0;
    // A loop shows only as the clip's time dropping below the last reading, for example from 0.25
    // to 0.05. A closed clip reads as 0 and could count as a drop too, so the pointer check after
    // the loop is needed to tell looping from reopening.
    ASSERT_TRUE(PlayUntil(*m_stream, [&] {
        const float now = m_stream->GetClip() ? m_stream->GetClip()->GetLastTime() : 0.0f;
        if (now < last) ++wraps;
        last = now;
        return wraps >= 2;
    }));
    EXPECT_EQ(m_stream->GetClip(), clip) << "the same clip keeps playing";
    // Going round raises neither event: after two wraps there is still the one start and no end.
    EXPECT_EQ(m_events.Count(ui::kEventClipStarted), 1);
    EXPECT_EQ(m_events.Count(ui::kEventClipEnded), 0);
}

TEST_F(StreamWidgetTest, PlaysTheListInOrderAndRaisesOneEndPerClip) {
    MakeShortClips({"a", "b", "c"});
    m_stream = Stream("'a', 'b', 'c'");
    // Five starts from three entries take the list past its end, which shows that it begins again
    // at entry 0.
    ASSERT_TRUE(PlayUntil(*m_stream, [&] { return m_events.Count(ui::kEventClipStarted) >= 5; }));
    const std::vector<int32_t> started = m_events.Values(ui::kEventClipStarted);
    EXPECT_EQ(std::vector<int32_t>(started.begin(), started.begin() + 5), (std::vector<int32_t>{0, 1, 2, 0, 1}));
    // Every clip but the one still playing has ended, so five starts go with four ends.
    EXPECT_EQ(m_events.Count(ui::kEventClipEnded), m_events.Count(ui::kEventClipStarted) - 1);
    ASSERT_NE(m_stream->GetClip(), nullptr);
    EXPECT_FALSE(m_stream->GetClip()->IsLooping()) << "a clip of a longer list plays once";
}

TEST_F(StreamWidgetTest, AQueuedEntryEndsTheClipAndPlaysNext) {
    // Five seconds is far longer than the two steps taken here, so an end event can come only from
    // the queued entry and not from a clip running out.
    const clipgen::Recipe longClip = SmallClip(5.0);
    MakeClip("a", longClip);
    MakeClip("b", longClip);
    MakeClip("c", longClip);
    m_stream = Stream("'a', 'b', 'c'");
    Step(*m_stream);
    ASSERT_EQ(m_stream->GetCurrentIndex(), 0);

    m_stream->QueueStream(0);  // the current entry: ignored
    m_stream->QueueStream(7);  // not an entry: ignored
    // An index of -1 means that nothing is queued, so neither call above left a request behind.
    EXPECT_EQ(m_stream->GetQueuedIndex(), -1);
    m_stream->QueueStream(2);
    // One step is enough for both halves of the change: the old clip ends and the queued one
    // starts, with entry 1 passed over.
    Step(*m_stream);
    EXPECT_EQ(m_stream->GetCurrentIndex(), 2);
    EXPECT_EQ(m_events.Values(ui::kEventClipStarted), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m_events.Count(ui::kEventClipEnded), 1);
}

TEST_F(StreamWidgetTest, RandomModePlaysEveryClipBeforeRepeatingAny) {
    MakeShortClips({"a", "b", "c", "d"});
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed makes the sequence of std::rand repeatable, and the trace names the seed of
        // a failing round.
        std::srand(seed);
        // Emptying the recorder also drops its probe, so this has to come before Stream, which
        // attaches it again. The widget of the previous seed lives on until the assignment below
        // replaces it.
        m_events = ClipEvents();
        m_stream = Stream("'a', 'b', 'c', 'd'", true);
        ASSERT_TRUE(PlayUntil(*m_stream, [&] { return m_events.Count(ui::kEventClipStarted) >= 8; }));
        const std::vector<int32_t> started = m_events.Values(ui::kEventClipStarted);
        // Two rounds of four: each plays every clip once.
        for (long round : {0L, 4L}) {
            // A set keeps one copy of each value, so picks 2, 0, 3, 1 give a size of 4 while 2, 0,
            // 2, 1 would give 3.
            const std::set<int32_t> picked(started.begin() + round, started.begin() + round + 4);
            EXPECT_EQ(picked.size(), 4u) << "round from pick " << round;
        }
        // Pick 3 closes the first round and pick 4 opens the second. The two sets above cannot
        // show a repeat across that border, so it is checked by itself.
        EXPECT_NE(started[4], started[3]) << "a new round never starts with the clip just played";
    }
}

TEST_F(StreamWidgetTest, AClipThatFailsToOpenIsDroppedFromTheList) {
    struct Case {
        const char* name;
        const char* streams;
        // The names expected in the list once the failing ones have been reached and dropped.
        std::vector<std::string> left;
        std::vector<int32_t> played;  // the first entries started, as indices of what is left
    };
    // Indices count in the shortened list: with 'a', 'missing', 'b' the entry b moves from 2 to 1
    // when the middle one goes, which gives 0, 1, 0. In the last case a starts twice, although a
    // lone clip would loop without a second start event; its first play is a single pass because
    // the list still holds three names then.
    const Case cases[] = {
        {"in the middle", "'a', 'missing', 'b'", {"a", "b"}, {0, 1, 0}},
        {"the last entry: the list starts again", "'a', 'b', 'missing'", {"a", "b"}, {0, 1, 0}},
        {"the first entry", "'missing', 'a', 'b'", {"a", "b"}, {0, 1, 0}},
        {"two in a row at the end", "'a', 'missing', 'gone'", {"a"}, {0, 0}},
    };
    // Only these two get a file; the names 'missing' and 'gone' have none, and that is what makes
    // them fail.
    MakeShortClips({"a", "b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events = ClipEvents();
        m_stream = Stream(c.streams);
        const size_t wanted = c.played.size();
        ASSERT_TRUE(PlayUntil(*m_stream, [&] { return m_events.Values(ui::kEventClipStarted).size() >= wanted; }));
        EXPECT_EQ(m_stream->GetStreams(), c.left);
        const std::vector<int32_t> started = m_events.Values(ui::kEventClipStarted);
        // The wait asks for at least the wanted number of starts, so just that many from the front
        // are compared.
        EXPECT_EQ(std::vector<int32_t>(started.begin(), started.begin() + static_cast<long>(wanted)), c.played);
    }
}

TEST_F(StreamWidgetTest, NothingOpensWhenEveryClipFails) {
    m_stream = Stream("'missing', 'gone'");
    // Several frames rather than one, so that a later retry would show as well.
    StepFrames(*m_stream, 3);
    EXPECT_TRUE(m_stream->GetStreams().empty());
    EXPECT_EQ(m_stream->GetClip(), nullptr);
    EXPECT_EQ(m_stream->GetCurrentIndex(), -1);
    EXPECT_EQ(m_events.Count(ui::kEventClipStarted), 0);
}

TEST_F(StreamWidgetTest, HidingClosesTheClipAndShowingReopensTheCurrentEntry) {
    const clipgen::Recipe longClip = SmallClip(5.0);
    MakeClip("a", longClip);
    MakeClip("b", longClip);
    auto parent = std::make_unique<ui::UIWidget>(nullptr, "Panel");
    m_stream = Stream("'a', 'b'");
    // The panel takes a raw pointer, so the unique_ptr gives up the widget here and is empty from
    // then on. The plain pointer is good only while the panel lives.
    UIStreamWidget* stream = m_stream.release();
    ASSERT_TRUE(parent->AddChild(stream));
    m_stream.reset();
    // Starting at entry 1 matters for the checks below: reopening at index 1 then proves that the
    // place in the list was kept, where index 0 could also mean a fresh start.
    stream->QueueStream(1);
    Step(*parent);
    ASSERT_NE(stream->GetClip(), nullptr);
    ASSERT_EQ(stream->GetCurrentIndex(), 1);

    // Hides the panel first and then the widget itself. Each pass ends with everything visible and
    // a clip open, which the next pass needs as its starting point.
    for (ui::UIWidget* hidden : {static_cast<ui::UIWidget*>(parent.get()), static_cast<ui::UIWidget*>(stream)}) {
        SCOPED_TRACE(hidden == stream ? "the widget hidden" : "its panel hidden");
        const int32_t startedBefore = m_events.Count(ui::kEventClipStarted);
        hidden->SetVisible(false);
        // Hiding closes the clip at once, before any tick.
        EXPECT_EQ(stream->GetClip(), nullptr);
        // Ticks the stream widget directly instead of through its panel, so the frames reach it
        // whatever a hidden panel does about its children.
        StepFrames(*stream, 3);
        EXPECT_EQ(stream->GetClip(), nullptr) << "nothing opens while hidden";
        hidden->SetVisible(true);
        Step(*parent);
        ASSERT_NE(stream->GetClip(), nullptr);
        EXPECT_EQ(stream->GetCurrentIndex(), 1);
        // Reopening counts as a new start, so a listener hears one more start event each time the
        // widget is shown again.
        EXPECT_EQ(m_events.Count(ui::kEventClipStarted), startedBefore + 1);
    }
    // DropWidgets knows only the fixture's own pointer, which is empty here, so the panel has to
    // be freed before the test ends.
    parent.reset();
}

// A caller's value stays with its entry when entries before it go: a clip that fails or a
// name removed.
TEST_F(StreamWidgetTest, EachEntryKeepsItsValueWhenOthersAreDropped) {
    MakeShortClips({"a", "b"});
    // Only the addresses of these four matter: each is a distinct value to find again beside its
    // name.
    int first = 0, dropped = 0, second = 0, removed = 0;
    m_stream = Stream("");
    m_stream->AddStream("gone", &removed);
    m_stream->AddStream("a", &first);
    m_stream->AddStream("missing", &dropped);
    m_stream->AddStream("b", &second);
    // Removing the first entry moves a from index 1 to 0 before anything plays; the failing name
    // between a and b goes later, during play. Both ways of shortening the list must move the
    // values along with the names.
    m_stream->RemoveStream("gone");
    // The second start is b's, and the failing name stands before it, so that name has been tried
    // and dropped by then.
    ASSERT_TRUE(PlayUntil(*m_stream, [&] { return m_events.Values(ui::kEventClipStarted).size() >= 2; }));
    EXPECT_EQ(m_stream->GetStreams(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_stream->GetStreamData(0), &first);
    EXPECT_EQ(m_stream->GetStreamData(1), &second);
    // An index past the end or below zero gives null instead of reading outside the list.
    EXPECT_EQ(m_stream->GetStreamData(2), nullptr);
    EXPECT_EQ(m_stream->GetStreamData(-1), nullptr);
    m_stream->ClearStreams();
    EXPECT_EQ(m_stream->GetStreamData(0), nullptr);
}

TEST_F(StreamWidgetTest, TheListCanBeEditedWhilePlaying) {
    const clipgen::Recipe longClip = SmallClip(5.0);
    MakeClip("a", longClip);
    MakeClip("b", longClip);
    m_stream = Stream("'a'");
    Step(*m_stream);
    ASSERT_TRUE(m_stream->GetClip()->IsLooping());
    m_stream->AddStream("b");
    // An empty name is not added, as the next check shows.
    m_stream->AddStream("");
    EXPECT_EQ(m_stream->GetStreams(), (std::vector<std::string>{"a", "b"}));
    // The change reaches the clip that is already open, with no step in between; if it went on
    // looping, b would never get its turn.
    EXPECT_FALSE(m_stream->GetClip()->IsLooping()) << "two entries: each plays once";

    // Names are matched without regard to case, so "A" removes the entry "a".
    m_stream->RemoveStream("A");
    EXPECT_EQ(m_stream->GetClip(), nullptr) << "the entry playing was removed";
    EXPECT_EQ(m_stream->GetStreams(), (std::vector<std::string>{"b"}));
    // After the removal the index already names b, although b opens only with the next step.
    EXPECT_EQ(m_stream->GetCurrentIndex(), 0);
    Step(*m_stream);
    ASSERT_NE(m_stream->GetClip(), nullptr);
    EXPECT_TRUE(m_stream->GetClip()->IsLooping());

    m_stream->ClearStreams();
    EXPECT_EQ(m_stream->GetClip(), nullptr);
    EXPECT_EQ(m_stream->GetCurrentIndex(), -1);
    Step(*m_stream);
    EXPECT_EQ(m_stream->GetClip(), nullptr);
}

TEST_F(StreamWidgetTest, ThePictureKeepsItsAspect) {
    struct Case {
        const char* name;
        int32_t width, height;  // the clip, pixels
        math::Vec2 size;        // the widget; the screen is square
        math::Vec2 offset, drawn;
        float cropU;            // cut off at each side, as a share of the picture's texture width
    };
    // In the first case a 16:9 picture 0.3 high would be 0.5333 wide; 0.4 of that shows, which is
    // 0.75 of it, so 0.125 is cut at each side. In the second a 4:3 picture 0.36 high is 0.48
    // wide, leaving 0.16 of the 0.64, a band of 0.08 at each side.
    const Case cases[] = {
        {"16:9 in 4:3 is cropped at its sides", 64, 36, {0.4f, 0.3f}, {0.0f, 0.0f}, {0.4f, 0.3f}, 0.125f},
        {"4:3 in 16:9 is centred between bands", 48, 36, {0.64f, 0.36f}, {0.08f, 0.0f}, {0.48f, 0.36f}, 0.0f},
        {"the same aspect fills the widget", 64, 36, {0.64f, 0.36f}, {0.0f, 0.0f}, {0.64f, 0.36f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeClip("fit", SmallClip(0.5, c.width, c.height));
        m_stream = Load<UIStreamWidget>("{ Name = 'W', Size = { " + std::to_string(c.size.x) + ", " +
                                        std::to_string(c.size.y) + " }, Streams = { 'fit' } }");
        Step(*m_stream);
        ASSERT_NE(m_stream->GetClip(), nullptr);
        const ui::VideoFit& fit = m_stream->GetFit();
        // The picture may cover only part of its texture, so the crop is a share of that part.
        // With a valid width of 0.5 and a crop of 0.125 the drawn span runs from 0.0625 to 0.4375.
        const math::Vec2 valid = m_stream->GetClip()->GetUVScale();
        EXPECT_NEAR(fit.offset.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(fit.offset.y, c.offset.y, 1e-4f);
        EXPECT_NEAR(fit.size.x, c.drawn.x, 1e-4f);
        EXPECT_NEAR(fit.size.y, c.drawn.y, 1e-4f);
        EXPECT_NEAR(fit.uv0.x, c.cropU * valid.x, 1e-4f);
        EXPECT_NEAR(fit.uv1.x, valid.x - c.cropU * valid.x, 1e-4f);
        EXPECT_NEAR(fit.uv1.y, valid.y, 1e-4f);
        // The next case writes a different picture under the same name, so the widget and the
        // registry entry both go first; otherwise the earlier clip could be found again.
        m_stream.reset();
        graphics::TheoraStream::ResetRegistry();
    }
}

TEST_F(StreamWidgetTest, DrawsThePictureBetweenBands) {
    MakeClip("red", SmallClip(2.0, 32, 32, 0xFF0000));
    // A square clip in a widget twice as wide as high: bands of a quarter of its width.
    m_stream = Load<UIStreamWidget>("{ Name = 'W', Pos = { 0, 0.25 }, Size = { 1, 0.5 }, Streams = { 'red' } }");
    // An open clip may not have a picture yet, so the wait is for readiness and not just for the
    // pointer.
    ASSERT_TRUE(PlayUntil(*m_stream, [&] { return m_stream->GetClip() && m_stream->GetClip()->IsReady(); }));
    const std::vector<uint32_t> pixels = Draw(*m_stream);
    // Lossy coding and colour conversion shift the red a little, so each channel gets a margin
    // instead of an exact match.
    const auto isRed = [](uint32_t argb) {
        return ((argb >> 16) & 0xFFu) > 0xC0u && ((argb >> 8) & 0xFFu) < 0x40u && (argb & 0xFFu) < 0x40u;
    };
    // On the 64 x 64 screen the widget covers rows 16 to 48 and the picture columns 16 to 48. The
    // point (18, 20) is just inside the picture's corner, 8 and 56 fall in the bands, and row 8 is
    // above the widget. The band checks mask out alpha and compare colour alone.
    EXPECT_TRUE(isRed(PixelAt(pixels, 32, 32))) << std::hex << PixelAt(pixels, 32, 32);
    EXPECT_TRUE(isRed(PixelAt(pixels, 18, 20)));
    EXPECT_EQ(PixelAt(pixels, 8, 32) & 0x00FFFFFFu, 0u) << "left band";
    EXPECT_EQ(PixelAt(pixels, 56, 32) & 0x00FFFFFFu, 0u) << "right band";
    EXPECT_EQ(PixelAt(pixels, 32, 8) & 0x00FFFFFFu, 0u) << "above the widget";
}

TEST_F(StreamWidgetTest, KeysRoundTripAndTheFactoryKnowsTheKind) {
    // The factory can make a widget of type 'stream' only once the video kinds are registered.
    ui::RegisterVideoKinds();
    ASSERT_TRUE(script::ScriptHelper::DoString(
        m_state, "W = { Type = 'stream', Name = 'W', Streams = { 'a', 7, 'b' }, RandomStream = 1 }"));
    std::unique_ptr<ui::UIWidget> made(
        ui::CreateWidgetFromTable(nullptr, script::ScriptHelper::GetGlobalTable(m_state, "W")));
    auto* stream = dynamic_cast<UIStreamWidget*>(made.get());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetKind(), ui::kKindStream);
    EXPECT_EQ(stream->GetStreams(), (std::vector<std::string>{"a", "b"})) << "non-strings are passed over";
    EXPECT_TRUE(stream->IsRandom());

    const std::string saved = widgettest::SavedPanelText(*stream);
    EXPECT_NE(saved.find("RandomStream = 1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"a\",\n"), std::string::npos) << saved;
    // Running the saved text defines the global table Panel, which the second widget loads from,
    // so this checks that the output is valid Lua as well as complete.
    ASSERT_TRUE(script::ScriptHelper::DoString(m_state, saved));
    UIStreamWidget reloaded(nullptr, "R");
    reloaded.Load(script::ScriptHelper::GetGlobalTable(m_state, "Panel"));
    EXPECT_EQ(reloaded.GetStreams(), stream->GetStreams());
    EXPECT_TRUE(reloaded.IsRandom());

    stream->SetRandom(false);
    EXPECT_EQ(widgettest::SavedPanelText(*stream).find("RandomStream"), std::string::npos)
        << "written only when on";

    // The clone comes back as a raw pointer that the caller owns.
    std::unique_ptr<ui::UIWidget> clone(stream->Clone());
    auto* copy = dynamic_cast<UIStreamWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStreams(), stream->GetStreams());
    EXPECT_EQ(copy->GetClip(), nullptr);
}

}  // namespace
}  // namespace videowidgettest
