/*
 * Runs small Lua programs to pin down the continue statement: where it jumps in each kind of loop,
 * what happens to locals that closures captured, and which uses are syntax errors. The tables of
 * programs that run leave their answer in the global RESULT, which a helper reads back as text.
 * Each of those programs gets its own Lua state, so no global of one case can reach the next. The
 * error cases are only compiled, and share a state.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/lua/lua_script.h"

namespace continue_statement_test {

using luatest::LuaScript;

struct Case {
    const char* name;
    const char* code;
    std::string result;
};

// Reading RESULT runs a second chunk in the same state, which works because globals outlive the
// stack that each compile clears. An error is returned in place of the result, so a failing case
// shows the Lua message next to the expected text. Numbers come back as text too, so n = 6
// compares equal to "6".
std::string RunForString(LuaScript& lua, const char* code) {
    std::string error = lua.Run(code);
    if (!error.empty()) return error;
    return lua.String("RESULT");
}

TEST(ContinueStatement, SkipsTheRestOfThePassInEveryLoopKind) {
    // In the first two cases i runs from 1 to 5 and the passes for 2 and 4 skip the count, which
    // gives n = 3 and "3 5". In a repeat loop continue must go to the until condition, not to the
    // top of the body, or the condition would go untested on skipped passes. With nested loops
    // only the inner one is affected: j = 2 is dropped, but the ';' after the inner loop is still
    // added.
    const Case cases[] = {
        {"while", "local i, n = 0, 0\n"
                  "while i < 5 do i = i + 1 if i % 2 == 0 then continue end n = n + 1 end\n"
                  "RESULT = n .. ' ' .. i",
         "3 5"},
        {"repeat", "local i, n = 0, 0\n"
                   "repeat i = i + 1 if i % 2 == 0 then continue end n = n + 1 until i >= 5\n"
                   "RESULT = n .. ' ' .. i",
         "3 5"},
        {"numeric for", "local s = ''\n"
                        "for i = 1, 5 do if i % 2 == 0 then continue end s = s .. i end\n"
                        "RESULT = s",
         "135"},
        {"numeric for down", "local s = ''\n"
                             "for i = 5, 1, -1 do if i == 3 then continue end s = s .. i end\n"
                             "RESULT = s",
         "5421"},
        {"generic for", "local s = ''\n"
                        "for k, v in ipairs({ 'a', 'b', 'c', 'd' }) do if k == 2 then continue end s = s .. v end\n"
                        "RESULT = s",
         "acd"},
        {"inner loop only", "local s = ''\n"
                            "for i = 1, 2 do for j = 1, 3 do if j == 2 then continue end s = s .. i .. j end s = s .. ';' end\n"
                            "RESULT = s",
         "1113;2123;"},
        {"inside do block", "local s = ''\n"
                            "for i = 1, 3 do do if i == 2 then continue end end s = s .. i end\n"
                            "RESULT = s",
         "13"},
        {"last statement of the body", "local n = 0\n"
                                       "for i = 1, 3 do n = n + i continue end\n"
                                       "RESULT = n",
         "6"},
        {"with semicolon", "local n = 0\n"
                           "for i = 1, 3 do n = n + i continue; end\n"
                           "RESULT = n",
         "6"},
        // the until condition still sees the body's locals
        {"repeat condition in scope", "local i = 0\n"
                                      "repeat i = i + 1 local done = i >= 3 if true then continue end until done\n"
                                      "RESULT = i",
         "3"},
    };
    for (const Case& c : cases) {
        LuaScript lua;
        EXPECT_EQ(RunForString(lua, c.code), c.result) << c.name;
    }
}

// A closure that captured a local of the skipped pass must keep that pass's value, as
// it does when the pass ends normally or by break.
TEST(ContinueStatement, ClosuresKeepTheValueOfTheirOwnPass) {
    // Each pass must get a fresh variable: if the closures shared one, the first case would give
    // 303030 instead of 102030. In "only some passes skip" the four counters start at 1 to 4 and
    // return 2, 3, 4 and 5, and the second call of f[2] returns 4, so each keeps its own state. In
    // the last case g() raises x to 1 and the condition sees 1 + 1, ending at i = 1, after which
    // g() gives 2. Had the closure been detached before the condition, it would see 1 + 0, run on
    // to i = 5 and give "52".
    const Case cases[] = {
        {"numeric for", "local f = {}\n"
                        "for i = 1, 3 do local x = i * 10 f[i] = function() return x end continue end\n"
                        "RESULT = f[1]() .. f[2]() .. f[3]()",
         "102030"},
        {"while, nested block", "local f, i = {}, 0\n"
                                "while i < 3 do i = i + 1 local x = i * 10 f[i] = function() return x end\n"
                                "  do if true then continue end end end\n"
                                "RESULT = f[1]() .. f[2]() .. f[3]()",
         "102030"},
        {"repeat, inner block", "local f, i = {}, 0\n"
                                "repeat i = i + 1 do local y = i * 100 f[i] = function() return y end\n"
                                "  if true then continue end end until i >= 3\n"
                                "RESULT = f[1]() .. f[2]() .. f[3]()",
         "100200300"},
        {"generic for", "local f = {}\n"
                        "for k, v in ipairs({ 'a', 'b', 'c' }) do local s = v .. k f[k] = function() return s end\n"
                        "  if k < 10 then continue end end\n"
                        "RESULT = f[1]() .. f[2]() .. f[3]()",
         "a1b2c3"},
        {"loop variable", "local f = {}\n"
                          "for i = 1, 3 do f[i] = function() return i end continue end\n"
                          "RESULT = f[1]() .. f[2]() .. f[3]()",
         "123"},
        {"only some passes skip", "local f = {}\n"
                                  "for i = 1, 4 do local x = i f[i] = function() x = x + 1 return x end\n"
                                  "  if i % 2 == 0 then continue end local pad = 0 end\n"
                                  "RESULT = f[1]() .. f[2]() .. f[3]() .. f[4]() .. f[2]()",
         "23454"},
        // in repeat the condition still runs in the pass's scope: the captured local is
        // shared with the closure until the pass really ends
        {"repeat condition shares the local", "local i, g = 0, nil\n"
                                              "repeat i = i + 1 local x = 0 g = function() x = x + 1 return x end\n"
                                              "  if true then continue end until g() + x >= 2 or i >= 5\n"
                                              "RESULT = i .. g()",
         "12"},
    };
    for (const Case& c : cases) {
        LuaScript lua;
        EXPECT_EQ(RunForString(lua, c.code), c.result) << c.name;
    }
}

TEST(ContinueStatement, SyntaxErrors) {
    // The token named in the first messages is the one after continue, so the word is already
    // consumed when the missing loop is noticed. A function body starts without a loop even when
    // it is written inside one. Like break, continue must end its block, so a statement after it
    // fails where the block's end is expected. The opening line is mentioned only when it differs
    // from the line of the error.
    struct ErrorCase {
        const char* code;
        const char* message;
    } cases[] = {
        {"continue", "test:1: no loop to continue near '<eof>'"},
        {"if true then continue end", "test:1: no loop to continue near 'end'"},
        {"for i = 1, 2 do local f = function() continue end end", "test:1: no loop to continue near 'end'"},
        {"while true do continue x = 1 end", "test:1: 'end' expected near 'x'"},
        {"while true do\ncontinue\nx = 1 end", "test:3: 'end' expected (to close 'while' at line 1) near 'x'"},
        {"repeat continue local a = 1 until true", "test:1: 'until' expected near 'local'"},
        {"local continue = 1", "test:1: '<name>' expected near 'continue'"},
        {"t = {} t.continue = 1", "test:1: '<name>' expected near 'continue'"},
    };
    // One state is enough here, because nothing is run and each compile clears what the one before
    // left.
    LuaScript lua;
    for (const auto& c : cases) EXPECT_EQ(lua.Compile(c.code), c.message) << c.code;
}

TEST(ContinueStatement, IsOnlyReservedAsAWord) {
    LuaScript lua;
    // The text is placed after "return", so statements have to be wrapped in a function that is
    // called at once. A quoted key is a plain string and never meets the reserved word.
    EXPECT_EQ(lua.String("(function() local t = {} t['continue'] = 'ok' return t['continue'] end)()"), "ok");
    // A name is read to its end before it is compared with the reserved words, so a longer name
    // that begins with one stays a name.
    EXPECT_EQ(lua.Number("(function() local continued = 4 return continued end)()"), 4);
}

}  // namespace continue_statement_test
