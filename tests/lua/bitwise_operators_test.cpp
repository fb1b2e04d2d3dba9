/*
 * Runs short Lua scripts and compares their numeric results, or their error texts, with values
 * fixed in the tests, to pin down how the bitwise operators compute, group, take operands and
 * fail. Each test makes its own Lua state and reuses it for all its cases. The last test goes
 * below results: it dumps a compiled function and inspects its first instruction.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "tests/lua/chunk_layout.h"
#include "tests/lua/lua_script.h"

namespace bitwise_operators_test {

using luatest::LuaScript;

struct Case {
    const char* expression;
    // Compared exactly, which is sound because each expected result is a whole number below 2^32
    // and a double holds those without rounding.
    double value;
};

// Fractions are cut toward zero before the low bits are taken: -3.9 becomes -3, whose low byte is
// 253, where rounding down to -4 would give 252.
TEST(BitwiseOperators, ComputeOnTheLow32BitsAsUnsignedValues) {
    const Case cases[] = {
        {"5 & 3", 1},
        {"5 | 3", 7},
        {"5 ^^ 3", 6},
        {"1 << 4", 16},
        {"256 >> 4", 16},
        {"-1 & -1", 4294967295.0},
        {"-1 >> 28", 15},
        {"1 << 31", 2147483648.0},
        {"1 << 32", 1},  // shift counts are taken modulo 32
        {"1 << -1", 2147483648.0},
        {"0x80000000 >> 31", 1},  // logical: zeros come in from the left
        {"3.9 & 7", 3},
        {"-3.9 & 255", 253},
        {"(2 ^ 32 + 5) & 255", 5},
        {"(0/0) | 5", 5},         // NaN counts as 0
        {"(2 ^ 70) | 1", 1},      // beyond 64 bits counts as 0
        {"(2 ^ 63) | 3", 3},
        {"(-2 ^ 63) | 0", 0},     // fits 64 bits; its low 32 bits are zero
        {"(-2 ^ 63 - 2 ^ 12) | 6", 6},
        {"(2 ^ 40 + 2 ^ 31) >> 31", 1},
    };
    LuaScript lua;
    for (const Case& c : cases) EXPECT_EQ(lua.Number(c.expression), c.value) << c.expression;
}

// Grouping shows in the value: 2 ^^ 3 ^ 2 is 2 ^^ 9 = 11, while (2 ^^ 3) ^ 2 would be 1; 1 << 1 <<
// 2 is 8 from the left, but 16 from the right.
TEST(BitwiseOperators, ShareOneLevelBetweenPowerAndArithmetic) {
    const Case cases[] = {
        {"2 ^ 3 & 3", 0},        // (2 ^ 3) & 3
        {"1 + 2 & 3", 3},        // 1 + (2 & 3)
        {"2 ^^ 3 ^ 2", 11},      // 2 ^^ (3 ^ 2)
        {"6 & 3 | 8", 10},       // left to right on one level
        {"1 << 1 << 2", 8},
        {"-1 & 255", 255},       // the unary minus binds tighter
        {"2 * 3 & 7", 6},        // 2 * (3 & 7)
        {"(1 == 1 & 1) and 1 or 0", 1},  // 1 == (1 & 1)
        {"#'abc' << 1", 6},
        {"(3 <= 3 and 1 or 0) + (4 >= 5 and 1 or 0) + (2 ^ 2)", 5},  // <= >= ^ unchanged
    };
    LuaScript lua;
    for (const Case& c : cases) EXPECT_EQ(lua.Number(c.expression), c.value) << c.expression;
}

TEST(BitwiseOperators, TakeLocalsUpvaluesAndFields) {
    LuaScript lua;
    // Run returns the error text, so an empty string means success and the result is on top of the
    // stack. Inside x, a and b are upvalues.
    ASSERT_EQ(lua.Run("local a, b = 12, 10\n"
                      "local t = { n = 0xf0 }\n"
                      "local function x() return a ^^ b end\n"
                      "return (a & b) * 1000000 + x() * 1000 + (t.n >> 4)"),
              "");
    // Each operator has its own decimal digits: 12 & 10 = 8 millions, 12 ^^ 10 = 6 thousands, 0xf0
    // >> 4 = 15 units.
    EXPECT_EQ(lua_tonumber(lua.State(), -1), 8006015);
}

TEST(BitwiseOperators, NonNumbersRaiseTheArithmeticErrorWithoutCoercion) {
    struct ErrorCase {
        const char* code;
        const char* message;
    } cases[] = {
        {"return 'abc' & 1", "test:1: attempt to perform arithmetic on a string value"},
        // a numeric string is not converted; the message then names the other operand
        {"return '5' & 1", "test:1: attempt to perform arithmetic on a number value"},
        {"local s = 'x'\nreturn 1 | s", "test:2: attempt to perform arithmetic on local 's' (a string value)"},
        {"return 1 << nil", "test:1: attempt to perform arithmetic on a nil value"},
        {"return {} >> 1", "test:1: attempt to perform arithmetic on a table value"},
        // no metamethod is looked up
        {"local t = setmetatable({}, { __add = function() return 1 end })\nreturn t ^^ 1",
         "test:2: attempt to perform arithmetic on local 't' (a table value)"},
    };
    LuaScript lua;
    for (const ErrorCase& c : cases) EXPECT_EQ(lua.Run(c.code), c.message) << c.code;
}

TEST(BitwiseOperators, ConstantOperandsAreLeftToTheVm) {
    LuaScript lua;
    // The script returns the inner function uncalled, so that DumpResult has a function to dump.
    ASSERT_EQ(lua.Run("return function() return 1 & 3 end"), "");
    const std::string chunk = lua.DumpResult();
    luatest::ChunkLayout layout;
    ASSERT_TRUE(luatest::ReadChunkLayout(chunk, layout));
    // Must stop the test here when it fails, since code[0] is read next.
    ASSERT_GE(layout.code.size(), 1u);
    const uint32_t first = luatest::InstructionAt(chunk, layout.code[0].offset);
    const uint32_t constantBit = 1u << 8;
    EXPECT_EQ(first & 0x3f, 38u);                     // BAND
    // B starts at bit 23 and C at bit 14, nine bits each; the top bit of the nine marks a constant
    // rather than a register. Had the compiler folded 1 & 3, no such instruction would be here.
    EXPECT_NE((first >> 23) & constantBit, 0u);       // B: constant 1
    EXPECT_NE((first >> 14) & constantBit, 0u);       // C: constant 3
    EXPECT_EQ(lua.Number("(function() return 1 & 3 end)()"), 1);
}

}  // namespace bitwise_operators_test
