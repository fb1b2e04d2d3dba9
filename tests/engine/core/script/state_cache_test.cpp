/*
 * Checks how StateCache hands out Lua states: switched off, each load gives a fresh state;
 * switched on, loads of one file share a state with a reference count. The fixture writes a small
 * script into a temporary folder and starts with an empty cache that is off, so the tests of
 * sharing call SetEnabled(true) first. Results are read back from Lua globals, from the cache's
 * records and from captured log text. Release lowers a record's count but leaves the shared state
 * open; ClearCache is what empties the cache.
 */
#include "engine/core/script/state_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using script::StateCache;
namespace SH = script::ScriptHelper;

class StateCacheTest : public ::testing::Test {
protected:
    StateCacheTest() {
        // The script adds to its own global, so Runs tells how often the file ran in that one
        // state: 1 after a single run, 2 if a shared state were run again.
        m_file = m_dir.Write("fonts.lua", "Runs = (Runs or 0) + 1\nWhich = 'text'");
    }
    static int Runs(lua_State* state) { return SH::ToInt(SH::GetGlobalTable(state, "Runs"), 0); }

    testsupport::TempDir m_dir;
    std::string m_file;
    StateCache m_cache;
};

TEST_F(StateCacheTest, OffEveryLoadMakesAStateTheCallerOwns) {
    lua_State* a = m_cache.Load(m_file);
    lua_State* b = m_cache.Load(m_file);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Runs(a), 1);
    EXPECT_EQ(m_cache.GetCount(), 0u);
    m_cache.Release(a);
    m_cache.Release(b);
}

TEST_F(StateCacheTest, OnTheFileAndItsTwinShareOneCountedState) {
    m_cache.SetEnabled(true);
    lua_State* a = m_cache.Load(m_file);
    // Adding "c" names fonts.luac, which is not on disk here; both spellings must lead to the same
    // record, hence the count of 2 below.
    lua_State* b = m_cache.Load(m_file + "c");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Runs(a), 1);  // run once
    const StateCache::LuaStateCache* record = m_cache.FindRecord(m_file);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->refCount, 2);
    m_cache.Release(a);
    m_cache.Release(b);
    EXPECT_EQ(record->refCount, 0);
    EXPECT_EQ(scripttest::GlobalString(a, "Which"), "text");  // still open
}

TEST_F(StateCacheTest, FailedFileIsRememberedAndNotReadAgain) {
    m_cache.SetEnabled(true);
    const std::string bad = m_dir.Write("bad.lua", "x = = 1");
    testsupport::LogCapture log;
    EXPECT_EQ(m_cache.Load(bad), nullptr);
    EXPECT_TRUE(log.Contains("Unable to parse script file " + bad));
    // The file now parses, so a second nullptr can only come from the remembered failure.
    m_dir.Write("bad.lua", "x = 1");
    log.Clear();
    EXPECT_EQ(m_cache.Load(bad), nullptr);
    EXPECT_EQ(log.Count("Unable to load script " + bad + "!"), 1);
    EXPECT_FALSE(log.Contains("LUA Script loaded"));
    EXPECT_FALSE(m_cache.FindRecord(bad)->valid);
}

TEST_F(StateCacheTest, PreloadedFilesHoldNoReference) {
    m_cache.SetEnabled(true);
    m_dir.Write("more/b.lua", "Which = 'b'");
    m_dir.Write("more/c.lua", "Which = 'c'");
    m_dir.Write("more/notes.txt", "not lua");
    // sub.lua is a folder despite its ending. Neither it nor the file inside counts, so with
    // notes.txt skipped two files remain.
    m_dir.Write("more/sub.lua/inner.lua", "Which = 'inner'");
    int progress = 0;
    m_cache.PreCache(m_dir.File("more"), "lua", [&progress] { ++progress; });
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(m_cache.GetCount(), 2u);
    const StateCache::LuaStateCache* record = m_cache.FindRecord(m_dir.File("more/b.lua"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->refCount, 0);
    lua_State* state = m_cache.Load(m_dir.File("more/b.lua"));
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(scripttest::GlobalString(state, "Which"), "b");
    m_cache.Release(state);
    EXPECT_EQ(record->refCount, 0);
}

TEST_F(StateCacheTest, PreloadDoesNothingWhileOff) {
    int progress = 0;
    m_cache.PreloadFolder(m_dir.Path(), "lua", [&progress] { ++progress; });
    m_cache.SetEnabled(true);
    m_cache.PreloadFolder("", "lua", [&progress] { ++progress; });
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(m_cache.GetCount(), 0u);
}

TEST_F(StateCacheTest, ShortPathEndingInCIsKeyedUnchanged) {
    m_cache.SetEnabled(true);
    scripttest::WorkingFolder cwd(m_dir.Path());
    ASSERT_TRUE(cwd.Ok());
    m_dir.Write("ac", "Which = 'ac'");
    ASSERT_NE(m_cache.Load("ac"), nullptr);
    ASSERT_NE(m_cache.FindRecord("ac"), nullptr);
    EXPECT_EQ(m_cache.FindRecord("ac")->name, "ac");
    // Cutting the final c, as for fonts.luac, would have filed the state under "a".
    EXPECT_EQ(m_cache.FindRecord("a"), nullptr);
}

TEST_F(StateCacheTest, ReleasingAStateItDoesNotHoldWarnsAndCloses) {
    m_cache.SetEnabled(true);
    testsupport::LogCapture log;
    m_cache.Release(SH::CreateState(false));
    // A null release is silent, so two releases give one warning.
    m_cache.Release(nullptr);
    EXPECT_EQ(log.Count("Could not find the state to release!!!"), 1);
}

TEST_F(StateCacheTest, ClearWarnsOnceAboutAReferencedState) {
    m_cache.SetEnabled(true);
    m_dir.Write("idle.lua", "Which = 'idle'");
    ASSERT_NE(m_cache.Load(m_file), nullptr);
    ASSERT_NE(m_cache.Load(m_dir.File("idle.lua"), true), nullptr);
    EXPECT_EQ(m_cache.Load(m_dir.File("missing.lua")), nullptr);
    testsupport::LogCapture log;
    EXPECT_TRUE(m_cache.ClearCache());
    // Three loads but one warning: idle.lua was loaded with the flag that takes no reference, and
    // missing.lua gave no state.
    EXPECT_EQ(log.Count("Forced clear state"), 1);
    EXPECT_TRUE(log.Contains("Warning!!! Forced clear state " + m_file + ", still open!!!"));
    EXPECT_EQ(m_cache.GetCount(), 0u);
}

TEST_F(StateCacheTest, LoadPrefersTheTwinAndPutsTheSwitchBack) {
    m_dir.Write("fonts.luac", "Which = 'twin'");
    SH::SetPreferCompiled(false);
    m_cache.SetEnabled(true);
    lua_State* state = m_cache.Load(m_file);
    EXPECT_EQ(scripttest::GlobalString(state, "Which"), "twin");
    // Load picked the twin although the switch was off, and it must leave the switch as it found
    // it.
    EXPECT_FALSE(SH::GetPreferCompiled());
    SH::SetPreferCompiled(true);
}

}  // namespace
