/*
 * Covers easing codes from their text form to the curve values they produce. A code holds the
 * kind, 0 to 10, in its low bits and the mode in steps of 0x1000: in, out, inout, outin. Names are
 * converted to codes and back, Ease evaluates a code at a time from 0 to 1, and the two Next
 * functions step through kinds and modes. Unknown kinds count as linear and unknown modes as in.
 */
#include "engine/core/math/easing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(EasingFromString, ReadsKindAndModeIgnoringCase) {
    const struct {
        std::string text;
        uint32_t code;
    } cases[] = {
        {"quad[inout]", 0x2007}, {"BOUNCE[Out]", 0x1002}, {"sine", 10},
        {"", 0},                 {"foo[bar]", 0},         {"Quad", 7},
        {"elastic[outin]", 0x3005}, {"[inout]", 0},       {"linear[out]", 0x1000},
        {"back[sideways]", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(math::EasingFromString(c.text), c.code) << c.text;
}

TEST(EasingToString, JoinsKindOpeningModeAndClosing) {
    const struct {
        uint32_t code;
        std::string text;
    } cases[] = {
        {0x1005, "elastic[out]"}, {0x2007, "quad[inout]"}, {0, "linear[in]"},
        {0x300A, "sine[outin]"},  {0x4007, "quad[in]"},    {0x000F, "linear[in]"},
    };
    for (const auto& c : cases) EXPECT_EQ(math::EasingToString(c.code, "[", "]"), c.text);
    // Each valid code must survive the trip through text, so a new kind needs a name that reads
    // back to the same number.
    for (uint32_t kind = 0; kind < math::kEasingKindCount; ++kind) {
        for (uint32_t mode : {0x0000u, 0x1000u, 0x2000u, 0x3000u}) {
            EXPECT_EQ(math::EasingFromString(math::EasingToString(kind | mode, "[", "]")),
                      kind | mode);
        }
    }
}

// The parameter each kind is normally used with: the back overshoot and no elastic period.
float ParamFor(uint32_t kind) { return kind == math::kEaseBack ? 1.70158f : 0.0f; }

TEST(Ease, EveryCodeRunsFromZeroToOneAndClampsItsTime) {
    for (uint32_t kind = 0; kind < math::kEasingKindCount; ++kind) {
        for (uint32_t mode : {0x0000u, 0x1000u, 0x2000u, 0x3000u}) {
            const uint32_t code = kind | mode;
            const float p1 = ParamFor(kind);
            // The formula 2^(10 * (t - 1)) gives about 0.001 at 0, far outside this tolerance, so
            // expo needs its start set to 0.
            EXPECT_NEAR(math::Ease(code, 0.0f, p1, 0.0f), 0.0f, 1e-6f) << std::hex << code;
            EXPECT_NEAR(math::Ease(code, 1.0f, p1, 0.0f), 1.0f, 1e-6f) << std::hex << code;
            // Compared exactly: a time outside the range must be clamped before the curve is
            // computed.
            EXPECT_EQ(math::Ease(code, -0.5f, p1, 0.0f), math::Ease(code, 0.0f, p1, 0.0f));
            EXPECT_EQ(math::Ease(code, 7.0f, p1, 0.0f), math::Ease(code, 1.0f, p1, 0.0f));
        }
    }
}

// The other modes are built from the in curve. For quad, out at 0.5 is 1 - 0.5^2 = 0.75, inout at
// 0.25 is half of in at 0.5, and outin at 0.25 is half of out at 0.5.
TEST(Ease, WorkedValues) {
    const struct {
        uint32_t code;
        float t;
        float p1;
        float expected;
    } cases[] = {
        {0x2007, 0.25f, 0.0f, 0.125f},    // quad inout
        {0x1007, 0.5f, 0.0f, 0.75f},      // quad out
        {0x3007, 0.25f, 0.0f, 0.375f},    // quad outin
        {0x3007, 0.75f, 0.0f, 0.625f},
        {0x0000, 0.3f, 0.0f, 0.3f},       // linear
        {0x0004, 0.5f, 0.0f, 0.125f},     // cubic
        {0x0008, 0.5f, 0.0f, 0.0625f},    // quart
        {0x0009, 0.5f, 0.0f, 0.03125f},   // quint
        {0x0003, 0.6f, 0.0f, 0.2f},       // circ
        {0x0006, 0.5f, 0.0f, 0.03125f},   // expo: 2^-5
        {0x000A, 0.5f, 0.0f, 0.29289323f},  // sine
        {0x1002, 0.5f, 0.0f, 0.765625f},  // bounce out: 1 - (0.25 - 7.5625 / 484)
        {0x0002, 1.0f / 22.0f, 0.0f, 0.015625f},  // top of the first small bounce
        {0x0005, 0.5f, 0.0f, -0.015625f},  // elastic, default period 0.3
        {0x0001, 0.2f, 1.70158f, -0.0464505f},  // back dips below 0 first
        {0x0001, 0.5f, 0.0f, 0.125f},     // back without overshoot is cubic
        {0x4007, 0.5f, 0.0f, 0.25f},      // unknown mode counts as in
        {0x000B, 0.3f, 0.0f, 0.3f},       // unknown kind counts as linear
    };
    for (const auto& c : cases)
        EXPECT_NEAR(math::Ease(c.code, c.t, c.p1, 0.0f), c.expected, 1e-5f)
            << std::hex << c.code << std::dec << " at " << c.t;
}

TEST(Ease, ElasticPeriodComesFromTheFirstParameter) {
    EXPECT_NE(math::Ease(0x0005, 0.7f, 0.45f, 0.0f), math::Ease(0x0005, 0.7f, 0.0f, 0.0f));
    // A first parameter of 0 selects the default period, so passing 0.3 outright gives the
    // identical result.
    EXPECT_EQ(math::Ease(0x0005, 0.7f, 0.3f, 0.0f), math::Ease(0x0005, 0.7f, 0.0f, 0.0f));
}

TEST(EasingNames, UnknownValuesFallBack) {
    EXPECT_EQ(math::EasingKindName(10), "sine");
    EXPECT_EQ(math::EasingKindName(11), "linear");
    EXPECT_EQ(math::EasingModeName(0x2000), "inout");
    EXPECT_EQ(math::EasingModeName(0x5000), "in");
    EXPECT_EQ(math::EasingKindFromName("QUINT"), 9u);
    // The whole name has to match; starting with "quad" is not enough.
    EXPECT_EQ(math::EasingKindFromName("quadratic"), 0u);
    EXPECT_EQ(math::EasingModeFromName("OutIn"), 0x3000u);
    EXPECT_EQ(math::EasingModeFromName(""), 0u);
}

// The kind is taken modulo 11: 3 + 13 = 16 gives 5. In C++ the remainder of a negative number is
// negative, so 3 - 15 = -12 leaves -1 and needs 11 added to reach 10.
TEST(EasingNextKind, WrapsBothWaysAndKeepsTheMode) {
    const struct {
        uint32_t code;
        int32_t step;
        uint32_t expected;
    } cases[] = {
        {10, 1, 0},          {0, -1, 10},        {3, 13, 5},  {3, -15, 10},
        {0x2007, 1, 0x2008}, {0x100A, 2, 0x1001}, {5, -5, 0}, {5, -6, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(math::EasingNextKind(c.code, c.step), c.expected) << c.code << " " << c.step;
}

TEST(EasingNextMode, CyclesThroughTheFourModes) {
    EXPECT_EQ(math::EasingNextMode(0x0007), 0x1007u);
    EXPECT_EQ(math::EasingNextMode(0x1007), 0x2007u);
    EXPECT_EQ(math::EasingNextMode(0x2007), 0x3007u);
    // The step past outin returns to in and must not carry into higher bits.
    EXPECT_EQ(math::EasingNextMode(0x3007), 0x0007u);
}

}  // namespace
