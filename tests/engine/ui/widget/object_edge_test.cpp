// Object edges: outlines of rectangles, of shapes seen only through their hit test, and of
// widgets with alpha masks.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/edges/object_edge.h"
#include "engine/ui/edges/ui_object_edge.h"
#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

using widgettest::WidgetTest;

// A disc inside its square: hit only within the radius (in pixels, so round on screen).
class Disc : public math::ObjectEdgeBase {
public:
    // The position is the top left corner in screen fractions, while the size is the diameter in
    // pixels.
    Disc(const math::Vec2& pos, float sizePixels) : m_pos(pos), m_pixels(sizePixels) {}
    // Works in pixels because a screen fraction covers different lengths across and down. For 40
    // pixels at (0.2, 0.2) on a 1000 x 500 screen, the point (0.22, 0.24) gives 20 - 20 on both
    // axes, the centre. Points exactly on the radius count as hits.
    bool HitTest(const math::Vec2& p) const override {
        const math::ScreenMetrics& s = math::GetScreenMetrics();
        const float dx = (p.x - m_pos.x) * s.width - m_pixels / 2;
        const float dy = (p.y - m_pos.y) * s.height - m_pixels / 2;
        return dx * dx + dy * dy <= (m_pixels / 2) * (m_pixels / 2);
    }
    math::Vec2 GetPos() const override { return m_pos; }
    // The same 40 pixels become 0.04 across but 0.08 down on the 1000 x 500 screen.
    math::Vec2 GetSize() const override {
        const math::ScreenMetrics& s = math::GetScreenMetrics();
        return {m_pixels * s.invWidth, m_pixels * s.invHeight};
    }

private:
    math::Vec2 m_pos;
    float m_pixels;
};

// Has a rectangle of 100 x 50 pixels but no point that hits, which forces each mode into what it
// does when it finds no edge.
class Nothing : public math::ObjectEdgeBase {
public:
    bool HitTest(const math::Vec2&) const override { return false; }
    math::Vec2 GetPos() const override { return {0.4f, 0.4f}; }
    math::Vec2 GetSize() const override { return {0.1f, 0.1f}; }
};

using ObjectEdgeTest = WidgetTest;  // 1000 x 500 logical screen

// Distance of a local point from the disc's centre, in pixels.
float PixelRadius(const Disc& disc, const math::Vec2& local) {
    const math::ScreenMetrics& s = math::GetScreenMetrics();
    const math::Vec2 size = disc.GetSize();
    // Edge points are relative to the shape's own position, so the centre is simply half the size
    // and the position plays no part.
    const float dx = (local.x - size.x / 2) * s.width;
    const float dy = (local.y - size.y / 2) * s.height;
    return std::sqrt(dx * dx + dy * dy);
}

TEST_F(ObjectEdgeTest, EveryModeFollowsTheShapeNotItsRectangle) {
    const Disc disc({0.2f, 0.2f}, 40.0f);
    for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        math::ObjectEdge edge;
        edge.Build(disc, 2.0f, 0.0f, false, mode);
        ASSERT_GT(edge.GetPoints().size(), 8u);
        for (const math::Vec2& p : edge.GetPoints()) {
            // The disc's edge lies at 20 pixels and the corners of its square at about 28. The
            // limits leave room for the 2-pixel step but shut out the corners.
            const float r = PixelRadius(disc, p);
            EXPECT_GT(r, 14.0f);  // never inside the disc's middle, never at the rectangle's corners
            EXPECT_LT(r, 24.0f);
        }
    }
}

TEST_F(ObjectEdgeTest, RectangleOutlineRunsDownAlongUpAndBack) {
    math::ObjectEdge edge;
    edge.BuildRect({0.1f, 0.1f}, {0.01f, 0.02f}, 5.0f, 0.0f, false);  // 10 x 10 pixels, a point every 5
    const std::vector<math::Vec2>& points = edge.GetPoints();
    // A perimeter of 40 pixels at one point every 5 gives 8, two for each side. Each side stores
    // its starting corner and not its end, so corners sit at indices 0, 2, 4 and 6 and none is
    // stored twice.
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(points[0].x, 0.0f, 1e-6);  // left side, top first
    EXPECT_NEAR(points[0].y, 0.0f, 1e-6);
    EXPECT_NEAR(points[2].y, 0.02f, 1e-6);  // bottom
    EXPECT_NEAR(points[4].x, 0.01f, 1e-6);  // right side, bottom first
    EXPECT_NEAR(points[4].y, 0.02f, 1e-6);
    EXPECT_NEAR(points[6].y, 0.0f, 1e-6);  // top, right first
    EXPECT_NEAR(edge.GetBoundsMax().x, 0.01f, 1e-6);

    edge.BuildRect({0.1f, 0.1f}, {0.0f, 0.0f}, 5.0f, 0.0f, false);
    EXPECT_TRUE(edge.GetPoints().empty());  // a second build discards the first
}

TEST_F(ObjectEdgeTest, ShapeThatNeverHitsGivesTheFallbacks) {
    const Nothing nothing;
    math::ObjectEdge edge;
    edge.Build(nothing, 10.0f, 0.0f, false, 0);
    EXPECT_FALSE(edge.GetPoints().empty());  // the rectangle instead
    edge.Build(nothing, 10.0f, 0.0f, false, 1);
    EXPECT_TRUE(edge.GetPoints().empty());
    // Mode 2 falls back to a ring of 36 points about one screen unit from the centre, far outside
    // the shape's rectangle of 0.1, so a caller gets points here where mode 1 gives none.
    edge.Build(nothing, 10.0f, 0.0f, false, 2);
    ASSERT_EQ(edge.GetPoints().size(), 36u);
    const math::Vec2 centre = nothing.GetSize() / 2.0f;
    for (const math::Vec2& p : edge.GetPoints()) EXPECT_NEAR((p - centre).Length(), 1.0f, 0.02f);
}

TEST_F(ObjectEdgeTest, OffsetMovesScanPointsInwardAndTracedPointsOutward) {
    const Disc disc({0.2f, 0.2f}, 40.0f);
    // The mean distance from the centre smooths out the unevenness of single points, so comparing
    // it with and without an offset shows the direction of the move. With no points it would be 0
    // / 0, a NaN, and the comparisons would fail.
    auto meanRadius = [&](int32_t mode, float offset) {
        math::ObjectEdge edge;
        edge.Build(disc, 2.0f, offset, false, mode);
        float sum = 0.0f;
        for (const math::Vec2& p : edge.GetPoints()) sum += PixelRadius(disc, p);
        return sum / edge.GetPoints().size();
    };
    EXPECT_LT(meanRadius(0, 3.0f), meanRadius(0, 0.0f));
    EXPECT_GT(meanRadius(1, 3.0f), meanRadius(1, 0.0f));
    EXPECT_GT(meanRadius(2, 3.0f), meanRadius(2, 0.0f));
}

TEST_F(ObjectEdgeTest, SingleCellTraceStoresOnlyItsStart) {
    class Dot : public math::ObjectEdgeBase {
    public:
        // Inside the 10 x 10 pixel rectangle only half a pixel across and a quarter down are hit,
        // far less than the step of 5, so the trace has a single cell and nowhere to go from it.
        bool HitTest(const math::Vec2& p) const override { return p.x < 0.1005f && p.y < 0.1005f; }
        math::Vec2 GetPos() const override { return {0.1f, 0.1f}; }
        math::Vec2 GetSize() const override { return {0.01f, 0.02f}; }
    } dot;
    math::ObjectEdge edge;
    edge.Build(dot, 5.0f, 0.0f, false, 1);
    EXPECT_EQ(edge.GetPoints().size(), 1u);
}

}  // namespace
