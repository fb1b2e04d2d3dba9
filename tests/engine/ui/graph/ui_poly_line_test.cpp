// Poly-lines: the bar of each pair of points, square corners, gaps for diagonal and equal
// pairs, the one-pixel default, and the saved keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graph/ui_poly_line.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using testsupport::RecordingGraphics;
using ui::UIPolyLine;

// SegmentBar spans the box between the two points and grows it by half the width at both ends of
// each axis, so direction does not matter. With width (0.02, 0.04) the halves are 0.01 and 0.02:
// "up" from (0.5, 0.5) to (0.5, 0.2) gives min (0.49, 0.18) and max (0.51, 0.52), the same bar as
// "down".
TEST(PolyLineBar, EachStraightPairGivesOneBarWidenedByHalfTheLine) {
    struct Case {
        const char* label;
        math::Vec2 from, to;
        bool drawn;
        math::Vec2 min, max;
    };
    const math::Vec2 width{0.02f, 0.04f};
    const Case cases[] = {
        {"up", {0.5f, 0.5f}, {0.5f, 0.2f}, true, {0.49f, 0.18f}, {0.51f, 0.52f}},
        {"right", {0.1f, 0.5f}, {0.4f, 0.5f}, true, {0.09f, 0.48f}, {0.41f, 0.52f}},
        {"down", {0.5f, 0.2f}, {0.5f, 0.5f}, true, {0.49f, 0.18f}, {0.51f, 0.52f}},
        {"left", {0.4f, 0.5f}, {0.1f, 0.5f}, true, {0.09f, 0.48f}, {0.41f, 0.52f}},
        {"diagonal", {0.1f, 0.1f}, {0.2f, 0.3f}, false, {}, {}},
        {"equal", {0.3f, 0.3f}, {0.3f, 0.3f}, false, {}, {}},
    };
    for (const Case& c : cases) {
        math::Vec2 min{-1, -1}, max{-1, -1};
        ASSERT_EQ(UIPolyLine::SegmentBar(c.from, c.to, width, min, max), c.drawn) << c.label;
        // A refused pair has no bar, so the corners are compared just for the pairs that return
        // true.
        if (!c.drawn) continue;
        EXPECT_NEAR(min.x, c.min.x, 1e-6f) << c.label;
        EXPECT_NEAR(min.y, c.min.y, 1e-6f) << c.label;
        EXPECT_NEAR(max.x, c.max.x, 1e-6f) << c.label;
        EXPECT_NEAR(max.y, c.max.y, 1e-6f) << c.label;
    }
}

// Loads poly-lines from panel text and reads back what they draw as pixel boxes. The tests go
// through LoadLine first and then DrawBars, which renders whatever panels the manager holds at
// that moment.
class PolyLineTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // This name must stay equal to the SegmentImage in the tests and to the name DrawBars
        // filters by; otherwise no bar is found.
        Gfx().AddPicture("pics/bar.png", 4, 4);
    }
    // Pastes the keys unchanged into the table of a child named "Route", so they must be valid
    // entries of that table. The counter gives each load its own file and panel name. The result
    // is null when the panel does not load or the child is missing or of another kind, which is
    // why callers assert on it first.
    UIPolyLine* LoadLine(const std::string& keys) {
        const std::string number = std::to_string(++m_files);
        ui::UIWidget* panel = LoadPanel("ui/line" + number + ".ui", R"({ Type = "panel", Name = "Map)" + number +
                                                                        R"(", Size = { 1, 1 }, Children = {
            { Type = "polyline", Name = "Route", Pos = { 0.1, 0.2 }, Size = { 0.5, 0.5 }, )" + keys + " } } }");
        return panel ? dynamic_cast<UIPolyLine*>(panel->FindChild("Route")) : nullptr;
    }
    // The pixel boxes of the bars drawn, in order.
    std::vector<RecordingGraphics::Box> DrawBars() {
        // Drops the draws of earlier frames, so the boxes come from this one render.
        Gfx().ClearRecord();
        Manager().Render({0.0f, 0.0f}, 1.0f);
        std::vector<RecordingGraphics::Box> boxes;
        for (const auto& draw : Gfx().Draws())
            if (draw.texture0 && draw.texture0->GetName() == "pics/bar.png") boxes.push_back(draw.Bounds());
        return boxes;
    }

    int32_t m_files = 0;
};

// Points are offsets from the widget's corner in fractions of the screen and are not scaled by its
// Size of 0.5: x 0.2 is 200 of 1000 pixels, and y 0.1 is 50 of 500.
TEST_F(PolyLineTest, CornerPathDrawsTwoBarsMeetingSquarely) {
    // Two pixels thick on each axis: 0.002 across 1000 pixels, 0.004 down 500.
    UIPolyLine* line = LoadLine(R"(SegmentImage = "pics/bar.png", LineWidth = { 0.002, 0.004 },
        SegmentColor = { 0, 1, 0, 1 }, Points = { { 0, 0 }, { 0.2, 0 }, { 0.2, 0.1 } })");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetKind(), ui::kKindPolyLine);
    const std::vector<RecordingGraphics::Box> bars = DrawBars();
    ASSERT_EQ(bars.size(), 2u);
    // Widget at (100, 100) pixels: the bar along y = 100 from x 100 to 300, then down x = 300
    // to y 150; each overhangs its end points by one pixel, so the corner square is covered.
    EXPECT_NEAR(bars[0].left, 98.5f, 0.01f);
    // Drawn edges lie half a pixel below the computed ones: 300 + 1 - 0.5 = 300.5 here, and 100 -
    // 1 - 0.5 = 98.5 at the top.
    EXPECT_NEAR(bars[0].right, 300.5f, 0.01f);
    EXPECT_NEAR(bars[0].top, 98.5f, 0.01f);
    EXPECT_NEAR(bars[0].bottom, 100.5f, 0.01f);
    EXPECT_NEAR(bars[1].left, 298.5f, 0.01f);
    EXPECT_NEAR(bars[1].right, 300.5f, 0.01f);
    EXPECT_NEAR(bars[1].top, 98.5f, 0.01f);
    EXPECT_NEAR(bars[1].bottom, 150.5f, 0.01f);
    // Colour keys are in red, green, blue, alpha order, while the vertex value is packed as ARGB,
    // so opaque green is 0xFF00FF00. The loop covers the whole record, so a draw of another colour
    // from the panel would fail it too.
    for (const auto& draw : Gfx().Draws())
        for (const graphics::Vertex2D& v : draw.vertices) EXPECT_EQ(v.colour, 0xFF00FF00u);
}

// Five points make four pairs. A pair that cannot be drawn is skipped without ending the line, so
// the third pair still appears after the diagonal one.
TEST_F(PolyLineTest, DiagonalPairLeavesAGapAndShortTablesDrawNothing) {
    UIPolyLine* gap = LoadLine(R"(SegmentImage = "pics/bar.png",
        Points = { { 0, 0 }, { 0.1, 0 }, { 0.2, 0.1 }, { 0.3, 0.1 }, { 0.3, 0.1 } })");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(DrawBars().size(), 2u) << "first and third pair; the diagonal and the repeated point draw nothing";

    // The first line would otherwise be rendered again and its two bars counted below.
    Manager().RemoveAllPanels();
    UIPolyLine* single = LoadLine(R"(SegmentImage = "pics/bar.png", Points = { { 0, 0 } })");
    ASSERT_NE(single, nullptr);
    // One point forms no pair, and loading leaves the point list empty instead of keeping the lone
    // point.
    EXPECT_TRUE(single->GetPoints().empty());
    EXPECT_TRUE(DrawBars().empty());
    EXPECT_FALSE(single->Render(false));
}

// With no LineWidth key the bar is one pixel across. The vertical run of 0.1 is 50 of 500 pixels,
// and the half pixel added at both ends makes 51.
TEST_F(PolyLineTest, DefaultLineIsOnePixelOnEachAxis) {
    UIPolyLine* line = LoadLine(R"(SegmentImage = "pics/bar.png", Points = { { 0, 0 }, { 0, 0.1 } })");
    ASSERT_NE(line, nullptr);
    const std::vector<RecordingGraphics::Box> bars = DrawBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].right - bars[0].left, 1.0f, 0.01f);
    EXPECT_NEAR(bars[0].bottom - bars[0].top, 51.0f, 0.01f) << "50 pixels plus half a pixel at each end";
}

// Saving is checked against the exact text, with numbers written to six decimals. Points and
// SegmentAdditive are left out of that text, so a reloaded line has the same saved keys but not
// the same path.
TEST_F(PolyLineTest, SavedKeysLoadBack) {
    UIPolyLine* line = LoadLine(R"(SegmentImage = "pics/bar.png", LineWidth = { 0.01, 0.02 },
        SegmentColor = { 0.5, 0.25, 1, 1 }, SegmentAdditive = true, Points = { { 0, 0 }, { 0.1, 0 } })");
    ASSERT_NE(line, nullptr);
    const std::string saved = widgettest::SavedPanelText(*line);
    EXPECT_NE(saved.find("LineWidth = { 0.010000, 0.020000 }"), std::string::npos) << saved;
    EXPECT_NE(saved.find("SegmentImage = \"pics/bar.png\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("SegmentColor = { 0.500000, 0.250000, 1.000000, 1.000000 }"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Points"), std::string::npos) << "points are not written";
    EXPECT_EQ(saved.find("SegmentAdditive"), std::string::npos);

    WriteFile("ui/saved.ui", saved);
    ui::UIWidget* again = Manager().AddPanel("ui/saved.ui");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetKind(), ui::kKindPolyLine);
    // Saving the reloaded widget must give identical text, which shows that the written keys are
    // read back without loss.
    EXPECT_EQ(widgettest::SavedPanelText(*again), saved);

    // Clone hands over a new widget that the caller owns. Unlike the saved text, it carries the
    // points along.
    std::unique_ptr<ui::UIWidget> clone(line->Clone());
    auto* copy = dynamic_cast<UIPolyLine*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPoints().size(), 2u);
}

// Each key the line writes of its own through SaveCustom, a reload of the written text and
// a clone.
TEST_F(PolyLineTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip({{"LineWidth", "{ 0.02, 0.03 }"},
                                          {"SegmentImage", "\"pics/bar.png\""},
                                          {"SegmentColor", "{ 1, 0.5, 0.25, 0.75 }"}},
                                         [this](const std::string& keys) { return LoadLine(keys); });
}

}  // namespace
