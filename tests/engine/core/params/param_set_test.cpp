/*
 * Checks a set of named parameters parsed from one string, where an entry is a number, a text, a
 * pair or a bare flag. Names ignore case, and the value getters return the caller's default when
 * the name is absent or holds another kind. Adding keeps the first value of a name; setting
 * replaces it only on request and within the same kind. A rounding mode given at construction
 * decides the integer kept beside a number.
 */
#include "engine/core/params/param_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = num::ParamSet::Kind;

TEST(ParamSet, ParsesEveryKindFromOneString) {
    // Commas inside quotes or brackets do not split entries, so this gives five; a pair may also
    // use a semicolon between its numbers.
    const num::ParamSet params("time[0.5], delay[2], name['a, b'], offset[(1; -2.5)], reverse");
    EXPECT_EQ(params.Count(), 5u);
    EXPECT_FLOAT_EQ(params.GetFloat("time", -1.0f), 0.5f);
    EXPECT_EQ(params.GetFloat("delay", -1.0f), 2.0f);
    EXPECT_EQ(params.GetInt("delay", -1), 2);
    EXPECT_EQ(params.GetText("name", ""), "a, b");
    const math::Vec2 offset = params.GetPair("offset", 0.0f, 0.0f);
    EXPECT_EQ(offset.x, 1.0f);
    EXPECT_EQ(offset.y, -2.5f);
    EXPECT_TRUE(params.HasFlag("reverse"));
    EXPECT_TRUE(params.HasFlag("REVERSE"));
}

struct NumberCase {
    std::string text;
    int32_t roundingMode;
    float value;
    int32_t intValue;
};

TEST(ParamSet, NumbersAndTheirIntegerForm) {
    // Mode 0 drops the fraction (-3.7 gives -3), mode 1 rounds to the nearest (2.5 gives 3) and
    // mode 2 rounds up (3.2 gives 4, -3.7 gives -3).
    const NumberCase cases[] = {
        {"x[.5]", 0, 0.0f, 0},  // a leading "." reads as an integer
        {"x[3.7]", 0, 3.7f, 3},  {"x[3.7]", 1, 3.7f, 4},   {"x[3.7]", 2, 3.7f, 4},
        {"x[3.2]", 1, 3.2f, 3},  {"x[3.2]", 2, 3.2f, 4},   {"x[-3.7]", 0, -3.7f, -3},
        {"x[-3.2]", 1, -3.2f, -3}, {"x[-3.7]", 2, -3.7f, -3}, {"x[2.5]", 1, 2.5f, 3},
        {"x[42]", 1, 42.0f, 42}, {"x[abc]", 0, 0.0f, 0},   {"x[7px]", 0, 7.0f, 7},
        {"x[99999999999]", 0, 2147483647.0f, 2147483647},  // held within int32
        {"x[1e30.0]", 0, 1e30f, 2147483647},
    };
    for (const NumberCase& c : cases) {
        const num::ParamSet params(c.text, c.roundingMode);
        const num::ParamSet::ParamSetData* x = params.FindKind("x", Kind::kNumber);
        ASSERT_NE(x, nullptr) << c.text;
        EXPECT_FLOAT_EQ(x->value, c.value) << c.text << " mode " << c.roundingMode;
        EXPECT_EQ(x->intValue, c.intValue) << c.text << " mode " << c.roundingMode;
    }
}

TEST(ParamSet, ParsingEdgeCases) {
    // A pair needs exactly two numbers, or its entry is dropped. Blank entries add nothing, and
    // "A[1], a[2]" counts once because the names match without case.
    const struct {
        std::string text;
        size_t count;
    } cases[] = {
        {"p[(1,2,3)]", 0}, {"p[(1)]", 0}, {"", 0},          {"a:b|c", 3},
        {"A[1], a[2]", 1}, {" , ,", 0},   {"p[(1, )]", 0}, {"f(x,y), g", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(num::ParamSet(c.text).Count(), c.count) << c.text;

    const num::ParamSet flags("a:b|c");
    EXPECT_TRUE(flags.HasFlag("a") && flags.HasFlag("b") && flags.HasFlag("c"));
    EXPECT_EQ(num::ParamSet("A[1], a[2]").GetInt("a", 0), 1);
    EXPECT_EQ(num::ParamSet("q['it:s|ok']").GetText("q", ""), "it:s|ok");
    EXPECT_EQ(num::ParamSet("v[(0.5;0.25)]").GetPair("v", 0, 0).y, 0.25f);
}

TEST(ParamSet, ReadsOnlyTheMatchingKind) {
    const num::ParamSet params("pair[(1,2)], flag, n[3], t['x']");
    EXPECT_EQ(params.GetFloat("pair", 9.0f), 9.0f);
    EXPECT_EQ(params.GetInt("t", 9), 9);
    EXPECT_EQ(params.GetText("n", "d"), "d");
    EXPECT_EQ(params.GetPair("n", 7.0f, 8.0f).x, 7.0f);
    EXPECT_FALSE(params.HasFlag("n"));
    EXPECT_EQ(params.GetFloat("missing", 4.0f), 4.0f);
    EXPECT_NE(params.Find("pair"), nullptr);
    EXPECT_EQ(params.FindKind("pair", Kind::kText), nullptr);
}

TEST(ParamSet, AddsKeepTheFirstValueOfAName) {
    num::ParamSet params;
    params.AddInt("n", 5);
    // The name is already taken, whatever the kind or case of the newcomer, so this text and the
    // flag below are dropped and three entries remain: n, t and f.
    params.AddText("N", "five");
    params.AddFlag("n");
    params.AddText("t", "text");
    params.AddFlag("f");
    EXPECT_EQ(params.Count(), 3u);
    EXPECT_EQ(params.GetInt("n", 0), 5);
    EXPECT_EQ(params.GetFloat("n", 0.0f), 5.0f);
    EXPECT_EQ(params.GetText("t", ""), "text");
    EXPECT_TRUE(params.HasFlag("f"));
}

TEST(ParamSet, SetReplacesOnlyWhenAskedAndOfTheSameKind) {
    num::ParamSet params("speed[2], reverse, at[(1,1)]", 1);
    params.SetFloat("speed", 3.6f, false);
    EXPECT_EQ(params.GetFloat("speed", 0.0f), 2.0f);
    params.SetFloat("speed", 3.6f, true);
    EXPECT_FLOAT_EQ(params.GetFloat("speed", 0.0f), 3.6f);
    EXPECT_EQ(params.GetInt("speed", 0), 4);  // rounding mode 1

    params.SetFloat("reverse", 1.0f, true);  // a flag stays a flag
    EXPECT_TRUE(params.HasFlag("reverse"));
    EXPECT_EQ(params.GetFloat("reverse", -1.0f), -1.0f);

    // With no entry of that name the value is added even though replacing is off; 0.5 rounds to 1
    // in mode 1.
    params.SetFloat("new", 0.5f, false);
    EXPECT_EQ(params.GetInt("new", -1), 1);

    params.SetPair("at", 4.0f, 5.0f, false);
    EXPECT_EQ(params.GetPair("at", 0, 0).x, 1.0f);
    params.SetPair("at", 4.0f, 5.0f, true);
    EXPECT_EQ(params.GetPair("at", 0, 0).y, 5.0f);
    // The entry holds a number, so a pair cannot replace it.
    params.SetPair("speed", 1.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(params.GetFloat("speed", 0.0f), 3.6f);

    params.Clear();
    EXPECT_EQ(params.Count(), 0u);
}

}  // namespace
