/*
 * Runs Lua text and compiled chunks in real states and checks ScriptHelper by the globals left
 * behind and the lines logged. The first tests cover the engine's own globals, DoFile with its
 * choice between x.lua and x.luac, and failing scripts. The next group covers trust, which a call,
 * a state, a folder or a file can lower so that compiled code is refused. The typed getters then
 * read one shared table T. The twin switch, the missing-key switch and the user data folders are
 * set without naming a state, so the tests that change them put them back.
 */
#include "engine/core/script/scripthelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using script::LuaRef;
using script::StatePtr;
namespace SH = script::ScriptHelper;

// Gives a test a fresh game data state without the standard libraries, a temporary folder, and
// helpers to read the global Which and the captured log. The scripts set Which to show whether
// they ran, and which of several did.
class ScriptHelperTest : public ::testing::Test {
protected:
    void SetUp() override { m_state.reset(SH::CreateState(false)); }

    lua_State* L() const { return m_state.get(); }
    std::string Which() const { return scripttest::GlobalString(L(), "Which"); }
    // The entries of one level, without the level tag.
    std::vector<std::string> EntriesAt(const testsupport::LogCapture& log, int32_t level) const {
        // An entry without a tag is kept whole: find then returns npos, and substr takes that as
        // up to the end.
        std::vector<std::string> texts;
        for (const auto& e : log.Entries())
            if (e.level == level) texts.push_back(e.text.substr(0, e.text.find("  [MSG_")));
        return texts;
    }

    testsupport::TempDir m_dir;
    // Declared after m_dir, so the state is closed before the folder goes.
    StatePtr m_state;
};

TEST_F(ScriptHelperTest, FreshStateHoldsOnlyTheFourEngineGlobals) {
    ASSERT_NE(L(), nullptr);
    std::vector<std::string> names;
    lua_pushnil(L());
    // lua_next needs the previous key on top of the stack, so only the value is popped.
    // lua_tostring on the key suits string keys only: a number key would be converted in place and
    // break the walk.
    while (lua_next(L(), LUA_GLOBALSINDEX)) {
        names.push_back(lua_tostring(L(), -2));
        lua_pop(L(), 1);
    }
    // Lua walks a table in no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LOG", "_ALERT", "dofile", "print"}));
}

TEST_F(ScriptHelperTest, PrintJoinsStringsAndNumbersIntoOneScriptEntry) {
    testsupport::LogCapture log;
    // Only strings and numbers are joined, without a separator, so this gives 1a. Numbers print
    // with 14 significant digits, which is why 1e15 below, with its 16 digits, comes out as 1e+15.
    ASSERT_TRUE(SH::DoString(L(), "print(1, nil, 'a', true)"));
    ASSERT_TRUE(SH::DoString(L(), "LOG(0.1, ' ', 1e15)"));
    ASSERT_TRUE(SH::DoString(L(), "_ALERT('x', {}, 2.5)"));
    ASSERT_TRUE(SH::DoString(L(), "print(nil, false)"));  // nothing to say: no entry
    EXPECT_EQ(EntriesAt(log, util::MSG_SCRIPT), (std::vector<std::string>{"1a", "0.1 1e+15", "x2.5"}));
}

TEST_F(ScriptHelperTest, LuaDofileRunsAFileAndRefusesANonString) {
    const std::string other = m_dir.Write("other.lua", "Which = 'other'");
    testsupport::LogCapture log;
    ASSERT_TRUE(SH::DoString(L(), "dofile('" + other + "')"));
    EXPECT_EQ(Which(), "other");
    // Lua would turn the number 5 into a string if asked, but here it is refused. The refusal is
    // only logged and raises no error, so the calling chunk runs on and DoString returns true.
    ASSERT_TRUE(SH::DoString(L(), "dofile(5)"));
    ASSERT_TRUE(SH::DoString(L(), "dofile()"));
    EXPECT_EQ(log.Count("Unable to load file!"), 2);
}

TEST_F(ScriptHelperTest, FileThatRunsItselfStopsAtTheCallLimitWithoutCrashing) {
    const std::string path = m_dir.File("self.lua");
    // Depth is raised before the nested call, so it ends up as the number of levels reached. Each
    // level is a C call made from Lua, and Lua limits how deep those may nest.
    m_dir.Write("self.lua", "Depth = (Depth or 0) + 1\ndofile('" + path + "')");
    testsupport::LogCapture log;
    // Only the innermost level fails. dofile logs that without raising an error, so the outer
    // levels finish normally and the first call reports success.
    EXPECT_TRUE(SH::DoFile(L(), path));
    EXPECT_GT(SH::ToInt(SH::GetGlobalTable(L(), "Depth"), 0), 100);
    EXPECT_TRUE(log.Contains("Unable to parse script file " + path));  // the innermost call
    EXPECT_TRUE(SH::DoString(L(), "Which = 'still usable'"));
}

// ---- the compiled twin ----

struct TwinCase {
    const char* name;
    bool withText;
    const char* twin;  // null: no twin
    const char* request;
    bool preferCompiled;
    bool expectRan;
    const char* expectWhich;
};

TEST_F(ScriptHelperTest, DoFilePrefersTheCompiledTwin) {
    // A twin that exists but fails must not fall back to the text: the broken one gives false and
    // leaves Which unset, although x.lua beside it is valid. With the switch off the twin is
    // passed over.
    const TwinCase cases[] = {
        {"text alone", true, nullptr, "data/x.lua", true, true, "text"},
        {"twin wins", true, "Which = 'twin'", "data/x.lua", true, true, "twin"},
        {"twin alone", false, "Which = 'twin'", "data/x.lua", true, true, "twin"},
        {"upper-case request", true, "Which = 'twin'", "DATA/X.LUA", true, true, "twin"},
        {"failing twin stops", true, "Which = = 'broken'", "data/x.lua", true, false, ""},
        {"switch off", true, "Which = 'twin'", "data/x.lua", false, true, "text"},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        if (c.withText) dir.Write("data/x.lua", "Which = 'text'");
        // The twin holds plain source here in spite of its .luac name: the loader decides by
        // content, not by extension.
        if (c.twin) dir.Write("data/x.luac", c.twin);
        // The requests are relative paths, so they resolve inside this case's own folder.
        scripttest::WorkingFolder cwd(dir.Path());
        ASSERT_TRUE(cwd.Ok());
        // A new state per case, so that no Which from an earlier case can pass for a result.
        StatePtr state(SH::CreateState(false));
        SH::SetPreferCompiled(c.preferCompiled);
        const bool ran = SH::DoFile(state.get(), c.request);
        // The switch holds for all states, so it goes back on before the checks and a failed case
        // cannot change later ones.
        SH::SetPreferCompiled(true);
        EXPECT_EQ(ran, c.expectRan);
        EXPECT_EQ(scripttest::GlobalString(state.get(), "Which"), c.expectWhich);
    }
}

TEST_F(ScriptHelperTest, PrecompiledTwinFromGameDataRuns) {
    const std::string chunk = scripttest::CompileChunk("Which = 'compiled'");
    // An empty chunk would mean the helper failed to compile, and the checks below would then say
    // nothing about DoFile.
    ASSERT_FALSE(chunk.empty());
    m_dir.Write("x.lua", "Which = 'text'");
    m_dir.Write("x.luac", chunk);
    EXPECT_TRUE(SH::DoFile(L(), m_dir.File("x.lua")));
    EXPECT_EQ(Which(), "compiled");
}

TEST_F(ScriptHelperTest, DoFileLogsWhatItLoadedAndWhatItCouldNot) {
    const std::string good = m_dir.Write("good.lua", "Which = 1");
    testsupport::LogCapture log;
    EXPECT_TRUE(SH::DoFile(L(), good));
    EXPECT_TRUE(log.Contains("LUA Script loaded from " + good));
    EXPECT_FALSE(SH::DoFile(L(), m_dir.File("missing.lua")));
    EXPECT_TRUE(log.Contains("Unable to load script file " + m_dir.File("missing.lua")));
    EXPECT_FALSE(SH::DoFile(L(), ""));
    EXPECT_TRUE(log.Contains("Failed to load script file . Program may become unstable."));
}

// ---- bad input ----

TEST_F(ScriptHelperTest, SyntaxErrorIsLoggedWithoutTheTokenAndTheStateStaysUsable) {
    const std::string path = m_dir.Write("bad.lua", "Which = 'before'\nlocal = 3\n");
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoFile(L(), path));
    EXPECT_TRUE(log.Contains("Unable to parse script file " + path));
    bool sawLuaError = false;
    for (const std::string& text : EntriesAt(log, util::MSG_SCRIPT)) {
        if (text.find("?\"]:2:") == std::string::npos) continue;
        sawLuaError = true;
        // Lua ends a syntax error with the word near and the offending token; the log line must
        // leave that part out.
        EXPECT_EQ(text.find("near"), std::string::npos) << text;
    }
    EXPECT_TRUE(sawLuaError);
    EXPECT_EQ(Which(), "");  // the chunk never ran
    EXPECT_TRUE(SH::DoString(L(), "Which = 'after'"));
    EXPECT_EQ(Which(), "after");
}

TEST_F(ScriptHelperTest, RunTimeErrorIsLoggedAndEarlierEffectsRemain) {
    const std::string path = m_dir.Write("run.lua", "Which = 'ran'\nlocal t = nil\nt.x = 1\n");
    testsupport::LogCapture log;
    // The file compiles and fails only on its third line. Lua undoes nothing, so Which keeps the
    // value set on the first.
    EXPECT_FALSE(SH::DoFile(L(), path));
    EXPECT_TRUE(log.Contains("attempt to index local 't' (a nil value)"));
    EXPECT_TRUE(log.Contains("Unable to parse script file " + path));
    EXPECT_EQ(Which(), "ran");
}

TEST_F(ScriptHelperTest, LongErrorTextIsShortenedForTheLog) {
    // Lua's message quotes the called name, so 2000 characters of it make the text longer than a
    // log line may be.
    const std::string name(2000, 'q');
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoString(L(), name + "()"));
    bool found = false;
    for (const std::string& text : EntriesAt(log, util::MSG_SCRIPT)) {
        // This phrase stands before the name in the message, so it survives the cut.
        if (text.find("attempt to call global") == std::string::npos) continue;
        found = true;
        EXPECT_EQ(text.size(), 1023u);
    }
    EXPECT_TRUE(found);
}

TEST_F(ScriptHelperTest, BrokenPrecompiledChunksFailWithALogLine) {
    const std::string chunk = scripttest::CompileChunk("Which = 'compiled'");
    // With more than 24 bytes, half the chunk is at least 12, so the truncated case keeps the
    // whole header and loses part of the body.
    ASSERT_GT(chunk.size(), 24u);
    struct Case {
        const char* name;
        // A std::string, because the bytes include zeros, at which a plain C string would end. The
        // foreign header is built with its length of 12 for the same reason.
        std::string bytes;
    } cases[] = {
        {"truncated", chunk.substr(0, chunk.size() / 2)},
        {"header only", chunk.substr(0, 12)},
        {"foreign version", std::string("\x1bLuaR\x00\x01\x04\x08\x04\x08\x00", 12) + chunk.substr(12)},
        {"just the escape byte", std::string("\x1b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.Write("broken.luac", c.bytes);
        testsupport::LogCapture log;
        EXPECT_FALSE(SH::DoFile(L(), path));
        EXPECT_TRUE(log.Contains("Unable to parse script file " + path));
        // All four inputs start with the escape byte, so they are taken for compiled code and fail
        // there instead of being parsed as text.
        EXPECT_TRUE(log.Contains("precompiled chunk"));
        EXPECT_EQ(Which(), "");
    }
}

// ---- trust ----

TEST_F(ScriptHelperTest, UserDataRunsTextButRefusesPrecompiledChunks) {
    // The chunk is stored under a .lua name, so a refusal has to come from its bytes and not from
    // the extension.
    const std::string chunk = scripttest::CompileChunk("Which = 'compiled'");
    const std::string binary = m_dir.Write("saves/p.lua", chunk);
    const std::string text = m_dir.Write("saves/t.lua", "Which = 'text'");
    // Creates the folder other, which must exist for the path other/../saves/p.lua to resolve.
    m_dir.Write("other/unused.txt", "");

    // Refused by the call, by the state and by the folder.
    StatePtr userState(SH::CreateState(false, script::Trust::UserData));
    testsupport::LogCapture log;
    // L() is a game data state, so this refusal comes from the trust passed with the call; the
    // next one comes from the state alone.
    EXPECT_FALSE(SH::DoFile(L(), binary, false, script::Trust::UserData));
    EXPECT_FALSE(SH::DoFile(userState.get(), binary));
    // Takes no state: the folder rule holds for all states until ClearUserDataFolders, so it must
    // be cleared before the game data run at the end.
    script::AddUserDataFolder(m_dir.File("saves"));
    EXPECT_FALSE(SH::DoFile(L(), binary));
    // The path does not start with the user folder, yet it leads there once the dots are resolved,
    // so it must be refused as well.
    EXPECT_FALSE(SH::DoFile(L(), m_dir.File("other/../saves/p.lua")));
    EXPECT_EQ(log.Count("Precompiled chunk refused"), 4);
    EXPECT_EQ(Which(), "");
    EXPECT_EQ(scripttest::GlobalString(userState.get(), "Which"), "");

    // Text runs.
    EXPECT_TRUE(SH::DoFile(L(), text));
    EXPECT_EQ(Which(), "text");
    script::ClearUserDataFolders();
    // The same bytes run from game data, in a state that never ran user data.
    StatePtr game(SH::CreateState(false));
    EXPECT_TRUE(SH::DoFile(game.get(), binary));
    EXPECT_EQ(scripttest::GlobalString(game.get(), "Which"), "compiled");
}

// Both ways around the folder rule: a link in the user folder to a chunk outside it, and
// a user text that tries to load such a chunk itself (at once or later, through a function
// it left): it finds no "dofile" to call.
TEST_F(ScriptHelperTest, UserDataCannotReachAPrecompiledChunkOutsideItsFolder) {
    // A valid chunk in a folder that is not marked as user data, so any refusal below comes from
    // the way it is reached.
    const std::string outside = m_dir.Write("game/c.luac", scripttest::CompileChunk("Which = 'compiled'"));
    m_dir.Write("saves/keep.txt", "");
    const std::string link = m_dir.File("saves/link.lua");
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    const std::string nested = m_dir.Write("saves/nested.lua", "Which = 'text' dofile('" + outside + "')");
    const std::string later = m_dir.Write("saves/later.lua", "function Later() dofile('" + outside + "') end");
    script::AddUserDataFolder(m_dir.File("saves"));

    testsupport::LogCapture log;
    // The link lies in the user folder and its target does not. The place of the link is enough to
    // refuse the chunk; this is the one refusal counted below.
    EXPECT_FALSE(SH::DoFile(L(), link));
    EXPECT_EQ(Which(), "");
    // Which is set before the call to dofile raises an error, so the file fails but its first
    // statement stays in effect.
    EXPECT_FALSE(SH::DoFile(L(), nested));
    EXPECT_EQ(Which(), "text");
    // Made as a game data state, so it has dofile until later.lua runs.
    StatePtr other(SH::CreateState(false));
    EXPECT_TRUE(SH::DoFile(other.get(), later));
    // The text comes from the game this time, but Later looks up dofile among the globals when it
    // is called, and running the user file has removed it for good.
    EXPECT_FALSE(SH::DoString(other.get(), "Later()"));
    EXPECT_EQ(scripttest::GlobalString(other.get(), "Which"), "");
    EXPECT_EQ(log.Count("Precompiled chunk refused"), 1);
    EXPECT_EQ(log.Count("attempt to call global 'dofile' (a nil value)"), 2);
    // The state was made for game data: running a user file lowers the trust of the whole state,
    // not just of that one call.
    EXPECT_EQ(SH::GetStateTrust(L()), script::Trust::UserData);
    script::ClearUserDataFolders();
}

TEST_F(ScriptHelperTest, UserDataStateHasNoFileAccessAndRunsOnABudget) {
    StatePtr user(SH::CreateState(false, script::Trust::UserData));
    std::vector<std::string> names;
    lua_pushnil(user.get());
    while (lua_next(user.get(), LUA_GLOBALSINDEX)) {
        names.push_back(lua_tostring(user.get(), -2));
        lua_pop(user.get(), 1);
    }
    std::sort(names.begin(), names.end());
    // Compared with a game data state, dofile and print are absent.
    EXPECT_EQ(names, (std::vector<std::string>{"LOG", "_ALERT"}));

    // An endless loop and a doubling string both stop, and the state stays usable for
    // closing.
    EXPECT_FALSE(SH::DoString(user.get(), "while true do end"));
    // A new state, so that the failure below cannot be left over from the stopped loop.
    StatePtr growing(SH::CreateState(false, script::Trust::UserData));
    // The loop has just 64 passes, too few to count as endless, but s doubles in each: after 30
    // passes it would hold 2 to the 30th bytes, 1 GiB. Which is set only if the loop gets through.
    EXPECT_FALSE(SH::DoString(growing.get(), "local s = 'x' for i = 1, 64 do s = s .. s end Which = 'grown'"));
    EXPECT_EQ(scripttest::GlobalString(growing.get(), "Which"), "");
    StatePtr small(SH::CreateState(false, script::Trust::UserData));
    EXPECT_TRUE(SH::DoString(small.get(), "Which = 'small'"));
    EXPECT_EQ(scripttest::GlobalString(small.get(), "Which"), "small");
}

TEST_F(ScriptHelperTest, UserDataIgnoresTheCompiledTwin) {
    m_dir.Write("p.lua", "Which = 'text'");
    m_dir.Write("p.luac", scripttest::CompileChunk("Which = 'compiled'"));
    // For game data the twin would win. Here the trust passed with the call makes DoFile run the
    // text, rather than pick the twin and then refuse it.
    EXPECT_TRUE(SH::DoFile(L(), m_dir.File("p.lua"), false, script::Trust::UserData));
    EXPECT_EQ(Which(), "text");
}

TEST_F(ScriptHelperTest, UntrustedFileRefusesPrecompiledBlock) {
    vfs::VFSFile file;
    ASSERT_TRUE(file.LoadFromDisk(m_dir.Write("d.luac", scripttest::CompileChunk("Which = 'compiled'"))));
    // DoBlock takes the trust from the file object, since the call itself passes none.
    file.SetTrusted(false);
    EXPECT_FALSE(SH::DoBlock(L(), file));
    EXPECT_EQ(Which(), "");
    file.SetTrusted(true);
    // The same state now accepts the same bytes, so the refused block did not lower the trust of
    // the state.
    EXPECT_TRUE(SH::DoBlock(L(), file));
    EXPECT_EQ(Which(), "compiled");
}

TEST_F(ScriptHelperTest, UserDataStateNeverOpensTheStandardLibraries) {
    // Both states ask for the libraries; only the trust differs. Finding os in the game state
    // proves that the request works, so the nil results for the user state mean something.
    StatePtr game(SH::CreateState(true));
    StatePtr user(SH::CreateState(true, script::Trust::UserData));
    EXPECT_TRUE(SH::GetGlobalTable(game.get(), "os").IsTable());
    for (const char* name : {"os", "io", "package", "debug", "loadstring", "require"})
        EXPECT_TRUE(SH::GetGlobalTable(user.get(), name).IsNil()) << name;
    EXPECT_EQ(SH::GetStateTrust(user.get()), script::Trust::UserData);
    EXPECT_EQ(SH::GetStateTrust(game.get()), script::Trust::GameData);
}

TEST_F(ScriptHelperTest, DoStringRunsTextOnly) {
    EXPECT_TRUE(SH::DoString(L(), "Which = 'line'"));
    EXPECT_EQ(Which(), "line");
    // The chunk is valid and the state has game data trust, but DoString refuses compiled code
    // even so; it has to come through DoFile or DoBlock.
    EXPECT_FALSE(SH::DoString(L(), scripttest::CompileChunk("Which = 'compiled'")));
    EXPECT_EQ(Which(), "line");
}

// ---- typed reads ----

class ScriptGetterTest : public ScriptHelperTest {
protected:
    // The base SetUp must come first, because it makes the state the table is built in.
    void SetUp() override {
        ScriptHelperTest::SetUp();
        ASSERT_TRUE(SH::DoString(L(),
                                 "T = { pos = 2.9, neg = -2.9, half = 0.5, two = 2, word = 'true', five = 5,"
                                 " yes = true, no = false, text = 'hi', sub = { k = 7 },"
                                 " v2 = { 7, 8 }, v2x = { 'a', 8 }, v3 = { 1, 2, 3 }, v4 = { 1, 2, 3, 4 },"
                                 " v4x = { 1, 'x', 3, 4 }, v5 = { 1, 2, 3, 4, n = 5 }, big = 3e12 }"));
        // The getters read through this reference, so the table need not be on the stack between
        // calls.
        m_table = SH::GetGlobalTable(L(), "T");
    }
    // Lets go of the table while the state is still open; the state itself is closed later with
    // the members of the base class.
    void TearDown() override { m_table.Reset(); }

    LuaRef m_table;
};

TEST_F(ScriptGetterTest, IntTruncatesTowardZero) {
    EXPECT_EQ(SH::GetTableInt(m_table, "pos", 0), 2);
    // Rounding down would give -3; truncation drops the fraction and gives -2.
    EXPECT_EQ(SH::GetTableInt(m_table, "neg", 0), -2);
    EXPECT_EQ(SH::GetTableInt(m_table, "word", 9), 9);
    EXPECT_EQ(SH::GetTableInt(m_table, "missing", 9), 9);
    EXPECT_EQ(SH::GetTableInt(m_table, std::string("two"), 9), 2);
    EXPECT_EQ(SH::GetTableInt(m_table, "big", 0), INT32_MAX);  // out of range: clamped
}

TEST_F(ScriptGetterTest, BoolTakesBooleansAndTruncatedNumbers) {
    // Numbers are truncated first and then compared with 0, so 0.5 is false and 2 is true. The
    // text 'true' is not converted: word returns whichever default was passed, which is why it is
    // tried with both.
    struct Case {
        const char* key;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"half", true, false}, {"two", false, true}, {"word", true, true},    {"word", false, false},
        {"yes", false, true},  {"no", true, false},  {"missing", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SH::GetTableBool(m_table, c.key, c.defaultValue), c.expected) << c.key << " " << c.defaultValue;
}

TEST_F(ScriptGetterTest, StringIsNeverConvertedFromANumber) {
    // Lua itself converts numbers to text on request, so the getter has to check the type first.
    EXPECT_EQ(SH::GetTableString(m_table, "five", "dflt"), "dflt");
    EXPECT_EQ(SH::GetTableString(m_table, "text", "dflt"), "hi");
    // A null default has to be handled by the getter, since a std::string must not be built from a
    // null pointer.
    EXPECT_EQ(SH::GetTableString(m_table, "missing", nullptr), "");
    EXPECT_EQ(SH::GetTableString(m_table, std::string("text"), std::string()), "hi");
}

TEST_F(ScriptGetterTest, FloatsAndDoubles) {
    EXPECT_FLOAT_EQ(SH::GetTableFloat(m_table, "pos", 0.0f), 2.9f);
    EXPECT_DOUBLE_EQ(SH::GetTableDouble(m_table, "neg", 0.0), -2.9);
    EXPECT_FLOAT_EQ(SH::GetTableFloat(m_table, "text", 1.5f), 1.5f);
}

TEST_F(ScriptGetterTest, VectorsNeedTheExactEntryCount) {
    // The defaults are negative and all different, so a result shows which components were
    // replaced.
    const math::Vec4 d4(-1, -2, -3, -4);
    struct Case {
        const char* key;
        math::Vec4 expected;
    } cases[] = {
        {"v4", {1, 2, 3, 4}}, {"v3", d4}, {"v4x", {1, -2, 3, 4}}, {"v5", d4}, {"text", d4}, {"missing", d4},
    };
    for (const Case& c : cases) {
        // A wrong count gives the whole default; a wrong type replaces just its own component, so
        // v4x gives 1, -2, 3, 4. Named fields count too: v5 has four elements and n, five entries,
        // and is rejected.
        const math::Vec4 v = SH::GetTableVec4(m_table, c.key, d4);
        EXPECT_EQ(v.x, c.expected.x) << c.key;
        EXPECT_EQ(v.y, c.expected.y) << c.key;
        EXPECT_EQ(v.z, c.expected.z) << c.key;
        EXPECT_EQ(v.w, c.expected.w) << c.key;
    }
    const math::Vec2 v2 = SH::GetTableVec2(m_table, "v2", {0, 0});
    EXPECT_EQ(v2.x, 7);
    EXPECT_EQ(v2.y, 8);
    const math::Vec2 v2x = SH::GetTableVec2(m_table, "v2x", {5, 6});
    EXPECT_EQ(v2x.x, 5);
    EXPECT_EQ(v2x.y, 8);
    const math::Vec2 wrongCount = SH::GetTableVec2(m_table, "v3", {5, 6});
    EXPECT_EQ(wrongCount.x, 5);
    EXPECT_EQ(wrongCount.y, 6);
}

TEST_F(ScriptGetterTest, EmptyOrNilTableMakesEveryFieldAbsent) {
    const LuaRef nothing;
    const LuaRef nil = SH::GetGlobalTable(L(), "NoSuchGlobal");
    // GetSubTable returns a field of whatever type, here a number, so the caller has to check
    // IsTable or rely on the getters' defaults.
    const LuaRef number = SH::GetSubTable(m_table, "five");
    for (const LuaRef* table : {&nothing, &nil, &number}) {
        EXPECT_EQ(SH::GetTableInt(*table, "pos", 4), 4);
        EXPECT_EQ(SH::GetTableString(*table, "text", "d"), "d");
        // Looking inside something that is no table gives an empty reference, unlike an absent key
        // in a real table, which gives nil.
        EXPECT_TRUE(SH::GetSubTable(*table, "sub").IsEmpty());
        EXPECT_EQ(SH::CountEntries(*table), 0);
    }
    EXPECT_TRUE(nil.IsNil());
    EXPECT_FALSE(nil.IsEmpty());
}

TEST_F(ScriptGetterTest, TablesElementsAndEntryCounts) {
    const LuaRef sub = SH::GetSubTable(m_table, "sub");
    EXPECT_TRUE(sub.IsTable());
    EXPECT_EQ(SH::GetTableInt(sub, "k", 0), 7);
    // All pairs count, whatever the type of key or value, but nested tables count as one each.
    EXPECT_EQ(SH::CountEntries(m_table), 17);
    EXPECT_EQ(SH::CountEntries(SH::GetSubTable(m_table, "v5")), 5);
    // GetTableElement uses Lua's numbering from 1, so 3 is the last element of v3 and 4 is past
    // the end.
    EXPECT_EQ(SH::ToInt(SH::GetTableElement(SH::GetSubTable(m_table, "v3"), 3), 0), 3);
    EXPECT_TRUE(SH::GetTableElement(SH::GetSubTable(m_table, "v3"), 4).IsNil());
    EXPECT_FLOAT_EQ(SH::GetGlobalFloat(L(), "T", "half", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(SH::GetGlobalFloat(L(), "T", "text", 3.0f), 3.0f);
    // With no state to look in, the default comes back.
    EXPECT_FLOAT_EQ(SH::GetGlobalFloat(nullptr, "T", "half", 3.0f), 3.0f);
}

TEST_F(ScriptGetterTest, ConversionsOfOneValue) {
    // GetSubTable serves here to fetch a single field of any type, and the To functions then apply
    // the same rules as the table getters.
    EXPECT_EQ(SH::ToInt(SH::GetSubTable(m_table, "neg"), 0), -2);
    EXPECT_FLOAT_EQ(SH::ToFloat(SH::GetSubTable(m_table, "half"), 0.0f), 0.5f);
    EXPECT_EQ(SH::ToString(SH::GetSubTable(m_table, "five"), "d"), "d");
    EXPECT_EQ(SH::ToVec2(SH::GetSubTable(m_table, "v2"), {0, 0}).y, 8.0f);
    EXPECT_EQ(SH::ToVec4(SH::GetSubTable(m_table, "v4"), {}).w, 4.0f);
    EXPECT_EQ(SH::ToInt(LuaRef(), 3), 3);
}

TEST_F(ScriptGetterTest, DoublesKeepTheirPrecision) {
    // 3e12 is 732421875 times 4096 and needs 30 significant bits. A float has 24, so a detour
    // through float would change the value.
    EXPECT_DOUBLE_EQ(SH::ToDouble(SH::GetSubTable(m_table, "big"), 0.0), 3e12);
    EXPECT_DOUBLE_EQ(SH::ToDouble(SH::GetSubTable(m_table, "text"), -1.0), -1.0);
    EXPECT_DOUBLE_EQ(SH::ToDouble(LuaRef(), 2.0), 2.0);
}

TEST_F(ScriptGetterTest, ForEachEntryVisitsEveryPairAndLeavesTheStackAlone) {
    const int top = lua_gettop(L());
    int32_t pairs = 0, stringKeys = 0, numberValues = 0;
    SH::ForEachEntry(m_table, [&](const LuaRef& key, const LuaRef& value) {
        ++pairs;
        stringKeys += key.IsString() ? 1 : 0;
        numberValues += value.IsNumber() ? 1 : 0;
        // The walk depends on its current key, so a nested read must leave the stack as it found
        // it.
        SH::GetTableInt(m_table, "two", 0);  // reads inside the walk do not disturb it
    });
    EXPECT_EQ(pairs, 17);
    EXPECT_EQ(stringKeys, 17);
    EXPECT_EQ(numberValues, 6);  // pos, neg, half, two, five, big
    std::vector<double> elements;
    SH::ForEachEntry(SH::GetSubTable(m_table, "v5"), [&](const LuaRef& key, const LuaRef& value) {
        // v5 also holds n under a string key. Filtering by key type leaves the four elements,
        // whose order is not fixed, hence the sort.
        if (key.IsNumber()) elements.push_back(SH::ToDouble(value, 0.0));
    });
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, (std::vector<double>{1, 2, 3, 4}));
    int32_t calls = 0;
    // A string and an empty reference have no entries: the callback is not called and no error is
    // raised.
    SH::ForEachEntry(SH::GetSubTable(m_table, "text"), [&](const LuaRef&, const LuaRef&) { ++calls; });
    SH::ForEachEntry(LuaRef(), [&](const LuaRef&, const LuaRef&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ScriptGetterTest, LengthIsTheBorderOfTheArrayPart) {
    EXPECT_EQ(SH::GetLength(SH::GetSubTable(m_table, "v3")), 3);
    EXPECT_EQ(SH::GetLength(SH::GetSubTable(m_table, "v5")), 4);  // n = 5 is no element
    EXPECT_EQ(SH::GetLength(SH::GetSubTable(m_table, "sub")), 0);
    // Lua's own length of the string 'hi' would be 2, so the type has to be checked before the
    // length is taken.
    EXPECT_EQ(SH::GetLength(SH::GetSubTable(m_table, "text")), 0);  // not a table
    EXPECT_EQ(SH::GetLength(LuaRef()), 0);
}

TEST(ScriptHelperChunks, PrecompiledChunksAreKnownByTheirFirstByte) {
    const std::string chunk = scripttest::CompileChunk("x = 1");
    ASSERT_FALSE(chunk.empty());
    EXPECT_TRUE(SH::IsPrecompiled(chunk.data(), chunk.size()));
    EXPECT_FALSE(SH::IsPrecompiled("x = 1", 5));
    // Size 0 has to be checked before the first byte is looked at.
    EXPECT_FALSE(SH::IsPrecompiled("", 0));
}

TEST_F(ScriptGetterTest, MissingKeysAreReportedOnlyWhenAskedAndOnlyWhenAbsent) {
    testsupport::LogCapture log;
    // Reporting is off unless switched on, so this absent key leaves no entry.
    SH::GetTableInt(m_table, "absent", 0);
    EXPECT_EQ(EntriesAt(log, util::MSG_BADDATA).size(), 0u);

    // Holds for all states, so it is switched off again before the checks.
    SH::SetLogMissingKeys(true);
    SH::GetTableInt(m_table, "absentA", 0);
    SH::GetTableBool(m_table, "absentB", false);
    SH::GetTableDouble(m_table, "absentC", 0.0);
    SH::GetTableFloat(m_table, "absentD", 0.0f);
    SH::GetTableString(m_table, "absentE", "");
    SH::GetTableVec2(m_table, "absentF", {});
    SH::GetTableVec4(m_table, "absentG", {});
    SH::GetTableInt(m_table, "text", 0);          // wrong type: not reported
    SH::GetTableString(LuaRef(), "absentH", "");  // no table: strings say nothing
    // Unlike the string getter just above, the int getter reports the key even when there is no
    // table at all.
    SH::GetTableInt(LuaRef(), "absentI", 0);
    SH::SetLogMissingKeys(false);

    std::vector<std::string> reports;
    // Keeps the key and type at the end of the report and drops the wording before them.
    for (const std::string& text : EntriesAt(log, util::MSG_BADDATA))
        reports.push_back(text.substr(text.find("absent")));
    EXPECT_EQ(reports, (std::vector<std::string>{"absentA[int]", "absentB[bool]", "absentC[double]", "absentD[float]",
                                                 "absentE[string]", "absentF[Vec2]", "absentG[Vec4]", "absentI[int]"}));
}

TEST(UtilCLogger, WritesOneScriptEntryCutTo1023Characters) {
    testsupport::LogCapture log;
    script::UtilCLogger(nullptr);
    // A null message is ignored and leaves no entry, not even an empty one.
    EXPECT_TRUE(log.Entries().empty());
    script::UtilCLogger(std::string(3000, 'z').c_str());
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].level, util::MSG_SCRIPT);
    EXPECT_EQ(log.Entries()[0].text, std::string(1023, 'z'));
    // The limit of 1023 applies to the message alone; the level tag is added afterwards and is not
    // cut.
    EXPECT_EQ(log.Text(), std::string(1023, 'z') + "  [MSG_SCRIPT]\n");
}

}  // namespace
