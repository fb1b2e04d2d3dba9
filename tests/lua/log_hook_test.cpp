/*
 * Checks which messages the VM hands to its log hook, and in what form, next to the error the
 * caller gets. The hook is one setting for the whole process, so the fixture installs a collector
 * before each test and takes it out afterwards.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "tests/lua/lua_script.h"

namespace {

using luatest::LuaScript;

// Global because the hook is a plain function that receives only the message and has no place for
// a user pointer.
std::vector<std::string> g_logged;

void Collect(const char* message) {
    g_logged.emplace_back(message);
}

class LogHook : public testing::Test {
protected:
    void SetUp() override {
        g_logged.clear();
        lua_setloghook(Collect);
    }
    // Runs after failed tests too, so the collector never stays installed for tests outside this
    // fixture.
    void TearDown() override { lua_setloghook(nullptr); }

    LuaScript m_lua;
};

TEST_F(LogHook, GetsCompileErrorsWithoutTheToken) {
    struct Case {
        const char* code;
        const char* logged;
        const char* raised;
    } cases[] = {
        {"x = = 1", "test:1: unexpected symbol", "test:1: unexpected symbol near '='"},
        {"\n\ncontinue", "test:3: no loop to continue", "test:3: no loop to continue near '<eof>'"},
        {"s = 'abc", "test:1: unfinished string", "test:1: unfinished string near '<eof>'"},
        {"x = 1e", "test:1: malformed number", "test:1: malformed number near '1e'"},
    };
    for (const auto& c : cases) {
        g_logged.clear();
        EXPECT_EQ(m_lua.Compile(c.code), c.raised);
        // Comparing with a list of one also proves that the error was logged exactly once.
        EXPECT_EQ(g_logged, std::vector<std::string>{c.logged}) << c.code;
    }
}

TEST_F(LogHook, GetsArgumentTypeErrorsOfTheAuxiliaryLibrary) {
    EXPECT_EQ(m_lua.Run("return string.rep()"), "test:1: bad argument #1 to 'rep' (string expected, got no value)");
    // The hook gets the bare reason, without the position, argument number and function name that
    // the raised error adds around it.
    EXPECT_EQ(g_logged, std::vector<std::string>{"string expected, got no value"});
}

TEST_F(LogHook, GetsRunTimeErrorsOfTheVm) {
    struct Case {
        const char* code;
        const char* logged;
    } cases[] = {
        {"local t = nil\nreturn t.x", "test:2: attempt to index local 't' (a nil value)"},
        {"local t = {}\nt[nil] = 1", "test:2: table index is nil"},
        {"return 'a' & 1", "test:1: attempt to perform arithmetic on a string value"},
        {"return {} < {}", "test:1: attempt to compare two table values"},
    };
    for (const auto& c : cases) {
        g_logged.clear();
        EXPECT_EQ(m_lua.Run(c.code), c.logged);
        EXPECT_EQ(g_logged, std::vector<std::string>{c.logged}) << c.code;
    }
}

TEST_F(LogHook, NullTurnsItOff) {
    lua_setloghook(nullptr);
    // The errors must still reach the caller, which shows that the empty log comes from the
    // missing hook and not from code that ran well.
    EXPECT_NE(m_lua.Run("x = = 1"), "");
    EXPECT_NE(m_lua.Run("return nil + 1"), "");
    EXPECT_TRUE(g_logged.empty());
}

}  // namespace
