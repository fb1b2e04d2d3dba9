// The budgets and library sets of state_rules.h, through every way the game runs a Lua file:
// user data is held to its memory, instruction and library limits whichever state it lands
// in, and game data gets an instruction budget per file.
#include "engine/core/script/state_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_cache.h"
#include "engine/core/script/state_holder.h"
#include "engine/core/vfs/vfs_file.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace SH = script::ScriptHelper;
using script::StatePtr;

// One way of running a file. Run: true when the file ran; State: the state it ran in while
// the route keeps one.
class Route {
public:
    virtual ~Route() = default;
    virtual bool Run(const std::string& path) = 0;
    virtual lua_State* State() const = 0;
};

// DoFile in a state of the game's own: one without libraries (data files), or one with the
// standard libraries (the console's).
class DoFileRoute : public Route {
public:
    explicit DoFileRoute(bool libraries) : m_state(SH::CreateState(libraries)) {}
    bool Run(const std::string& path) override { return SH::DoFile(m_state.get(), path); }
    lua_State* State() const override { return m_state.get(); }

protected:
    StatePtr m_state;
};

// A game-data chunk that runs the file with "dofile".
class NestedDofileRoute : public DoFileRoute {
public:
    NestedDofileRoute() : DoFileRoute(false) {}
    bool Run(const std::string& path) override {
        testsupport::LogCapture log;
        SH::DoString(m_state.get(), "dofile('" + path + "')");
        return log.Contains("LUA Script loaded from " + path);
    }
};

class ReadLuaRoute : public Route {
public:
    bool Run(const std::string& path) override { return m_reader.Open(path); }
    lua_State* State() const override { return m_reader.GetState(); }

private:
    script::ReadLua m_reader;
};

class StateCacheRoute : public Route {
public:
    explicit StateCacheRoute(bool enabled) { m_cache.SetEnabled(enabled); }
    ~StateCacheRoute() override {
        if (!m_cache.IsEnabled()) m_cache.Release(m_state);
        m_cache.ClearCache();
    }
    bool Run(const std::string& path) override {
        m_state = m_cache.Load(path);
        return m_state != nullptr;
    }
    lua_State* State() const override { return m_state; }

private:
    script::StateCache m_cache;
    lua_State* m_state = nullptr;
};

class StateHolderRoute : public Route {
public:
    bool Run(const std::string& path) override { return m_holder.Load(path); }
    lua_State* State() const override { return m_holder.GetState(); }

private:
    script::StateHolder m_holder;
};

struct RouteCase {
    const char* name;
    std::function<std::unique_ptr<Route>()> make;
};

const RouteCase kRoutes[] = {
    {"DoFile, data state", [] { return std::make_unique<DoFileRoute>(false); }},
    {"DoFile, state with libraries", [] { return std::make_unique<DoFileRoute>(true); }},
    {"dofile from game data", [] { return std::make_unique<NestedDofileRoute>(); }},
    {"ReadLua::Open", [] { return std::make_unique<ReadLuaRoute>(); }},
    {"state cache off", [] { return std::make_unique<StateCacheRoute>(false); }},
    {"state cache on", [] { return std::make_unique<StateCacheRoute>(true); }},
    {"StateHolder::Load", [] { return std::make_unique<StateHolderRoute>(); }},
};

// A file in a registered user folder, the way the save folder is registered at start-up.
class UserRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("saves/keep.txt", "");
        script::AddUserDataFolder(m_dir.File("saves"));
    }
    void TearDown() override { script::ClearUserDataFolders(); }

    std::string WriteUserFile(const std::string& text) const { return m_dir.Write("saves/user.lua", text); }

    testsupport::TempDir m_dir;
};

// An endless loop and a string that doubles until memory runs out both stop, and the state,
// where the route keeps one, holds neither result nor more than the budget.
TEST_F(UserRouteTest, RunawayFilesStopAtTheirBudgetOnEveryRoute) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"while true do end Done = 1", "it ran past its instruction budget"},
        {"local s = 'x' for i = 1, 40 do s = s .. s end Done = s", "it ran out of memory"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteUserFile(c.text);
        for (const RouteCase& route : kRoutes) {
            SCOPED_TRACE(std::string(route.name) + ": " + c.text);
            testsupport::LogCapture log;
            const std::unique_ptr<Route> runner = route.make();
            EXPECT_FALSE(runner->Run(path));
            EXPECT_TRUE(log.Contains("Stopped script file " + path + ": " + c.reason)) << log.Text();
            if (lua_State* state = runner->State()) {
                EXPECT_TRUE(SH::GetGlobalTable(state, "Done").IsNil());
                EXPECT_LE(static_cast<size_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024, 2 * script::kUserDataMemory);
            }
        }
    }
}

// What the chunk itself can see while it runs, whatever its state had before.
TEST_F(UserRouteTest, NoLibraryIsWithinReachOnAnyRoute) {
    const char* const reach[] = {"dofile", "io",     "os",      "require", "loadfile", "loadstring",   "print",
                                 "pcall",  "string", "package", "debug",   "getfenv",  "setmetatable", "_G"};
    std::string text = "Seen = {}\n";
    for (const char* name : reach) text += std::string("Seen['") + name + "'] = " + name + " ~= nil\n";
    const std::string path = WriteUserFile(text);
    const std::string methods = m_dir.Write("saves/methods.lua", "Length = ('abc'):len()");
    for (const RouteCase& route : kRoutes) {
        SCOPED_TRACE(route.name);
        const std::unique_ptr<Route> runner = route.make();
        ASSERT_TRUE(runner->Run(path));
        ASSERT_NE(runner->State(), nullptr);
        const script::LuaRef seen = SH::GetGlobalTable(runner->State(), "Seen");
        for (const char* name : reach) EXPECT_FALSE(SH::GetTableBool(seen, name, true)) << name;
        EXPECT_EQ(SH::GetStateTrust(runner->State()), script::Trust::UserData);
        // Strings lost their methods with the string library.
        EXPECT_FALSE(route.make()->Run(methods));
    }
}

// A game-data state that ran user data keeps the game's own globals (only the libraries
// go), and from then on every chunk runs on the user-data budget.
TEST_F(UserRouteTest, GameStateThatRanUserDataKeepsItsGlobalsAndTheUserBudget) {
    StatePtr state(SH::CreateState(true));
    ASSERT_TRUE(SH::DoString(state.get(), "Game = { Level = 3 } Count = string.len('four')"));
    ASSERT_TRUE(SH::DoFile(state.get(), WriteUserFile("Which = 'user'")));
    EXPECT_EQ(SH::GetTableInt(SH::GetGlobalTable(state.get(), "Game"), "Level", 0), 3);
    EXPECT_EQ(SH::ToInt(SH::GetGlobalTable(state.get(), "Count"), 0), 4);
    EXPECT_EQ(scripttest::GlobalString(state.get(), "Which"), "user");
    EXPECT_TRUE(SH::GetGlobalTable(state.get(), "os").IsNil());
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoString(state.get(), "while true do end"));
    EXPECT_TRUE(log.Contains("Stopped script text: it ran past its instruction budget"));
}

// The memory cap holds while chunks run; the game's own reads afterwards are never refused,
// however little of the budget the chunk left (a refused allocation outside a protected
// call would end the process).
TEST_F(UserRouteTest, ReadsAfterARunAreNeverRefused) {
    StatePtr state(SH::CreateState(false, script::Trust::UserData));
    ASSERT_TRUE(SH::DoString(state.get(), "Which = 'small'"));
    const std::string longKey(2 * script::kUserDataMemory, 'k');
    EXPECT_TRUE(SH::GetSubTable(script::LuaRef::Globals(state.get()), longKey).IsNil());
    EXPECT_EQ(scripttest::GlobalString(state.get(), "Which"), "small");
    EXPECT_FALSE(SH::DoString(state.get(), "local s = 'x' for i = 1, 40 do s = s .. s end"));
}

// A file from a package mounted untrusted (a download) is user data wherever it lies.
TEST(UntrustedFile, RunsUnderTheUserDataRules) {
    testsupport::TempDir dir;
    vfs::VFSFile file;
    ASSERT_TRUE(file.LoadFromDisk(dir.Write("package/loop.lua", "while true do end")));
    file.SetTrusted(false);
    StatePtr state(SH::CreateState(true));
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoBlock(state.get(), file));
    EXPECT_TRUE(log.Contains(": it ran past its instruction budget"));
    EXPECT_EQ(SH::GetStateTrust(state.get()), script::Trust::UserData);
    EXPECT_TRUE(SH::GetGlobalTable(state.get(), "io").IsNil());
}

// ---- game data ----

class GameDataBudgetTest : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
    StatePtr m_state{SH::CreateState(false)};
};

TEST_F(GameDataBudgetTest, EndlessDataFileFailsNamedAndTheStateStaysUsable) {
    const std::string path = m_dir.Write("infos/loop.lua", "Items = { { Name = 'a' } } while true do end");
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoFile(m_state.get(), path));
    EXPECT_TRUE(log.Contains("Stopped script file " + path + ": it ran past its instruction budget"));
    EXPECT_TRUE(log.Contains("Unable to parse script file " + path));
    EXPECT_EQ(SH::GetStateTrust(m_state.get()), script::Trust::GameData);
    EXPECT_TRUE(SH::DoString(m_state.get(), "Which = 'after'"));
    EXPECT_EQ(scripttest::GlobalString(m_state.get(), "Which"), "after");
}

// Each outermost file has the whole budget (runs do not add up); files it runs with dofile
// share it, so a loop that keeps calling a file stops as well.
TEST_F(GameDataBudgetTest, EachFileHasItsOwnBudgetAndNestedFilesShareIt) {
    // About 60 % of the budget: two instructions a pass.
    const int32_t passes = script::kGameDataInstructions / 2 * 6 / 10;
    const std::string heavy =
        m_dir.Write("heavy.lua", "local n = 0 for i = 1, " + std::to_string(passes) + " do n = n + 1 end Heavy = n");
    EXPECT_TRUE(SH::DoFile(m_state.get(), heavy));
    EXPECT_TRUE(SH::DoFile(m_state.get(), heavy));

    const std::string outer = m_dir.Write("outer.lua", "while true do dofile('" + heavy + "') end");
    testsupport::LogCapture log;
    EXPECT_FALSE(SH::DoFile(m_state.get(), outer));
    EXPECT_TRUE(log.Contains("Stopped script file " + outer + ": it ran past its instruction budget"));
    EXPECT_TRUE(log.Contains("Stopped script file " + heavy + ": it ran past its instruction budget"));
}

// Console lines run the game's own code without a budget; a file they run has its own.
TEST_F(GameDataBudgetTest, TextRunsWithoutABudget) {
    const int32_t passes = script::kGameDataInstructions / 2 * 12 / 10;
    EXPECT_TRUE(SH::DoString(m_state.get(),
                             "local n = 0 for i = 1, " + std::to_string(passes) + " do n = n + 1 end Which = 'done'"));
    EXPECT_EQ(scripttest::GlobalString(m_state.get(), "Which"), "done");
    const std::string loop = m_dir.Write("loop.lua", "while true do end");
    EXPECT_TRUE(SH::DoString(m_state.get(), "dofile('" + loop + "') Which = 'after the file'"));
    EXPECT_EQ(scripttest::GlobalString(m_state.get(), "Which"), "after the file");
}

}  // namespace
