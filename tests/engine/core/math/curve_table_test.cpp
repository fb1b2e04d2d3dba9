/*
 * Checks a curve that is defined by a few keys and looked up in a table of 256 baked entries.
 * AddKey takes the value before the time; Bake then sorts the keys, brings their times into 0 to 1
 * and fills the entries between neighbouring keys, and Evaluate picks an entry without blending.
 * SetThreePoints fills the table itself and needs no separate Bake.
 */
#include "engine/core/math/curve_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/easing.h"

namespace {

void ExpectAllFinite(const math::CurveTable& table) {
    // EXPECT lets the loop go on, so a failure lists each bad entry.
    for (int k = 0; k < math::CurveTable::kEntryCount; ++k)
        EXPECT_TRUE(std::isfinite(table.GetEntry(k))) << "entry " << k;
}

TEST(CurveTable, NewTableIsZero) {
    const math::CurveTable table;
    EXPECT_TRUE(table.GetKeys().empty());
    EXPECT_EQ(table.GetEntry(0), 0.0f);
    EXPECT_EQ(table.GetEntry(255), 0.0f);
}

TEST(CurveTable, StraightKeysFillEveryEntry) {
    math::CurveTable table;
    table.AddKey(0.0f, 0.0f);
    table.AddKey(1.0f, 1.0f);
    table.Bake(false);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(table.GetEntry(k), k / 255.0f) << "entry " << k;
}

TEST(CurveTable, EvaluateHoldsWithinTheTable) {
    math::CurveTable table;
    table.AddKey(0.0f, 0.0f);
    table.AddKey(1.0f, 1.0f);
    table.Bake(false);
    // The entry is t * 256 cut to an integer and held within 0 to 255: 0.0039 * 256 = 0.998 gives
    // 0, and 1 / 256 gives exactly 1.
    const struct {
        float t;
        int entry;
    } cases[] = {{-0.1f, 0}, {0.0f, 0}, {0.5f, 128}, {0.999f, 255}, {1.0f, 255}, {3.0f, 255},
                 {0.00390625f, 1}, {0.0039f, 0}};
    for (const auto& c : cases) EXPECT_EQ(table.Evaluate(c.t), table.GetEntry(c.entry)) << c.t;
    // NaN has no defined conversion to an integer, so it needs a case of its own and gets the
    // first entry.
    EXPECT_EQ(table.Evaluate(NAN), table.GetEntry(0));
}

TEST(CurveTable, EasedKeysFollowTheirCurve) {
    math::CurveTable table;
    const math::CurveShape quadIn{math::kEaseQuad | math::kEaseIn, 0.0f, 0.0f};
    // A key's shape applies to the stretch that starts at it, so the second key needs none here.
    table.AddKey(2.0f, 0.0f, &quadIn);
    table.AddKey(4.0f, 1.0f);
    table.Bake(false);
    for (int k : {0, 64, 128, 200, 255})
        EXPECT_FLOAT_EQ(table.GetEntry(k), 2.0f + 2.0f * math::Ease(0x0007, k / 255.0f, 0, 0));
}

TEST(CurveTable, BakeSortsAndNormalisesOrClampsTimes) {
    math::CurveTable normalised;
    normalised.AddKey(3.0f, 4.0f);
    normalised.AddKey(1.0f, 0.0f);
    normalised.AddKey(2.0f, 2.0f);
    // The times 4, 0 and 2 are sorted and divided by their range of 4, giving 0, 0.5 and 1.
    normalised.Bake(true);
    ASSERT_EQ(normalised.GetKeys().size(), 3u);
    EXPECT_EQ(normalised.GetKeys()[0].value, 1.0f);
    EXPECT_EQ(normalised.GetKeys()[1].time, 0.5f);
    EXPECT_EQ(normalised.GetKeys()[2].time, 1.0f);
    EXPECT_EQ(normalised.GetEntry(128), 2.0f);
    EXPECT_EQ(normalised.GetEntry(255), 3.0f);

    math::CurveTable clamped;
    clamped.AddKey(1.0f, -1.0f);
    clamped.AddKey(2.0f, 0.5f);
    clamped.AddKey(3.0f, 4.0f);
    // Without normalising, -1 and 4 are moved to the nearest end and 0.5 stays as it is.
    clamped.Bake(false);
    EXPECT_EQ(clamped.GetKeys()[0].time, 0.0f);
    EXPECT_EQ(clamped.GetKeys()[2].time, 1.0f);
    EXPECT_EQ(clamped.GetEntry(128), 2.0f);
}

TEST(CurveTable, EqualTimesKeepTheirOrder) {
    math::CurveTable table;
    table.AddKey(0.0f, 0.0f);
    table.AddKey(5.0f, 0.5f);
    table.AddKey(7.0f, 0.5f);
    table.AddKey(9.0f, 1.0f);
    table.Bake(false);
    // The sort must be stable: swapping the two keys at 0.5 would change which value the first
    // stretch runs up to.
    EXPECT_EQ(table.GetKeys()[1].value, 5.0f);
    EXPECT_EQ(table.GetKeys()[2].value, 7.0f);
    // The middle pair falls into entry 128, which the last pair then starts from.
    EXPECT_EQ(table.GetEntry(127), 0.0f + 127 * 5.0f / 128);
    EXPECT_EQ(table.GetEntry(128), 7.0f);
    ExpectAllFinite(table);
}

// Two keys in the same entry at the end of the table: the entry gets the start value
// instead of 0/0.
TEST(CurveTable, KeysSharingTheLastEntryLeaveItFinite) {
    math::CurveTable table;
    table.AddKey(0.0f, 0.0f);
    table.AddKey(1.0f, 1.0f);
    table.AddKey(2.0f, 1.0f);
    table.Bake(false);
    ExpectAllFinite(table);
    EXPECT_EQ(table.GetEntry(255), 1.0f);
    // The first stretch still runs over the full 255 steps, undisturbed by the pair that shares
    // the last entry.
    EXPECT_EQ(table.GetEntry(128), 128 / 255.0f);

    math::CurveTable eased;
    const math::CurveShape back{math::kEaseBack, 1.70158f, 0.0f};
    eased.AddKey(0.0f, 0.0f);
    eased.AddKey(1.0f, 0.9999f, &back);
    eased.AddKey(2.0f, 1.0f);
    eased.Bake(false);
    ExpectAllFinite(eased);
    EXPECT_EQ(eased.GetEntry(255), 1.0f);
}

TEST(CurveTable, OneKeyGivesAConstantAndNoKeysGiveZero) {
    math::CurveTable table;
    table.AddKey(0.7f, 0.3f);
    // A single key has a time range of 0, so normalising must not divide by it.
    table.Bake(true);
    EXPECT_EQ(table.GetEntry(0), 0.7f);
    EXPECT_EQ(table.GetEntry(255), 0.7f);

    table.Clear();
    table.Bake(false);
    EXPECT_TRUE(table.GetKeys().empty());
    EXPECT_EQ(table.GetEntry(100), 0.0f);
}

TEST(CurveTable, SetThreePointsDrawsTwoStraightLines) {
    math::CurveTable table;
    table.SetThreePoints(0.0f, 1.0f, 0.0f);
    ASSERT_EQ(table.GetKeys().size(), 3u);
    EXPECT_EQ(table.GetEntry(0), 0.0f);
    // The middle point sits at entry 128, so entry 64 is half-way up.
    EXPECT_EQ(table.GetEntry(64), 0.5f);
    EXPECT_EQ(table.GetEntry(128), 1.0f);
    EXPECT_EQ(table.GetEntry(255), 0.0f);

    table.SetThreePoints(0.25f, 0.25f, 0.25f);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(table.GetEntry(k), 0.25f);
}

TEST(CurveTable, SetThreePointsKeepsEasingOfOldKeysButDrawsStraight) {
    math::CurveTable table;
    const math::CurveShape quad{math::kEaseQuad, 0.0f, 0.0f};
    // Five keys are there beforehand, and the call has to cut them down to three.
    for (int i = 0; i < 5; ++i) table.AddKey(1.0f, i * 0.25f, &quad);
    table.SetThreePoints(0.0f, 1.0f, 0.0f);
    ASSERT_EQ(table.GetKeys().size(), 3u);
    EXPECT_EQ(table.GetKeys()[1].easing, static_cast<int32_t>(math::kEaseQuad));
    EXPECT_EQ(table.GetKeys()[1].time, 0.5f);
    // A quad curve would give 0.25 here; 0.5 shows the straight line.
    EXPECT_EQ(table.GetEntry(64), 0.5f);

    math::CurveTable fresh;
    fresh.AddKey(1.0f, 0.0f, &quad);
    fresh.SetThreePoints(0.0f, 1.0f, 0.0f);
    // This key did not exist before the call, so it has no easing to keep.
    EXPECT_EQ(fresh.GetKeys()[2].easing, 0);
}

}  // namespace
