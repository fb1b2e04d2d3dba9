// The key strip of a cutscene timeline on the recording renderer: cells and rows, the key
// boxes and labels drawn, hit tests, and keys dragged and dropped with and without Ctrl.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/modifier_keys.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/input_test_support.h"

namespace timeline_strip_test {

using cutscene::CutsceneTimeline;
using cutscene::TimelineFloatKey;
using cutscene::TimelineKeySelection;
using cutscene::TimelineView;
using math::Vec2;
using Frames = std::vector<int32_t>;

// Colours are packed with alpha in the top byte, then red, green and blue.
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// On this screen one pixel is 0.001 wide and 0.002 high in screen units, so the two-pixel margin
// of the outline tests is 0.002 across and 0.004 down.
constexpr float kScreenWidth = 1000.0f;
constexpr float kScreenHeight = 500.0f;

// Records the labels drawn with it.
class LabelFont : public fonts::Font {
public:
    struct Label {
        std::string text;
        Vec2 position;
        Vec2 box;
        int32_t flags;
        uint32_t colour;
    };

    LabelFont() : Font("labels") {}
    // Wide text is dropped, so only labels drawn through Draw are recorded.
    void DrawW(const std::u16string&, const Vec2&, const Vec2&, int32_t, uint32_t) override {}
    void Draw(const std::string& text, const Vec2& position, const Vec2& box, int32_t flags,
              uint32_t colour) override {
        labels.push_back({text, position, box, flags, colour});
    }
    void BindTexture(bool) override {}

    std::vector<Label> labels;
};

// A debug box as it reached the renderer, in screen units.
struct Shape {
    uint32_t colour;
    float left, top, right, bottom;
};

// Three tracks, the middle one without keys: Pos (green) keys at 0 and 10, Alpha (red) a
// key at 20. The key area starts at (0.1, 0.2), 0.5 x 0.3 for 50 frames: cells of 0.01 x 0.1.
class TimelineStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_graphics->SetResolution(static_cast<uint32_t>(kScreenWidth), static_cast<uint32_t>(kScreenHeight));
        dd::Manager::Instance().Flush();  // whatever an earlier test left queued
        // The manager is given a pointer to a font that lives in this fixture. TearDown has to put
        // the old one back, or the manager would be left with a dangling pointer after the test.
        m_previousFont = fonts::FontManager::Instance().GetDefaultFont();
        fonts::FontManager::Instance().SetDefaultFont(&m_font);

        // The order of these calls sets the order of the rows: Pos comes before Empty, and Empty
        // before Alpha.
        m_pos = m_timeline.AddTimeline("Pos", std::make_unique<TimelineFloatKey>(), kGreen);
        m_timeline.AddTimeline("Empty", std::make_unique<TimelineFloatKey>(), kWhite);
        m_alpha = m_timeline.AddTimeline("Alpha", std::make_unique<TimelineFloatKey>(), kRed);
        m_timeline.SetFloatKey("Pos", 0, 0.0f);
        m_timeline.SetFloatKey("Pos", 10, 1.0f);
        m_timeline.SetFloatKey("Alpha", 20, 1.0f);

        m_view.origin = Vec2(0.1f, 0.2f);
        m_view.width = 0.5f;
        m_view.height = 0.3f;
        m_view.emptyRowHeight = 0.05f;
        m_view.labelOrigin = Vec2(0.0f, 0.2f);
        m_view.firstFrame = 0;
        m_view.frameCount = 50;
        InvertBounds();
    }
    void TearDown() override { fonts::FontManager::Instance().SetDefaultFont(m_previousFont); }

    // Bounds that any box grows.
    void InvertBounds() {
        // With the minimum at 1 and the maximum at 0, the first box inside the screen replaces all
        // four values.
        m_view.boundsMinX = m_view.boundsMinY = 1.0f;
        m_view.boundsMaxX = m_view.boundsMaxY = 0.0f;
    }

    // Flushes the debug shapes: filled boxes and outlines (a filled box brings an outline of
    // its own colour too).
    void FlushShapes(std::vector<Shape>& fills, std::vector<Shape>& outlines) {
        // Clears what was recorded before, so that only the draws of this flush are read.
        m_graphics->ClearRecord();
        dd::Manager::Instance().Flush();
        // Shapes are collected in the order they were drawn, and the expected lists in the tests
        // depend on that order.
        for (const auto& draw : m_graphics->Draws()) {
            const bool fill = draw.primitive == graphics::kPrimitiveTriangleList;
            const size_t step = fill ? 6 : 8;  // two triangles; four lines
            for (size_t i = 0; i + step <= draw.vertices.size(); i += step) {
                // The box starts inside out, and the loop widens it to the smallest rectangle
                // around its vertices. The colour is taken from the first vertex alone.
                Shape shape{draw.vertices[i].colour, 1e9f, 1e9f, -1e9f, -1e9f};
                for (size_t k = i; k < i + step; ++k) {
                    // Vertices arrive in pixels; dividing by the screen size turns them back into
                    // the units of the view, so 295 across becomes 0.295.
                    shape.left = std::min(shape.left, draw.vertices[k].x / kScreenWidth);
                    shape.top = std::min(shape.top, draw.vertices[k].y / kScreenHeight);
                    shape.right = std::max(shape.right, draw.vertices[k].x / kScreenWidth);
                    shape.bottom = std::max(shape.bottom, draw.vertices[k].y / kScreenHeight);
                }
                (fill ? fills : outlines).push_back(shape);
            }
        }
    }
    // Outlines are thrown away, because each filled box brings one along. The flush empties the
    // queue, so a second call without drawing in between finds nothing.
    std::vector<Shape> Fills() {
        std::vector<Shape> fills, outlines;
        FlushShapes(fills, outlines);
        return fills;
    }
    std::vector<Shape> Outlines() {
        std::vector<Shape> fills, outlines;
        FlushShapes(fills, outlines);
        // Dragging draws outlines only, so a filled box here means that something else was left in
        // the queue.
        EXPECT_TRUE(fills.empty());
        return outlines;
    }

    static void ExpectShapes(const std::vector<Shape>& shapes, const std::vector<Shape>& expected,
                             const std::string& what) {
        // Stops the loop from indexing past the shorter list. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(shapes.size(), expected.size()) << what;
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i].colour, expected[i].colour) << what << " box " << i;
            // The tolerance is a tenth of a pixel across and a twentieth down.
            EXPECT_NEAR(shapes[i].left, expected[i].left, 1e-4f) << what << " box " << i;
            EXPECT_NEAR(shapes[i].top, expected[i].top, 1e-4f) << what << " box " << i;
            EXPECT_NEAR(shapes[i].right, expected[i].right, 1e-4f) << what << " box " << i;
            EXPECT_NEAR(shapes[i].bottom, expected[i].bottom, 1e-4f) << what << " box " << i;
        }
    }

    // A point on the key strip that DragKey reads as the frame (the view of the drag tests:
    // one frame per 1/100 across from x = 0).
    static Vec2 AtFrame(int32_t frame) { return Vec2((static_cast<float>(frame) + 0.5f) / 100.0f, 0.35f); }
    // The middle of a key's box on the first row in that view.
    static Vec2 KeyCentre(int32_t frame) { return Vec2(static_cast<float>(frame) / 100.0f, 0.35f); }
    void UseDragView() {
        m_view.origin = Vec2(0.0f, 0.2f);
        m_view.width = 1.0f;
        m_view.frameCount = 100;
    }

    Frames PosFrames() {
        Frames frames;
        // With -1 for both limits all keys come back, even one at a negative frame. They are
        // listed from the highest frame down, which is why the expected lists read {14, 0}.
        m_pos->GetKeyFrames(-1, -1, frames);
        return frames;
    }

    testsupport::ScopedRecordingGraphics m_graphics;
    // Tests hold Ctrl down by adding its code to systemKeysDown.
    inputtest::FakeInputHost m_input;
    LabelFont m_font;
    fonts::Font* m_previousFont = nullptr;
    CutsceneTimeline m_timeline;
    // Borrowed from m_timeline, which took over the tracks; used to compare identities and to read
    // keys.
    cutscene::TimelineAbstractBase* m_pos = nullptr;
    cutscene::TimelineAbstractBase* m_alpha = nullptr;
    TimelineView m_view;
};

TEST_F(TimelineStripTest, CellsAndRowsCountEveryTrackButPlaceOnlyTheShownOnes) {
    // All three tracks are counted, including the empty one: 0.5 / 50 across and 0.3 / 3 down.
    const Vec2 cell = m_view.GetCellSize(3);
    EXPECT_FLOAT_EQ(cell.x, 0.01f);
    EXPECT_FLOAT_EQ(cell.y, 0.1f);

    const struct {
        const char* what;
        bool hideEmpty;
        const char* filter;
        bool singleRow;
        float alphaTop;
    } cases[] = {
        {"empty track hidden", true, "", false, 0.4f},   // row 2
        {"empty track shown", false, "", false, 0.5f},   // row 3
        {"filtered", true, "Alpha", false, 0.3f},        // row 1
        {"single row", true, "", true, 0.2f},
    };
    // The settings stay in force from one case to the next, so each pass sets all three. A row's
    // top is 0.2 plus its number times 0.1, so Alpha in row 2 starts at 0.4. Filtering moves it up
    // to row 1 but leaves the cell height at 0.1, since the cells still count every track.
    for (const auto& c : cases) {
        m_timeline.SetHideEmptyTracks(c.hideEmpty);
        m_view.filter.Parse(c.filter);
        m_view.singleRow = c.singleRow;
        Vec2 min, max;
        m_timeline.GetKeyRect(20, m_alpha, min, max, m_view);
        // Frame 20 lies at 0.1 + 20 * 0.01 = 0.3, and half a cell to the left of it is 0.295.
        EXPECT_NEAR(min.x, 0.295f, 1e-6f) << c.what;  // centred on frame 20
        EXPECT_NEAR(min.y, c.alphaTop, 1e-6f) << c.what;
        EXPECT_NEAR(max.x - min.x, 0.01f, 1e-6f) << c.what;
        // In single-row mode a key fills the full height of the view.
        EXPECT_NEAR(max.y - min.y, c.singleRow ? 0.3f : 0.1f, 1e-6f) << c.what;
    }
}

TEST_F(TimelineStripTest, DrawKeysBoxesTheVisibleKeysInTrackColoursAndLabelsTheRows) {
    const struct {
        const char* what;
        int32_t firstFrame, frameCount;
        const char* filter;
        bool singleRow;
        // Within a track the later key is drawn first, so the box at frame 10 comes before the one
        // at frame 0.
        std::vector<Shape> boxes;
        // The track without keys gets no label, as hiding empty tracks is in force unless a test
        // turns it off.
        std::vector<std::string> labels;
    } cases[] = {
        {"all",
         0,
         50,
         "",
         false,
         {{kGreen, 0.195f, 0.3f, 0.205f, 0.4f}, {kGreen, 0.095f, 0.3f, 0.105f, 0.4f}, {kRed, 0.295f, 0.4f, 0.305f, 0.5f}},
         {"Pos", "Alpha"}},
        // Frames 5 to 15 in cells of 0.05: Alpha's row is still labelled.
        {"a window of frames", 5, 10, "", false, {{kGreen, 0.325f, 0.3f, 0.375f, 0.4f}}, {"Pos", "Alpha"}},
        {"filtered", 0, 50, "alpha", false, {{kRed, 0.295f, 0.3f, 0.305f, 0.4f}}, {"Alpha"}},
        {"single row",
         0,
         50,
         "",
         true,
         {{kGreen, 0.195f, 0.2f, 0.205f, 0.5f}, {kGreen, 0.095f, 0.2f, 0.105f, 0.5f}, {kRed, 0.295f, 0.2f, 0.305f, 0.5f}},
         {}},
    };
    for (const auto& c : cases) {
        // For the window from frame 5, a cell is 0.5 / 10 = 0.05 wide. The key at 10 is centred on
        // 0.1 + 5 * 0.05 = 0.35, and half a cell either side gives 0.325 to 0.375. The keys at 0
        // and 20 fall outside and draw no box.
        m_view.firstFrame = c.firstFrame;
        m_view.frameCount = c.frameCount;
        // The lower-case "alpha" has to find the track "Alpha", so the filter ignores capitals.
        // Empty text shows all tracks again.
        m_view.filter.Parse(c.filter);
        m_view.singleRow = c.singleRow;
        m_font.labels.clear();
        // DrawKeys only widens the bounds, so those of the case before would hide a wrong result
        // here.
        InvertBounds();
        m_timeline.DrawKeys(m_view);

        ExpectShapes(Fills(), c.boxes, c.what);
        ASSERT_EQ(m_font.labels.size(), c.labels.size()) << c.what;
        const float cellHeight = m_view.GetCellSize(3).y;
        for (size_t row = 0; row < c.labels.size(); ++row) {
            const LabelFont::Label& label = m_font.labels[row];
            EXPECT_EQ(label.text, c.labels[row]) << c.what;
            EXPECT_FLOAT_EQ(label.position.x, 0.0f) << c.what;
            // Labels sit half a cell above the top of their row's boxes: the first is at 0.25,
            // while its boxes start at 0.3.
            EXPECT_NEAR(label.position.y, 0.2f + (static_cast<float>(row) + 0.5f) * cellHeight, 1e-6f) << c.what;
            EXPECT_EQ(label.box.x, 1.0f);
            EXPECT_EQ(label.flags, 64);
            EXPECT_EQ(label.colour, kWhite);
        }
        // The bounds enclose the boxes drawn.
        if (!c.boxes.empty()) {
            float left = 1.0f, bottom = 0.0f;
            for (const Shape& box : c.boxes) {
                left = std::min(left, box.left);
                bottom = std::max(bottom, box.bottom);
            }
            EXPECT_NEAR(m_view.boundsMinX, left, 1e-6f) << c.what;
            EXPECT_NEAR(m_view.boundsMaxY, bottom, 1e-6f) << c.what;
        }
    }
}

TEST_F(TimelineStripTest, WithoutRowsTheBoundsBecomeTheEmptyRowAndWithoutAFontNothingIsDrawn) {
    // No row is left to draw, so the bounds must fall back to a fixed strip instead of staying
    // inside out.
    m_view.filter.Parse("Empty");  // the one track it shows is hidden
    m_timeline.DrawKeys(m_view);
    EXPECT_FLOAT_EQ(m_view.boundsMinX, 0.1f);
    EXPECT_FLOAT_EQ(m_view.boundsMinY, 0.2f);
    EXPECT_FLOAT_EQ(m_view.boundsMaxX, 0.5f);  // the width, not origin + width
    // The origin at 0.2 plus the empty row height of 0.05.
    EXPECT_FLOAT_EQ(m_view.boundsMaxY, 0.25f);
    EXPECT_TRUE(m_font.labels.empty());

    fonts::FontManager::Instance().SetDefaultFont(nullptr);
    // Opens the filter again, so that rows would be drawn and the missing font is the only reason
    // for an empty result.
    m_view.filter.Parse("");
    InvertBounds();
    m_timeline.DrawKeys(m_view);
    // Nothing was flushed since the start of the test, so this also shows that the first DrawKeys
    // queued no filled box.
    EXPECT_TRUE(Fills().empty());
    // Without a font DrawKeys returns before it touches the bounds, not even setting the empty
    // row.
    EXPECT_EQ(m_view.boundsMinX, 1.0f);
}

TEST_F(TimelineStripTest, PickKeyGrabsTheKeyUnderThePointEdgesIncluded) {
    Vec2 min, max;
    // Row 2 is Alpha's while the empty track is hidden. Using the corners as KeyBox computed them
    // makes the edge cases exact, with no rounding between the box and the point.
    m_timeline.KeyBox(20, 2, min, max, m_view);
    const struct {
        const char* what;
        Vec2 point;
        cutscene::TimelineAbstractBase* track;
        int32_t frame;
    } cases[] = {
        {"inside", Vec2(0.2f, 0.35f), m_pos, 10},
        {"top-left corner", min, m_alpha, 20},
        {"bottom-right corner", max, m_alpha, 20},
        {"between keys", Vec2(0.15f, 0.35f), nullptr, 0},
        {"above the rows", Vec2(0.2f, 0.25f), nullptr, 0},
    };
    // The selection starts out active with frame 99, so a miss has to clear it and not merely
    // leave it alone.
    for (const auto& c : cases) {
        TimelineKeySelection selection;
        selection.active = true;
        selection.fromFrame = selection.toFrame = 99;
        EXPECT_EQ(m_timeline.PickKey(c.point, m_view, selection), c.track != nullptr) << c.what;
        EXPECT_EQ(selection.active, c.track != nullptr) << c.what;
        EXPECT_EQ(selection.track, c.track) << c.what;
        EXPECT_EQ(selection.fromFrame, c.frame) << c.what;
        EXPECT_EQ(selection.toFrame, c.frame) << c.what;
    }
}

TEST_F(TimelineStripTest, ASingleKeyFollowsTheMouseAndStopsShortOfATakenFrame) {
    UseDragView();
    TimelineKeySelection selection;
    ASSERT_TRUE(m_timeline.PickKey(KeyCentre(10), m_view, selection));
    ASSERT_EQ(selection.fromFrame, 10);

    // Without Ctrl the key moves during the drag itself, and fromFrame moves along with it, so the
    // next call starts from where the key now is.
    EXPECT_TRUE(m_timeline.DragKey(AtFrame(14), m_view, selection));
    EXPECT_EQ(PosFrames(), (Frames{14, 0}));
    EXPECT_EQ(selection.fromFrame, 14);
    // The outline: the key's box at frame 14, two pixels larger on every side.
    ExpectShapes(Outlines(), {{kWhite, 0.135f - 0.002f, 0.3f - 0.004f, 0.145f + 0.002f, 0.4f + 0.004f}}, "drag");

    // Moving here would overwrite the key at 0. The key stays at 14, and fromFrame with it, while
    // toFrame still records the frame under the mouse.
    EXPECT_TRUE(m_timeline.DragKey(AtFrame(0), m_view, selection));  // taken by the other key
    EXPECT_EQ(PosFrames(), (Frames{14, 0}));
    EXPECT_EQ(selection.fromFrame, 14);
    EXPECT_EQ(selection.toFrame, 0);

    // The drop makes the last move itself, from 14 to 30, and then empties the selection.
    EXPECT_TRUE(m_timeline.DropKey(AtFrame(30), m_view, selection));
    EXPECT_EQ(PosFrames(), (Frames{30, 0}));
    EXPECT_FALSE(selection.active);
    EXPECT_EQ(selection.track, nullptr);

    // A view without width still gives a frame of the view.
    ASSERT_TRUE(m_timeline.PickKey(KeyCentre(30), m_view, selection));
    // Frames cannot be worked out from a width of zero. A point on the left edge gives frame 0,
    // and one to the right of it gives the end of the view, 0 + 100.
    m_view.width = 0.0f;
    EXPECT_TRUE(m_timeline.DragKey(Vec2(0.0f, 0.35f), m_view, selection));
    EXPECT_EQ(selection.toFrame, 0);
    EXPECT_TRUE(m_timeline.DragKey(AtFrame(40), m_view, selection));
    EXPECT_EQ(selection.toFrame, 100);
    EXPECT_EQ(PosFrames(), (Frames{100, 0}));  // key 30 went to the last frame
    m_timeline.DropKey(AtFrame(40), m_view, selection);
    // Called to empty the queue of the outlines from the drags above; the result is not needed.
    Outlines();

    // Nothing grabbed: nothing to drag or drop.
    EXPECT_FALSE(m_timeline.DragKey(AtFrame(5), m_view, selection));
    EXPECT_FALSE(m_timeline.DropKey(AtFrame(5), m_view, selection));
    EXPECT_EQ(PosFrames(), (Frames{100, 0}));
}

TEST_F(TimelineStripTest, DraggingWithCtrlOutlinesTheWholeTrackAtItsTargetAndMovesNothing) {
    UseDragView();
    // Ctrl is down before the key is grabbed, so the whole drag runs in the mode that moves a
    // track as one.
    m_input.systemKeysDown.insert(input::kVkLeftControl);
    TimelineKeySelection selection;
    ASSERT_TRUE(m_timeline.PickKey(KeyCentre(10), m_view, selection));
    EXPECT_TRUE(m_timeline.DragKey(AtFrame(25), m_view, selection));
    // The keys stay put until the drop; only the selection notes the target frame.
    EXPECT_EQ(PosFrames(), (Frames{10, 0}));
    EXPECT_EQ(selection.fromFrame, 10);
    EXPECT_EQ(selection.toFrame, 25);
    // The grabbed key's target, then every key shifted by 15: 10 -> 25 and 0 -> 15.
    const float px = 0.002f, py = 0.004f;
    // Two keys give three outlines, since the grabbed key is drawn once as the target and again
    // among the shifted keys.
    ExpectShapes(Outlines(),
                 {{kWhite, 0.245f - px, 0.3f - py, 0.255f + px, 0.4f + py},
                  {kWhite, 0.245f - px, 0.3f - py, 0.255f + px, 0.4f + py},
                  {kWhite, 0.145f - px, 0.3f - py, 0.155f + px, 0.4f + py}},
                 "ctrl drag");
}

TEST_F(TimelineStripTest, DroppingWithCtrlMovesEveryKeyByTheDeltaEvenPastFrameZero) {
    UseDragView();
    const struct {
        int32_t grabbed, dropped;
        Frames after;
    } cases[] = {
        // Each move would run into a key that has yet to move in the other order.
        {10, 20, {40, 30, 20}},
        {30, 20, {20, 10, 0}},
        {20, 0, {10, 0, -10}},
        {10, 10, {30, 20, 10}},
    };
    for (const auto& c : cases) {
        // Removes the keys from SetUp and from the case before, so each case starts with exactly
        // 10, 20 and 30.
        m_pos->ClearKeys();
        for (int32_t frame : {10, 20, 30}) m_timeline.SetFloatKey("Pos", frame, 1.0f);
        // The key is grabbed without Ctrl, which is pressed only for the drop, so the state at the
        // moment of dropping decides.
        m_input.systemKeysDown.clear();
        TimelineKeySelection selection;
        ASSERT_TRUE(m_timeline.PickKey(KeyCentre(c.grabbed), m_view, selection)) << c.grabbed;
        ASSERT_EQ(selection.track, m_pos);
        // The right Ctrl key is used here and the left one in the drag test, so both have to
        // count.
        m_input.systemKeysDown.insert(input::kVkRightControl);
        // No DragKey comes first, so the drop works out the shift alone. Grabbing 20 and dropping
        // at 0 shifts all keys by -20: 30, 20 and 10 become 10, 0 and -10. Frame 0 is no barrier,
        // and a shift of 0 leaves the keys as they are.
        EXPECT_TRUE(m_timeline.DropKey(AtFrame(c.dropped), m_view, selection));
        EXPECT_EQ(PosFrames(), c.after) << c.grabbed << " -> " << c.dropped;
        EXPECT_FALSE(selection.active);
        dd::Manager::Instance().Flush();
    }
}

}  // namespace timeline_strip_test
