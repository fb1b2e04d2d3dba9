// The debug-draw manager on the recording renderer: what reaches the renderer, in which
// order, with which vertices, and what is dropped.
#include "engine/graphics/debugdraw/dd_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/spline_cache_2d.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace {

using math::Vec2;
using testsupport::RecordingGraphics;

// The screen size all expected pixel positions are worked out from: 0.1 of the width is 80 pixels,
// 0.1 of the height 60.
constexpr float kWidth = 800.0f;
constexpr float kHeight = 600.0f;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
// A full line batch: the batch draws before two more vertices would reach its 3000.
constexpr uint32_t kVerticesPerFullDraw = 2998;

// Runs the process-wide manager against a renderer that records calls. A test queues shapes,
// flushes, then checks the recorded draws. GoogleTest builds a new fixture object for each test,
// so the renderer's record is new each time, but the manager and its queues live on from test to
// test.
class DebugDrawTest : public ::testing::Test {
protected:
    // The order matters: the leftover shapes are flushed first, and since that flush may itself
    // record state calls and draws, the record is cleared last. The other way round, a test would
    // start with calls it did not cause.
    void SetUp() override {
        m_graphics->SetResolution(static_cast<uint32_t>(kWidth), static_cast<uint32_t>(kHeight));
        Manager().Flush();  // whatever an earlier test left queued
        m_graphics->ClearRecord();
    }

    static dd::Manager& Manager() { return dd::Manager::Instance(); }
    RecordingGraphics& Gfx() { return *m_graphics; }

    // Flushes and answers the draws it made.
    std::vector<RecordingGraphics::Draw> FlushDraws() {
        // Clearing first leaves only this flush's draws in the record. They are returned by value,
        // so a test can hold on to them while a later call clears the record again.
        m_graphics->ClearRecord();
        EXPECT_TRUE(Manager().Flush());
        return m_graphics->Draws();
    }

    // Every vertex of the draws, in order.
    static std::vector<graphics::Vertex2D> AllVertices(const std::vector<RecordingGraphics::Draw>& draws) {
        // Joins the draws into one list, for tests that care about the vertices and not about
        // where one batch ended and the next began.
        std::vector<graphics::Vertex2D> all;
        for (const auto& draw : draws) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
        return all;
    }

    testsupport::ScopedRecordingGraphics m_graphics;
};

// Fans turn degrees into radians by 0.01745, a little short of pi / 180: a quarter turn
// ends 0.02 pixels short at a radius of 60 pixels.
void ExpectAt(const graphics::Vertex2D& vertex, float x, float y, const char* what) {
    // The tolerance of 0.03 pixels is just wide enough for that 0.02 shortfall, so a larger radius
    // or sweep would need a wider one.
    EXPECT_NEAR(vertex.x, x, 0.03f) << what;
    EXPECT_NEAR(vertex.y, y, 0.03f) << what;
}

TEST_F(DebugDrawTest, FlushSetsItsOwnStatesInOrderBeforeDrawingAndEmptiesThePools) {
    Manager().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), kRed, false);
    // Two states are changed ahead of the flush, which must still send its whole set. The record
    // is cleared afterwards so that neither these calls nor anything from the queueing appear in
    // the expected list.
    Gfx().SetRenderState(graphics::kRenderStateDepthTest, 1);
    Gfx().SetTexStage(1, graphics::kTexStageColourOp, graphics::kTexValueModulate);
    Gfx().ClearRecord();

    ASSERT_TRUE(Manager().Flush());
    // The whole list is compared, so an extra, missing or reordered call fails the test. The draw
    // stands last because it has to find all the states already in place.
    const std::vector<std::string> expected = {
        "SetTransform(0)",           "SetTexture(0, null)",        "SetRenderState(5, 0)",
        "SetRenderState(4, 0)",      "SetRenderState(3, 0)",       "SetRenderState(0, 1)",
        "SetRenderState(6, 7)",      "SetRenderState(7, 8)",       "SetTexStage(0, 4, 3)",
        "SetTexStage(0, 0, 7)",      "SetTexStage(0, 1, 9)",       "SetTexStage(0, 5, 3)",
        "SetTexStage(0, 2, 7)",      "SetTexStage(0, 3, 9)",       "SetTexStage(1, 4, 6)",
        "DrawVertex2D(2, 1)"};
    EXPECT_EQ(Gfx().Calls(), expected);
    // The recorded text "SetTransform(0)" names only the slot, so the matrix is read back here. It
    // has to be the identity, since the shapes' positions are already in pixels.
    const graphics::Matrix4& world = Gfx().Transforms().at(graphics::kTransformWorld);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(world.m[row][column], row == column ? 1.0f : 0.0f) << row << "," << column;
        }
    }

    // Every shape lives for one flush: a second flush in the same frame draws nothing.
    EXPECT_TRUE(FlushDraws().empty());
}

// A line without an arrow takes two vertices, so 1499 lines make 2998 vertices and one draw, while
// 1500 lines make 3000 and need a second draw holding the last two. The case for the full pool
// rounds its vertex count up to whole batches in the same way.
TEST_F(DebugDrawTest, LinesGoOutOneLineListPerFullBatch) {
    const struct {
        uint32_t lines;
        size_t draws;
    } cases[] = {
        {1, 1},
        {kVerticesPerFullDraw / 2, 1},  // exactly one full batch
        {kVerticesPerFullDraw / 2 + 1, 2},
        {dd::Manager::kMaxLines, (2 * dd::Manager::kMaxLines + kVerticesPerFullDraw - 1) / kVerticesPerFullDraw},
    };
    for (const auto& c : cases) {
        for (uint32_t i = 0; i < c.lines; ++i) {
            // The height wraps after 600 lines and so stays between 0 and 599/600. Without the
            // wrap, later lines would lie below the screen and be dropped, and the counts would be
            // wrong.
            const float y = static_cast<float>(i % 600) / 600.0f;
            Manager().AddLine2D(Vec2(0.0f, y), Vec2(1.0f, y), kGreen, false);
        }
        const std::vector<RecordingGraphics::Draw> draws = FlushDraws();
        ASSERT_EQ(draws.size(), c.draws) << c.lines << " lines";
        uint32_t vertices = 0;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].primitive, graphics::kPrimitiveLineList);
            // Only the last draw may hold fewer vertices than a full batch.
            if (i + 1 < draws.size()) {
                EXPECT_EQ(draws[i].vertices.size(), kVerticesPerFullDraw) << "draw " << i;
            }
            vertices += static_cast<uint32_t>(draws[i].vertices.size());
        }
        // The sum shows that no line is lost or drawn twice where one batch ends and the next
        // begins.
        EXPECT_EQ(vertices, 2 * c.lines) << c.lines << " lines";
    }
}

// A pool that is full refuses the next shape with a FATAL assert line; the ones it holds
// are still drawn. The label is the function or the source file, as the log chooses.
TEST_F(DebugDrawTest, AFullPoolDropsTheNextShapeWithAFatalAssertLine) {
    // Two points give one segment, the smallest spline that is drawn. It is declared ahead of the
    // table because the lambda holds it by reference, and it outlives every flush below.
    math::SplineCache2D spline;
    spline.AddPoint(Vec2(0.2f, 0.2f));
    spline.AddPoint(Vec2(0.4f, 0.4f));
    const struct {
        const char* function;
        int line;
        uint32_t capacity;
        uint32_t verticesPerShape;
        std::function<void()> add;
    } cases[] = {
        {"dd::Manager::AddSpline2", 247, dd::Manager::kMaxSplines, 20,
         [&] { Manager().AddSpline2(&spline, 0.0f, kRed, false, Vec2(0.0f, 0.0f), 1.0f); }},
        {"dd::Manager::AddLine2D", 269, dd::Manager::kMaxLines, 2,
         [] { Manager().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.9f, 0.9f), kRed, false); }},
        {"dd::Manager::AddBox2D", 279, dd::Manager::kMaxBoxes, 8,
         [] { Manager().AddBox2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), kRed); }},
        {"dd::Manager::AddCircle2D", 289, dd::Manager::kMaxCircles, 32,
         [] { Manager().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, kRed); }},
        {"dd::Manager::AddFan2D", 298, dd::Manager::kMaxFans, 44,
         [] { Manager().AddFan2D(Vec2(0.5f, 0.5f), 0.1f, 0.0f, 90.0f, kRed, false, kRed); }},
    };
    util::Logger& log = util::Logger::Instance();
    // The logger is shared by the whole process, so the mode found here is kept in order to be put
    // back after the loop.
    const int32_t labelMode = log.GetLabelMode();
    for (const auto& c : cases) {
        // In mode 1 the label is the shortened source file name, "dd_man", and in mode 0 it is the
        // function name.
        for (int32_t mode : {1, 0}) {
            log.SetLabelMode(mode);
            // The pool is filled to the brim before the capture starts, so the capture holds only
            // what the one shape too many writes.
            for (uint32_t i = 0; i < c.capacity; ++i) c.add();
            testsupport::LogCapture capture;
            c.add();
            const std::string label = mode == 1 ? std::string("dd_man") : std::string(c.function);
            const std::string expected = label + "(" + std::to_string(c.line) + ")> --- PROGRAMMER ASSERT!!! ---";
            ASSERT_EQ(capture.Entries().size(), 1u) << c.function;
            EXPECT_EQ(capture.Entries()[0].level, util::MSG_FATAL) << c.function;
            EXPECT_NE(capture.Entries()[0].text.find(expected), std::string::npos)
                << capture.Entries()[0].text << " should hold " << expected;
            // The count equals a full pool exactly, so the refused shape neither got in nor pushed
            // another out. This flush also empties the pool, which the next mode needs in order to
            // fill it from nothing.
            EXPECT_EQ(AllVertices(FlushDraws()).size(), size_t(c.capacity) * c.verticesPerShape) << c.function;
        }
    }
    log.SetLabelMode(labelMode);
}

TEST_F(DebugDrawTest, ShapesWhollyOffTheScreenAreDroppedAndOthersKept) {
    // Both points lie far beyond the top left corner, yet the table expects this spline to be
    // drawn: splines are not tested against the screen.
    math::SplineCache2D farAway;
    farAway.AddPoint(Vec2(-3.0f, -3.0f));
    farAway.AddPoint(Vec2(-2.0f, -2.0f));
    // A line is dropped when both ends lie beyond the same edge; the one from above to the right
    // has no such edge and stays, though it only touches the corner. Round shapes go by their
    // reach: a radius of 0.1 is 60 pixels, or 0.075 of the width, so a circle at -0.2 ends at
    // -0.125, but at -0.2 + 0.225 = 0.025 with radius 0.3 or a stretch of 3. The fan at 1.1 is
    // kept for its full circle, which reaches 0.95, although its quarter opens away from the
    // screen.
    const struct {
        const char* what;
        std::function<void()> add;
        bool drawn;
    } cases[] = {
        {"line with both x below 0", [] { Manager().AddLine2D(Vec2(-0.5f, 0.5f), Vec2(-0.1f, 0.7f), kRed); }, false},
        {"line crossing the left edge", [] { Manager().AddLine2D(Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f), kRed); },
         true},
        {"line with both y above 1", [] { Manager().AddLine2D(Vec2(0.1f, 1.2f), Vec2(0.9f, 1.01f), kRed); }, false},
        {"line from one side to the other beyond the top",
         [] { Manager().AddLine2D(Vec2(-0.5f, -0.1f), Vec2(1.5f, -0.2f), kRed); }, false},
        {"line from above the screen to its right",
         [] { Manager().AddLine2D(Vec2(0.5f, -0.5f), Vec2(1.5f, 0.5f), kRed); }, true},
        {"box beyond the right edge", [] { Manager().AddBox2D(Vec2(1.1f, 0.2f), Vec2(1.3f, 0.4f), kRed, true); },
         false},
        {"box over the bottom edge", [] { Manager().AddBox2D(Vec2(0.1f, 0.9f), Vec2(0.3f, 1.3f), kRed); }, true},
        {"circle left of the screen", [] { Manager().AddCircle2D(Vec2(-0.2f, 0.5f), 0.1f, kRed); }, false},
        {"circle reaching in from the left", [] { Manager().AddCircle2D(Vec2(-0.2f, 0.5f), 0.3f, kRed); }, true},
        {"circle stretched in from the left",
         [] { Manager().AddCircle2D(Vec2(-0.2f, 0.5f), 0.1f, kRed, false, Vec2(3.0f, 1.0f)); }, true},
        {"circle below the screen", [] { Manager().AddCircle2D(Vec2(0.5f, 1.2f), 0.1f, kRed, true); }, false},
        {"fan above the screen", [] { Manager().AddFan2D(Vec2(0.5f, -0.2f), 0.1f, 0, 90, kRed, true, kRed); },
         false},
        {"fan reaching in from the right", [] { Manager().AddFan2D(Vec2(1.1f, 0.5f), 0.2f, 0, 90, kRed, false, 0); },
         true},
        {"spline far off the screen",
         [&] { Manager().AddSpline2(&farAway, 0.0f, kRed, false, Vec2(0.0f, 0.0f), 1.0f); }, true},
    };
    for (const auto& c : cases) {
        c.add();
        // Each case queues one shape and flushes it, so an empty list of draws means that this
        // shape was dropped, and nothing carries over to the next case.
        EXPECT_EQ(!FlushDraws().empty(), c.drawn) << c.what;
    }
}

TEST_F(DebugDrawTest, KindsAreDrawnLinesSplinesBoxesCirclesFansEachInTheOrderOfAdding) {
    math::SplineCache2D spline;
    spline.AddPoint(Vec2(0.2f, 0.2f));
    spline.AddPoint(Vec2(0.4f, 0.4f));
    // The kinds are queued in the reverse of the order they are drawn in, so a manager that simply
    // kept the order of the calls would fail.
    Manager().AddFan2D(Vec2(0.5f, 0.5f), 0.1f, 0.0f, 45.0f, kYellow, false, 0);
    Manager().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, kBlue);
    Manager().AddBox2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), kWhite);
    Manager().AddSpline2(&spline, 0.0f, kGreen, false, Vec2(0.0f, 0.0f), 1.0f);
    Manager().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.3f, 0.3f), kRed);
    // The colour differs by one step of blue, just enough to tell the second line from the first
    // and show that order within a kind is kept.
    Manager().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.3f, 0.3f), kRed + 1);

    const std::vector<RecordingGraphics::Draw> draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u) << "outlines share one line list";
    // Each shape has a single colour, so folding neighbouring equal colours leaves one entry per
    // shape, in drawing order. A shape split in two by another would show up as an extra entry.
    std::vector<uint32_t> runs;  // the colour of each run of equal colours
    for (const graphics::Vertex2D& v : draws[0].vertices) {
        if (runs.empty() || runs.back() != v.colour) runs.push_back(v.colour);
    }
    EXPECT_EQ(runs, (std::vector<uint32_t>{kRed, kRed + 1, kGreen, kWhite, kBlue, kYellow}));
}

// Positions are screen units times the screen size plus the pixel offsets, with no
// half-pixel shift; an arrow's head grows with the line.
TEST_F(DebugDrawTest, ALineWithAnArrowEndsInTwoTipsProportionalToItsLength) {
    // Two different offsets, so that swapping x and y would be noticed.
    graphics::SetPixelOffsets(10, 20);
    Manager().AddLine2D(Vec2(0.1f, 0.5f), Vec2(0.6f, 0.5f), kRed, true);
    Manager().AddLine2D(Vec2(0.1f, 0.2f), Vec2(0.2f, 0.2f), kGreen, true);
    const std::vector<graphics::Vertex2D> v = AllVertices(FlushDraws());
    // Each arrow is three separate lines, the shaft and two barbs, which makes six vertices; the
    // second line therefore starts at index 6.
    ASSERT_EQ(v.size(), 12u);
    // d = (0.5, 0), n = (0, -0.5): tips at end - 0.2 d +/- 0.1 n.
    ExpectAt(v[0], 0.1f * kWidth + 10, 0.5f * kHeight + 20, "start");
    ExpectAt(v[1], 0.6f * kWidth + 10, 0.5f * kHeight + 20, "end");
    ExpectAt(v[2], 0.6f * kWidth + 10, 0.5f * kHeight + 20, "first barb from the end");
    // In screen units the end (0.6, 0.5) moves back by 0.2 d = 0.1 and sideways by 0.1 n = 0.05,
    // giving (0.5, 0.45), which is pixel (410, 290) with the offsets. The head is worked out
    // before scaling to pixels, so its shape follows the screen's aspect.
    ExpectAt(v[3], 0.5f * kWidth + 10, 0.45f * kHeight + 20, "first tip");
    ExpectAt(v[4], 0.6f * kWidth + 10, 0.5f * kHeight + 20, "second barb from the end");
    ExpectAt(v[5], 0.5f * kWidth + 10, 0.55f * kHeight + 20, "second tip");
    // A line a fifth as long has a head a fifth as long.
    ExpectAt(v[9], 0.18f * kWidth + 10, 0.19f * kHeight + 20, "short line's first tip");
    // Here d = (0.1, 0), so the tips lie 0.02 back from the end at 0.2 and 0.01 to either side:
    // (0.18, 0.19) and (0.18, 0.21).
    ExpectAt(v[11], 0.18f * kWidth + 10, 0.21f * kHeight + 20, "short line's second tip");
    // The vertices are already in screen space, hence depth 0 and rhw 1, and the flush binds no
    // texture, so the texture coordinates stay 0.
    for (const graphics::Vertex2D& vertex : v) {
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.rhw, 1.0f);
        EXPECT_EQ(vertex.u, 0.0f);
        EXPECT_EQ(vertex.v, 0.0f);
    }
}

TEST_F(DebugDrawTest, AFilledBoxFillsBeforeItsOutlineWhicheverCornerComesFirst) {
    // The same box given by each of its four corners first. All four must give identical vertices,
    // so the manager has to sort the corners into left, top, right and bottom.
    const struct {
        Vec2 a, b;
    } corners[] = {{{0.25f, 0.25f}, {0.5f, 0.75f}},
                   {{0.5f, 0.75f}, {0.25f, 0.25f}},
                   {{0.25f, 0.75f}, {0.5f, 0.25f}},
                   {{0.5f, 0.25f}, {0.25f, 0.75f}}};
    // The box in pixels: 0.25 and 0.5 of 800 across, 0.25 and 0.75 of 600 down.
    const float left = 200, top = 150, right = 400, bottom = 450;
    for (const auto& c : corners) {
        // This line is still waiting in the line batch when the box's fill needs triangles. It has
        // to go out before the fill, or it would be drawn on top of a box that comes after it.
        Manager().AddLine2D(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), kGreen);
        Manager().AddBox2D(c.a, c.b, kRed, true);
        const std::vector<RecordingGraphics::Draw> draws = FlushDraws();
        ASSERT_EQ(draws.size(), 3u) << "the pending line, the fill, then the outline";
        EXPECT_EQ(draws[0].primitive, graphics::kPrimitiveLineList);
        EXPECT_EQ(draws[0].vertices.size(), 2u);
        ASSERT_EQ(draws[1].primitive, graphics::kPrimitiveTriangleList);
        // Two triangles that share the diagonal from top-left to bottom-right and wind the same
        // way.
        const std::vector<graphics::Vertex2D>& fill = draws[1].vertices;
        ASSERT_EQ(fill.size(), 6u);
        ExpectAt(fill[0], left, top, "top-left");
        ExpectAt(fill[1], right, top, "top-right");
        ExpectAt(fill[2], right, bottom, "bottom-right");
        ExpectAt(fill[3], left, top, "top-left");
        ExpectAt(fill[4], right, bottom, "bottom-right");
        ExpectAt(fill[5], left, bottom, "bottom-left");
        for (const graphics::Vertex2D& vertex : fill) EXPECT_EQ(vertex.colour, kRed) << "the box's colour fills it";
        EXPECT_EQ(draws[2].primitive, graphics::kPrimitiveLineList);
        // Only the extent and the eight vertices of four edges are checked, so the outline is free
        // to start at any corner.
        const RecordingGraphics::Box outline = draws[2].Bounds();
        EXPECT_EQ(draws[2].vertices.size(), 8u);
        EXPECT_FLOAT_EQ(outline.left, left);
        EXPECT_FLOAT_EQ(outline.top, top);
        EXPECT_FLOAT_EQ(outline.right, right);
        EXPECT_FLOAT_EQ(outline.bottom, bottom);
    }
}

TEST_F(DebugDrawTest, ACircleRunsClockwiseFromTheRightAndFillsTranslucentRed) {
    // 0.1 of the height is 60 pixels down and, by the aspect, 60 pixels across.
    Manager().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, kBlue, true);
    // The last argument stretches the circle separately across and down. Being unfilled, it adds
    // only to the outlines.
    Manager().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, kGreen, false, Vec2(2.0f, 0.5f));
    const std::vector<RecordingGraphics::Draw> draws = FlushDraws();
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].primitive, graphics::kPrimitiveTriangleList);
    // Sixteen triangles of three vertices, each with its own copy of the centre.
    ASSERT_EQ(draws[0].vertices.size(), 48u);
    // The fill has a fixed colour and does not follow the circle's own, which is blue here.
    for (const graphics::Vertex2D& vertex : draws[0].vertices) EXPECT_EQ(vertex.colour, 0x3AFF3A3Au);
    ExpectAt(draws[0].vertices[0], 400, 300, "the fan's centre");
    ExpectAt(draws[0].vertices[1], 460, 300, "the rim starts at the right");

    const std::vector<graphics::Vertex2D>& outlines = draws[1].vertices;
    // Two outlines of 16 lines with two vertices each: the circle in the first 32 and the ellipse
    // in the rest.
    ASSERT_EQ(outlines.size(), 64u);
    for (int k = 0; k < 16; ++k) {
        const graphics::Vertex2D& from = outlines[static_cast<size_t>(2 * k)];
        EXPECT_EQ(from.colour, kBlue);
        // The step is a sixteenth of a full turn in radians, so k = 4 is a quarter turn and lands
        // on (400, 360), since y grows downwards.
        const float angle = static_cast<float>(k) * 0.39269876f;
        ExpectAt(from, 400 + 60 * std::cos(angle), 300 + 60 * std::sin(angle), "rim point");
        // Each line must start where the one before it ended, or the outline would show gaps.
        if (k > 0) ExpectAt(from, outlines[static_cast<size_t>(2 * k - 1)].x, outlines[static_cast<size_t>(2 * k - 1)].y, "joined");
    }
    ExpectAt(outlines[8], 400, 360, "a quarter turn on is below the centre: clockwise on the screen");
    // The ellipse: twice as wide, half as tall.
    RecordingGraphics::Draw ellipse = draws[1];
    // Works on a copy with the first circle's 32 vertices removed, so that the bounds cover the
    // ellipse alone.
    ellipse.vertices.erase(ellipse.vertices.begin(), ellipse.vertices.begin() + 32);
    const RecordingGraphics::Box bounds = ellipse.Bounds();
    // The radius of 60 pixels becomes 60 * 2 = 120 across and 60 * 0.5 = 30 down, measured from
    // (400, 300).
    EXPECT_NEAR(bounds.right, 520, 0.01f);
    EXPECT_NEAR(bounds.left, 280, 0.01f);
    EXPECT_NEAR(bounds.bottom, 330, 0.01f);
    EXPECT_NEAR(bounds.top, 270, 0.01f);
}

TEST_F(DebugDrawTest, AFanSwapsItsAnglesIntoOrderAndOutlinesItsRimAndRadii) {
    // Up is 0 and angles run clockwise: 0 to 90 sweeps from straight up to the right.
    Manager().AddFan2D(Vec2(0.5f, 0.5f), 0.1f, 90.0f, 0.0f, kRed, true, kGreen);
    const std::vector<RecordingGraphics::Draw> draws = FlushDraws();
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].primitive, graphics::kPrimitiveTriangleList);
    // Twenty triangles, one for each rim line of the outline.
    ASSERT_EQ(draws[0].vertices.size(), 60u);
    // A fan's fill takes the colour given as its last argument, apart from the outline's colour,
    // unlike a circle's.
    for (const graphics::Vertex2D& vertex : draws[0].vertices) EXPECT_EQ(vertex.colour, kGreen);

    const std::vector<graphics::Vertex2D>& outline = draws[1].vertices;
    ASSERT_EQ(outline.size(), 44u) << "20 rim lines and two radii";
    // The rim takes indices 0 to 39 and the two radii 40 to 43. Although the angles were given as
    // 90 and 0, the rim runs from 0 to 90, which shows that they were swapped.
    ExpectAt(outline[0], 400, 240, "the rim starts straight up");
    ExpectAt(outline[39], 460, 300, "and ends at the right");
    ExpectAt(outline[40], 400, 300, "first radius from the centre");
    ExpectAt(outline[41], 400, 240, "to the start");
    ExpectAt(outline[42], 400, 300, "second radius from the centre");
    ExpectAt(outline[43], 460, 300, "to the end");
    for (const graphics::Vertex2D& vertex : outline) EXPECT_EQ(vertex.colour, kRed);
}

TEST_F(DebugDrawTest, ASplineIsSampledPerSegmentAndShowsItsPointsWhenAsked) {
    math::SplineCache2D spline;
    for (const Vec2& p : {Vec2(0.3f, 0.3f), Vec2(0.4f, 0.35f), Vec2(0.5f, 0.3f)}) spline.AddPoint(p);
    const Vec2 origin(0.2f, 0.1f);
    const float zoom = 2.0f;
    // The second argument differs between the two calls, but the positions expected below do not
    // use it.
    Manager().AddSpline2(&spline, 123.0f, kGreen, false, origin, zoom);
    Manager().AddSpline2(&spline, 0.0f, kRed, true, origin, zoom);

    const std::vector<graphics::Vertex2D> v = AllVertices(FlushDraws());
    // Each sample step is one line of two vertices, so with 10 samples a segment takes 20 vertices
    // and the whole curve 40.
    const size_t curve = 2u * 2u * static_cast<size_t>(spline.GetDrawSamples());  // two segments
    // Two curves, then three squares of eight vertices; only the second call asked for its points.
    ASSERT_EQ(v.size(), curve + curve + 3u * 8u);
    for (size_t i = 0; i < curve; ++i) {
        const int segment = static_cast<int>(i / (2u * spline.GetDrawSamples()));
        // An even vertex starts step k and an odd one ends it at k + 1. With 10 samples, vertex 25
        // lies in segment 1 and gives 5 / 2 + 1 = 3, while vertex 19 gives 10, the very end of
        // segment 0.
        const int k = static_cast<int>(i % (2u * spline.GetDrawSamples())) / 2 + (i % 2 == 1 ? 1 : 0);
        // The origin is taken off before the zoom: (0.3, 0.3) becomes (0.1, 0.2) * 2 = (0.2, 0.4),
        // which is pixel (160, 240).
        const Vec2 p = (spline.EvaluateSegment(segment, static_cast<float>(k) / spline.GetDrawSamples()) - origin) * zoom;
        ExpectAt(v[i], p.x * kWidth, p.y * kHeight, "curve sample");
        EXPECT_EQ(v[i].colour, kGreen);
    }
    // The squares: half size 5/800 and 5/600 of the screen times the zoom around each point.
    for (int point = 0; point < 3; ++point) {
        const Vec2 at = (Vec2(spline.GetPoint(point)->x, spline.GetPoint(point)->y) - origin) * zoom;
        // The squares come after both curves, eight vertices for each point, so with 10 samples
        // they start at 80, 88 and 96.
        const size_t first = 2 * curve + static_cast<size_t>(point) * 8;
        // Even indices are where the edges start, going clockwise from the top left. The zoom
        // doubles the half size to 10 pixels, so the first square's corner is at (150, 230).
        ExpectAt(v[first], (at.x - 5.0f / 800 * zoom) * kWidth, (at.y - 5.0f / 600 * zoom) * kHeight, "top-left");
        ExpectAt(v[first + 2], (at.x + 5.0f / 800 * zoom) * kWidth, (at.y - 5.0f / 600 * zoom) * kHeight, "top-right");
        ExpectAt(v[first + 4], (at.x + 5.0f / 800 * zoom) * kWidth, (at.y + 5.0f / 600 * zoom) * kHeight, "bottom-right");
    }

    // Without a spline, or with fewer than two points, nothing is drawn.
    math::SplineCache2D single;
    single.AddPoint(Vec2(0.5f, 0.5f));
    // Both calls ask for the points to be shown, so the empty result also means that a lone point
    // gets no square.
    Manager().AddSpline2(nullptr, 0.0f, kRed, true, origin, zoom);
    Manager().AddSpline2(&single, 0.0f, kRed, true, origin, zoom);
    EXPECT_TRUE(FlushDraws().empty());
}

// Shapes queued while no renderer exists must not pile up or appear later, so a flush empties the
// pools and reports success even when it has nowhere to draw.
TEST_F(DebugDrawTest, WithoutARendererAFlushStillForgetsTheShapes) {
    Manager().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), kRed);
    graphics::Graphics::Destroy();
    EXPECT_TRUE(Manager().Flush());
    graphics::Graphics::Create();
    // Destroy ended the old renderer, so the new one is fetched again instead of going through the
    // fixture. The cast relies on Create building a recording renderer here.
    auto* renderer = static_cast<RecordingGraphics*>(graphics::Graphics::Instance());
    ASSERT_NE(renderer, nullptr);
    // A flush that can draw again makes no draws, so the line was dropped by the flush before it
    // and not merely held back.
    ASSERT_TRUE(Manager().Flush());
    EXPECT_TRUE(renderer->Draws().empty());
}

}  // namespace
