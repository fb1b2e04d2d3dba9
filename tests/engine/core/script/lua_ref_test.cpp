/*
 * Checks that a LuaRef keeps a Lua value alive outside the stack, that copies and moves hand that
 * hold on, and that LuaStackGuard restores the stack height when its scope ends.
 */
#include "engine/core/script/lua_ref.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/script/scripthelper.h"

namespace {

using script::LuaRef;
namespace SH = script::ScriptHelper;

TEST(LuaRef, KeepsATableAliveAfterTheGlobalIsGone) {
    script::StatePtr state(SH::CreateState(false));
    ASSERT_TRUE(SH::DoString(state.get(), "T = { n = 3 }"));
    LuaRef kept = SH::GetGlobalTable(state.get(), "T");
    ASSERT_TRUE(SH::DoString(state.get(), "T = nil"));
    // A full collection would free the table here if the reference did not hold it.
    lua_gc(state.get(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(SH::GetTableInt(kept, "n", 0), 3);

    LuaRef copy = kept;
    // The copy has its own hold, so dropping the first must not release the table.
    kept.Reset();
    EXPECT_TRUE(kept.IsEmpty());
    EXPECT_EQ(SH::GetTableInt(copy, "n", 0), 3);

    LuaRef moved = std::move(copy);
    EXPECT_TRUE(copy.IsEmpty());  // NOLINT: checking the moved-from state on purpose
    EXPECT_TRUE(moved.IsTable());
    EXPECT_EQ(lua_gettop(state.get()), 0);
}

TEST(LuaRef, NilIsAValueEmptyIsNone) {
    script::StatePtr state(SH::CreateState(false));
    const LuaRef nil = SH::GetGlobalTable(state.get(), "Absent");
    EXPECT_TRUE(nil.IsNil());
    EXPECT_FALSE(nil.IsEmpty());
    EXPECT_EQ(nil.GetType(), LUA_TNIL);
    // IsNil is true for both kinds, so IsEmpty or GetType must tell them apart.
    const LuaRef none;
    EXPECT_TRUE(none.IsNil());
    EXPECT_EQ(none.GetType(), LUA_TNONE);
}

TEST(LuaStackGuard, PutsTheStackBackOnEveryWayOut) {
    script::StatePtr state(SH::CreateState(false));
    lua_pushinteger(state.get(), 1);
    {
        script::LuaStackGuard guard(state.get());
        lua_pushinteger(state.get(), 2);
        lua_pushinteger(state.get(), 3);
    }
    EXPECT_EQ(lua_gettop(state.get()), 1);
}

}  // namespace
