/*
 * Pins the random generator to exact outputs and checks how the range helpers use them. Most tests
 * run two or more generators from one seed side by side, so a helper that draws too many or too
 * few values shows up as a mismatch. Raw words are checked first, then integer ranges, float
 * ranges and vectors built on top of them. Replayed sequences depend on both the values and the
 * number of draws.
 */
#include "engine/core/math/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Takes the generator by reference, so the caller's sequence moves on by count outputs.
std::vector<uint32_t> Draw(math::Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Next());
    return out;
}

TEST(Random, SequenceForAFixedSeedIsPinned) {
    // Seed 4357: the 69069 seeding, then the standard twist and tempering.
    math::Random random(4357);
    // The state holds 624 words, so 1249 outputs use up two whole blocks and take the first word
    // of a third.
    const std::vector<uint32_t> all = Draw(random, 1249);
    const struct {
        int call;  // 1-based
        uint32_t value;
    } pinned[] = {
        {1, 0xD13C8AF5u},   {2, 0xFFC27482u},   {3, 0x82A6958Bu}, {4, 0x21AC240Au},
        {5, 0x09110BBAu},   {624, 0x2B9061BDu},
        {625, 0x8472D5CFu},  // first word of the second twist
        {626, 0xF4D070ABu}, {1249, 0x4A2793ACu},
    };
    for (const auto& p : pinned) EXPECT_EQ(all[p.call - 1], p.value) << "call " << p.call;
}

TEST(Random, SeedIsMadeOddSoEvenSeedsShareTheirSequenceWithTheNext) {
    const struct {
        uint32_t even;
        uint32_t firstOutput;
    } cases[] = {{0u, 0xE2450886u}, {4356u, 0xD13C8AF5u}, {0xFFFFFFFEu, 0u}};
    for (const auto& c : cases) {
        math::Random a(c.even);
        math::Random b(c.even + 1);
        const std::vector<uint32_t> sa = Draw(a, 700);
        EXPECT_EQ(sa, Draw(b, 700)) << c.even;
        // A firstOutput of 0 marks a case whose first value is not pinned; only the equality of
        // the two sequences is checked there.
        if (c.firstOutput != 0u) {
            EXPECT_EQ(sa[0], c.firstOutput) << c.even;
        }
    }
    // Made odd, 2 and 4 become 3 and 5, which are still different seeds.
    math::Random c(2);
    math::Random d(4);
    EXPECT_NE(Draw(c, 4), Draw(d, 4));
}

TEST(Random, ReseedingRestartsTheSequence) {
    math::Random random(99);
    const std::vector<uint32_t> first = Draw(random, 1000);
    // The 1000 draws stop in the middle of the second block, so seeding must reset the read
    // position as well as the state words.
    random.Seed(99);
    EXPECT_EQ(Draw(random, 1000), first);
}

TEST(Random, EqualBoundsReturnAtOnceWithoutDrawing) {
    math::Random random(4357);
    math::Random reference(4357);
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(-3, -3), -3);
    EXPECT_FLOAT_EQ(random.RangeFloat(1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(random.RangeFloat(-0.5f, -0.5f), -0.5f);
    // Still in step with a generator that has drawn nothing, so none of the four calls above used
    // an output.
    EXPECT_EQ(random.Next(), reference.Next());
}

TEST(Random, RangeIntTakesLowPlusOutputModuloSpanInEitherOrder) {
    math::Random forward(4357);
    math::Random backward(4357);
    math::Random wide(4357);
    // The first output is 0xD13C8AF5 = 3510405877. Modulo 5 it leaves 2, so 3..7 gives 3 + 2 = 5;
    // modulo 201 it leaves 172, so -100..100 gives 72.
    const int32_t expected3to7[] = {5, 3, 7, 4, 6, 5};
    const int32_t expectedWide[] = {72, 61, -11, 52, -18, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(forward.RangeInt(3, 7), expected3to7[i]) << i;
        EXPECT_EQ(backward.RangeInt(7, 3), expected3to7[i]) << i;
        EXPECT_EQ(wide.RangeInt(-100, 100), expectedWide[i]) << i;
    }
}

TEST(Random, RangeIntCoversBothBounds) {
    math::Random random(12345);
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = random.RangeInt(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen[v - 3] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Random, RangeIntOverExtremeBoundsStaysInRange) {
    math::Random random(7);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = random.RangeInt(INT32_MIN, INT32_MIN + 2);
        ASSERT_GE(v, INT32_MIN);
        ASSERT_LE(v, INT32_MIN + 2);
        const int32_t w = random.RangeInt(INT32_MAX, INT32_MAX - 1);
        ASSERT_GE(w, INT32_MAX - 1);
    }
    // All 2^32 values: every output is already in range (no division by a zero span).
    math::Random reference(7);
    random.Seed(7);
    // Adding the output to INT32_MIN is the same as adding 0x80000000 modulo 2^32; comparing as
    // unsigned keeps that wrap well defined.
    EXPECT_EQ(static_cast<uint32_t>(random.RangeInt(INT32_MIN, INT32_MAX)), reference.Next() + 0x80000000u);
}

TEST(Random, FloatsFollowTheUnitScaling) {
    math::Random unit(4357);
    math::Random range(4357);
    math::Random reversed(4357);
    math::Random shifted(4357);
    // The first output divided by 2^32 is about 0.81733. The range 1..2 then gives 1.81733, and
    // -2.5..4 gives -2.5 + 6.5 * 0.81733 = 2.81265. The comparisons are exact, so the rounding of
    // the arithmetic is pinned too.
    const float units[] = {0.8173300623893738f, 0.9990609288215637f, 0.5103543996810913f, 0.13153290748596191f};
    const float oneToTwo[] = {1.8173301219940186f, 1.999060869216919f, 1.5103543996810913f, 1.131532907485962f};
    const float shiftedRange[] = {2.812645435333252f, 3.993896007537842f, 0.8173036575317383f, -1.6450361013412476f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(unit.Unit(), units[i]) << i;
        EXPECT_EQ(range.RangeFloat(1.0f, 2.0f), oneToTwo[i]) << i;
        EXPECT_EQ(reversed.RangeFloat(2.0f, 1.0f), oneToTwo[i]) << i;
        EXPECT_EQ(shifted.RangeFloat(-2.5f, 4.0f), shiftedRange[i]) << i;
    }
}

TEST(Random, FloatsStayWithinTheirBounds) {
    math::Random random(2024);
    for (int i = 0; i < 5000; ++i) {
        const float u = random.Unit();
        ASSERT_GE(u, 0.0f);
        // The upper bound itself is allowed, so callers must not rely on a result below 1.
        ASSERT_LE(u, 1.0f);
        const float v = random.RangeFloat(2.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        const float w = random.RangeFloat(-1e-3f, 1e-3f);
        ASSERT_GE(w, -1e-3f);
        ASSERT_LE(w, 1e-3f);
    }
}

TEST(Random, RangeVec2DrawsXBeforeY) {
    math::Random random(4357);
    math::Random reference(4357);
    const math::Vec2 v = random.RangeVec2(math::Vec2(1.0f, 10.0f), math::Vec2(2.0f, 20.0f));
    // Separate statements fix the order of the two reference draws; drawing y first would swap the
    // outputs between the axes.
    const float x = reference.RangeFloat(1.0f, 2.0f);
    const float y = reference.RangeFloat(10.0f, 20.0f);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    // Equal bounds on one axis draw nothing for it.
    const math::Vec2 w = random.RangeVec2(math::Vec2(3.0f, 0.0f), math::Vec2(3.0f, 1.0f));
    EXPECT_EQ(w.x, 3.0f);
    EXPECT_EQ(w.y, reference.RangeFloat(0.0f, 1.0f));
}

TEST(Random, InstanceIsSeededAndDrawsInRange) {
    math::Random& random = math::Random::Instance();
    // One shared object, whose position in the sequence depends on earlier users, so only the
    // range of a draw can be checked.
    EXPECT_EQ(&random, &math::Random::Instance());
    const float v = random.RangeFloat(-1.0f, 1.0f);
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 1.0f);
}

}  // namespace
