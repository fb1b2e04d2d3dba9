// Table keys are converted to int to test for the array part: numbers beyond the int range
// (and NaN, which no table holds) must go to the hash part, each found again as itself,
// none read as the smallest int, which is what an out-of-range conversion gives.

#include <gtest/gtest.h>

#include <string>

#include "tests/lua/lua_script.h"

namespace {

using luatest::LuaScript;

TEST(NumberKeys, KeysBeyondTheIntRangeAreFoundAsThemselves) {
    LuaScript lua;
    ASSERT_EQ(lua.Run("keys = {1e15, -2 ^ 31, 2 ^ 31, -2 ^ 31 - 1, 2 ^ 53, 2 ^ 63, -2 ^ 63, 2 ^ 70, -1e300, 1 / 0,"
                      "       -1 / 0, 7, 2.5}\n"
                      "t = {}\n"
                      "for i, k in ipairs(keys) do t[k] = i end"),
              "");
    const struct {
        const char* key;
        double index;
    } cases[] = {
        {"1e15", 1},     {"-2 ^ 31", 2},  {"2 ^ 31", 3},   {"-2 ^ 31 - 1", 4}, {"2 ^ 53", 5},
        {"2 ^ 63", 6},   {"-2 ^ 63", 7},  {"2 ^ 70", 8},   {"-1e300", 9},      {"1 / 0", 10},
        {"-1 / 0", 11},  {"7", 12},       {"2.5", 13},
    };
    for (const auto& c : cases) EXPECT_EQ(lua.Number(std::string("t[") + c.key + "]"), c.index) << c.key;
    EXPECT_EQ(lua.Number("(function() local n = 0 for _ in pairs(t) do n = n + 1 end return n end)()"), 13);
    EXPECT_EQ(lua.String("type(t[0 / 0])"), "nil");
    EXPECT_EQ(lua.String("type(t[-2 ^ 31 + 1])"), "nil");
}

}  // namespace
