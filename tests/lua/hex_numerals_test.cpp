/*
 * Pins down how the Lua scanner reads hexadecimal numerals and \x escapes, including incomplete
 * and overlong ones. Accepted forms are evaluated as expressions and compared by value, while
 * refused ones are only compiled and compared by message.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/lua/lua_script.h"

namespace {

using luatest::LuaScript;

// Eight digits fill all 32 bits, so 0xffffffff sets the sign bit and reads as -1, while 0x7fffffff
// stays positive.
TEST(HexNumerals, LowerCaseXReadsSigned32Bits) {
    struct Case {
        const char* numeral;
        double value;
    } cases[] = {
        {"0xff", 255},
        {"0xAbC", 2748},
        {"0x7fffffff", 2147483647},
        {"0xffffffff", -1},
        {"0x80000000", -2147483648.0},
        {"0x00000001", 1},
        {"0x", 0},                        // nothing after the x
        {"0x.5", 5},                      // the first character is taken even when no digit
        {"0XFFFFFFFF", 4294967295.0},     // upper-case X: Lua's own conversion
        {"0XfF", 255},
        {"010", 10},
        {"0.5", 0.5},
        {"0e2", 0},
        {"0xff & 0x0f", 15},
        {"0xffffffff & 1", 1},
        {"tonumber('0xffffffff')", 4294967295.0},  // strings convert as before
    };
    LuaScript lua;
    for (const auto& c : cases) EXPECT_EQ(lua.Number(c.numeral), c.value) << c.numeral;
}

TEST(HexNumerals, NinthDigitStartsTheNextToken) {
    LuaScript lua;
    // The numeral ends after 12345678, and the 9 left over becomes a token of its own, which
    // cannot follow a finished expression.
    EXPECT_EQ(lua.Compile("return 0x123456789"), "test:1: '<eof>' expected near '9'");
    EXPECT_EQ(lua.Compile("return {0x123456789}"), "test:1: '}' expected near '9'");
    EXPECT_EQ(lua.Number("({0x12345678})[1]"), 0x12345678);
    EXPECT_EQ(lua.Compile("local 0xff = 1"), "test:1: '<name>' expected near '0xff'");
}

TEST(HexEscapes, TakeTheNextCharacterAndOneMoreDigit) {
    struct Case {
        const char* literal;
        // A std::string rather than a C string, so that the expected value of "\x00" can be one
        // zero byte and not an empty text.
        std::string value;
    } cases[] = {
        {R"("\x41")", "A"},
        {R"("\x414")", "A4"},          // two digits at most
        {R"("\x4")", "\x04"},
        {R"("\x4g")", "\x04g"},
        {R"("\xff")", "\xff"},
        {R"("\x00")", std::string(1, '\0')},
        {R"("\xg1")", "\x01"},         // a non-digit first adds nothing
        {R"("\X41")", "X41"},          // upper-case X is the letter
        {R"('a\x62c')", "abc"},
    };
    LuaScript lua;
    for (const auto& c : cases) EXPECT_EQ(lua.String(c.literal), c.value) << c.literal;
}

TEST(HexEscapes, EscapeAtTheEndOfTheTextIsAnUnfinishedString) {
    LuaScript lua;
    // The raw literal ends right after the x, so the scanner meets the end of the text where it
    // wants a character.
    EXPECT_EQ(lua.Compile(R"(return "\x)"), "test:1: unfinished string near '<eof>'");
    EXPECT_EQ(lua.Compile(R"(return "\x4)"), "test:1: unfinished string near '<eof>'");
}

}  // namespace
