/*
 * Checks a convex shape's containment test against points worked out by hand. Points are added in
 * local space, scale and angle are applied to a transformed copy, and containment is asked of that
 * copy. The copy is built on first use and kept, so the order of field writes and queries matters.
 */
#include "engine/core/math/hit_polygon.h"

#include <gtest/gtest.h>

namespace {

// A square of side 2 around the origin, in the order the containment test expects.
void AddSquare(math::HitPolygon& polygon) {
    polygon.AddPoint({-1.0f, -1.0f});
    polygon.AddPoint({-1.0f, 1.0f});
    polygon.AddPoint({1.0f, 1.0f});
    polygon.AddPoint({1.0f, -1.0f});
}

TEST(HitPolygon, EmptyPolygonContainsNothing) {
    math::HitPolygon polygon;
    EXPECT_EQ(polygon.m_id, -1);
    EXPECT_FALSE(polygon.Contains({0.0f, 0.0f}));
}

TEST(HitPolygon, ContainsInsideAndEdgePoints) {
    math::HitPolygon polygon;
    AddSquare(polygon);
    EXPECT_TRUE(polygon.Contains({0.0f, 0.0f}));
    EXPECT_TRUE(polygon.Contains({1.0f, 0.0f}));  // on an edge
    EXPECT_FALSE(polygon.Contains({2.0f, 0.0f}));
    EXPECT_FALSE(polygon.Contains({0.0f, -1.5f}));
}

TEST(HitPolygon, ScaleAndAngleApplyButPositionDoesNot) {
    math::HitPolygon polygon;
    AddSquare(polygon);
    polygon.m_scale = {2.0f, 1.0f};
    polygon.m_position = {5.0f, 5.0f};
    EXPECT_TRUE(polygon.Contains({1.5f, 0.0f}));
    EXPECT_FALSE(polygon.Contains({0.0f, 1.5f}));
    // (5, 5) would be the centre of the square if the position were applied.
    EXPECT_FALSE(polygon.Contains({5.0f, 5.0f}));

    math::HitPolygon diamond;
    AddSquare(diamond);
    // Turned by 45 degrees the corners lie on the axes at about 1.414, so 1.3 on the x axis comes
    // inside while (0.95, 0.95) falls outside.
    diamond.m_angle = 45.0f;
    EXPECT_TRUE(diamond.Contains({1.3f, 0.0f}));
    EXPECT_FALSE(diamond.Contains({0.95f, 0.95f}));
}

TEST(HitPolygon, TransformedCopyIsKeptUntilInvalidated) {
    math::HitPolygon polygon;
    AddSquare(polygon);
    EXPECT_FLOAT_EQ(polygon.GetTransformed()[2].x, 1.0f);
    polygon.m_scale = {3.0f, 3.0f};
    EXPECT_FLOAT_EQ(polygon.GetTransformed()[2].x, 1.0f);
    // Writing m_scale does not clear this flag, so the caller must do it before the new scale
    // shows.
    polygon.m_valid = false;
    EXPECT_FLOAT_EQ(polygon.GetTransformed()[2].x, 3.0f);
}

TEST(HitPolygon, RefusesPointsBeyondThirtyTwo) {
    math::HitPolygon polygon;
    for (int i = 0; i < math::HitPolygon::kMaxPoints; ++i)
        EXPECT_TRUE(polygon.AddPoint({static_cast<float>(i), 0.0f}));
    EXPECT_FALSE(polygon.AddPoint({99.0f, 0.0f}));
    EXPECT_EQ(polygon.m_count, 32);
}

}  // namespace
