/*
 * Exercises a 2D spline through its points: evaluating it, measuring it, editing it, copying it
 * and picking on it. Segment i runs from point i to point i + 1, and its measured length is stored
 * in the record of point i, with -1 meaning not measured. Asking for the total length fills these
 * fields, which is why many tests call it before reading a length or making an edit. Copies of a
 * spline share the point records but have their own lists, so moving a point shows in both while
 * removing one does not.
 */
#include "engine/core/math/spline_cache_2d.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Adds the points in the given order, which fixes the segment numbers the tests use.
math::SplineCache2D MakeSpline(std::initializer_list<math::Vec2> points) {
    math::SplineCache2D spline;
    for (const math::Vec2& p : points) spline.AddPoint(p);
    return spline;
}

void ExpectPoint(const math::Vec2& actual, float x, float y, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

TEST(InterpolateSegment, PassesThroughTheInnerPoints) {
    // With the weights below, x at t = 0.5 is (-0 + 9 * 1 + 9 * 2 - 4) / 16 = 1.4375 and y is (9 *
    // 1 - 1) / 16 = 0.5.
    const math::Vec2 p0(0, 0), p1(1, 0), p2(2, 1), p3(4, 1);
    ExpectPoint(math::InterpolateSegment(p0, p1, p2, p3, 0.0f), 1.0f, 0.0f);
    ExpectPoint(math::InterpolateSegment(p0, p1, p2, p3, 1.0f), 2.0f, 1.0f);
    // Weights at t = 0.5 are (-1/16, 9/16, 9/16, -1/16).
    ExpectPoint(math::InterpolateSegment(p0, p1, p2, p3, 0.5f), 1.4375f, 0.5f);
}

TEST(Spline2D, FewerThanTwoPointsEvaluateToOrigin) {
    // The single point is away from the origin on purpose: the result is (0, 0), not that point.
    math::SplineCache2D spline = MakeSpline({{0.3f, 0.4f}});
    ExpectPoint(spline.Evaluate(0.5f), 0.0f, 0.0f);
    ExpectPoint(spline.EvaluateSegment(0, 0.5f), 0.0f, 0.0f);
    EXPECT_EQ(spline.GetTotalLength(), 0.0f);
}

TEST(Spline2D, TwoPointsMakeAStraightLine) {
    math::SplineCache2D spline = MakeSpline({{0.0f, 0.0f}, {1.0f, 0.0f}});
    ExpectPoint(spline.EvaluateSegment(0, 0.5f), 0.5f, 0.0f);
    // 0.125 is exact in binary, so the loop really reaches t = 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_EQ(spline.EvaluateSegment(0, t).y, 0.0f);
    EXPECT_NEAR(spline.GetTotalLength(), 1.0f, 1e-5f);
    EXPECT_EQ(spline.GetPoint(1)->length, -1.0f);  // the last point starts no segment
}

TEST(Spline2D, EvaluateSegmentHoldsOutsideItsRange) {
    math::SplineCache2D spline = MakeSpline({{0, 0}, {1, 0}, {1, 1}});
    // Three points give segments 0 and 1. An index below them yields the first point and one above
    // them the last, whatever t is.
    ExpectPoint(spline.EvaluateSegment(-1, 0.5f), 0.0f, 0.0f);
    ExpectPoint(spline.EvaluateSegment(2, 0.5f), 1.0f, 1.0f);
    // With a valid index t is held to 0..1, so this gives the start of segment 1 and the next line
    // the end of segment 0, both (1, 0).
    ExpectPoint(spline.EvaluateSegment(1, -0.5f), 1.0f, 0.0f);
    ExpectPoint(spline.EvaluateSegment(0, 1.5f), 1.0f, 0.0f);
}

TEST(Spline2D, EvaluateByDistanceAndByFraction) {
    math::SplineCache2D spline = MakeSpline({{0.1f, 0.1f}, {0.5f, 0.2f}, {0.9f, 0.6f}});
    // Also measures both segments, so the stored lengths read further down are valid.
    const float total = spline.GetTotalLength();
    ExpectPoint(spline.Evaluate(0.0f), 0.1f, 0.1f);
    ExpectPoint(spline.Evaluate(-3.0f), 0.1f, 0.1f);
    ExpectPoint(spline.Evaluate(total), 0.9f, 0.6f);
    ExpectPoint(spline.Evaluate(total + 1.0f), 0.9f, 0.6f);
    ExpectPoint(spline.Evaluate(1.0f, math::kSplineByFraction), 0.9f, 0.6f);

    const math::Vec2 half = spline.Evaluate(0.5f, math::kSplineByFraction);
    const math::Vec2 byDistance = spline.Evaluate(total * 0.5f);
    ExpectPoint(half, byDistance.x, byDistance.y);
    // Distances inside the second segment are counted from its start.
    const float first = spline.GetPoint(0)->length;
    const float second = spline.GetPoint(1)->length;
    EXPECT_NEAR(first + second, total, 1e-6f);
    // The rest after the first segment is a quarter of the second one's length, which maps to t =
    // 0.25 there.
    const math::Vec2 inSecond = spline.Evaluate(first + second * 0.25f);
    const math::Vec2 expected = spline.EvaluateSegment(1, 0.25f);
    ExpectPoint(inSecond, expected.x, expected.y, 1e-5f);
}

TEST(Spline2D, AddingBeyondMaxPointsChangesNothing) {
    math::Spline2D spline(3);
    EXPECT_TRUE(spline.AddPoint({0, 0}));
    EXPECT_TRUE(spline.AddPoint({1, 0}));
    EXPECT_TRUE(spline.AddPoint({2, 0}));
    // Measured before the refused add, so the check below shows that neither the list nor the
    // total changes.
    const float total = spline.GetTotalLength();
    EXPECT_FALSE(spline.AddPoint({3, 0}));
    EXPECT_EQ(spline.GetPointCount(), 3);
    EXPECT_EQ(spline.GetTotalLength(), total);
}

TEST(Spline2D, MovingAPointUnmeasuresItsTwoSegments) {
    math::SplineCache2D spline = MakeSpline({{0, 0}, {0.2f, 0}, {0.4f, 0}, {0.6f, 0}});
    spline.GetTotalLength();
    const float keptLength = spline.GetPoint(2)->length;
    // Point 1 ends segment 0 and starts segment 1, so those two stored lengths are dropped;
    // segment 2 keeps its value.
    spline.SetPoint(1, {0.2f, 0.3f});
    EXPECT_EQ(spline.GetPoint(0)->length, -1.0f);
    EXPECT_EQ(spline.GetPoint(1)->length, -1.0f);
    EXPECT_EQ(spline.GetPoint(2)->length, keptLength);

    const float total = spline.GetTotalLength();
    // The chord from (0, 0) to (0.2, 0.3) is already about 0.36 long, so a fresh measurement must
    // exceed 0.3, while the old length was near 0.2.
    EXPECT_GT(spline.GetPoint(0)->length, 0.3f);  // measured again over the raised point
    EXPECT_GT(spline.GetPoint(1)->length, 0.3f);
    EXPECT_NEAR(total,
                spline.GetPoint(0)->length + spline.GetPoint(1)->length + keptLength, 1e-6f);
}

TEST(Spline2D, RemovePointClosesTheListAndIgnoresBadIndices) {
    math::SplineCache2D spline = MakeSpline({{0, 0}, {1, 0}, {2, 0}});
    spline.GetTotalLength();
    spline.RemovePoint(5);
    spline.RemovePoint(-1);
    EXPECT_EQ(spline.GetPointCount(), 3);
    spline.RemovePoint(1);
    EXPECT_EQ(spline.GetPointCount(), 2);
    // Segment 0 now runs from x = 0 to x = 2, so its old length no longer holds and must be
    // measured again.
    EXPECT_EQ(spline.GetPoint(0)->length, -1.0f);
    EXPECT_EQ(spline.GetPoint(1)->x, 2.0f);
    EXPECT_NEAR(spline.GetTotalLength(), 2.0f, 1e-5f);
    EXPECT_EQ(spline.GetPoint(2), nullptr);
}

TEST(Spline2D, YScaleStretchesVerticalDistances) {
    math::SplineCache2D spline = MakeSpline({{0, 0}, {0, 0.5f}});
    EXPECT_NEAR(spline.GetTotalLength(), 0.5f, 1e-5f);
    spline.SetYScale(0.5f);
    // Vertical distances are divided by the scale: 0.5 / 0.5 = 1. The total measured before the
    // change must not be reused.
    EXPECT_NEAR(spline.GetTotalLength(), 1.0f, 1e-5f);
}

// Copies share their point records; clearing or removing in one must leave the other's
// records alive and unchanged.
TEST(Spline2D, CopiesKeepSharedPointsAliveWhenTheOriginalLetsGo) {
    math::SplineCache2D original = MakeSpline({{0, 0}, {0.5f, 0.5f}, {1, 0}});
    math::SplineCache2D copy = original;
    // Equal addresses: the copy points at the same records rather than at duplicates.
    EXPECT_EQ(copy.GetPoint(1), original.GetPoint(1));
    const float total = copy.GetTotalLength();

    // Takes the point out of the original's list only; the record lives on because the copy still
    // holds it.
    original.RemovePoint(1);
    EXPECT_EQ(copy.GetPointCount(), 3);
    EXPECT_EQ(copy.GetPoint(1)->x, 0.5f);

    original.Clear();
    EXPECT_EQ(original.GetPointCount(), 0);
    EXPECT_EQ(copy.GetPoint(2)->x, 1.0f);
    ExpectPoint(copy.Evaluate(total), 1.0f, 0.0f);

    {
        // Covers both ways of letting go, an explicit Clear and then the destructor at the end of
        // the scope.
        math::SplineCache2D shortLived = copy;
        shortLived.Clear();
    }
    EXPECT_EQ(copy.GetPoint(0)->y, 0.0f);
}

TEST(Spline2D, CopiesShareMovedPoints) {
    math::SplineCache2D original = MakeSpline({{0, 0}, {1, 0}});
    const math::SplineCache2D copy = original;
    // Writes into the shared record, so the copy sees the new position without being touched.
    original.SetPoint(1, {2.0f, 0.0f});
    EXPECT_EQ(copy.GetPoint(1)->x, 2.0f);
}

TEST(SplineCache2D, PickPointTakesTheFirstInListOrder) {
    math::SplineCache2D spline = MakeSpline({{0.5f, 0.5f}, {0.51f, 0.5f}, {0.9f, 0.9f}});
    int32_t index = -1;
    // 0.009 from point 0 and only 0.001 from point 1. Both lie within the radius, and the earlier
    // one wins over the nearer one.
    EXPECT_TRUE(spline.PickPoint({0.509f, 0.5f}, 0.02f, index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(spline.PickPoint({0.9f, 0.91f}, 0.0f, index));  // default radius 0.02
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(spline.PickPoint({0.5f, 0.53f}, 0.0f, index));

    EXPECT_TRUE(spline.PickPoint({0.5f, 0.515f}, 0.0f, index));
    spline.SetYScale(0.5f);  // the 0.015 vertical gap now counts as 0.03
    EXPECT_FALSE(spline.PickPoint({0.5f, 0.515f}, 0.0f, index));
}

TEST(Spline2D, PickSegmentNeedsTheFootStrictlyInsideTheChord) {
    // Chord 0 runs along y = 0 and chord 1 along x = 1. The point (1.5, 0) misses both: its foot
    // is past the end of the first and exactly on the start of the second.
    math::SplineCache2D spline = MakeSpline({{0, 0}, {1, 0}, {1, 1}});
    const struct {
        math::Vec2 p;
        bool hit;
        int32_t index;
    } cases[] = {
        {{0.5f, 0.01f}, true, 0},
        {{1.01f, 0.5f}, true, 1},
        {{0.0f, 0.01f}, false, -1},  // foot on the end point
        {{1.5f, 0.0f}, false, -1},
        {{0.5f, 0.03f}, false, -1},
    };
    for (const auto& c : cases) {
        // Reset for each case, because a miss is expected to leave -1 here.
        int32_t index = -1;
        EXPECT_EQ(spline.PickSegment(c.p, 0.0f, index), c.hit) << c.p.x << " " << c.p.y;
        EXPECT_EQ(index, c.index);
    }
    math::SplineCache2D single = MakeSpline({{0, 0}});
    int32_t index = -1;
    // One point makes no segment, so even a large radius finds nothing.
    EXPECT_FALSE(single.PickSegment({0, 0}, 1.0f, index));
}

TEST(Spline2D, ProjectPointGivesTheDistanceAlongTheCurve) {
    // Evenly spaced points on a line: the inner segments move at constant speed.
    math::SplineCache2D spline =
        MakeSpline({{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}});
    float distance = 0.0f;
    ASSERT_TRUE(spline.ProjectPoint({0.375f, 0.01f}, 0.0f, distance));
    // Segment 1 spans x = 0.25 to 0.5, so 0.375 is half-way and adds 0.125. The measured length of
    // segment 0 is used because an end segment lacks an outer neighbour and need not match its
    // chord exactly.
    EXPECT_NEAR(distance, spline.GetPoint(0)->length + 0.125f, 1e-5f);

    math::Vec2 nearest;
    ASSERT_TRUE(spline.FindNearest({0.375f, 0.01f}, 0.0f, nearest));
    ExpectPoint(nearest, 0.375f, 0.0f, 1e-5f);

    // A radius of 0 selects the default of 0.02, and 0.05 is beyond it.
    EXPECT_FALSE(spline.ProjectPoint({0.375f, 0.05f}, 0.0f, distance));
    EXPECT_FALSE(spline.FindNearest({2.0f, 0.0f}, 0.0f, nearest));
}

// Segment 1 bulges to x = 0.5625 half-way between (0.5, 0) and (0.5, 0.5).
math::SplineCache2D MakeBulge() { return MakeSpline({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}}); }

TEST(Spline2D, ProjectPointMeasuresAgainstTheFirstRadiusNotTheChord) {
    math::SplineCache2D spline = MakeBulge();
    // x at the middle is (9 * 0.5 + 9 * 0.5) / 16 = 0.5625, because both outer points have x = 0.
    ExpectPoint(spline.EvaluateSegment(1, 0.5f), 0.5625f, 0.25f);
    float distance = 0.0f;
    // On the chord, but 0.0625 from the curve.
    EXPECT_FALSE(spline.ProjectPoint({0.5f, 0.25f}, 0.02f, distance));
    // The same point is accepted once the radius exceeds the 0.0625 gap to the curve.
    EXPECT_TRUE(spline.ProjectPoint({0.5f, 0.25f}, 0.1f, distance));
}

TEST(Spline2D, ProjectPointGrowsTheChordRadius) {
    math::SplineCache2D spline = MakeBulge();
    float distance = 0.0f;
    // 0.06 from the chord but right by the curve: found once the radius has grown past it.
    ASSERT_TRUE(spline.ProjectPoint({0.56f, 0.25f}, 0.0f, distance));
    // The curve is symmetric about y = 0.25, so the nearest place is half-way along segment 1.
    EXPECT_NEAR(distance, spline.GetPoint(0)->length + spline.GetPoint(1)->length * 0.5f, 1e-3f);
}

}  // namespace
