#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/spline_cache_2d.h"
#include "engine/graphics/builders/quad_builders.h"
#include "tests/support/gl/screen_state_guard.h"

namespace {

using math::Vec2;
using testsupport::ScreenStateGuard;

// A straight horizontal spline across the middle of the screen, 600 pixels long on a
// 1000 x 500 screen: 3 segments of 10 samples each.
class SplineStrip : public ::testing::Test {
protected:
    SplineStrip() : m_screen(1000, 500) {
        for (float x : {0.1f, 0.3f, 0.5f, 0.7f}) m_spline.AddPoint({x, 0.5f});
    }

    uint32_t Build(float zoom, float vStart, uint32_t limit, int32_t first, int32_t last,
                   float* vEnd) {
        return BuildSplineStrip({0.0f, 0.0f}, zoom, &m_spline, vStart, 20, 1000, m_out.data(),
                                limit, first, last, vEnd);
    }

    ScreenStateGuard m_screen;
    math::SplineCache2D m_spline;
    std::vector<graphics::Vertex2D> m_out = std::vector<graphics::Vertex2D>(400);
};

TEST_F(SplineStrip, BandIsAsWideAsTheTextureAndWhite) {
    float vEnd = 0.0f;
    ASSERT_EQ(Build(1.0f, 0.0f, 20000, 0, -1, &vEnd), 180u);  // 30 quads
    // The first quad starts at the first point, 10 pixels either side of the line.
    EXPECT_NEAR(m_out[2].x, 100.0f, 1e-3);
    EXPECT_NEAR(m_out[2].y, 240.0f, 1e-3);
    EXPECT_NEAR(m_out[4].y, 260.0f, 1e-3);
    for (uint32_t i = 0; i < 180; ++i) {
        EXPECT_EQ(m_out[i].colour, 0xFFFFFFFFu);
        EXPECT_NEAR(std::fabs(m_out[i].y - 250.0f), 10.0f, 1e-3) << i;
    }
    EXPECT_NEAR(m_out[179 - 5].x, 700.0f, 1e-3);  // the last quad ends at the last point
    EXPECT_EQ(m_out[0].u, 0.0f);
    EXPECT_EQ(m_out[1].u, 1.0f);
}

TEST_F(SplineStrip, VRunsOneTextureHeightPerTextureHeightPixelsWhateverTheZoom) {
    float vEnd = 0.0f;
    Build(1.0f, 0.0f, 20000, 0, -1, &vEnd);
    EXPECT_NEAR(vEnd, -0.6f, 1e-4);  // 600 pixels of a 1000-pixel-high texture

    Build(2.0f, 0.0f, 20000, 0, -1, &vEnd);
    EXPECT_NEAR(vEnd, -0.6f, 1e-4);
    EXPECT_NEAR(m_out[2].x, 200.0f, 1e-3);  // positions double, and so does the band
    EXPECT_NEAR(m_out[2].y, 480.0f, 1e-3);
    EXPECT_NEAR(m_out[4].y, 520.0f, 1e-3);
}

TEST_F(SplineStrip, StopsBeforeTheVertexLimitAndReportsWhereVStopped) {
    float vEnd = 0.0f;
    ASSERT_EQ(Build(1.0f, 0.0f, 50, 0, -1, &vEnd), 48u);
    EXPECT_FLOAT_EQ(vEnd, m_out[42].v);  // the far end of the last quad written
    EXPECT_LT(vEnd, 0.0f);

    ASSERT_EQ(Build(1.0f, 0.25f, 5, 0, -1, &vEnd), 0u);  // not even one quad fits
    EXPECT_FLOAT_EQ(vEnd, 0.25f);
}

TEST_F(SplineStrip, VBelowMinusOneWrapsByTwo) {
    float vEnd = 0.0f;
    Build(1.0f, -1.5f, 6, 0, -1, &vEnd);
    EXPECT_FLOAT_EQ(m_out[2].v, 0.5f);  // the near end of the first quad
    EXPECT_LT(vEnd, 0.5f);
}

TEST_F(SplineStrip, SegmentRangeIsClampedToThePoints) {
    float vEnd = 0.0f;
    EXPECT_EQ(Build(1.0f, 0.0f, 20000, 1, 2, &vEnd), 60u);  // one segment
    EXPECT_NEAR(m_out[2].x, 300.0f, 1e-3);
    EXPECT_EQ(Build(1.0f, 0.0f, 20000, -5, 99, &vEnd), 180u);
    EXPECT_EQ(Build(1.0f, 0.0f, 20000, 7, -1, &vEnd), 0u);
}

TEST_F(SplineStrip, MissingSplineTextureOrPointsBuildNothing) {
    float vEnd = 1.0f;
    EXPECT_EQ(BuildSplineStrip({0, 0}, 1.0f, nullptr, 0.3f, 20, 20, m_out.data(), 20000, 0, -1,
                               &vEnd),
              0u);
    EXPECT_FLOAT_EQ(vEnd, 0.3f);
    EXPECT_EQ(BuildSplineStrip({0, 0}, 1.0f, &m_spline, 0.0f, 0, 20, m_out.data(), 20000, 0, -1,
                               nullptr),
              0u);
    math::SplineCache2D onePoint;
    onePoint.AddPoint({0.5f, 0.5f});
    EXPECT_EQ(BuildSplineStrip({0, 0}, 1.0f, &onePoint, 0.0f, 20, 20, m_out.data(), 20000, 0, -1,
                               nullptr),
              0u);
}

}  // namespace
